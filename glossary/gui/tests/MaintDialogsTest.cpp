// The maintenance dialogs (offscreen): the entry editor's short-form typing rules, its refusals that
// keep it open, the selection dialog's marks and its question, and the dialogs behind the entry
// points run to the files they write. Warnings and questions are answered from a script.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <cctype>
#include <deque>

#include "base/testing/QtTestApp.h"
#include "engine/gui/RecordKeyForm.h"
#include "glossary/gui/MaintDialogs.h"
#include "production/gui/LongFormEditor.h"
#include "glossary/gui/MaintUi.h"
#include "glossary/Tokenizer.h"
#include "glossary/gui/SelectPairsForm.h"
#include "glossary/maint/tests/MaintTestUtil.h"

namespace tes::gui {
namespace {

using namespace tes::testing;

// Runs once the next modal dialog is open (the entry points run theirs with exec).
template <class Dialog, class Action>
void whenModal(Action action) {
    // The zero-delay timer runs once the entry point's exec starts its event loop. The cast checks
    // that the expected dialog type is the one open, and ASSERT_NE returns only from this lambda.
    QTimer::singleShot(0, [action] {
        auto* dialog = dynamic_cast<Dialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        action(*dialog);
    });
}

class MaintDialogs : public maintFixture {
protected:
    MaintDialogs() {
        // Records each warning as "caption: text" and each question's caption. Every question
        // takes the next scripted answer, and an empty script answers No.
        setMaintUi({[this](const std::string& caption, const std::string& text) { warnings.push_back(caption + ": " + text); },
                    [this](const std::string& caption, const std::string&) {
                        questions.push_back(caption);
                        const bool yes = !answers.empty() && answers.front();
                        if (!answers.empty()) answers.pop_front();
                        return yes;
                    }});
    }
    // Removes the hooks so later code does not call into this fixture after it is destroyed.
    ~MaintDialogs() override { setMaintUi({}); }

    entryEditorRequestT request(entryEditorModeT mode, const std::string& file, entryFormsT entry = {}) {
        entryEditorRequestT r;
        r.mode = mode;
        r.file = file;
        r.entry = std::move(entry);
        return r;
    }
    // Sends the focus event directly, so the editor's focus rules run without the window being
    // active.
    static void focus(QWidget& widget, QEvent::Type type) {
        QFocusEvent event(type);
        QApplication::sendEvent(&widget, &event);
    }
    maintDialogContextT context() { return {maint, &computer, nullptr, {}, {}, {}, {}}; }

