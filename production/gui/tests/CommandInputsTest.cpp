// The command input dialogs (offscreen), as one table: each dialog opens on the content
// documented for it, one field is changed, and OK writes back exactly the expected content.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTextEdit>
#include <QDir>
#include <QTimer>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>

#include "base/testing/QtTestApp.h"
#include "production/gui/CommandInputs.h"
#include "richtext/Rtf.h"

namespace tes::gui {
namespace {

// Pretty-printed arguments as the help writes them (names padded to the longest).
std::string pretty(std::vector<std::pair<std::string, std::string>> args) {
    // The width is the longest argument name. Each line is four spaces, the name padded to that
    // width, then ` = "value"` and CRLF, after a leading CRLF. Example: {{"a","1"},{"bcd","2"}}
    // yields CRLF, `    a   = "1"` CRLF, `    bcd = "2"` CRLF. An empty list yields only the
    // leading CRLF.
    std::size_t width = 0;
    for (const auto& [name, value] : args) width = std::max(width, name.size());
    std::string out = "\r\n";
    for (const auto& [name, value] : args)
        out += "    " + name + std::string(width - name.size(), ' ') + " = \"" + value + "\"\r\n";
    return out;
}

// Finds the field by object name and sets it the way its widget type takes input. A failed ASSERT
// or FAIL here only leaves this helper, so the calling test goes on with the field unchanged.
void setField(QDialog& dialog, const std::string& field, const QString& value) {
    QWidget* widget = dialog.findChild<QWidget*>(QString::fromStdString(field));
    ASSERT_NE(widget, nullptr) << field;
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        edit->setText(value);
    } else if (auto* box = qobject_cast<QCheckBox*>(widget)) {
        // The value "y" checks the box, and any other value clears it.
        box->setChecked(value == "y");
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        // An editable combo takes free text. A fixed combo is set by selecting the item whose text
        // matches the value.
        if (combo->isEditable())
            combo->setEditText(value);
        else
            combo->setCurrentText(value);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) {
        plain->setPlainText(value);
    } else if (auto* rich = qobject_cast<QTextEdit*>(widget)) {
        // Rich text fields get plain text too, so a row compares only the characters the dialog
        // writes back.
        rich->setPlainText(value);
    } else {
        FAIL() << "no way to set " << field;
    }
}

// One table row: the command, the content its dialog opens on (nullopt opens on none), the object
// name of the one field to change, the value to put there, and the exact content expected after
// OK.
struct caseT {
    const char* name;
    std::optional<std::string> content;  // the documented text the dialog opens on
    const char* field;                   // changed field ("" none)
    QString value;
    std::string expected;
};

TEST(CommandInputs, EveryDialogOfTheBindingTableWritesThePartsText) {
    // The rows pin down how each dialog reads and rewrites its content. The written form lists
    // every argument in the dialog's own order, adding defaults not in the input (EditVariable
    // gains resumeUponOK "n"). AddGlossaryEntryDialog writes "HTML" as "html" and an unknown "pdf"
    // as "none". QuickPick rewrites LF lists with CRLF around every line. PasteText keeps
    // Windows-1252 characters as bytes and writes Greek letters as hex references. The Unicode
    // dialog writes each typed character as a U+ code, comma-separated.
    const std::vector<caseT> cases{
        {"ActivateGlossary", "Glossary/English.xglo", "value", "Glossary/Other.xglo", "Glossary/Other.xglo"},
        {"ActivateGlossaryAtIndex", std::nullopt, "", "", "1"},
        {"ActivateGlossaryAtIndex", "3", "value", "2", "2"},
        {"ActivateWindow", pretty({{"title", "Notepad"}}), "title", "Mail", pretty({{"title", "Mail"}})},
        {"ActivateWindow", pretty({{"handle", "12"}, {"title", "Notepad"}}), "title", "", ""},
        {"AddGlossaryEntryDialog", pretty({{"input", "HTML"}}), "moveToTop", "y",
         pretty({{"filename", ""}, {"input", "html"}, {"moveToTop", "y"}, {"resumeUponOK", "n"}})},
        {"AddGlossaryEntryDialog", pretty({{"input", "pdf"}}), "", "",
         pretty({{"filename", ""}, {"input", "none"}, {"moveToTop", "n"}, {"resumeUponOK", "n"}})},
        {"AddGlossaryEntryDialog", std::nullopt, "input", "Clipboard Rich Text",
         pretty({{"filename", ""}, {"input", "rich text"}, {"moveToTop", "n"}, {"resumeUponOK", "n"}})},
        {"DeleteHighlightedExpansion", pretty({{"resumeUponOK", "n"}}), "resumeUponOK", "y", pretty({{"resumeUponOK", "y"}})},
        {"EditHighlightedExpansion", std::nullopt, "resumeUponOK", "y", pretty({{"resumeUponOK", "y"}})},
        {"EditSnippet", pretty({{"snippetName", "sig"}}), "resumeUponOK", "y",
         pretty({{"snippetName", "sig"}, {"resumeUponOK", "y"}})},
        {"EditVariable", pretty({{"variableName", "city"}}), "variableName", "town",
         pretty({{"variableName", "town"}, {"resumeUponOK", "n"}})},
        {"EnrichGlossary", std::nullopt, "minLenWords", "7",
         pretty({{"filename", ""}, {"minFrequencyWords", "1"}, {"minLenWords", "7"}, {"maxLenWords", "6"},
                 {"maxAllowedCharKind", "0"}, {"minFrequencyPhrases", "1"}, {"minLenPhrases", "2"},
                 {"maxLenPhrases", "4"}})},
        {"LaunchExe", pretty({{"filename", "notepad"}, {"commandLine", "a.txt"}}), "waitForTermination", "y",
         pretty({{"filename", "notepad"}, {"commandLine", "a.txt"}, {"waitForTermination", "y"}})},
        {"LaunchExe", "notepad|a.txt", "", "",  // the old bar syntax is read
         pretty({{"filename", "notepad"}, {"commandLine", "a.txt"}, {"waitForTermination", "n"}})},
        {"LaunchFile", pretty({{"filename", "a.pdf"}}), "filename", "b.pdf", pretty({{"filename", "b.pdf"}})},
        {"LaunchFolder", std::nullopt, "foldername", "/tmp", pretty({{"foldername", "/tmp"}})},
        {"LaunchUrl", pretty({{"url", "https://a.example"}}), "url", "https://b.example",
         pretty({{"url", "https://b.example"}})},
        {"LoadGlossary", "Glossary/English.xglo", "", "", "Glossary/English.xglo"},
        {"PickActiveGlossary", std::nullopt, "showSpecialGlossaries", "y",
         pretty({{"showSpecialGlossaries", "y"}, {"variableGlossary", ""}, {"variableName", "picked-glossary"}})},
        {"PickExpansion", pretty({{"filename", "Glossary/#Picks.xglo"}}), "", "",
         pretty({{"filename", "Glossary/#Picks.xglo"}})},
        {"PickFile", std::nullopt, "foldername", "/tmp",
         pretty({{"foldername", "/tmp"}, {"filemask", "*.*"}, {"showSubfolders", "n"}, {"showFileExtensions", "n"},
                 {"variableGlossary", ""}, {"variableName", "picked-file"}})},
        {"PickFolder", std::nullopt, "variableName", "where",
         pretty({{"foldername", ""}, {"variableGlossary", ""}, {"variableName", "where"}})},
        {"Pick", "colors", "value", "sizes", "sizes"},
        {"PickLoop", "colors", "", "", "colors"},
        {"QuickPick", "\r\none\r\ntwo\r\n", "", "", "\r\none\r\ntwo\r\n"},
        {"QuickPick", "one\ntwo", "value", "a\nb\nc", "\r\na\r\nb\r\nc\r\n"},
        {"ReplaceAll", pretty({{"findWhat", "cat"}, {"replaceWith", "dog"}}), "matchCase", "y",
         pretty({{"wholeWord", "n"}, {"matchCase", "y"}, {"preserveCase", "n"}, {"findWhat", "cat"},
                 {"replaceWithFormat", "n"}, {"replaceWith", "dog"}})},
        {"ReplaceAllClipboard", std::nullopt, "findWhat", "a\nb",
         pretty({{"wholeWord", "n"}, {"matchCase", "n"}, {"preserveCase", "n"}, {"findWhat", "ab"},
                 {"replaceWithFormat", "n"}, {"replaceWith", ""}})},
        {"ScrollWheel", std::nullopt, "", "", "+1"},
        {"ScrollWheel", "+1", "value", "-1", "-1"},  // a sign is accepted now
        {"SetStyle", pretty({{"fontName", "Arial"}}), "fontSize", "12",
         pretty({{"fontName", "Arial"}, {"fontSize", "12"}})},
        {"SetStyleClipboard", pretty({{"fontStyle", "italic"}}), "", "", pretty({{"fontStyle", "italic"}})},
        {"SetVariable", pretty({{"variableName", "city"}, {"variableValue", "Paris"}}), "variableValue", "Rome",
         pretty({{"variableGlossary", ""}, {"variableName", "city"}, {"variableValue", "Rome"}})},
        {"Snippet", "sig", "value", "greeting", "greeting"},
        {"SnippetLoop", "row", "", "", "row"},
        {"SortLines", std::nullopt, "removeDuplicates", "y",
         pretty({{"ascending", "y"}, {"caseSensitive", "n"}, {"removeDuplicates", "y"}})},
        {"SortLinesClipboard", pretty({{"ascending", "n"}}), "", "",
         pretty({{"ascending", "n"}, {"caseSensitive", "n"}, {"removeDuplicates", "n"}})},
        {"SwissKnife", pretty({{"wordSeparator", "_"}, {"wordTransform", "lowerCase"}}), "capitalsSeparateWords", "y",
         pretty({{"removeLineBreaks", "n"}, {"removeEmptyLines", "n"}, {"startOfLineTransform", ""},
                 {"startOfLineChar", ""}, {"endOfLineTransform", ""}, {"endOfLineChar", ""}, {"linePrefix", ""},
                 {"lineSuffix", ""}, {"capitalsSeparateWords", "y"}, {"wordTransform", "lowerCase"},
                 {"wordSeparator", "_"}, {"letterSeparator", ""}, {"replaceHyphensBy", "-"},
                 {"replaceUnderscoresBy", "_"}})},
        {"PasteText", "Hello", "value", QString::fromUtf8("Gr\u00FC\u00DFe \u039A\u03B1\u03BB\u03B7"),
         "Gr\xFC\xDF" "e &#x39A;&#x3B1;&#x3BB;&#x3B7;"},  // kept as references (they were dropped)
        {"PlayText", "abc", "", "", "abc"},
        {"PasteHtml", "<b>x</b>", "", "", "<b>x</b>"},
        {"TitleCase", pretty({{"titleCaseStyle", "AP"}}), "titleCaseStyle", "NYT", pretty({{"titleCaseStyle", "NYT"}})},
        {"TitleCaseClipboard", std::nullopt, "", "", pretty({{"titleCaseStyle", "Chicago"}})},
        {"Translate", std::nullopt, "filename", "Glossary/French.xglo",
         pretty({{"filename", "Glossary/French.xglo"}, {"preserveCase", "y"}})},
        {"TranslateClipboard", pretty({{"preserveCase", "n"}}), "", "", pretty({{"filename", ""}, {"preserveCase", "n"}})},
        {"Unicode", "U+3A9,U+E9", "", "", "U+3A9,U+E9"},
        {"Unicode", "U+3A9", "value", QString::fromUtf8("\u03A9\u00E9\u20AC"), "U+3A9,U+E9,U+20AC"},
        {"ViewGlossary", "Glossary/English.xglo", "value", "Glossary/#Picks.xglo", "Glossary/#Picks.xglo"},
        {"Wait", "250", "", "", "250"},
        {"Wait", std::nullopt, "value", "1000", "1000"},
    };
    // A default context with no callbacks, shared by every row, since none of these dialogs needs
    // a browse, warning or pick list to accept.
    commandInputContextT context;
    for (const caseT& c : cases) {
        // The dialog is never shown or executed: accept() runs its checks and stores the result
        // directly, so no event loop is needed.
        CommandInputDialog dialog(c.name, c.content, context);
        // An empty field name means nothing is changed, so the row checks how the opening content
        // (or the defaults for nullopt) is read and written back.
        if (*c.field != '\0') setField(dialog, c.field, c.value);
        dialog.accept();
        // A row whose OK is refused stops the test here, since dereferencing an empty result below
        // would be undefined.
        ASSERT_TRUE(dialog.result().has_value()) << c.name;
        // Several rows share a command, so the message names the opening content as well to tell
        // them apart.
        EXPECT_EQ(*dialog.result(), c.expected) << c.name << " on " << c.content.value_or("(nothing)");
    }
}

// The list holds 46 distinct names. Together with the size check below, this means the set of
// commands with a dialog is exactly these.
TEST(CommandInputs, EveryCommandOfTheTableHasItsDialog) {
    for (const char* name :
         {"ActivateGlossary", "ActivateGlossaryAtIndex", "ActivateWindow", "AddGlossaryEntryDialog",
          "DeleteHighlightedExpansion", "EditHighlightedExpansion", "EditGlossaryIncludes", "EditSnippet",
          "EditVariable", "EnrichGlossary", "TessaryForm", "LaunchExe", "LaunchFile", "LaunchFolder", "LaunchUrl",
          "LoadGlossary", "PickActiveGlossary", "PickExpansion", "PickFile", "PickFolder", "Pick", "PickLoop",
          "QuickPick", "ReplaceAll", "ReplaceAllClipboard", "ScrollWheel", "SetStyle", "SetStyleClipboard",
          "SetVariable", "Snippet", "SnippetLoop", "SortLines", "SortLinesClipboard", "SwissKnife",
          "SwissKnifeClipboard", "PasteHtml", "PasteRichText", "PasteText", "PlayText", "TitleCase",
          "TitleCaseClipboard", "Translate", "TranslateClipboard", "Unicode", "ViewGlossary", "Wait"})
        EXPECT_TRUE(hasCommandInputDialog(name)) << name;
    EXPECT_EQ(commandsWithInputDialog().size(), 46u);
    // A command outside the table, such as Stop, reports no dialog, so callers do not offer "Edit
    // Command" for it.
    EXPECT_FALSE(hasCommandInputDialog("Stop"));
}

TEST(CommandInputs, ChecksRefuseOkAndKeepTheDialogOpen) {
    std::vector<std::string> warnings;
    commandInputContextT context;
    // Each refused OK is expected to warn once through the context. Only the caption is collected,
    // in call order.
    context.warn = [&](const std::string& caption, const std::string&) { warnings.push_back(caption); };
    {
        // A Pick name containing a space is expected to be refused.
        CommandInputDialog pick("Pick", std::string("no way"), context);
        pick.accept();
        // No result after accept() means OK was refused and the dialog would stay open.
        EXPECT_FALSE(pick.result().has_value());
    }
    {
        CommandInputDialog file("PickFile", std::nullopt, context);
        // A variable name with a space is refused the same way as a bad pick name.
        setField(file, "variableName", "bad name");
        file.accept();
        EXPECT_FALSE(file.result().has_value());
    }
    {
        // SetStyle opened on nothing and accepted unchanged has no style to set, and is refused
        // with "No Change".
        CommandInputDialog style("SetStyle", std::nullopt, context);
        style.accept();
        EXPECT_FALSE(style.result().has_value());
    }
    // One warning per dialog, in order. Only the first and third captions are pinned; the PickFile
    // caption may vary.
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_EQ(warnings[0], "Invalid Pick Name");
    EXPECT_EQ(warnings[2], "No Change");
}

TEST(CommandInputs, NamesPickedWithBrowseAreRelativeToTheUserFolder) {
    const QString folder = QDir::tempPath() + "/tes-inputs-user";
    QDir().mkpath(folder + "/Glossary");
    commandInputContextT context;
    // The user folder is made in the system temp folder so that a browsed path can be tested both
    // inside and outside it.
    context.userFolder = folder.toStdString();
    std::string picked = folder.toStdString() + "/Glossary/English.xglo";
    // The browse callback ignores its arguments and returns whatever picked holds at call time, so
    // reassigning picked below changes the next browse.
    context.chooseFile = [&](const QString&, const std::string&) { return picked; };
    {
        CommandInputDialog activate("ActivateGlossary", std::nullopt, context);
        activate.findChild<QWidget*>("valueBrowse")->metaObject();
        // click is a slot of the browse button, so invokeMethod can trigger it by name without the
        // test knowing the button type.
        QMetaObject::invokeMethod(activate.findChild<QWidget*>("valueBrowse"), "click");
        activate.accept();
        // A file picked inside the user folder is written relative to it: folder +
        // "/Glossary/English.xglo" becomes "Glossary/English.xglo".
        EXPECT_EQ(activate.result(), std::optional<std::string>("Glossary/English.xglo"));
    }
    // A path outside the user folder cannot be made relative, so the second browse is expected to
    // keep it absolute.
    picked = "/elsewhere/Other.xglo";
    {
        CommandInputDialog activate("ActivateGlossary", std::nullopt, context);
        QMetaObject::invokeMethod(activate.findChild<QWidget*>("valueBrowse"), "click");
        activate.accept();
        EXPECT_EQ(activate.result(), std::optional<std::string>("/elsewhere/Other.xglo"));
    }
    // AddGlossaryEntryDialog, EnrichGlossary, LaunchExe, PickExpansion and Translate make a name
    // relative when OK is pressed; a typed name of ActivateGlossary stays as typed.
    {
        CommandInputDialog add("PickExpansion", std::nullopt, context);
        // PickExpansion makes a typed full path relative when OK is pressed, unlike the
        // browse-time conversion of ActivateGlossary.
        add.findChild<QLineEdit*>("filename")->setText(folder + "/Glossary/Picks.xglo");
        add.accept();
        EXPECT_EQ(add.result(), std::optional<std::string>(pretty({{"filename", "Glossary/Picks.xglo"}})));
        CommandInputDialog typed("ActivateGlossary", std::nullopt, context);
        typed.findChild<QLineEdit*>("value")->setText(folder + "/Glossary/English.xglo");
        typed.accept();
        // ActivateGlossary converts only browsed names, so a typed path under the user folder
        // comes back unchanged.
        EXPECT_EQ(typed.result(), std::optional<std::string>((folder + "/Glossary/English.xglo").toStdString()));
    }
    // Removes the temporary user folder so repeated runs start from an empty folder.
    QDir(folder).removeRecursively();
}

TEST(CommandInputs, EditGlossaryIncludesUsesTheIncludesEditorOrAPlainList) {
    commandInputContextT context;
    // With an includes editor in the context, runCommandInput hands the content to it and returns
    // its answer. This callback appends one line, so the result shows the editor was used.
    context.editIncludes = [](const std::string& includes, QWidget*) -> std::optional<std::string> {
        return includes + "\r\nGlossary/More.xglo";
    };
    EXPECT_EQ(runCommandInput("EditGlossaryIncludes", std::string("Glossary/A.xglo"), context, nullptr),
              std::optional<std::string>("Glossary/A.xglo\r\nGlossary/More.xglo"));
    // Without the includes editor, runCommandInput falls back to a modal dialog holding a plain
    // list.
    context.editIncludes = nullptr;
    // The zero timer fires inside the modal dialog's own event loop. It finds the dialog, replaces
    // the list and accepts it; without the timer the call below would block waiting for a user.
    QTimer::singleShot(0, [] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        // The first plain text edit in the modal is taken as the list.
        modal->findChild<QPlainTextEdit*>()->setPlainText("Glossary/B.xglo");
        QMetaObject::invokeMethod(modal, "accept");
    });
    EXPECT_EQ(runCommandInput("EditGlossaryIncludes", std::string("Glossary/A.xglo"), context, nullptr),
              std::optional<std::string>("Glossary/B.xglo"));
}

