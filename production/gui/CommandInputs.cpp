/*
 * Builds the modal input dialogs that edit a producer command's content, all from one static table
 * of dialog definitions. table() describes each dialog as an ordered list of fields: line and
 * digit edits, checks, choices, name combos, multi-line and rich editors, constants and notes.
 * defOf finds a definition and the position of the command name within it, and that position picks
 * the caption and the help entry. The CommandInputDialog constructor parses the current content,
 * builds one widget per field in def.fields order, and accept() reads the widgets back by that
 * same index into either free text or a pretty-written argument list kept in result_.
 * runCommandInput opens a dialog for one name, and bindCommandInputDialogs registers it for every
 * name from commandsWithInputDialog, which adds two names handled outside the table.
 */
#include "production/gui/CommandInputs.h"
#include "production/gui/FormEditor.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QTableView>
#include <QTextEdit>
#include <QVBoxLayout>
#include <filesystem>
#include <map>

#include "base/Case.h"
#include "base/Text.h"
#include "glossary/EntryType.h"
#include "production/KeyArgs.h"
#include "production/KeyDef.h"
#include "production/KeySequenceDef.h"
#include "production/ProducerCommands.h"
#include "richtext/Rtf.h"
#include "richtext/gui/QtRichText.h"
#include "settings/SettingsLists.h"