    shortFormComputerT computer{{}, {}};
    std::vector<std::string> warnings;
    std::vector<std::string> questions;
    std::deque<bool> answers;
};

TEST_F(MaintDialogs, ShortFormsAreFoldedAsTypedAndComputedFromTheLongForm) {
    const std::string file = write("words.xglo", "W_N_P_GLOSSARY_TYPE", {{"aa", "a1"}});
    EntryEditorForm editor(maint, &computer, request(entryEditorModeT::Add, file));
    EXPECT_EQ(editor.windowTitle(), "Add Glossary Entry");
    // Typed uppercase accented letters arrive folded to lowercase ASCII in the field.
    QTest::keyClicks(&editor.shortFormEdit(), QString::fromUtf8("ÉtÉ-B"));
    EXPECT_EQ(editor.shortFormEdit().text(), "ete-b");

    editor.longFormEdit().setPlainText("virtually unchanged");
    // Typing ; replaces the short form with the initials of the long form's words.
    QTest::keyClicks(&editor.shortFormEdit(), ";");
    EXPECT_EQ(editor.shortFormEdit().text(), "vu");
    editor.longFormEdit().setPlainText("Hello World");
    // Typing * replaces it with the long form in lower case, its words joined by underscores.
    QTest::keyClicks(&editor.shortFormEdit(), "*");
    EXPECT_EQ(editor.shortFormEdit().text(), "hello_world");

    // Map keys keep their characters, lower-cased.
    const std::string maps = write("maps.xglo", "MAP_GLOSSARY_TYPE", {});
    EntryEditorForm mapEditor(maint, &computer, request(entryEditorModeT::Add, maps));
    // Map glossaries keep ; as a character and only lower-case the rest.
    QTest::keyClicks(&mapEditor.shortFormEdit(), "A;b");
    EXPECT_EQ(mapEditor.shortFormEdit().text(), "a;b");
}

TEST_F(MaintDialogs, AnEmptyOrComputedShortFormFollowsTheLongFormWhenItGetsTheFocus) {
    const std::string file = write("words.xglo", "W_N_P_GLOSSARY_TYPE", {});
    EntryEditorForm editor(maint, &computer, request(entryEditorModeT::Add, file));
    editor.longFormEdit().setPlainText("confirmed excellent reduction");
    // Focus entering an empty short form fills in the initials of the long form.
    focus(editor.shortFormEdit(), QEvent::FocusIn);
    EXPECT_EQ(editor.shortFormEdit().text(), "cer");
    focus(editor.shortFormEdit(), QEvent::FocusOut);
    editor.longFormEdit().setPlainText("otherwise");
    // A short form that was computed keeps following the long form on the next focus.
    focus(editor.shortFormEdit(), QEvent::FocusIn);
    EXPECT_EQ(editor.shortFormEdit().text(), "o");

    // Once the user typed a short form of their own it stays.
    editor.shortFormEdit().setText("mine");
    focus(editor.shortFormEdit(), QEvent::FocusOut);
    editor.longFormEdit().setPlainText("something else");
    focus(editor.shortFormEdit(), QEvent::FocusIn);
    EXPECT_EQ(editor.shortFormEdit().text(), "mine");
}

TEST_F(MaintDialogs, OkAddsTheEntryOrShowsTheRefusalAndStaysOpen) {
    const std::string file = write("words.xglo", "W_N_P_GLOSSARY_TYPE", {{"aa", "a1"}});
    EntryEditorForm editor(maint, &computer, request(entryEditorModeT::Add, file));
    editor.show();
    editor.longFormEdit().setPlainText("the");
    editor.shortFormEdit().setText("t");
    editor.displayFormEdit().setText("see the");
    // Accept with an invalid display form sets a result code naming the rule, shows one warning
    // and leaves the editor open.
    editor.accept();
    EXPECT_EQ(editor.result().code, maintCodeT::SingleLetterRule);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].substr(0, warnings[0].find(':')), "Invalid Display Form");
    EXPECT_TRUE(editor.isVisible());

    // A valid display form lets accept close the editor and write the entry to the file.
    editor.displayFormEdit().setText("The (article)");
    editor.accept();
    EXPECT_TRUE(editor.result()) << editor.result().text;
    EXPECT_FALSE(editor.isVisible());
    EXPECT_NE(readFile(file).find("short=\"t\" long=\"the\" display=\"The (article)\""), std::string::npos);
}

TEST_F(MaintDialogs, TheTypeShapesTheFields) {
    const std::string singles = write("singles.xglo", "SINGLES_GLOSSARY_TYPE", {});
    EntryEditorForm single(maint, &computer, request(entryEditorModeT::Add, singles));
    // Singles glossaries allow a short form of one character.
    EXPECT_EQ(single.shortFormEdit().maxLength(), 1);

    const std::string shields = write("shields.xglo", "SHIELD_GLOSSARY_TYPE", {});
    // For shields the short form is derived from the given long form, the long form field is
    // disabled and the display form hidden; a short form typed later also becomes the long form.
    EntryEditorForm shield(maint, &computer, request(entryEditorModeT::Add, shields, {"", "Don't", ""}));
    EXPECT_EQ(shield.shortFormEdit().text(), "dont");
    EXPECT_FALSE(shield.longFormEdit().isEnabled());
    EXPECT_TRUE(shield.displayFormEdit().isHidden());
    shield.shortFormEdit().setText("cannot");
    EXPECT_EQ(shield.forms().longForm, "cannot");

    // Rich text entries display their first five words, RTF control words dropped, between the
    // marks shown; text that does not start with the tag gives an empty display form.
    EXPECT_EQ(richTextDisplayForm("{PasteRichText}one two three four five six{/PasteRichText}"),
              "\xABone two three four five\xBB");
    EXPECT_EQ(richTextDisplayForm("{PasteRichText}{\\rtf1 {\\b bold} words}{/PasteRichText}"), "\xAB" "bold words\xBB");
    EXPECT_EQ(richTextDisplayForm("plain {PasteRichText}x{/PasteRichText}"), "");
}