TEST(CommandInputs, PasteRichTextWritesRtf) {
    commandInputContextT context;
    // The dialog opens on a minimal RTF document with one bold word.
    CommandInputDialog dialog("PasteRichText", std::string("{\\rtf1\\ansi {\\b bold}}"), context);
    dialog.accept();
    ASSERT_TRUE(dialog.result().has_value());
    // The written RTF need not match the input byte for byte. It is checked only to still look
    // like RTF and to contain the word as plain text.
    EXPECT_TRUE(looksLikeRtf(*dialog.result())) << *dialog.result();
    EXPECT_NE(rtfToPlainText(*dialog.result()).find(u"bold"), std::u16string::npos);
}

TEST(CommandInputs, TextDialogsPasteAsTheirCommandTakesIt) {
    commandInputContextT context;
    auto* copy = new QMimeData;
    // The clipboard holds both an HTML fragment between StartFragment and EndFragment markers and
    // the same Greek letter as plain text, so each dialog can take the form its command uses.
    copy->setHtml("<html><body><!--StartFragment--><b>\u039A</b><!--EndFragment--></body></html>");
    copy->setText(QString::fromUtf8("\u039A"));
    QApplication::clipboard()->setMimeData(copy);
    CommandInputDialog html("PasteHtml", std::nullopt, context);
    // The value field is assumed to be a QTextEdit; paste() inserts from the clipboard through
    // that widget's own MIME handling.
    static_cast<QTextEdit*>(html.findChild<QWidget*>("value"))->paste();
    html.accept();
    // PasteHtml keeps only the fragment's markup, with the letter beyond Windows-1252 written as a
    // hex reference.
    EXPECT_EQ(html.result(), std::optional<std::string>("<b>&#x39A;</b>"));
    CommandInputDialog text("PasteText", std::nullopt, context);
    static_cast<QTextEdit*>(text.findChild<QWidget*>("value"))->paste();
    text.accept();
    // PasteText takes the plain text, so no markup appears and the letter again becomes a
    // reference.
    EXPECT_EQ(text.result(), std::optional<std::string>("&#x39A;"));
}

