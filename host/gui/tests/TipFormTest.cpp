// The tip window: which tip comes first, moving with wrap-around, and the shipped tips.
#include <QCheckBox>

#include "base/testing/SourceTree.h"
#include "host/gui/TipForm.h"
#include "host/gui/tests/HostGuiTestSupport.h"

namespace tes::host {
namespace {

TEST(TipIndex, StoredLastTipContinuesWithTheNextWrappingModuloTheCount) {
    struct caseT {
        int lastTip, count, first;
    };
    // (57 mod 20)+1 = 18; 2147483647 of 20 expects 7+1 = 8, so adding one must not overflow; a
    // count of 0 gives -1.
    for (const caseT c : std::vector<caseT>{{3, 20, 4}, {19, 20, 0}, {0, 1, 0}, {57, 20, 18}, {2147483647, 20, 8}, {3, 0, -1}})
        EXPECT_EQ(firstTipShown(c.lastTip, c.count), c.first) << c.lastTip << " of " << c.count;
    EXPECT_EQ(nextTip(19, 20), 0);
    EXPECT_EQ(nextTip(4, 20), 5);
    EXPECT_EQ(previousTip(0, 20), 19);
    EXPECT_EQ(previousTip(5, 20), 4);
}

TEST(ShippedTips, LoadInEntryOrder) {
    const auto tips = loadTips((testing::sourceTree() / "data" / "Tips.xglo").string());
    ASSERT_TRUE(tips);
    ASSERT_GE(tips->size(), 10u);
    EXPECT_TRUE(tips->front().starts_with("Type a short form")) << tips->front();
    for (const std::string& tip : *tips) EXPECT_FALSE(tip.empty());
    // A missing file gives an empty result, not an empty list.
    EXPECT_FALSE(loadTips((testing::sourceTree() / "data" / "Missing.xglo").string()));
}

class TipFormTest : public guitest::settingsFileTest {};

TEST_F(TipFormTest, OpensOnTheTipAfterTheStoredOneAndStoresEachMove) {
    // A stored Last Tip of 3 opens on index 4, shown one-based as "5" and stored at once; two
    // forward moves go 4→5→0, shown as "1".
    useSettings("[Tips]\r\nLast Tip=3\r\n");
    std::vector<std::string> tips;
    for (int i = 1; i <= 6; ++i) tips.push_back("tip " + std::to_string(i));
    TipForm form(tips);
    form.showNextTime();
    EXPECT_EQ(form.numberText(), "5");
    EXPECT_EQ(form.shownText(), "tip 5");
    EXPECT_EQ(stored("Tips", "Last Tip"), "4");
    form.moveTo(nextTip(form.index(), 6));
    form.moveTo(nextTip(form.index(), 6));
    EXPECT_EQ(form.numberText(), "1");
    EXPECT_EQ(stored("Tips", "Last Tip"), "0");
    guitest::saveScreenshot(form, "tip-window");
    // Ticking the start-up box stores "Y", and closing stores the window's layout width.
    form.showAtStartup().click();
    EXPECT_EQ(stored("Tips", "Tips du Jour"), "Y");
    form.close();
    EXPECT_TRUE(stored("Layout", "TipsW").has_value());
}

}  // namespace
}  // namespace tes::host