TEST_F(MaintDialogs, HotkeysAreRecordedAsPressed) {
    const std::string hotkeys = write("keys.xglo", "HOTKEY_GLOSSARY_TYPE", {});
    EntryEditorForm editor(maint, &computer, request(entryEditorModeT::Add, hotkeys));
    // The record button exists only for hotkey glossaries.
    EXPECT_NE(editor.findChild<QPushButton*>("recordHotkey"), nullptr);
    const std::string words = write("words.xglo", "W_N_P_GLOSSARY_TYPE", {});
    EntryEditorForm wordEditor(maint, &computer, request(entryEditorModeT::Add, words));
    EXPECT_EQ(wordEditor.findChild<QPushButton*>("recordHotkey"), nullptr);

    // The Record a Hotkey dialog (the keyboard hook reports the names; here the test does):
    // lone modifiers and Ctrl+/ are keys like any other, OK takes what the box shows.
    for (const std::string recorded : {"Ctrl /", "LeftShift", "Ctrl Shift F5"}) {
        // Each reported name, a lone modifier and a slash combination included, becomes the short
        // form exactly as reported.
        whenModal<engine::gui::RecordKeyForm>([recorded](engine::gui::RecordKeyForm& form) {
            EXPECT_EQ(form.windowTitle(), "Record a Hotkey");
            form.keyReported(recorded);
            form.accept();
        });
        editor.findChild<QPushButton*>("recordHotkey")->click();
        EXPECT_EQ(editor.shortFormEdit().text().toStdString(), recorded);
    }
    // Cancel leaves the short form as it was.
    whenModal<engine::gui::RecordKeyForm>([](engine::gui::RecordKeyForm& form) { form.reject(); });
    editor.findChild<QPushButton*>("recordHotkey")->click();
    EXPECT_EQ(editor.shortFormEdit().text().toStdString(), "Ctrl Shift F5");
}

TEST_F(MaintDialogs, RecordAKeyInsertsTheKeyIntoTheLongForm) {
    const std::string words = write("words.xglo", "W_N_P_GLOSSARY_TYPE", {});
    EntryEditorForm editor(maint, &computer, request(entryEditorModeT::Add, words));
    editor.longFormEdit().setLongForm("Name:");
    editor.longFormEdit().moveCursor(QTextCursor::End);
    for (int i = 0; i < 2; ++i) {
        whenModal<engine::gui::RecordKeyForm>([](engine::gui::RecordKeyForm& form) {
            EXPECT_EQ(form.windowTitle(), "Record a Key");
            form.keyReported("F5");
            form.accept();
        });
        // The Key menu's first item opens Record a Key; the same key recorded twice in a row
        // merges into one key with a count.
        editor.commandMenus().keyMenu().actions().at(0)->trigger();
    }
    // Recorded twice in a row: one key with a count.
    EXPECT_EQ(editor.forms().longForm, "Name:{F5 2}");
}