TEST(CommandInputs, TheUnicodePickerCollectsCharactersFromItsMap) {
    commandInputContextT context;
    CommandInputDialog picker("Unicode", std::string("U+3A9"), context);
    auto* map = picker.findChild<QTableView*>("characterMap");
    ASSERT_NE(map, nullptr);
    // The hex field shows the first character of the opening content, so the map is expected to
    // open there.
    EXPECT_EQ(picker.findChild<QLineEdit*>("hex")->text(), "3A9") << "the map opens at the text's first character";
    // The map has 16 columns, one character per cell: U+E9 (233) sits at row 233 / 16 = 14, column
    // 233 % 16 = 9.
    map->setCurrentIndex(map->model()->index(0xE9 / 16, 0xE9 % 16));
    // Moving the current cell updates both code fields: decimal 233 and hex E9.
    EXPECT_EQ(picker.findChild<QLineEdit*>("decimal")->text(), "233");
    EXPECT_EQ(picker.findChild<QLineEdit*>("hex")->text(), "E9");
    map->setFocus();
    // Emitting doubleClicked on the current cell adds that character to the collected text. OK
    // then yields the opening U+3A9 followed by U+E9.
    QMetaObject::invokeMethod(map, "doubleClicked", Q_ARG(QModelIndex, map->currentIndex()));
    picker.accept();
    EXPECT_EQ(picker.result(), std::optional<std::string>("U+3A9,U+E9"));
}

