// The reorganize dialog of the active list (offscreen): reordering, adding with the active list's
// refusals, removing, and the dialog as the user sees it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QListWidget>

#include "base/testing/QtTestApp.h"
#include "glossary/gui/MaintUi.h"
#include "glossary/gui/ReorganizeListForm.h"
#include "glossary/maint/tests/MaintTestUtil.h"
#include "glossary/pool/GlossaryListDef.h"

namespace tes::gui {
namespace {

using namespace tes::testing;

// Fixture with four words-and-phrases glossaries, one hotkey glossary and a three-file active
// list; warnings from the maintenance UI are captured instead of being shown.
class ReorganizeListFormTest : public maintFixture {
protected:
    ReorganizeListFormTest() {
        // Warnings are recorded as "caption: text" so a test can compare the exact box the user
        // would see; the second callback is left empty.
        setMaintUi({[this](const std::string& caption, const std::string& text) { warnings.push_back(caption + ": " + text); },
                    {}});
        for (const char* name : {"english.xglo", "medical.xglo", "legal.xglo", "extra.xglo"})
            files.push_back(write(name, "W_N_P_GLOSSARY_TYPE", {{"x", name}}));
        hotkeys = write("keys.xglo", "HOTKEY_GLOSSARY_TYPE", {{"k", "key"}});
        // Extra stays out of the active list so that adding it is a real addition.
        active = {files[0], files[1], files[2]};
    }
    // Resetting the UI hooks keeps this fixture's capturing lambda, which holds this, from
    // outliving the test.
    ~ReorganizeListFormTest() override { setMaintUi({}); }

    std::vector<std::string> names(const ReorganizeListForm& form) const {
        std::vector<std::string> out;
        for (const std::string& file : form.files()) out.push_back(glossaryDisplayName(file));
        return out;
    }
    // Builds a file chooser that records each dialog title, checks that only words-and-phrases
    // glossaries are asked for, and returns the given paths unchanged.
    chooseFilesT answering(std::vector<std::string> chosen) {
        return [this, chosen](const std::string& title, glossaryTypeT type) {
            asked.push_back(title);
            EXPECT_EQ(type, glossaryTypeT::W_N_P_GLOSSARY_TYPE);
            return chosen;
        };
    }

    std::vector<std::string> files, active;
    std::string hotkeys;
    std::vector<std::string> warnings, asked;
};

TEST_F(ReorganizeListFormTest, UpDownAndDraggingReorderTheList) {
    // The arguments are the files, the index of the current glossary and the chooser; with no
    // chooser the add path is not used.
    ReorganizeListForm form(active, 1, {});
    EXPECT_EQ(form.windowTitle(), "Reorganize Glossary List");
    EXPECT_EQ(names(form), (std::vector<std::string>{"English", "Medical", "Legal"}));
    EXPECT_EQ(form.list().currentRow(), 1);
    EXPECT_TRUE(form.list().item(1)->font().bold());  // the current glossary

    form.moveSelected(-1);
    EXPECT_EQ(names(form), (std::vector<std::string>{"Medical", "English", "Legal"}));
    // moveSelected leaves the order alone when the step would leave the list, here at row 0 with a
    // step of -1.
    form.moveSelected(-1);  // already first
    EXPECT_EQ(names(form), (std::vector<std::string>{"Medical", "English", "Legal"}));
    form.list().setCurrentRow(2);
    form.moveSelected(1);  // already last
    EXPECT_EQ(form.list().currentRow(), 2);
    // A drop moves the row with its file.
    ASSERT_TRUE(form.list().model()->moveRow(QModelIndex(), 2, QModelIndex(), 0));
    EXPECT_EQ(names(form), (std::vector<std::string>{"Legal", "Medical", "English"}));
}

TEST_F(ReorganizeListFormTest, AddingTakesWordsAndPhrasesGlossariesOnly) {
    // The chooser returns a hotkey glossary, which must be refused with a warning, the unlisted
    // extra file, and legal.xglo reached through a "./" segment, which must be recognised as
    // already listed.
    ReorganizeListForm form(active, 0, answering({hotkeys, files[3], user + "/Glossary/./legal.xglo"}));
    form.list().setCurrentRow(0);
    form.addFiles();
    EXPECT_EQ(asked, (std::vector<std::string>{"Select a Glossary"}));
    // The new one goes after the selected row; one already listed is only selected.
    EXPECT_EQ(names(form), (std::vector<std::string>{"English", "Extra", "Medical", "Legal"}));
    // Legal was at row 2; inserting Extra at row 1 pushes it to row 3, where it is selected.
    EXPECT_EQ(form.list().currentRow(), 3);
    EXPECT_EQ(warnings, (std::vector<std::string>{
                            "Cannot Open Glossary: A hotkey glossary cannot be opened in the active glossary "
                            "list.\r\n\r\nTo activate it, you need to include it in the Hotkey Glossary Shell."}));
    EXPECT_EQ(form.files()[1], files[3]);
}

TEST_F(ReorganizeListFormTest, RemovingSelectsTheNextRowAndEmptiesTheList) {
    ReorganizeListForm form(active, 2, {});
    // Row 2 is the last, so after removal the selection falls back to the new last row, 1.
    form.removeSelected();
    EXPECT_EQ(names(form), (std::vector<std::string>{"English", "Medical"}));
    EXPECT_EQ(form.list().currentRow(), 1);
    form.list().setCurrentRow(0);
    form.removeSelected();
    form.removeSelected();
    EXPECT_TRUE(form.files().empty());
    // With an empty list both remove and move must be no-ops instead of touching a row that is not
    // there.
    form.removeSelected();  // nothing left: nothing happens
    form.moveSelected(1);
    EXPECT_TRUE(form.files().empty());
}

TEST_F(ReorganizeListFormTest, AsTheUserSeesIt) {
    ReorganizeListForm form(active, 1, {});
    // Saving the grabbed image fails when the folder is absent, so it is created first.
    QDir().mkpath(QStringLiteral(TES_SCREENSHOT_DIR));
    form.show();
    // Processing events lets the shown window lay out and paint before it is grabbed.
    QApplication::processEvents();
    EXPECT_TRUE(form.grab().save(QStringLiteral(TES_SCREENSHOT_DIR "/reorganize-glossary-list.png")));
}

}  // namespace
}  // namespace tes::gui