TEST_F(MaintDialogs, TheCommandMenuInsertsIntoTheLongForm) {
    const std::string words = write("words.xglo", "W_N_P_GLOSSARY_TYPE", {});
    EntryEditorForm editor(maint, &computer, request(entryEditorModeT::Add, words));
    editor.longFormEdit().setLongForm("Hello");
    editor.longFormEdit().moveCursor(QTextCursor::End);
    // Stop takes no value and goes in on its own line.
    EXPECT_TRUE(editor.commandMenus().insertByName("Stop"));
    // Wait asks for its value in a dialog whose line edit is named value.
    whenModal<QDialog>([](QDialog& dialog) {
        dialog.findChild<QLineEdit*>("value")->setText("250");
        dialog.accept();
    });
    EXPECT_TRUE(editor.commandMenus().insertByName("Wait"));
    EXPECT_EQ(editor.forms().longForm, "Hello\n{Stop}\n{Wait}250{/Wait}");
}

TEST_F(MaintDialogs, DeleteAndTransferShowTheEntryReadOnlyAndRunOnOk) {
    const std::string source = write("src.xglo", "W_N_P_GLOSSARY_TYPE", {{"aa", "a1"}, {"bb", "b1"}});
    const std::string target = write("dst.xglo", "W_N_P_GLOSSARY_TYPE", {});
    // Delete mode makes both fields read-only, and OK removes the entry from the file.
    EntryEditorForm remove(maint, &computer, request(entryEditorModeT::Delete, source, {"aa", "a1", ""}));
    EXPECT_TRUE(remove.shortFormEdit().isReadOnly());
    EXPECT_TRUE(remove.longFormEdit().isReadOnly());
    remove.accept();
    EXPECT_TRUE(remove.result());
    EXPECT_EQ(readFile(source).find("short=\"aa\""), std::string::npos);

    entryEditorRequestT transfer = request(entryEditorModeT::Transfer, source, {"bb", "b1", ""});
    transfer.targetFile = target;
    EntryEditorForm move(maint, &computer, transfer);
    // The Transfer title names the target as Dst, and OK moves the entry from the source file to
    // the target file.
    EXPECT_EQ(move.windowTitle(), "Transfer Glossary Entry to Dst");
    move.accept();
    EXPECT_TRUE(move.result());
    EXPECT_NE(readFile(target).find("short=\"bb\" long=\"b1\""), std::string::npos);
    EXPECT_EQ(readFile(source).find("short=\"bb\""), std::string::npos);
}

TEST_F(MaintDialogs, AReadOnlyGlossaryGetsTheWarningInsteadOfTheEditor) {
    const std::string file = write("words.xglo", "W_N_P_GLOSSARY_TYPE", {});
    makeReadOnly(file);
    // A read-only file gets a warning instead of the editor: openEntryEditor returns false and no
    // editor window opens.
    EXPECT_FALSE(openEntryEditor(context(), request(entryEditorModeT::Add, file), true));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "Invalid Glossary Maintenance: The glossary " + file + " is read-only and cannot be edited.");
    for (QWidget* window : QApplication::topLevelWidgets()) EXPECT_NE(window->objectName(), "TMaintainEntryForm");
}

TEST_F(MaintDialogs, TheStoppedExpansionResumesOnlyAfterOk) {
    const std::string file = write("words.xglo", "W_N_P_GLOSSARY_TYPE", {});
    const maintDialogContextT c = context();
    int resumed = 0;
    // The first run is cancelled, so the resume callback must not run.
    whenModal<EntryEditorForm>([](EntryEditorForm& editor) { editor.reject(); });
    EXPECT_FALSE(openEntryEditor(c, request(entryEditorModeT::Add, file), true, [&] { ++resumed; }));
    whenModal<EntryEditorForm>([](EntryEditorForm& editor) {
        editor.longFormEdit().setPlainText("otherwise");
        editor.shortFormEdit().setText("o");
        editor.accept();
    });
    EXPECT_TRUE(openEntryEditor(c, request(entryEditorModeT::Add, file), true, [&] { ++resumed; }));
    // Only the accepted run resumed the expansion.
    EXPECT_EQ(resumed, 1);
}