namespace tes::gui {

namespace inputdetail {

namespace fs = std::filesystem;

// Passes program text through toUtf8 before QString reads it. program below is the reverse path
// through fromUtf8, and every widget value the dialog reads or writes goes through this pair.
QString q(std::string_view programText) { return QString::fromStdString(toUtf8(programText)); }
// Characters beyond Windows-1252 stay as references (they were dropped before).
std::string program(const QString& text) { return fromUtf8(text.toStdString()); }

// Lowers only the bytes A to Z; every other byte, including non-ASCII ones, is left as it is.
// Choice matching uses it to compare values without regard to case, so "Chicago" and "CHICAGO"
// both become "chicago".
std::string lowerInput(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Chooses each field's widget. Digits and SignedDigits are validated line edits, and Glossary,
// File and Folder add a browse button. Name is an editable combo of known names, Multi a
// plain-text editor and Rich the TextInputEditor. Const has no widget but supplies a fixed value,
// and Note is only a label. Line and every kind not named in the constructor's switch fall to the
// default line edit.
enum class fieldKindT { Line, Digits, SignedDigits, Check, Choice, Glossary, File, Folder, Name, Multi, Rich, Const, Note };
// Selects which name provider of the context fills a Name field's combo; None fills nothing.
enum class namesT { None, Snippets, Variables, Picks };

// One row of a dialog. When every field of a dialog has an empty arg, the dialog edits free text
// instead of an argument list.
struct fieldT {
    fieldKindT kind = fieldKindT::Line;
    std::string arg;  // empty: the command's whole content
    QString label;
    std::string defaultValue;  // text, "y"/"n", or a choice's value
    // Zero leaves the edit unlimited. The limit is applied only in the default line-edit branch.
    int maxLength = 0;
    std::vector<std::pair<QString, std::string>> choices;
    std::string otherValue;      // Choice: the value of anything not in the list
    QString browseTitle;         // File, Folder, Glossary
    std::string_view directoryKey;  // [Directories]: the folder the browser opens in and remembers
    // A browsed path is made relative to the user folder as soon as it is chosen, so the edit
    // already shows the relative form.
    bool relativeOnBrowse = false;
    // A non-empty value, typed or browsed, is made relative to the user folder when OK is pressed.
    bool relativeOnOk = false;
    bool omitEmpty = false;      // written only when set
    namesT names = namesT::None;
    // When set, OK refuses a value that is not a normal variable short form and moves focus to
    // this field.
    bool checkVariableName = false;
};

// Sets the extra rule accept applies. PickName and SnippetName validate the free text as a short
// form of that glossary type. FindWhat keeps OK disabled while "Find what" is empty. AnyProperty
// refuses OK when no text value was written.
enum class checkT { None, PickName, SnippetName, FindWhat, AnyProperty };

// One dialog shared by every command in names. captions and help are indexed by the name's
// position and clamped to their last entry, so a single caption or help number can serve several
// names.
struct dialogDefT {
    std::vector<std::string> names;
    std::vector<QString> captions;  // one per name, or one for all
    std::vector<int> help;
    std::vector<fieldT> fields;
    checkT check = checkT::None;
    // Adds a pick-item counter under the editor and wraps the stored text in CR LF.
    bool quickPick = false;
    // Adds the character map, and stores the text as a comma-separated U+ list.
    bool unicode = false;
};

// These builders are used only by table(). Each one fills just the members its kind needs and
// leaves the rest at their defaults.
fieldT line(std::string arg, QString label, std::string def = {}, int max = 0) {
    fieldT f;
    f.kind = fieldKindT::Line;
    f.arg = std::move(arg);
    f.label = std::move(label);
    f.defaultValue = std::move(def);
    f.maxLength = max;
    return f;
}
// The default is stored as "y" or "n". The constructor ticks the box when it is "y" and the
// content lacks the argument.
fieldT check(std::string arg, QString label, bool def = false) {
    fieldT f;
    f.kind = fieldKindT::Check;
    f.arg = std::move(arg);
    f.label = std::move(label);
    f.defaultValue = def ? "y" : "n";
    return f;
}
// Every glossary field gets the same label and browse title and a .xglo file filter. The two flags
// decide when its path becomes relative.
fieldT glossary(std::string arg, bool relativeOnBrowse, bool relativeOnOk) {
    fieldT f;
    f.kind = fieldKindT::Glossary;
    f.arg = std::move(arg);
    f.label = "Glossary:";
    f.browseTitle = "Select a Glossary";
    f.relativeOnBrowse = relativeOnBrowse;
    f.relativeOnOk = relativeOnOk;
    return f;
}
// A note has no argument; its text is kept in label and shown as a wrapped label that accept
// skips.
fieldT note(QString text) {
    fieldT f;
    f.kind = fieldKindT::Note;
    f.label = std::move(text);
    return f;
}
// A constant is written under arg with this value on every OK, without a widget. An omitted value
// writes an empty string.
fieldT constant(std::string arg, std::string value = {}) {
    fieldT f;
    f.kind = fieldKindT::Const;
    f.arg = std::move(arg);
    f.defaultValue = std::move(value);
    return f;
}
fieldT nameField(std::string arg, QString label, namesT names) {
    fieldT f;
    f.kind = fieldKindT::Name;
    f.arg = std::move(arg);
    f.label = std::move(label);
    f.names = names;
    return f;
}
// def is compared, ignoring ASCII case, with the choices' values to select the starting row. other
// names the value whose row is used when nothing matches.
fieldT choice(std::string arg, QString label, std::vector<std::pair<QString, std::string>> choices, std::string def,
              std::string other = {}) {
    fieldT f;
    f.kind = fieldKindT::Choice;
    f.arg = std::move(arg);
    f.label = std::move(label);
    f.choices = std::move(choices);
    f.defaultValue = std::move(def);
    f.otherValue = std::move(other);
    return f;
}
// A generic builder for kinds that need no setting beyond arg, label and default.
fieldT of(fieldKindT kind, std::string arg, QString label, std::string def = {}) {
    fieldT f;
    f.kind = kind;
    f.arg = std::move(arg);
    f.label = std::move(label);
    f.defaultValue = std::move(def);
    return f;
}

// Built once by the lambda on first call and kept for the program's life. The entry order is also
// the order in which commandsWithInputDialog lists the names.
const std::vector<dialogDefT>& table() {
    static const std::vector<dialogDefT> defs = [] {
        std::vector<dialogDefT> t;
        // Returns a pointer to the entry just pushed so the caller can set flags the parameters
        // lack. A later push_back may reallocate the vector, so each caller sets its flags before
        // the next add.
        auto add = [&](std::vector<std::string> names, std::vector<QString> captions, std::vector<int> help,
                       std::vector<fieldT> fields, checkT check = checkT::None) {
            dialogDefT d;
            d.names = std::move(names);
            d.captions = std::move(captions);
            d.help = std::move(help);
            d.fields = std::move(fields);
            d.check = check;
            t.push_back(std::move(d));
            return &t.back();
        };
        // The field's empty arg makes the whole command content the glossary path, made relative
        // when browsed but not on OK.
        add({"ActivateGlossary"}, {"Activate Glossary Command Input"}, {1332}, {glossary("", true, false)});
        add({"ActivateGlossaryAtIndex"}, {"Activate Glossary at Index Command Input"}, {1333},
            {of(fieldKindT::Digits, "", "Index:", "1")});
        {
            // Leaves the title out of the argument list when it is blank, instead of writing an
            // empty title; the limit is 255 characters.
            fieldT title = line("title", "Title:", {}, 255);
            title.omitEmpty = true;
            add({"ActivateWindow"}, {"Activate Window Command Input"}, {1415},
                {title, note("Enter the title or partial title of the window you want to activate.")});
        }
        {
            // Here the path becomes relative only on OK, so a browsed absolute path stays visible
            // in the edit until then.
            fieldT file = glossary("filename", false, true);
            add({"AddGlossaryEntryDialog"}, {"Add Glossary Entry Command Input"}, {1334},
                {file, note("Leave the glossary filename blank to add to the current glossary"),
                 choice("input", "Input:",
                        {{"No Input", "none"}, {"Clipboard Text", "text"}, {"Clipboard Rich Text", "rich text"},
                         {"Clipboard HTML", "html"}},
                        "text", "none"),
                 check("moveToTop", "Move entry to top"), check("resumeUponOK", "Resume expansion upon OK")});
        }
        add({"DeleteHighlightedExpansion"}, {"Delete Highlighted Expansion Command Input"}, {1323},
            {check("resumeUponOK", "Resume expansion upon OK")});
        add({"EditHighlightedExpansion"}, {"Edit Highlighted Expansion Command Input"}, {1324},
            {check("resumeUponOK", "Resume expansion upon OK")});
        add({"EditSnippet"}, {"Edit Snippet Command Input"}, {1383},
            {nameField("snippetName", "Snippet name:", namesT::Snippets), check("resumeUponOK", "Resume expansion upon OK")});
        add({"EditVariable"}, {"Edit Variable Command Input"}, {1405},
            {nameField("variableName", "Variable name:", namesT::Variables),
             check("resumeUponOK", "Resume expansion upon OK")});
        {
            fieldT file = glossary("filename", false, true);
            // All seven are Digits fields; each default applies when the content lacks that
            // argument.
            add({"EnrichGlossary"}, {"Enrich Glossary Command Input"}, {1338},
                {file, note("Leave the glossary filename blank to enrich the current glossary"),
                 // The compilation settings with the command's defaults.
                 of(fieldKindT::Digits, "minFrequencyWords", "Minimum word frequency:", "1"),
                 of(fieldKindT::Digits, "minLenWords", "Minimum word length:", "6"),
                 of(fieldKindT::Digits, "maxLenWords", "Maximum word length:", "6"),
                 of(fieldKindT::Digits, "maxAllowedCharKind", "Allowed characters:", "0"),
                 of(fieldKindT::Digits, "minFrequencyPhrases", "Minimum phrase frequency:", "1"),
                 of(fieldKindT::Digits, "minLenPhrases", "Minimum phrase length (words):", "2"),
                 of(fieldKindT::Digits, "maxLenPhrases", "Maximum phrase length (words):", "4")});
        }
        {
            // The program path is capped at 260 characters. Its browser opens in, and remembers,
            // the folder stored under launchProgramDirectoryKey, and the path is made relative on
            // OK.
            fieldT program = of(fieldKindT::File, "filename", "Program:");
            program.maxLength = 260;
            program.browseTitle = "Select a Program";
            program.directoryKey = launchProgramDirectoryKey;
            program.relativeOnOk = true;
            fieldT commandLine = line("commandLine", "Command line:", {}, 1024);
            add({"LaunchExe"}, {"Launch Exe Command Input"}, {1354},
                {program, commandLine, check("waitForTermination", "Wait for program termination")});
        }
        {
            fieldT file = of(fieldKindT::File, "filename", "File:");
            file.browseTitle = "Select a File";
            file.directoryKey = launchFileDirectoryKey;
            add({"LaunchFile"}, {"Launch File Command Input"}, {1353}, {file});
            // A Folder field browses with a directory chooser and remembers the chosen folder
            // itself rather than its parent.
            fieldT folder = of(fieldKindT::Folder, "foldername", "Folder:");
            folder.browseTitle = "Select the folder to browse:";
            folder.directoryKey = launchBrowseFolderDirectoryKey;
            add({"LaunchFolder"}, {"Launch Folder Command Input"}, {1351}, {folder});
        }
        add({"LaunchUrl"}, {"Launch URL Command Input"}, {1352}, {line("url", "URL:", {}, 1024)});
        add({"LoadGlossary"}, {"Load Glossary Command Input"}, {1339}, {glossary("", true, false)});
        {
            // The variable name defaults to "picked-glossary" and is checked on OK.
            // constant("variableGlossary") writes that argument with an empty value each time.
            fieldT variable = line("variableName", "Picked glossary variable:", "picked-glossary");
            variable.checkVariableName = true;
            add({"PickActiveGlossary"}, {"Pick Active Glossary Command Input"}, {1357},
                {check("showSpecialGlossaries", "Show special glossaries"), constant("variableGlossary"), variable});
        }
        add({"PickExpansion"}, {"Pick Expansion Command Input"}, {1358}, {glossary("filename", false, true)});
        {
            fieldT folder = of(fieldKindT::Folder, "foldername", "Folder:");
            folder.browseTitle = "Select the Pick File folder:";
            fieldT variable = line("variableName", "Picked file variable:", "picked-file");
            variable.checkVariableName = true;
            add({"PickFile"}, {"Pick File Command Input"}, {1359},
                {folder, line("filemask", "Filemask:", "*.*"), check("showSubfolders", "Show subfolders"),
                 check("showFileExtensions", "Show file extensions"), constant("variableGlossary"), variable});
        }
        {
            fieldT folder = of(fieldKindT::Folder, "foldername", "Folder:");
            folder.browseTitle = "Select the Pick Folder folder:";
            fieldT variable = line("variableName", "Picked folder variable:", "picked-folder");
            variable.checkVariableName = true;
            add({"PickFolder"}, {"Pick Folder Command Input"}, {1360}, {folder, constant("variableGlossary"), variable});
        }
        // Two names share this dialog, and index 0 or 1 picks the caption and help number. The
        // empty-arg name field makes the content the pick name itself, which PickName validates.
        add({"Pick", "PickLoop"}, {"Pick Command Input", "Pick Loop Command Input"}, {1356, 1361},
            {nameField("", "Pick name:", namesT::Picks),
             note("The pick name is the common name\ngiven to all items of a pick list in the\npick glossary")},
            checkT::PickName);
        {
            // quickPick is set through the returned pointer because add has no parameter for it;
            // the Multi field edits the whole content.
            dialogDefT* quick = add({"QuickPick"}, {"Quick Pick Command Input"}, {1363},
                                    {note("Enter each pick list item on a separate line."),
                                     of(fieldKindT::Multi, "", "")});
            quick->quickPick = true;
        }
        // Both editors are Multi fields. findWhat has its line breaks removed on OK and also
        // drives the OK button through the FindWhat check.
        add({"ReplaceAll", "ReplaceAllClipboard"}, {"Replace All Command Input"}, {1370, 1310},
            {check("wholeWord", "Match whole word"), check("matchCase", "Match case"),
             check("preserveCase", "Preserve case"), of(fieldKindT::Multi, "findWhat", "Find what:"),
             check("replaceWithFormat", "Format"), of(fieldKindT::Multi, "replaceWith", "Replace with:")},
            checkT::FindWhat);
        // SignedDigits accepts an optional sign followed by digits, and the default is "+1".
        add({"ScrollWheel"}, {"Scroll Wheel Command Input"}, {1421}, {of(fieldKindT::SignedDigits, "", "notches", "+1")});
        {
            // Marks a field omit-empty, so SetStyle writes only the properties that are given.
            // With none given, the AnyProperty check refuses OK.
            auto opt = [](fieldT f) {
                f.omitEmpty = true;
                return f;
            };
            // Each choice starts with an empty entry whose value is empty, so a property can stay
            // unset and be left out by omitEmpty.
            add({"SetStyle", "SetStyleClipboard"}, {"Set Style Command Input"}, {1371, 1311},
                {opt(line("fontName", "Font name:")),
                 opt(choice("fontStyle", "Font style:",
                            {{"", ""}, {"regular", "regular"}, {"italic", "italic"}, {"bold", "bold"},
                             {"bold italic", "bold italic"}},
                            "")),
                 opt(line("fontWeight", "Font weight:")), opt(line("fontSize", "Font size:")),
                 opt(line("fontColor", "Font color:")), opt(line("backgroundColor", "Background color:")),
                 opt(choice("textDecorationUnderline", "Underline:",
                            {{"", ""}, {"(none)", "none"}, {"solid", "solid"}, {"double", "double"},
                             {"dotted", "dotted"}, {"dashed", "dashed"}, {"wavy", "wavy"}},
                            "")),
                 opt(choice("textDecorationLineThrough", "Strike-through:", {{"", ""}, {"yes", "yes"}, {"no", "no"}},
                            "")),
                 opt(line("textDecorationStyle", "Decoration style:"))},
                checkT::AnyProperty);
        }
        add({"SetVariable"}, {"Set Variable Command Input"}, {1407},
            {constant("variableGlossary"), nameField("variableName", "Variable name:", namesT::Variables),
             line("variableValue", "Variable value:")});
        add({"Snippet", "SnippetLoop"}, {"Snippet Command Input", "Snippet Loop Command Input"}, {1384, 1385},
            {nameField("", "Snippet name:", namesT::Snippets),
             note("The snippet name is the name given to a snippet in the\nsnippet glossary")},
            checkT::SnippetName);
        add({"SortLines", "SortLinesClipboard"}, {"Sort Lines Command Input"}, {1372, 1312},
            {check("ascending", "Ascending", true), check("caseSensitive", "Case sensitive"),
             check("removeDuplicates", "Remove duplicates")});
        {
            // Shared by the start-of-line and end-of-line choices. "Leave as is" stores an empty
            // value, which is also the default.
            const std::vector<std::pair<QString, std::string>> ends{
                {"Leave as is", ""}, {"Delete", "delete"}, {"Trim", "trim"}, {"Replace characters by", "replaceChars"}};
            add({"SwissKnife", "SwissKnifeClipboard"}, {"Swiss Knife Command Input"}, {1373, 1313},
                {check("removeLineBreaks", "Remove line breaks"), check("removeEmptyLines", "Remove empty lines"),
                 choice("startOfLineTransform", "Start of lines:", ends, ""), line("startOfLineChar", "Start character:"),
                 choice("endOfLineTransform", "End of lines:", ends, ""), line("endOfLineChar", "End character:"),
                 line("linePrefix", "Line prefix:"), line("lineSuffix", "Line suffix:"),
                 check("capitalsSeparateWords", "Capitals separate words"),
                 choice("wordTransform", "Case:",
                        {{"No case change", ""}, {"Capitalize", "capitalize"}, {"Upper case", "upperCase"},
                         {"Lower case", "lowerCase"}, {"Toggle case", "toggleCase"}},
                        ""),
                 line("wordSeparator", "Word separator:", " "), line("letterSeparator", "Letter separator:"),
                 line("replaceHyphensBy", "Replace hyphens by:", "-"),
                 line("replaceUnderscoresBy", "Replace underscores by:", "_")});
        }
        // Four commands share one Rich field. TextInputEditor picks the paste behaviour from the
        // command name, and only PasteRichText stores RTF.
        add({"PasteHtml", "PasteRichText", "PasteText", "PlayText"},
            {"Paste HTML Command Input", "Paste Rich Text Command Input", "Paste Text Command Input",
             "Play Text Command Input"},
            {1393, 1394, 1395, 1396}, {of(fieldKindT::Rich, "", "")});
        // Chicago is both the default and the fallback row, so an unknown stored style opens as
        // Chicago.
        add({"TitleCase", "TitleCaseClipboard"}, {"Title Case Command Input"}, {1374, 1314},
            {choice("titleCaseStyle", "Style:",
                    {{"Start", "Start"}, {"AP", "AP"}, {"APA", "APA"}, {"Chicago", "Chicago"}, {"NYT", "NYT"},
                     {"Wikipedia", "Wikipedia"}},
                    "Chicago", "Chicago")});
        add({"Translate", "TranslateClipboard"}, {"Translate Command Input"}, {1376, 1316},
            {glossary("filename", false, true),
             note("Leave the glossary filename blank to translate using the current glossary"),
             check("preserveCase", "Preserve case", true)});
        {
            // Help number 0 makes the constructor add no Help button. The first field must be the
            // line edit, because the map code casts widgets.front().
            dialogDefT* unicode = add({"Unicode"}, {"Unicode Picker"}, {0},
                                      {line("", "Unicode text:"),
                                       note("Navigate the character map: pick characters using the space bar or with "
                                            "a double-click.")});
            unicode->unicode = true;
        }
        add({"ViewGlossary"}, {"View Glossary Command Input"}, {1341}, {glossary("", true, false)});
        // The empty arg makes the content the bare number, defaulting to 100.
        add({"Wait"}, {"Wait Command Input"}, {1413}, {of(fieldKindT::Digits, "", "milliseconds", "100")});
        return t;
    }();
    return defs;
}

// Searches every name of every entry in order. On a match, index (when given) gets the name's
// position, so "PickLoop" returns the Pick entry with index 1. An unknown name gives nullptr.
const dialogDefT* defOf(std::string_view name, std::size_t* index) {
    for (const dialogDefT& def : table())
        for (std::size_t i = 0; i < def.names.size(); ++i)
            if (def.names[i] == name) {
                if (index != nullptr) *index = i;
                return &def;
            }
    return nullptr;
}

// Returns name unchanged when name or the user folder is empty, when name is not absolute, or when
// it does not lie under the folder. Otherwise it returns the path below the folder with forward
// slashes, so folder "/home/u" and name "/home/u/g/a.xglo" give "g/a.xglo".
std::string relativeName(const std::string& name, const std::string& userFolder) {
    if (name.empty() || userFolder.empty()) return name;
    // Passing the error code makes weakly_canonical report errors here instead of throwing; its
    // value is never read.
    std::error_code ec;
    const fs::path path = fs::path(toUtf8(name));
    if (!path.is_absolute()) return name;
    // Both paths are normalised the same way, so "." and ".." segments on either side do not break
    // the comparison.
    const fs::path folder = fs::weakly_canonical(fs::path(toUtf8(userFolder)), ec);
    const fs::path file = fs::weakly_canonical(path, ec);
    const fs::path relative = file.lexically_relative(folder);
    // An empty result means no relative path exists, and a leading ".." means the file is outside
    // the folder; in both cases the original name is kept.
    if (relative.empty() || relative.native().starts_with("..")) return name;
    return fromUtf8(relative.generic_string());
}

// The character map of the Unicode picker: the Basic Multilingual Plane, sixteen characters a row
// (the surrogates shown empty).
class CharacterMapModel final : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;
    // 0x10000 / 16 gives 4096 rows of 16 columns, covering 0x0000 to 0xFFFF. A valid parent is a
    // child query, which this flat table answers with no rows.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 0x10000 / 16; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 16; }
    // Row times 16 plus column: row 4, column 1 gives 0x41. The dialog uses the reverse mapping,
    // row cp / 16 and column cp % 16, to open at a character.
    static char32_t codePointAt(const QModelIndex& index) {
        return static_cast<char32_t>(index.row() * 16 + index.column());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole) return {};
        const char32_t cp = codePointAt(index);
        // C0 controls, DEL with the C1 controls, and surrogate halves show an empty cell, and the
        // pick action inserts nothing for an empty cell.
        if (cp < 0x20 || (cp >= 0xD800 && cp <= 0xDFFF) || (cp >= 0x7F && cp < 0xA0)) return QString();
        return QString(QChar(static_cast<char16_t>(cp)));
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role != Qt::DisplayRole) return {};
        // Column headers are the hex digit 0 to F. Row headers are the row's first code point as
        // four upper-case hex digits, so section 4 shows "0040".
        if (orientation == Qt::Horizontal) return QString::number(section, 16).toUpper();
        return QString("%1").arg(section * 16, 4, 16, QChar('0')).toUpper();
    }
};

}  // namespace inputdetail

