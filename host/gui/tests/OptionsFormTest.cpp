// The options dialog on a real main settings file: what it shows, what OK writes, and what it refuses.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "host/gui/OptionsForm.h"
#include "host/gui/TriggerSelectionForm.h"
#include "host/gui/tests/HostGuiTestSupport.h"

namespace tes::host {
namespace {

// Fixture built on a settings file. open() shows the dialog on a given page, gathers warnings as
// "caption: text" instead of showing boxes, and keeps the last confirmed record.
class OptionsFormTest : public guitest::settingsFileTest {
protected:
    // An empty autostart hook means the dialog shows no "start at login" check box.
    std::unique_ptr<OptionsForm> open(optionsPageT page, autostartHookT autostart = {}) {
        auto form = std::make_unique<OptionsForm>(
            page, optionsFocusT::Page, std::move(autostart),
            [this](const std::string& caption, const std::string& text) { warnings_.push_back(caption + ": " + text); });
        form->onConfirmed = [this](const optionsConfirmedT& c) { confirmed_ = c; };
        return form;
    }
    std::vector<std::string> warnings_;
    std::optional<optionsConfirmedT> confirmed_;
};

TEST_F(OptionsFormTest, EveryControlWritesItsKey) {
    std::unique_ptr<OptionsForm> form = open(optionsPageT::Display);
    // The stored numbers follow from the drop-down indexes. Single lines store the index itself (7
    // gives "7"), minimum letters and minimum words add 2 (3 gives "5"), and wildcards and minimum
    // length add 1 (8 gives "9", 15 gives "16").
    form->singleLines().setCurrentIndex(7);
    form->displaySingles().setChecked(true);
    form->minLetters().setCurrentIndex(3);   // "5 letters"
    form->wildcards().setCurrentIndex(8);    // "9 characters"
    // Page 1 holds the expansion and continuation controls, and page 2 holds spacing and
    // capitalization.
    form->pages().setCurrentIndex(1);
    form->triggers().toggle(triggerRowT::WordMarkers, '[');      // off
    form->triggers().toggle(triggerRowT::PhraseMarkers, ',');    // on
    form->triggers().toggle(triggerRowT::PhraseExpanders, '.');  // on
    // The three special toggles turn on the Space, Enter and Tab keys, which the expectations read
    // as "Y".
    form->triggers().toggleSpecial(0);
    form->triggers().toggleSpecial(1);
    form->triggers().toggleSpecial(2);
    form->minWords().setCurrentIndex(3);      // "5 words"
    form->minLength().setCurrentIndex(15);    // "16 characters"
    form->refine().setChecked(false);
    form->suggestContinuations().setChecked(false);
    form->pages().setCurrentIndex(2);
    form->autoSpaces().setChecked(false);
    // Each space box gets its own number from 0 to 5, so a swapped key would show.
    for (int i = 0; i < 6; ++i) form->spaces(i).setText(QString::number(i));
    form->autoCapitals().setChecked(false);
    form->capsAfter(0).setChecked(false);
    form->capsAfter(1).setChecked(true);
    form->capsAfter(2).setChecked(false);
    form->accept();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_TRUE(warnings_.empty());

    // '[' removed leaves "]"; ',' added to ";" gives ",;".
    const std::vector<std::tuple<std::string, std::string, std::string>> expected = {
        {"Advice", "Nb Single Lines", "7"},
        {"Advice", "Display Singles in Phrase Table", "Y"},
        {"Advice", "Minimum Letters for Word Suggestion", "5"},
        {"Expansion", "Wildcards threshold", "9"},
        {"Expansion", "Word Marker Keys", "]"},
        {"Expansion", "Phrase Markers Keys", ",;"},
        {"Expansion", "Phrase Expanders Keys", "."},
        {"Expansion", "Space expands", "Y"},
        {"Expansion", "Enter expands", "Y"},
        {"Expansion", "Tab expands", "Y"},
        {"Continuations", "Suggest Continuations", "N"},
        {"Continuations", "Min Words before Continue", "5"},
        {"Continuations", "Min Continue Length", "16"},
        {"Continuations", "Refine Continuations Upon Initial", "N"},
        {"Spacing", "Auto Spaces", "N"},
        {"Spacing", "Spaces after dot", "0"},
        {"Spacing", "Spaces after comma", "1"},
        {"Spacing", "Spaces after colon", "2"},
        {"Spacing", "Spaces after semi", "3"},
        {"Spacing", "Spaces after question", "4"},
        {"Spacing", "Spaces after exclam", "5"},
        {"Capitalization", "Auto Capitals", "N"},
        {"Capitalization", "Caps after enter", "N"},
        {"Capitalization", "Caps after tab", "Y"},
        {"Capitalization", "Caps after colon", "N"},
    };
    // A mismatch names its section and key.
    for (const auto& [section, key, value] : expected) EXPECT_EQ(stored(section, key), value) << section << " " << key;
    ASSERT_TRUE(confirmed_);
    // Both flags are set because the expansion keys and Display Singles changed.
    EXPECT_TRUE(confirmed_->expansionWritten);
    EXPECT_TRUE(confirmed_->displaySinglesChanged);
}

TEST_F(OptionsFormTest, Screenshots) {
    // Both callbacks return true, so the autostart check box appears in the screenshots.
    std::unique_ptr<OptionsForm> form = open(optionsPageT::Display, {[] { return true; }, [](bool) { return true; }});
    for (const char* page : {"display", "expansion", "spacing"}) {
        guitest::saveScreenshot(*form, std::string("options-") + page);
        // The page index is moved on after each capture, so the three shots show three pages.
        form->pages().setCurrentIndex(form->pages().currentIndex() + 1);
    }
}

TEST_F(OptionsFormTest, OnlyThePagesShownAreWritten) {
    // Opened on the spacing page, OK writes only that page's two sections; the expansion flags
    // stay false.
    std::unique_ptr<OptionsForm> form = open(optionsPageT::SpacingCapitalization);
    form->accept();
    const iniTextT ini = loadIniText(file_);
    EXPECT_EQ(ini.sectionNames(), (std::vector<std::string>{"Spacing", "Capitalization"}));
    ASSERT_TRUE(confirmed_);
    EXPECT_FALSE(confirmed_->expansionWritten);
    EXPECT_FALSE(confirmed_->displaySinglesChanged);
}

TEST_F(OptionsFormTest, ASpaceCountOutsideZeroToFiveIsRefused) {
    // "6" is out of range, an empty box is not a number, and "x" cannot be read as one; each is
    // refused with the same warning.
    for (const char* text : {"6", "", "x"}) {
        warnings_.clear();
        std::unique_ptr<OptionsForm> form = open(optionsPageT::SpacingCapitalization);
        form->spaces(1).setText(QString::fromLatin1(text));
        form->accept();
        EXPECT_NE(form->result(), QDialog::Accepted) << text;
        EXPECT_EQ(warnings_, (std::vector<std::string>{
                                 "Invalid option: The number of spaces after a punctuation must be between 0 and 5."}));
        // Leaving the page fails the same way and keeps it shown.
        form->pages().setCurrentIndex(0);
        // The dialog stays on the spacing page, index 2.
        EXPECT_EQ(form->pages().currentIndex(), 2);
    }
    // No refused attempt writes anything, so the file stays empty.
    EXPECT_EQ(loadIniText(file_).bytes(), "");
}

TEST_F(OptionsFormTest, AStoredValueADropDownCannotShowStaysUntilTheUserChangesIt) {
    // Both values lie outside what the drop-downs list, 57 single lines and 1 letter.
    useSettings("[Advice]\r\nNb Single Lines=57\r\nMinimum Letters for Word Suggestion=1\r\n");
    {
        std::unique_ptr<OptionsForm> form = open(optionsPageT::Display);
        // The drop-downs fall back to their defaults, "3" and "2 letters".
        EXPECT_EQ(form->singleLines().currentText(), "3");  // the default
        EXPECT_EQ(form->minLetters().currentText(), "2 letters");
        form->accept();
    }
    // Accepting without touching them keeps the stored values instead of writing the defaults.
    EXPECT_EQ(stored("Advice", "Nb Single Lines"), "57");
    EXPECT_EQ(stored("Advice", "Minimum Letters for Word Suggestion"), "1");
    std::unique_ptr<OptionsForm> form = open(optionsPageT::Display);
    // Only the changed drop-down is written, as "4"; the untouched value 1 stays.
    form->singleLines().setCurrentIndex(4);
    form->accept();
    EXPECT_EQ(stored("Advice", "Nb Single Lines"), "4");
    EXPECT_EQ(stored("Advice", "Minimum Letters for Word Suggestion"), "1");
}

TEST_F(OptionsFormTest, DropDownsShowTheStoredValueAtItsPosition) {
    useSettings("[Advice]\r\nNb Single Lines=3\r\n[Continuations]\r\nMin Continue Length=6\r\nMin Words before Continue=4\r\n");
    // The dialog opens on the Expansion page, yet display controls such as singleLines are loaded
    // too.
    std::unique_ptr<OptionsForm> form = open(optionsPageT::Expansion);
    EXPECT_EQ(form->singleLines().currentText(), "3");
    EXPECT_EQ(form->minLength().currentText(), "6 characters");
    // The first length item is singular, "1 character".
    EXPECT_EQ(form->minLength().itemText(0), "1 character");
    EXPECT_EQ(form->minWords().currentText(), "4 words");
    // With no stored value, wildcards shows "1 character".
    EXPECT_EQ(form->wildcards().currentText(), "1 character");
}

TEST_F(OptionsFormTest, TriggerGridGivesEachCharacterOneRoleAndKeepsCharactersBeyondItsColumns) {
    useSettings("[Expansion]\r\nWord Marker Keys=]~[\r\nPhrase Markers Keys=;\r\nPhrase Expanders Keys=\r\n");
    std::unique_ptr<OptionsForm> form = open(optionsPageT::Expansion);
    TriggerSelectionForm& grid = form->triggers();
    // '~', set in the stored keys, gets a column of its own in the grid.
    ASSERT_NE(grid.cell(triggerRowT::WordMarkers, '~'), nullptr);  // a column of its own
    // '&' is doubled in the button text, as Qt needs, so it is shown and not read as a mnemonic.
    EXPECT_EQ(grid.cell(triggerRowT::WordMarkers, '&')->text(), "&&");
    // Turning ';' on as an expander removes it from the phrase markers, since each character has
    // one role.
    grid.cell(triggerRowT::PhraseExpanders, ';')->click();
    EXPECT_EQ(grid.keys().phraseMarkers, "");
    EXPECT_EQ(grid.keys().phraseExpanders, ";");
    grid.cell(triggerRowT::PhraseExpanders, ';')->click();  // off again: no role at all
    EXPECT_EQ(grid.keys().phraseExpanders, "");
    // Turned on again, so ';' is stored as an expander.
    grid.cell(triggerRowT::PhraseExpanders, ';')->click();
    form->accept();
    EXPECT_EQ(stored("Expansion", "Word Marker Keys"), "[]~");  // in column order, "~" kept
    EXPECT_EQ(stored("Expansion", "Phrase Markers Keys"), "");
    EXPECT_EQ(stored("Expansion", "Phrase Expanders Keys"), ";");
}

TEST_F(OptionsFormTest, ContinuationAndSpacingControlsFollowTheirSwitch) {
    std::unique_ptr<OptionsForm> form = open(optionsPageT::Expansion);
    form->suggestContinuations().setChecked(false);
    EXPECT_FALSE(form->minWords().isEnabled());
    EXPECT_FALSE(form->refine().isEnabled());
    form->autoSpaces().setChecked(false);
    // isEnabledTo checks against the form, so the result holds even though this page is not the
    // one shown.
    EXPECT_FALSE(form->spaces(0).isEnabledTo(form.get()));
    form->autoCapitals().setChecked(false);
    EXPECT_FALSE(form->capsAfter(0).isEnabledTo(form.get()));
}

TEST_F(OptionsFormTest, StartAtLoginCallsTheAutostartHookWhenChanged) {
    // Without a hook, autostart() returns nullptr.
    EXPECT_EQ(open(optionsPageT::Display)->autostart(), nullptr);  // no hook: no check box
    bool enabled = false;
    std::vector<bool> set;
    // The getter reports false; the setter records each value it is given and reports success.
    autostartHookT hook{[&] { return enabled; }, [&](bool on) {
                            set.push_back(on);
                            return true;
                        }};
    std::unique_ptr<OptionsForm> unchanged = open(optionsPageT::Display, hook);
    ASSERT_NE(unchanged->autostart(), nullptr);
    EXPECT_EQ(unchanged->autostart()->text(), "Start Tessary when I log in");
    unchanged->accept();
    // OK with the box left unchanged does not call the setter.
    EXPECT_TRUE(set.empty());
    std::unique_ptr<OptionsForm> form = open(optionsPageT::Display, hook);
    form->autostart()->setChecked(true);
    form->accept();
    // Checking the box calls the setter once, with true.
    EXPECT_EQ(set, (std::vector<bool>{true}));
}

}  // namespace
}  // namespace tes::host