TEST_F(MaintDialogs, TheSelectionDialogCountsMarksAndAsksBeforeLeavingWithNone) {
    const std::string file = write("words.xglo", "W_N_P_GLOSSARY_TYPE",
                                   {{"aa", "one"}, {"bb", "two words"}, {"cc", "{Enter}"}, {"dd", "three more words"}});
    glossaryT& g = hold(file);
    // Nothing is marked at first, because markAll defaults to false.
    SelectPairsForm select(g, "Mass Delete - from \"Words\"", "Delete");
    select.show();
    EXPECT_EQ(select.statusText(), "Marked for Delete Entries: 0/4");

    // Scripted No: the question is asked and the dialog stays open.
    answers = {false};
    select.accept();
    EXPECT_EQ(questions, std::vector<std::string>{"No entries have been marked for processing"});
    EXPECT_TRUE(select.isVisible());

    select.table().selectRow(1);
    // Space marks the selected row, and U then unmarks it again.
    QTest::keyClick(&select.table(), Qt::Key_Space);
    EXPECT_EQ(select.statusText(), "Marked for Delete Entries: 1/4");
    QTest::keyClick(&select.table(), Qt::Key_U);
    EXPECT_EQ(select.markedCount(), 0);
    // Only {Enter} is not plain text, so exactly one entry is marked, and accept then succeeds
    // without a question.
    select.markWhere([](const pairT& p) { return !isPlainTextLongForm(p.longView()); }, true);
    EXPECT_EQ(select.markedCount(), 1);
    select.accept();
    EXPECT_EQ(select.result(), QDialog::Accepted);

    // Word counts: c / 10 to c % 10 words, 0 as the upper bound meaning none.
    struct caseT { int code, words; bool matches; };
    // The cases cover exactly n (11, 22), up to n (3), n or more (30), and code 0 accepting even
    // zero words.
    for (const caseT c : {caseT{11, 1, true}, {11, 2, false}, {22, 2, true}, {3, 3, true}, {3, 4, false},
                          {30, 3, true}, {30, 9, true}, {30, 2, false}, {0, 0, true}})
        EXPECT_EQ(wordCountMatches(c.code, c.words), c.matches) << c.code << " " << c.words;
}

TEST_F(MaintDialogs, SearchesStartAfterTheSelectedRowAndWrapAroundOnce) {
    const std::string file = write("words.xglo", "W_N_P_GLOSSARY_TYPE",
                                   {{"aa", "Alpha"}, {"bb", "beta gamma"}, {"cc", "Gamma ray"}, {"dd", "delta"}});
    glossaryT& g = hold(file);
    SelectPairsForm select(g, "Mass Delete - from \"Words\"", "Delete");
    const auto capitalized = [](const pairT& p) { return !p.longView().empty() && std::isupper(p.longView()[0]) != 0; };
    // Rows in order: Alpha, beta gamma, Gamma ray, delta.
    select.table().selectRow(0);
    // The search starts after row 0, so Alpha is skipped and Gamma ray on row 2 is found.
    ASSERT_TRUE(select.findNext(capitalized, "No capitalized entry found"));
    EXPECT_EQ(select.table().currentIndex().row(), 2);
    // Find Next from row 2 wraps past the end back to Alpha on row 0.
    ASSERT_TRUE(select.findAgain());
    EXPECT_EQ(select.table().currentIndex().row(), 0);  // around once
    // With no match, findNext returns false and shows one warning whose text after the caption is
    // the given message.
    EXPECT_FALSE(select.findNext([](const pairT& p) { return p.shortView() == "zz"; }, "No shell entry found"));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].substr(warnings[0].find(": ") + 2), "No shell entry found");

    // The query: a criterion on either form, whole words, case.
    struct caseT { queryCriterionT criterion; std::string text; bool wholeWord, matchCase; std::string expected; };
    // Expected short forms of the matching entries: gam as a whole word matches nothing,
    // case-sensitive Gamma matches only cc, and the short-form criteria fold D to d when match
    // case is off.
    const std::vector<caseT> cases = {
        {queryCriterionT::ExpansionStartsWith, "gam", false, false, "cc"},
        {queryCriterionT::ExpansionStartsWith, "gam", true, false, ""},
        {queryCriterionT::ExpansionContains, "gamma", true, false, "bb cc"},
        {queryCriterionT::ExpansionContains, "Gamma", false, true, "cc"},
        {queryCriterionT::ExpansionEndsWith, "ta", false, false, "dd"},
        {queryCriterionT::ShortContains, "c", false, false, "cc"},
        {queryCriterionT::ShortStartsWith, "D", false, false, "dd"},
        {queryCriterionT::ShortEndsWith, "a", false, false, "aa"},
    };
    for (const caseT& c : cases) {
        std::string found;
        for (const pairT* p : g.pairs.items())
            if (queryMatches({c.criterion, c.text, c.wholeWord, c.matchCase}, *p))
                found += (found.empty() ? "" : " ") + std::string(p->shortView());
        EXPECT_EQ(found, c.expected) << static_cast<int>(c.criterion) << " " << c.text;
    }
}