#ifdef TES_SCREENSHOT_DIR
// Built only when a screenshot folder is defined. It saves images of four dialogs and checks only
// that each image is written.
TEST(CommandInputsLook, LaunchAndPick) {
    commandInputContextT context;
    // The Pick dialog lists pick names from the context, so two names are supplied for its
    // screenshot.
    context.pickNames = [] { return std::vector<std::string>{"closings", "greetings"}; };
    QDir().mkpath(QStringLiteral(TES_SCREENSHOT_DIR));
    CommandInputDialog launch("LaunchExe",
                              std::string("\r\n    filename    = \"notepad\"\r\n    commandLine = \"a.txt\"\r\n"), context);
    launch.show();
    // Lets the shown dialog lay out and paint before grab() captures it.
    QApplication::processEvents();
    EXPECT_TRUE(launch.grab().save(QStringLiteral(TES_SCREENSHOT_DIR "/command-input-launch.png")));
    CommandInputDialog pick("Pick", std::string("greetings"), context);
    pick.show();
    QApplication::processEvents();
    EXPECT_TRUE(pick.grab().save(QStringLiteral(TES_SCREENSHOT_DIR "/command-input-pick.png")));
    CommandInputDialog unicode("Unicode", std::string("U+3A9,U+E9"), context);
    unicode.show();
    QApplication::processEvents();
    EXPECT_TRUE(unicode.grab().save(QStringLiteral(TES_SCREENSHOT_DIR "/command-input-unicode.png")));
    CommandInputDialog wait("Wait", std::string("250"), context);
    wait.show();
    QApplication::processEvents();
    EXPECT_TRUE(wait.grab().save(QStringLiteral(TES_SCREENSHOT_DIR "/command-input-wait.png")));
}
#endif

}  // namespace
}  // namespace tes::gui