using namespace inputdetail;

// Converts the text to UTF-16 and writes each code point as "U+" and upper-case hex, separated by
// commas. A high surrogate followed by a low one is combined: "A" plus 0xD83D 0xDE00 gives 0x10000
// + (0x3D << 10) + 0x200, so "U+41,U+1F600". An unpaired surrogate is written as its own value,
// and empty text gives an empty string.
std::string unicodeListOf(std::string_view programText) {
    std::string out;
    const std::u16string units = toUtf16(programText);
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t cp = units[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        }
        // 16 bytes hold "U+", the hex digits of any value up to 0x10FFFF, and the terminator.
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "U+%X", static_cast<unsigned>(cp));
        if (!out.empty()) out += ',';
        out += buffer;
    }
    return out;
}

// Built once: every table name in table order, then the two names that runCommandInput handles
// outside the table.
const std::vector<std::string>& commandsWithInputDialog() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const dialogDefT& def : table())
            for (const std::string& name : def.names) all.push_back(name);
        all.push_back("EditGlossaryIncludes");
        all.push_back("TessaryForm");
        return all;
    }();
    return names;
}

// A linear search over the list above, so the table's commands and the two extra names all count.
bool hasCommandInputDialog(std::string_view name) {
    for (const std::string& known : commandsWithInputDialog())
        if (known == name) return true;
    return false;
}