TEST_F(MaintDialogs, MassCopyTakesTheMarkedEntriesToTheTarget) {
    const std::string source = write("src.xglo", "SNIPPET_GLOSSARY_TYPE", {{"aa", "a1"}, {"bb", "b1"}});
    const std::string target = write("dst.xglo", "SNIPPET_GLOSSARY_TYPE", {{"bb", "taken"}});
    // The title names source and target by their display names; every entry is then marked.
    whenModal<SelectPairsForm>([](SelectPairsForm& select) {
        EXPECT_EQ(select.windowTitle(), "Mass Copy - from \"Src\" to \"Dst\"");
        select.markWhere([](const pairT&) { return true; }, true);
        select.accept();
    });
    openMassMaintenance(context(), massOperationT::Copy, source, target);
    EXPECT_NE(readFile(target).find("short=\"aa\" long=\"a1\""), std::string::npos);
    EXPECT_NE(readFile(target).find("long=\"taken\""), std::string::npos);
    // aa is copied, while bb already exists in the target, which keeps its long form "taken" and
    // reports the duplicate once.
    EXPECT_EQ(warnings, std::vector<std::string>{"Duplicates are not supported: Duplicate Snippet Name: bb"});

    // Another type is refused before the selection opens.
    warnings.clear();
    const std::string words = write("w.xglo", "W_N_P_GLOSSARY_TYPE", {});
    // Snippets going into a words-and-phrases glossary are refused before the selection dialog
    // opens, so no modal handler is queued.
    openMassMaintenance(context(), massOperationT::Transfer, source, words);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].substr(0, warnings[0].find(':')), "Invalid Glossary Maintenance");
}

TEST_F(MaintDialogs, MergeRefusesWhatIsListedAndNeedsASecondGlossary) {
    const std::string viewed = write("v.xglo", "W_N_P_GLOSSARY_TYPE", {{"aa", "a1"}});
    const std::string other = write("o.xglo", "W_N_P_GLOSSARY_TYPE", {{"bb", "b1"}});
    std::vector<std::string> chosen{viewed};
    MergeForm merge(maint, viewed, [&chosen](const std::string&, glossaryTypeT) { return chosen; });
    EXPECT_EQ(merge.windowTitle(), "Merge \"V\" with Other Glossaries");
    merge.show();
    merge.addFiles();
    // Choosing the viewed glossary itself is refused as already selected.
    EXPECT_EQ(warnings, std::vector<std::string>{"Merging Glossaries: " + viewed + " is already selected."});
    merge.accept();
    // OK with no other glossary added warns and keeps the dialog open.
    EXPECT_EQ(warnings.back(), "Merging Glossaries: You need to add at least 1 glossary to perform a merge.");
    EXPECT_TRUE(merge.isVisible());

    chosen = {other};
    merge.addFiles();
    merge.accept();
    EXPECT_TRUE(merge.result());
    // Once a real second glossary is added, OK merges its entry into the viewed file.
    EXPECT_NE(readFile(viewed).find("short=\"bb\" long=\"b1\""), std::string::npos);
}

