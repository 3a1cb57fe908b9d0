// The main window's frame: its sizing borders, moves and sizes within its limits, and the end of a
// move or size.
#include <QComboBox>
#include <QToolButton>

#include "host/gui/CaptionBar.h"
#include "host/gui/TesMainForm.h"
#include "host/gui/tests/HostGuiTestSupport.h"

namespace tes::host {
namespace {

// In a 600×120 frame, x=0 is the left border, (599,119) the bottom-right corner and (300,60) the
// inside. The locked-edges callback is read at each query, so changing locked later takes effect
// without another setLockedEdges.
TEST(TesMainForm, BordersAreSizingEdgesExceptTheLockedOnes) {
    TesMainForm form;
    form.setGeometry(100, 100, 600, 120);
    Qt::Edges locked;
    form.setLockedEdges([&] { return locked; });
    EXPECT_EQ(form.edgesAt({0, 60}), Qt::LeftEdge);
    EXPECT_EQ(form.edgesAt({599, 119}), Qt::RightEdge | Qt::BottomEdge);
    EXPECT_EQ(form.edgesAt({300, 60}), Qt::Edges());
    // With top and bottom locked, the corner keeps only its right edge, and the top border at
    // (300,0) is no sizing edge at all.
    locked = Qt::TopEdge | Qt::BottomEdge;  // a stacked station
    EXPECT_EQ(form.edgesAt({599, 119}), Qt::RightEdge);
    EXPECT_EQ(form.edgesAt({300, 0}), Qt::Edges());
}

// The end callback gets the height the frame had when each drag began.
TEST(TesMainForm, DragsMoveOrSizeWithinTheLimitsAndReportTheirEnd) {
    TesMainForm form;
    form.setMinimumSize(200, 60);
    form.setMaximumSize(2000, 300);
    form.setGeometry(100, 100, 600, 120);
    std::vector<int> ended;
    form.setOnSizeMoveEnded([&](int startHeight) { ended.push_back(startHeight); });

    // No edges means a move: the pointer goes from (150,110) to (170,140), and that offset of
    // (20,30) moves the frame from (100,100) to (120,130).
    form.beginDrag({150, 110}, {});
    form.dragTo({170, 140});
    form.endDrag();
    EXPECT_EQ(form.geometry(), QRect(120, 130, 600, 120));

    // An offset of (-400,+400) makes the width 600-400=200, the minimum, and the height
    // 120+400=520, held at the maximum 300.
    form.beginDrag({720, 250}, Qt::BottomEdge | Qt::RightEdge);
    form.dragTo({320, 650});  // narrower than allowed, taller than allowed
    form.endDrag();
    EXPECT_EQ(form.geometry(), QRect(120, 130, 200, 300));

    // An offset of (-100,+200) moves the left and top edges: left 120→20 makes the width
    // 200+100=300, and top 130→330 makes the height 300-200=100.
    form.beginDrag({120, 130}, Qt::LeftEdge | Qt::TopEdge);
    form.dragTo({20, 330});  // the right and bottom edges stay where they are
    form.endDrag();
    EXPECT_EQ(form.geometry(), QRect(20, 330, 300, 100));

    form.beginDrag({50, 50}, Qt::LeftEdge);
    form.endDrag();  // nothing changed: no end reported
    // Start heights 120, 120 and 300 from the three drags; the last drag had no dragTo, so it adds
    // nothing.
    EXPECT_EQ(ended, (std::vector<int>{120, 120, 300}));
}

TEST(TesMainForm, ClosingIsRefusedWhileAModalDialogIsOpen) {
    TesMainForm form;
    bool modal = true;
    int closings = 0;
    form.setCloseRefused([&] { return modal; });
    form.setOnClosing([&] { ++closings; });
    form.show();
    // Refused closes return false and never reach the closing callback.
    EXPECT_FALSE(form.close());
    EXPECT_EQ(closings, 0);
    modal = false;
    EXPECT_TRUE(form.close());
    EXPECT_EQ(closings, 1);
}

TEST(CaptionBar, ShowsTheIndicatorsOfTheState) {
    CaptionBar bar(nullptr);
    bar.show();
    captionStateT state;
    state.glossaries = {"English", "Medical"};
    state.currentGlossary = 1;
    bar.setState(state);
    // By default every indicator is hidden, and the configurator button stays disabled until
    // setActions supplies a clientConfigurator.
    EXPECT_FALSE(bar.linkIndicator().isVisible());
    EXPECT_FALSE(bar.dockIndicator().isVisible());
    EXPECT_FALSE(bar.capitalsIndicator().isVisible());
    EXPECT_FALSE(bar.configuratorButton().isEnabled());  // no configurator yet
    EXPECT_EQ(bar.glossaryList().count(), 2);
    EXPECT_EQ(bar.glossaryList().currentIndex(), 1);
    state.link = linkLightT::Orange;
    state.docking = false;
    state.capitals = true;
    state.spacing = false;
    state.glossaryListShown = false;
    bar.setState(state);
    // Indicators appear for non-default values: an orange link with its tooltip, docking off and
    // spacing off.
    EXPECT_TRUE(bar.linkIndicator().isVisible());
    EXPECT_EQ(bar.linkIndicator().toolTip(), "Link suspended");
    EXPECT_TRUE(bar.dockIndicator().isVisible());
    EXPECT_TRUE(bar.spacingIndicator().isVisible());
    EXPECT_FALSE(bar.glossaryList().isVisible());

    std::vector<std::string> calls;
    captionActionsT actions;
    actions.toggleSpacing = [&] { calls.push_back("spacing"); };
    actions.glossaryChosen = [&](int index) { calls.push_back("glossary " + std::to_string(index)); };
    actions.clientConfigurator = [&] { calls.push_back("configurator"); };
    bar.setActions(actions);
    EXPECT_TRUE(bar.configuratorButton().isEnabled());
    bar.spacingIndicator().click();
    bar.configuratorButton().click();
    // Emitting activated directly reaches glossaryChosen as a user's pick would.
    bar.glossaryList().activated(0);
    EXPECT_EQ(calls, (std::vector<std::string>{"spacing", "configurator", "glossary 0"}));
}

TEST(CaptionBar, TheGlossaryMenuOpensBelowWhatOpenedIt) {
    CaptionBar bar(nullptr);
    bar.resize(600, CaptionBar::height);
    bar.show();
    std::vector<QPoint> opened;
    captionActionsT actions;
    actions.glossaryMenu = [&](QPoint at) { opened.push_back(at); };
    bar.setActions(actions);
    captionStateT state;
    state.glossaries = {"English"};
    state.currentGlossary = 0;
    for (const bool listShown : {true, false}) {
        state.glossaryListShown = listShown;
        bar.setState(state);
        bar.glossaryButton().click();
        // The menu is expected under the glossary list when it is shown, otherwise under the
        // glossary button.
        const QWidget& under = listShown ? static_cast<const QWidget&>(bar.glossaryList()) : bar.glossaryButton();
        ASSERT_FALSE(opened.empty());
        EXPECT_EQ(opened.back(), under.mapToGlobal(QPoint(0, under.height()))) << "list shown: " << listShown;
    }
    // After the loop the last opening is the button's, and it lies right of the bar's middle at
    // 300.
    EXPECT_GT(opened.back().x(), bar.mapToGlobal(QPoint(300, 0)).x()) << "at the arrow, not at the left edge";
}

}  // namespace
}  // namespace tes::host