// ------------------------------------------------------------------------------------ the dialog

struct CommandInputDialog::Impl {
    // Points into the static table, so it stays valid for as long as the dialog exists.
    const dialogDefT* def = nullptr;
    std::string name;
    // Kept as a pointer, so the context must outlive the dialog; the browse buttons, the Help
    // button and accept all read it later.
    const commandInputContextT* context = nullptr;
    // Const fields also push nullptr, which keeps each index equal to its field's index in
    // def.fields for accept.
    std::vector<QWidget*> widgets;  // one per field (none for notes)
    bool rich = false;              // PasteRichText
};

namespace {

// Folds typed characters of a name field (lower case without accents).
class FoldingFilter final : public QObject {
public:
    using QObject::QObject;

protected:
    // Acts only on a single printable character typed without Ctrl or Alt. When foldText changes
    // it, the filter inserts the folded text itself and consumes the key. Otherwise it returns
    // false and the line edit handles the key as usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        auto* edit = qobject_cast<QLineEdit*>(watched);
        const QString typed = key->text();
        if (edit == nullptr || typed.size() != 1 || !typed.at(0).isPrint() ||
            (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        // The character is converted to program text first, so foldText works on the same encoding
        // the dialog stores.
        const std::string byte = program(typed);
        const std::string folded = foldText(byte);
        if (folded == byte) return false;
        edit->insert(q(folded));
        return true;
    }
};

// The text editor of the text dialogs: its formatting keys are refused with a beep; a paste takes,
// for PasteHtml, the HTML fragment of the clipboard's HTML as text (the whole HTML without fragment
// markers, the plain text without HTML), for PasteRichText the formatted clipboard, for the others
// the plain text; a copy of PasteRichText carries RTF too.
class TextInputEditor final : public QTextEdit {
public:
    // The paste mode is fixed by the command name. Only PasteRichText accepts rich text, so pasted
    // or dropped formatting becomes plain text for the other commands.
    TextInputEditor(std::string_view command, QWidget* parent)
        : QTextEdit(parent), html_(command == "PasteHtml"), rich_(command == "PasteRichText") {
        setAcceptRichText(rich_);
    }

protected:
    // Compares the exact Ctrl/Shift/Alt combination, so Ctrl+Alt+E is not caught. The listed Ctrl
    // and Ctrl+Shift keys beep and are consumed before QTextEdit can apply formatting, and every
    // other key passes through.
    void keyPressEvent(QKeyEvent* event) override {
        const auto mods = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
        const int key = event->key();
        const bool ctrl = mods == Qt::ControlModifier, shiftCtrl = mods == (Qt::ControlModifier | Qt::ShiftModifier);
        if ((ctrl && (key == Qt::Key_1 || key == Qt::Key_2 || key == Qt::Key_5 || key == Qt::Key_E ||
                      key == Qt::Key_J || key == Qt::Key_L || key == Qt::Key_R || key == Qt::Key_Equal)) ||
            (shiftCtrl && (key == Qt::Key_Equal || key == Qt::Key_Plus || key == Qt::Key_L))) {
            QApplication::beep();
            return;
        }
        QTextEdit::keyPressEvent(event);
    }
    // For PasteHtml with HTML on the clipboard, the part between the fragment markers is inserted
    // as literal text. When a marker is missing or the end comes first, the whole HTML is
    // inserted.
    void insertFromMimeData(const QMimeData* source) override {
        if (html_ && source->hasHtml()) {
            QString html = source->html();
            const int start = static_cast<int>(html.indexOf("<!--StartFragment-->"));
            const int end = static_cast<int>(html.indexOf("<!--EndFragment-->"));
            // 20 is the length of "<!--StartFragment-->", so the slice starts just after that
            // marker and stops right before the end marker.
            if (start >= 0 && end > start) html = html.mid(start + 20, end - start - 20);
            textCursor().insertText(html);
            return;
        }
        // Every command other than PasteRichText, including PasteHtml when the clipboard has no
        // HTML, pastes plain text.
        if (!rich_) {
            textCursor().insertText(source->text());
            return;
        }
        QTextEdit::insertFromMimeData(source);
    }
    // Adds an RTF rendering of the selected range to Qt's own formats, so a copy from
    // PasteRichText also carries RTF.
    QMimeData* createMimeDataFromSelection() const override {
        QMimeData* mime = QTextEdit::createMimeDataFromSelection();
        if (rich_) {
            const QTextCursor cursor = textCursor();
            mime->setData("text/rtf", QByteArray::fromStdString(writeRtf(
                                          richDocumentFromRange(*document(), cursor.selectionStart(), cursor.selectionEnd()))));
        }
        return mime;
    }

private:
    bool html_;
    bool rich_;
};

}  // namespace

CommandInputDialog::CommandInputDialog(std::string_view name, std::optional<std::string> content,
                                       const commandInputContextT& context, QWidget* owner)
    : QDialog(owner), impl_(new Impl) {
    std::size_t index = 0;
    // The name must be known to defOf, because the next lines dereference the result;
    // runCommandInput checks this before it constructs the dialog.
    impl_->def = defOf(name, &index);
    impl_->name = std::string(name);
    impl_->context = &context;
    impl_->rich = name == "PasteRichText";
    const dialogDefT& def = *impl_->def;
    // The clamped index lets one caption serve several names, so ReplaceAllClipboard (index 1)
    // uses the single "Replace All" caption.
    setWindowTitle(def.captions[std::min(index, def.captions.size() - 1)]);
    // The object name is "input" followed by the command name, for example "inputWait".
    setObjectName(QString::fromStdString("input" + std::string(name)));
    setModal(true);
    setWindowFlags(windowFlags() & ~Qt::WindowMinimizeButtonHint);
    setMinimumWidth(420);

    // The Unicode picker shows the characters of the list it edits.
    if (def.unicode && content) {
        // The stored U+ list is turned into the characters themselves for editing; accept turns
        // them back into a list.
        std::string shown;
        for (char32_t cp : parseUnicodeList(*content)) appendUnicode(shown, cp);
        content = shown;
    }
    // The current content: free text, or an argument list (old Launch syntax accepted).
    const bool textContent = def.fields.size() >= 1 && std::all_of(def.fields.begin(), def.fields.end(), [](const fieldT& f) {
                                 return f.arg.empty();
                             });
    keyArgsT args;
    if (content && !textContent) {
        // A known key definition parses the content with its own argument rules (the old Launch
        // syntax among them); an unknown name falls back to the generic parser.
        const keyDefT* key = findKeyName(name);
        args = key != nullptr ? commandArguments(*key, *content) : keyArgsT::parse(*content);
    }

    auto* form = new QFormLayout;
    for (const fieldT& field : def.fields) {
        // Each widget is named after its argument, or "value" for the free-text field.
        const QString objectName = QString::fromStdString(field.arg.empty() ? "value" : field.arg);
        // The starting value is the whole content for the free-text field, or else that argument
        // from the content. A missing content or argument gives the field's default.
        const std::string current = field.arg.empty() ? content.value_or(field.defaultValue)
                                                      : (content ? args.getText(field.arg, field.defaultValue)
                                                                 : field.defaultValue);
        QWidget* widget = nullptr;
        switch (field.kind) {
            case fieldKindT::Note: {
                auto* label = new QLabel(field.label, this);
                label->setWordWrap(true);
                form->addRow(label);
                break;
            }
            // No widget is made, but nullptr is still pushed below so the indexes stay aligned.
            case fieldKindT::Const: break;
            case fieldKindT::Check: {
                auto* box = new QCheckBox(field.label, this);
                // Uses the argument's boolean when the content has it, and otherwise the "y"/"n"
                // default.
                box->setChecked(content && !field.arg.empty() && args.has(field.arg)
                                    ? args.getBool(field.arg, false)
                                    : field.defaultValue == "y");
                form->addRow(box);
                widget = box;
                break;
            }
            case fieldKindT::Choice: {
                auto* combo = new QComboBox(this);
                // The first match (ignoring ASCII case) selects a row; otherwise the otherValue
                // row is used, and otherwise row 0. For TitleCase, "apa" selects APA and "foo"
                // falls back to Chicago at row 3.
                int selected = -1, fallback = -1;
                for (std::size_t i = 0; i < field.choices.size(); ++i) {
                    combo->addItem(field.choices[i].first);
                    if (lowerInput(field.choices[i].second) == lowerInput(current)) selected = static_cast<int>(i);
                    if (field.choices[i].second == field.otherValue) fallback = static_cast<int>(i);
                }
                combo->setCurrentIndex(selected >= 0 ? selected : std::max(fallback, 0));
                form->addRow(field.label, combo);
                widget = combo;
                break;
            }
            case fieldKindT::Name: {
                auto* combo = new QComboBox(this);
                combo->setEditable(true);
                std::vector<std::string> names;
                // A missing provider leaves the list empty. The combo stays editable, so any name
                // can still be typed.
                if (field.names == namesT::Snippets && context.snippetNames) names = context.snippetNames();
                if (field.names == namesT::Variables && context.variableNames) names = context.variableNames();
                if (field.names == namesT::Picks && context.pickNames) names = context.pickNames();
                for (const std::string& n : names) combo->addItem(q(n));
                combo->setEditText(q(current));
                // The filter is parented to the combo, so it is deleted along with it.
                combo->lineEdit()->installEventFilter(new FoldingFilter(combo));
                form->addRow(field.label, combo);
                widget = combo;
                break;
            }
            case fieldKindT::Multi: {
                auto* edit = new QPlainTextEdit(this);
                std::string shown = current;
                if (def.quickPick) {
                    // Loaded trimmed, line breaks CR LF (shown as lines).
                    shown = std::string(trimAsciiSpace(shown));
                }
                edit->setPlainText(q(shown));
                if (field.label.isEmpty())
                    form->addRow(edit);
                else
                    form->addRow(field.label, edit);
                if (def.quickPick) {
                    auto* counter = new QLabel(this);
                    counter->setObjectName("counter");
                    auto update = [edit, counter] {
                        const QString text = edit->toPlainText();
                        // Counts newlines plus one, so "a\nb" gives 2 and an empty editor gives 0;
                        // a trailing newline adds one more, empty, item.
                        const int lines = text.isEmpty() ? 0 : static_cast<int>(text.count('\n')) + 1;
                        counter->setText(QString("%1 pick list items").arg(lines));
                    };
                    // The counter is the context object, so the connection ends when the counter
                    // is destroyed.
                    connect(edit, &QPlainTextEdit::textChanged, counter, update);
                    update();
                    form->addRow(counter);
                }
                widget = edit;
                break;
            }
            case fieldKindT::Rich: {
                auto* edit = new TextInputEditor(name, this);
                // Content is read as RTF only for PasteRichText and only when it looks like RTF;
                // anything else is shown as plain text.
                if (impl_->rich && looksLikeRtf(current)) {
                    QTextCursor cursor(edit->document());
                    insertRichDocument(cursor, readRtf(current).document);
                } else {
                    edit->setPlainText(q(current));
                }
                edit->setMinimumSize(400, 300);
                form->addRow(edit);
                widget = edit;
                break;
            }
            default: {
                auto* edit = new QLineEdit(q(current), this);
                if (field.maxLength > 0) edit->setMaxLength(field.maxLength);
                // Digits accepts only 0 to 9, and an empty edit passes. SignedDigits also allows
                // one leading + or -, so "-3" and "+1" both pass.
                if (field.kind == fieldKindT::Digits)
                    edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edit));
                if (field.kind == fieldKindT::SignedDigits)
                    edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[+-]?[0-9]*"), edit));
                QWidget* row = edit;
                if (field.kind == fieldKindT::Glossary || field.kind == fieldKindT::File ||
                    field.kind == fieldKindT::Folder) {
                    auto* box = new QWidget(this);
                    auto* layout = new QHBoxLayout(box);
                    layout->setContentsMargins(0, 0, 0, 0);
                    layout->addWidget(edit, 1);
                    auto* browse = new QPushButton("...", box);
                    browse->setObjectName(objectName + "Browse");
                    browse->setAutoDefault(false);
                    layout->addWidget(browse);
                    // field is captured by value, so the lambda keeps its own copy of the field
                    // after the loop moves on.
                    connect(browse, &QPushButton::clicked, this, [this, edit, field] {
                        const commandInputContextT& ctx = *impl_->context;
                        std::string chosen;
                        // Launch browsers open where they were last (remembered); glossaries in the
                        // glossary folder.
                        std::string folder = ctx.userFolder;
                        // The browser starts in the remembered directory for fields with a key.
                        // Glossary fields start in the glossary folder when no custom file chooser
                        // is set. Everything else starts in the user folder.
                        if (!field.directoryKey.empty())
                            folder = initialDirectory(field.directoryKey, ctx.userFolder);
                        else if (field.kind == fieldKindT::Glossary && !ctx.chooseFile)
                            folder = initialGlossaryDirectory(0);
                        // Context choosers, when set, take the place of the Qt file dialogs, and
                        // each returns the chosen path as program text.
                        if (field.kind == fieldKindT::Folder) {
                            chosen = ctx.chooseFolder ? ctx.chooseFolder(field.browseTitle, folder)
                                                      : program(QFileDialog::getExistingDirectory(this, field.browseTitle,
                                                                                                  q(folder)));
                        } else {
                            chosen = ctx.chooseFile ? ctx.chooseFile(field.browseTitle, folder)
                                                    : program(QFileDialog::getOpenFileName(
                                                          this, field.browseTitle, q(folder),
                                                          field.kind == fieldKindT::Glossary ? "Glossaries (*.xglo)"
                                                                                             : QString()));
                        }
                        // An empty result, as from a cancelled browse, leaves the edit and the
                        // remembered directory unchanged.
                        if (chosen.empty()) return;
                        // Folder fields remember the chosen folder itself; file fields remember
                        // the folder that holds the chosen file.
                        if (!field.directoryKey.empty()) {
                            if (field.kind == fieldKindT::Folder)
                                rememberDirectory(field.directoryKey, chosen);
                            else
                                rememberDirectoryOf(field.directoryKey, chosen);
                        }
                        if (field.relativeOnBrowse) chosen = relativeName(chosen, ctx.userFolder);
                        edit->setText(q(chosen));
                    });
                    row = box;
                }
                form->addRow(field.label, row);
                widget = edit;
                break;
            }
        }
        // Done once after the switch, so every kind with a widget gets its name; notes and
        // constants have none.
        if (widget != nullptr) widget->setObjectName(objectName);
        impl_->widgets.push_back(widget);
    }

    if (def.unicode) {
        // The character map: the current character as Decimal and Hex; Space or a double-click
        // adds it to the Unicode text.
        auto* text = static_cast<QLineEdit*>(impl_->widgets.front());
        auto* font = new QFontComboBox(this);
        font->setObjectName("mapFont");
        auto* map = new QTableView(this);
        map->setObjectName("characterMap");
        map->setModel(new CharacterMapModel(map));
        map->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        map->horizontalHeader()->setDefaultSectionSize(28);
        map->verticalHeader()->setDefaultSectionSize(28);
        // Wide enough for 16 columns of 28 pixels plus 70 for the row header, and tall enough for
        // 8 rows.
        map->setMinimumSize(16 * 28 + 70, 8 * 28);
        map->setEditTriggers(QAbstractItemView::NoEditTriggers);
        map->setSelectionMode(QAbstractItemView::SingleSelection);
        auto* decimal = new QLineEdit(this);
        decimal->setObjectName("decimal");
        decimal->setReadOnly(true);
        auto* hexadecimal = new QLineEdit(this);
        hexadecimal->setObjectName("hex");
        hexadecimal->setReadOnly(true);
        connect(font, &QFontComboBox::currentFontChanged, map, [map](const QFont& chosen) {
            QFont shown = chosen;
            shown.setPointSize(12);
            map->setFont(shown);
        });
        connect(map->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [decimal, hexadecimal](const QModelIndex& current) {
                    const char32_t cp = CharacterMapModel::codePointAt(current);
                    decimal->setText(QString::number(static_cast<unsigned>(cp)));
                    hexadecimal->setText(QString::number(static_cast<unsigned>(cp), 16).toUpper());
                });
        // Inserts the shown character at the text's cursor; empty cells, such as controls and
        // surrogates, insert nothing.
        auto pick = [map, text] {
            const QModelIndex current = map->currentIndex();
            if (!current.isValid()) return;
            const QString shown = current.data().toString();
            if (!shown.isEmpty()) text->insert(shown);
        };
        connect(map, &QTableView::doubleClicked, this, pick);
        // WidgetShortcut makes Space pick only while the map has focus, so Space in the text edit
        // still types a space.
        auto* space = new QShortcut(QKeySequence(Qt::Key_Space), map, nullptr, nullptr, Qt::WidgetShortcut);
        connect(space, &QShortcut::activated, this, pick);
        // Opens at the first character of the text, else at "A".
        const QString current = text->text();
        // Only the first UTF-16 unit is used, so the value stays within 0 to 0xFFFF and always
        // maps to a cell. For example, "é" (233) opens at row 14, column 9.
        const int start = current.isEmpty() ? 'A' : current.at(0).unicode();
        const QModelIndex first = map->model()->index(start / 16, start % 16);
        map->setCurrentIndex(first);
        map->scrollTo(first, QAbstractItemView::PositionAtCenter);
        auto* numbers = new QHBoxLayout;
        numbers->addWidget(new QLabel("Decimal:", this));
        numbers->addWidget(decimal);
        numbers->addWidget(new QLabel("Hex:", this));
        numbers->addWidget(hexadecimal);
        // Rows are inserted at the top, so the font, the map and the number fields come before the
        // text field and its note.
        form->insertRow(0, "Character map font:", font);
        form->insertRow(1, map);
        form->insertRow(2, numbers);
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // Uses the same clamped index as the caption, and 0 means the dialog gets no Help button.
    int help = def.help[std::min(index, def.help.size() - 1)];
    if (help != 0) {
        QPushButton* helpButton = buttons->addButton(QDialogButtonBox::Help);
        // The button is shown but disabled when the context has no help callback.
        helpButton->setEnabled(static_cast<bool>(context.openHelp));
        connect(helpButton, &QPushButton::clicked, this, [this, help] {
            if (impl_->context->openHelp) impl_->context->openHelp(help);
        });
    }
    // accepted goes to the overridden accept, which validates the input and may keep the dialog
    // open.
    connect(buttons, &QDialogButtonBox::accepted, this, &CommandInputDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    if (def.check == checkT::FindWhat) {
        // OK only while "Find what" holds something.
        for (std::size_t i = 0; i < def.fields.size(); ++i) {
            if (def.fields[i].arg != "findWhat") continue;
            auto* find = static_cast<QPlainTextEdit*>(impl_->widgets[i]);
            QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
            // OK is enabled only while "Find what" holds text; the connection re-checks this after
            // each edit, and the direct call sets the starting state.
            auto update = [find, ok] { ok->setEnabled(!find->toPlainText().isEmpty()); };
            connect(find, &QPlainTextEdit::textChanged, ok, update);
            update();
        }
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

CommandInputDialog::~CommandInputDialog() { delete impl_; }

void CommandInputDialog::accept() {
    const dialogDefT& def = *impl_->def;
    const commandInputContextT& ctx = *impl_->context;
    // Warns through the context's warn callback if there is one, and otherwise shows a message
    // box, then focuses the offending widget. Each caller returns right after, so the dialog stays
    // open.
    auto refuse = [&](const std::string& caption, const std::string& text, QWidget* focus) {
        if (ctx.warn)
            ctx.warn(caption, text);
        else
            QMessageBox::warning(this, q(caption), q(text));
        if (focus != nullptr) focus->setFocus();
    };
    keyArgsT args;
    std::string text;
    bool anyProperty = false;
    for (std::size_t i = 0; i < def.fields.size(); ++i) {
        const fieldT& field = def.fields[i];
        QWidget* widget = impl_->widgets[i];
        std::string value;
        bool isBool = false, boolValue = false;
        switch (field.kind) {
            case fieldKindT::Note: continue;
            // A constant writes its fixed value, an empty string unless one was given.
            case fieldKindT::Const: value = field.defaultValue; break;
            case fieldKindT::Check:
                isBool = true;
                boolValue = static_cast<QCheckBox*>(widget)->isChecked();
                break;
            case fieldKindT::Choice: {
                const int at = static_cast<QComboBox*>(widget)->currentIndex();
                // An index of -1, from an empty combo, gives an empty value.
                value = at >= 0 ? field.choices[static_cast<std::size_t>(at)].second : std::string();
                break;
            }
            case fieldKindT::Name: value = program(static_cast<QComboBox*>(widget)->currentText()); break;
            case fieldKindT::Multi: {
                value = program(static_cast<QPlainTextEdit*>(widget)->toPlainText());
                // "Find what" is kept to one line by dropping every newline, so "ab\ncd" becomes
                // "abcd".
                if (field.arg == "findWhat") value.erase(std::remove(value.begin(), value.end(), '\n'), value.end());
                break;
            }
            case fieldKindT::Rich: {
                auto* edit = static_cast<QTextEdit*>(widget);
                // PasteRichText stores the document as RTF, and the other rich-field commands
                // store plain text.
                value = impl_->rich ? writeRtf(toRichDocument(*edit->document())) : program(edit->toPlainText());
                break;
            }
            default: value = program(static_cast<QLineEdit*>(widget)->text()); break;
        }
        // Runs before the checks and before the value is written; an empty value stays empty.
        if (field.relativeOnOk && !value.empty()) value = relativeName(value, ctx.userFolder);
        // The variable name must be a normal variable short form. An empty value and a value with
        // other characters get different messages, and the dialog stays open.
        if (field.checkVariableName && !isNormalShortForm(glossaryTypeT::VARIABLE_GLOSSARY_TYPE, value)) {
            const std::string label = shortFormLabel(glossaryTypeT::VARIABLE_GLOSSARY_TYPE);
            refuse("Invalid " + label,
                   value.empty() ? "The " + label + " must not be empty."
                                 : "The " + label +
                                       " can only contain:\r\n    \x95  lowercase letters ('a' to 'z')\r\n    \x95  "
                                       "digits ('0' to '9')\r\n    \x95  hyphens ('-')\r\n    \x95  and underscores ('_')",
                   widget);
            return;
        }
        // The empty-arg field's value becomes the free text; if there are several such fields, the
        // last one wins.
        if (field.arg.empty()) {
            text = value;
            continue;
        }
        // Booleans are always written, checked or not; omitEmpty applies only to text values.
        if (isBool) {
            args.setBool(field.arg, boolValue);
        } else {
            if (field.omitEmpty && value.empty()) continue;
            // Any text value that is written counts, so for SetStyle one non-empty property is
            // enough to pass the AnyProperty check.
            anyProperty = true;
            args.setText(field.arg, value);
        }
    }
    // The free text of Pick, PickLoop, Snippet and SnippetLoop must be a normal short form of the
    // matching glossary type.
    if (def.check == checkT::PickName || def.check == checkT::SnippetName) {
        const glossaryTypeT type =
            def.check == checkT::PickName ? glossaryTypeT::PICK_GLOSSARY_TYPE : glossaryTypeT::SNIPPET_GLOSSARY_TYPE;
        if (!isNormalShortForm(type, text)) {
            const std::string label = shortFormLabel(type);
            refuse("Invalid " + label,
                   text.empty() ? "The " + label + " must not be empty."
                                : "The " + label +
                                      " can only contain:\r\n    \x95  lowercase letters ('a' to 'z')\r\n    \x95  "
                                      "digits ('0' to '9')\r\n    \x95  hyphens ('-')\r\n    \x95  and underscores ('_')",
                   impl_->widgets.front());
            return;
        }
    }
    if (def.check == checkT::AnyProperty && !anyProperty) {
        refuse("No Change", "You need to check at least one property. Else click Cancel.", nullptr);
        return;
    }
    // Lines "a" and "b" become "\r\na\r\nb\r\n": each newline turns into CR LF, and one CR LF is
    // added at both ends.
    if (def.quickPick) {
        // CR LF, the lines, CR LF.
        std::string lines;
        for (char c : text) {
            if (c == '\n') lines += "\r\n";
            else lines += c;
        }
        text = "\r\n" + lines + "\r\n";
    }
    // The characters typed or picked are stored as their U+ list, for example "AB" becomes
    // "U+41,U+42".
    if (def.unicode) text = unicodeListOf(text);
    const bool textContent = std::all_of(def.fields.begin(), def.fields.end(), [](const fieldT& f) {
        return f.arg.empty();
    });
    // Free text when every field has an empty arg; otherwise the arguments as written by
    // writePretty.
    result_ = textContent ? text : args.writePretty();
    QDialog::accept();
}

// Copies the context into a function-static, so the registered callbacks never refer to the
// caller's object. Calling again replaces the copy seen by every callback already registered.
void bindCommandInputDialogs(const commandInputContextT& context) {
    static commandInputContextT bound;
    bound = context;
    for (const std::string& name : commandsWithInputDialog())
        setInputDialog(name, [name](void* owner, const std::optional<std::string>& content) {
            return runCommandInput(name, content, bound, static_cast<QWidget*>(owner));
        });
}

std::optional<std::string> runCommandInput(std::string_view name, std::optional<std::string> content,
                                           const commandInputContextT& context, QWidget* owner) {
    if (name == "EditGlossaryIncludes") {
        // When the context provides an includes editor, that editor's result is returned as it is.
        if (context.editIncludes) return context.editIncludes(content.value_or(std::string()), owner);
        // Without the includes editor: the include list as text, one line each.
        bool ok = false;
        // Without it, the include list is edited as text, one line per include, and Cancel gives
        // nullopt.
        const QString list = QInputDialog::getMultiLineText(owner, "Edit Glossary Includes", "Include list:",
                                                            q(content.value_or(std::string())), &ok);
        if (!ok) return std::nullopt;
        return program(list);
    }
    // The form-definition editor takes over here; the table has no entry for this name.
    if (name == "TessaryForm") return editFormDefinition(content, owner);
    // An unknown name returns nullopt without opening anything, which also keeps the constructor
    // from receiving a name defOf cannot find.
    if (defOf(name, nullptr) == nullptr) return std::nullopt;
    CommandInputDialog dialog(name, std::move(content), context, owner);
    // Cancel or closing the window gives nullopt, and OK gives the text or argument list that
    // accept stored.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.result();
}

}  // namespace tes::gui