TEST_F(MaintDialogs, TheIncludeEditorWorksOnIncludeLinesOnly) {
    const std::string shell = write("shell.xglo", "W_N_P_GLOSSARY_TYPE", {{"aa", "a1"}});
    const std::string extra = write("extra.xglo", "W_N_P_GLOSSARY_TYPE", {{"ee", "e1"}});
    const std::string typos = write("typos.xglo", "TYPO_GLOSSARY_TYPE", {});
    std::vector<std::string> chosen{typos, extra};
    EditIncludesForm editor(maint, shell, [&chosen](const std::string&, glossaryTypeT) { return chosen; });
    // The list starts with a single line for the shell itself.
    ASSERT_EQ(editor.list().count(), 1);
    EXPECT_TRUE(editor.list().item(0)->text().startsWith("Shell"));
    // Deleting on the shell line is refused with the not-an-include warning.
    editor.deleteInclude();
    EXPECT_EQ(warnings.back(), "Editing Includes: The current line is not an include entry.\r\nFirst place the cursor "
                               "on an include entry before retrying.");
    editor.addIncludes();
    // Of the two choices, the typos glossary is refused for its type and only extra is added,
    // giving two lines.
    EXPECT_EQ(warnings.back().substr(0, 71), "Editing Includes: Included and Shell glossary must be of the same type.");
    ASSERT_EQ(editor.list().count(), 2);
    // The colour value keeps red in the low byte, so 0x0000FF is written as #FF0000; the include
    // path is written under Glossary/.
    editor.changeColor(0x0000FF);
    editor.accept();
    EXPECT_NE(readFile(shell).find("<include file=\"Glossary/extra.xglo\" color=\"#FF0000\""), std::string::npos);
}

TEST_F(MaintDialogs, MoveExpansionsChangesNothingBeforeOk) {
    const std::string file = write("words.xglo", "W_N_P_GLOSSARY_TYPE",
                                   {{"hy", "hypertrophy"}, {"hy", "hypothesis"}, {"hy", "hyperbole"}});
    const std::string before = readFile(file);
    // Lists the three hy expansions, with the given one, hypothesis, current on row 1.
    MoveEntriesForm move(maint, file, {"hy", "hypothesis", ""});
    EXPECT_EQ(move.windowTitle(), "Move Expansions");
    ASSERT_EQ(move.list().count(), 3);
    EXPECT_EQ(move.list().currentRow(), 1);
    // 0 moves the selected entry to the top; hyperbole on row 2 is then deleted.
    move.moveSelected(0);       // Top
    move.list().setCurrentRow(2);
    move.deleteSelected();      // hyperbole
    EXPECT_EQ(move.list().item(0)->text(), "hypothesis");
    // Nothing reaches the file until accept, which writes the new order and the deletion together.
    EXPECT_EQ(readFile(file), before);
    move.accept();
    const std::string text = readFile(file);
    EXPECT_LT(text.find("hypothesis"), text.find("hypertrophy"));
    EXPECT_EQ(text.find("hyperbole"), std::string::npos);
}

TEST_F(MaintDialogs, ANewGlossaryOfTheChosenTypeAsksBeforeReplacingAFile) {
    const std::string existing = write("old.xglo", "W_N_P_GLOSSARY_TYPE", {{"aa", "a1"}});
    std::vector<std::string> writtenFiles;
    maintDialogContextT c = context();
    // The name chooser returns an existing file of another type, which brings up the replace
    // question.
    c.chooseNewFile = [&](const std::string& title, glossaryTypeT type) {
        EXPECT_EQ(title, "Choose a name for the new glossary");
        EXPECT_EQ(type, glossaryTypeT::TYPO_GLOSSARY_TYPE);
        return existing;
    };
    c.glossaryWritten = [&](const std::string& file) { writtenFiles.push_back(file); };
    const auto chooseTypos = [] {
        whenModal<CreateNewGlossaryForm>([](CreateNewGlossaryForm& form) {
            // The form starts on words-and-phrases, and the test picks typos.
            EXPECT_EQ(form.chosenType(), glossaryTypeT::W_N_P_GLOSSARY_TYPE);
            form.choose(glossaryTypeT::TYPO_GLOSSARY_TYPE);
            form.accept();
        });
    };
    // No: the file keeps its type and nothing is reported as written.
    answers = {false};
    chooseTypos();
    openCreateNewGlossary(c);
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_EQ(peekGlossaryType(existing), glossaryTypeT::W_N_P_GLOSSARY_TYPE);
    EXPECT_TRUE(writtenFiles.empty());

    // Yes: the file becomes a typos glossary and is reported once through glossaryWritten.
    answers = {true};
    chooseTypos();
    openCreateNewGlossary(c);
    EXPECT_EQ(peekGlossaryType(existing), glossaryTypeT::TYPO_GLOSSARY_TYPE);
    EXPECT_EQ(writtenFiles, std::vector<std::string>{existing});
}

TEST_F(MaintDialogs, ConvertGivesTheMarkedEntriesTheirComputedShortForms) {
    const std::string file = write("words.xglo", "W_N_P_GLOSSARY_TYPE", {{"xx", "otherwise"}, {"zz", "kept as is"}});
    whenModal<SelectPairsForm>([](SelectPairsForm& select) {
        EXPECT_EQ(select.windowTitle(), "Convert Short Forms - from \"Words\"");
        // Only xx is marked, so it gets the computed short form o while zz stays as it is.
        select.markWhere([](const pairT& p) { return p.shortView() == "xx"; }, true);
        select.accept();
    });
    openConvertShortForms(context(), file);
    EXPECT_NE(readFile(file).find("short=\"o\" long=\"otherwise\""), std::string::npos);
    EXPECT_NE(readFile(file).find("short=\"zz\""), std::string::npos);
}

TEST_F(MaintDialogs, DialogsAsTheUserSeesThem) {
    const std::string base = write("base.xglo", "W_N_P_GLOSSARY_TYPE", {{"bb", "because"}});
    // words.xglo includes base.xglo with a colour, so the selection dialog has included entries to
    // show in that colour with their file name.
    const std::string file = write("words.xglo", "W_N_P_GLOSSARY_TYPE",
                                   {{"o", "otherwise"}, {"vu", "virtually unchanged"}, {"ent", "{Enter}"}},
                                   {"<include file=\"Glossary/base.xglo\" color=\"#FFE0C0\" />"});
    glossaryT& g = hold(file);
    QDir().mkpath(QStringLiteral(TES_SCREENSHOT_DIR));
    const auto save = [](QWidget& dialog, const char* name) {
        dialog.show();
        // Processes pending events so layout and painting finish before the grab.
        QApplication::processEvents();
        EXPECT_TRUE(dialog.grab().save(QStringLiteral(TES_SCREENSHOT_DIR "/") + name)) << name;
        dialog.close();
    };
    SelectPairsForm select(g, "Mass Delete - from \"Words\"", "Delete");
    select.markWhere([](const pairT& p) { return p.shortView() == "o"; }, true);
    save(select, "select-pairs.png");
    // Merge is shown with base already added, and the include editor with no file chooser.
    MergeForm merge(maint, file, [&](const std::string&, glossaryTypeT) { return std::vector<std::string>{base}; });
    merge.addFiles();
    save(merge, "merge.png");
    EditIncludesForm includes(maint, file, {});
    save(includes, "edit-includes.png");
    CreateNewGlossaryForm create;
    save(create, "create-new-glossary.png");
    QueryPairForm query;
    save(query, "query.png");
}

}  // namespace
}  // namespace tes::gui
