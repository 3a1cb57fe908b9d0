/*
 * Builds the Key, Command and Directive menus of the long-form editor and turns each item into a
 * command inserted at the editor's cursor. The constructor binds the command input dialogs into
 * the key table with this object's context and installs two editor callbacks, so the editor's own
 * command editing also reaches dialogFor. Items come from itemT tables via addItems: an item with
 * a fixed content is inserted at once, otherwise insertByName opens a dialog when the key takes
 * content and has one. addOtherCommands must run after the Command menu is filled, because it
 * reads the names already listed from that menu.
 */
#include "production/gui/CommandMenu.h"

#include <QAction>
#include <QInputDialog>
#include <QMenu>
#include <QMenuBar>
#include <set>

#include "base/Text.h"
#include "production/KeyDef.h"
#include "production/KeySequenceDef.h"
#include "production/ProducerCommands.h"
#include "production/gui/FormEditor.h"
#include "production/gui/LongFormEditor.h"

namespace tes::gui {

namespace {

// One menu entry: the caption shown and the command name, which is both the action's object name
// and the inserted command; with a content the item inserts that fixed content without a dialog,
// as "Wait" with "500".
struct itemT {
    const char* caption;
    const char* name;              // nullptr: a separator
    const char* content = nullptr;  // a fixed content
};

}  // namespace

// The commandDialog callback captures this, so the editor must not call it after this object is
// gone; a newer CommandMenus rebinds the key table to its own inputs.
CommandMenus::CommandMenus(LongFormEditor& editor, commandMenuContextT context, QObject* parent)
    : QObject(parent), editor_(editor), context_(std::move(context)) {
    // The bindings of the key table follow the latest menus' context.
    bindCommandInputDialogs(context_.inputs);
    // True only when the name is in the key table and that key has an inputDialog, which
    // bindCommandInputDialogs fills for the commands of the binding table.
    editor_.hasCommandDialog = [](std::string_view name) {
        const keyDefT* key = findKeyName(name);
        return key != nullptr && static_cast<bool>(key->inputDialog);
    };
    editor_.commandDialog = [this](std::string_view name, std::optional<std::string> content) {
        return dialogFor(std::string(name), std::move(content));
    };
}

// TessaryForm goes to the context's form editor if one is set, else to editFormDefinition; every
// other name goes to runCommandInput. The owner is the editor's window, so the modal dialog sits
// over it. No result means cancelled or no dialog.
std::optional<std::string> CommandMenus::dialogFor(const std::string& name, std::optional<std::string> content) {
    QWidget* owner = editor_.window();
    if (name == "TessaryForm") {
        if (context_.formEditor) return context_.formEditor(content, owner);
        return editFormDefinition(content, owner);
    }
    return runCommandInput(name, std::move(content), context_.inputs, owner);
}

// Returns false only when a dialog was opened and cancelled; then nothing is inserted and focus is
// left alone. An unknown name, or a key without content or without a dialog, is inserted bare with
// no content.
bool CommandMenus::insertByName(const std::string& name) {
    const keyDefT* key = findKeyName(name);
    const bool dialog = editor_.hasCommandDialog(name);
    if (key != nullptr && key->takesContent && dialog) {
        const std::optional<std::string> content = dialogFor(name, std::nullopt);
        if (!content) return false;
        editor_.insertCommand(name, *content);
    } else {
        editor_.insertCommand(name, std::nullopt);
    }
    editor_.setFocus();
    return true;
}

namespace {

// Name and content are copied into the lambda because items may be a temporary list; menus and
// editor are captured by reference and must outlive the actions. The connection's context is
// menus, so it ends when menus is destroyed.
void addItems(QMenu& menu, const std::vector<itemT>& items, CommandMenus& menus, LongFormEditor& editor) {
    for (const itemT& item : items) {
        if (item.name == nullptr) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(QString::fromUtf8(item.caption));
        // The object name is "name" or "name/content", as "ScrollWheel/-1"; addOtherCommands keeps
        // only the part before the slash.
        action->setObjectName(QString::fromUtf8(item.name) + (item.content ? QString("/") + item.content : QString()));
        const std::string name = item.name;
        const std::optional<std::string> content = item.content ? std::optional<std::string>(item.content) : std::nullopt;
        QObject::connect(action, &QAction::triggered, &menus, [&menus, &editor, name, content] {
            if (content) {
                editor.insertCommand(name, *content);
                editor.setFocus();
            } else {
                menus.insertByName(name);
            }
        });
    }
}

// The submenu is created inside and owned by parent.
QMenu* sub(QMenu& parent, const char* title) { return parent.addMenu(QString::fromUtf8(title)); }

}  // namespace

void CommandMenus::addKeyAndCommandMenus(QMenuBar& bar) {
    key_ = bar.addMenu("Key");
    QAction* record = key_->addAction("Record a Key...");
    record->setObjectName("RecordKey");
    // Without a recordKey callback the item is disabled; the lambda checks again in case it is
    // triggered anyway.
    record->setEnabled(static_cast<bool>(context_.recordKey));
    connect(record, &QAction::triggered, this, [this] {
        if (!context_.recordKey) return;
        // No value means the recording was cancelled, and nothing is inserted.
        if (const std::optional<std::string> key = context_.recordKey(editor_.window())) {
            editor_.insertRecordedKey(*key);
            editor_.setFocus();
        }
    });
    QAction* select = key_->addAction("Select a Key...");
    select->setObjectName("SelectKey");
    connect(select, &QAction::triggered, this, [this] {
        // The key chooser: every keyboard key of the language by name.
        QStringList names;
        // Only keys of the Keyboard class with a non-empty name are offered.
        for (const keyDefT& key : keyTable())
            if (key.keyClass() == KeyClass::Keyboard && !key.name.empty())
                names << QString::fromUtf8(key.name.data(), static_cast<int>(key.name.size()));
        bool ok = false;
        // The list is editable, so any typed text can come back; a cancel or an empty text inserts
        // nothing.
        const QString chosen = QInputDialog::getItem(editor_.window(), "Select a Key", "Key:", names, 0, true, &ok);
        if (!ok || chosen.isEmpty()) return;
        const std::string name = fromUtf8(chosen.toStdString());
        // A one-character result is that character; anything else is written as a key.
        if (characterCount(name) == 1)
            editor_.insertPlainText(chosen);
        else
            editor_.insertOnOwnLine(writeKey(name));
        editor_.setFocus();
    });
    QAction* unicode = key_->addAction("Unicode...");
    unicode->setObjectName("UnicodeText");
    connect(unicode, &QAction::triggered, this, [this] {
        // The picked characters are inserted as text.
        const std::optional<std::string> list = dialogFor("Unicode", std::nullopt);
        if (!list) return;
        std::string text;
        for (char32_t cp : parseUnicodeList(*list)) appendUnicode(text, cp);
        editor_.insertPlainText(QString::fromStdString(toUtf8(text)));
        editor_.setFocus();
    });

    command_ = bar.addMenu("Command");
    addItems(*sub(*command_, "Snippet"),
             {{"Snippet...", "Snippet"}, {"Snippet Loop...", "SnippetLoop"}, {"Edit Snippet...", "EditSnippet"},
              {"View Snippet Glossary", "ViewSnippetGlossary"}},
             *this, editor_);
    addItems(*sub(*command_, "Variable"),
             {{"Tessary Form...", "TessaryForm"}, {"Set Variable...", "SetVariable"}, {"Edit Variable...", "EditVariable"},
              {"View Variable Glossary", "ViewVariableGlossary"}},
             *this, editor_);
    addItems(*sub(*command_, "Toggle"),
             {{"Toggle Linking", "ToggleLinking"}, {"Toggle Docking", "ToggleDocking"},
              {"Toggle Alignment", "ToggleAlignment"}, {"Toggle Spacing", "ToggleSpacing"},
              {"Toggle Capitalization", "ToggleCapitalization"}},
             *this, editor_);
    // Kept so that the Move Highlighted Expansion submenu can nest inside it.
    QMenu* expansion = sub(*command_, "Expansion");
    addItems(*expansion,
             {{"Highlight Next Expansion", "HighlightNextExpansion"},
              {"Highlight Previous Expansion", "HighlightPreviousExpansion"},
              {"Expansion Table Page Down", "ExpansionTablePageDown"},
              {"Expansion Table Page Up", "ExpansionTablePageUp"},
              {"View Highlighted Expansion", "ViewHighlightedExpansion"},
              {"Edit Highlighted Expansion", "EditHighlightedExpansion"},
              {"Delete Highlighted Expansion", "DeleteHighlightedExpansion"}},
             *this, editor_);
    addItems(*sub(*expansion, "Move Highlighted Expansion"),
             {{"Up", "MoveHighlightedExpansionUp"}, {"Down", "MoveHighlightedExpansionDown"},
              {"Top", "MoveHighlightedExpansionTop"}, {"Bottom", "MoveHighlightedExpansionBottom"}},
             *this, editor_);
    addItems(*sub(*command_, "Glossary"),
             {{"Activate Glossary...", "ActivateGlossary"}, {"Activate Glossary at Index", "ActivateGlossaryAtIndex"},
              {"Drop Down Glossary List", "DropDownGlossaryList"}, {"Load Glossary...", "LoadGlossary"},
              {"Close Current Glossary", "CloseCurrentGlossary"}, {"View Glossary...", "ViewGlossary"},
              {"View Current Glossary", "ViewCurrentGlossary"}, {"View Hotkey Glossary", "ViewHotkeyGlossary"},
              {"View Pick Glossary", "ViewPickGlossary"}, {"View Prime Glossary", "ViewPrimeGlossary"},
              {"View Shield Glossary", "ViewShieldGlossary"}, {"View Singles Glossary", "ViewSinglesGlossary"},
              {"View Snippet Glossary", "ViewSnippetGlossary"}, {"View Typo Glossary", "ViewTypoGlossary"},
              {"View Variable Glossary", "ViewVariableGlossary"},
              {"Add Glossary Entry...", "AddGlossaryEntryDialog"},
              {"Edit Glossary Includes...", "EditGlossaryIncludes"}, {"Enrich Glossary...", "EnrichGlossary"}},
             *this, editor_);
    // Both Scroll Wheel items share the name ScrollWheel and differ only in their fixed content,
    // so neither opens a dialog.
    addItems(*sub(*command_, "Window"),
             {{"Minimize Client", "MinimizeClient"}, {"Maximize Client", "MaximizeClient"},
              {"Restore Client", "RestoreClient"}, {"Minimize Tessary", "MinimizeTessary"},
              {"Restore Tessary", "RestoreTessary"}, {"Toggle Client Size", "ToggleClientSize"},
              {"Toggle Minimize | Restore Tessary", "ToggleMinimizeRestoreTessary"}, {"Toggle Focus", "ToggleFocus"},
              {"Scroll Wheel Down", "ScrollWheel", "-1"}, {"Scroll Wheel Up", "ScrollWheel", "+1"},
              {"Activate Window...", "ActivateWindow"}},
             *this, editor_);
    addItems(*sub(*command_, "Text"),
             {{"Play Text...", "PlayText"}, {"Paste Text...", "PasteText"}, {"Paste HTML...", "PasteHtml"},
              {"Paste Rich Text...", "PasteRichText"}, {"Unicode Text...", "Unicode"},
              {"Delete Previous Word", "DeletePreviousWord"}},
             *this, editor_);
    // Each pair yields two items: the Selection menu uses the name as is, the Clipboard menu
    // appends "Clipboard", so "Trim" becomes "TrimClipboard".
    const std::vector<std::pair<const char*, const char*>> selection{
        {"Set Style...", "SetStyle"},       {"Capitalize", "Capitalize"},
        {"Uncapitalize", "Uncapitalize"},   {"Lower Case", "LowerCase"},
        {"Upper Case", "UpperCase"},        {"Toggle Case", "ToggleCase"},
        {"Title Case", "TitleCase"},        {"Translate...", "Translate"},
        {"Replace All...", "ReplaceAll"},   {"Trim", "Trim"},
        {"Trim Left", "TrimLeft"},          {"Trim Right", "TrimRight"},
        {"Sort Lines...", "SortLines"},     {"Remove Blank Lines", "RemoveBlankLines"},
        {"Remove Empty Lines", "RemoveEmptyLines"}, {"Remove Duplicate Lines", "RemoveDuplicateLines"},
        {"Swiss Knife...", "SwissKnife"}};
    // itemT holds only const char*, so the derived names must stay alive; filled on the first call
    // only, so later calls reuse the same strings.
    static std::vector<std::string> clipboardNames;  // the names with "Clipboard" live as long as the program
    // The Clipboard menu starts with three fixed items and a separator (the null name) before the
    // selection-derived ones.
    std::vector<itemT> selectionItems, clipboardItems{{"Empty Clipboard", "EmptyClipboard"},
                                                      {"Copy Selection", "CopySelection"},
                                                      {"Paste", "Paste"},
                                                      {"", nullptr}};
    if (clipboardNames.empty())
        for (const auto& [caption, name] : selection) clipboardNames.push_back(std::string(name) + "Clipboard");
    // Index i matches between selection and clipboardNames, as both were built in the same order.
    for (std::size_t i = 0; i < selection.size(); ++i) {
        selectionItems.push_back({selection[i].first, selection[i].second});
        clipboardItems.push_back({selection[i].first, clipboardNames[i].c_str()});
    }
    addItems(*sub(*command_, "Selection"), selectionItems, *this, editor_);
    addItems(*sub(*command_, "Clipboard"), clipboardItems, *this, editor_);
    addItems(*sub(*command_, "Pick List"),
             {{"Pick...", "Pick"}, {"Pick Loop...", "PickLoop"}, {"Pick Expansion...", "PickExpansion"},
              {"Quick Pick...", "QuickPick"}, {"Pick File...", "PickFile"}, {"Pick Folder...", "PickFolder"},
              {"Pick Active Glossary...", "PickActiveGlossary"}, {"Pick Window", "PickWindow"}},
             *this, editor_);
    // "&&" shows a literal ampersand in the menu text instead of marking a shortcut.
    addItems(*sub(*command_, "Stop && Resume"),
             {{"Stop", "Stop"}, {"Resume", "Resume"}, {"Cancel Resume", "CancelResume"}}, *this, editor_);
    addItems(*sub(*command_, "Launch"),
             {{"Launch a Program...", "LaunchExe"}, {"Launch a File...", "LaunchFile"},
              {"Browse a Folder...", "LaunchFolder"}, {"Browse a Web Page...", "LaunchUrl"}},
             *this, editor_);
    // The fixed contents are milliseconds, matching the captions.
    addItems(*sub(*command_, "Wait"),
             {{"100 Milliseconds", "Wait", "100"}, {"200 Milliseconds", "Wait", "200"},
              {"500 Milliseconds", "Wait", "500"}, {"1 Second", "Wait", "1000"}, {"2 Seconds", "Wait", "2000"},
              {"5 Seconds", "Wait", "5000"}, {"10 Seconds", "Wait", "10000"}},
             *this, editor_);
    addItems(*sub(*command_, "Volume"),
             {{"Volume Up", "VolumeUp"}, {"Volume Down", "VolumeDown"}, {"Volume Mute | Unmute", "VolumeMute"}},
             *this, editor_);
    // Runs last since it reads every action already added to the Command menu.
    addOtherCommands();
}

// Every other command of the language (the menus name most of them; the old names that
// imports rewrite are left out), by name, so that the menu holds every command.
void CommandMenus::addOtherCommands() {
    std::vector<QAction*> all;
    // Recurses into submenus and keeps leaf actions only, skipping separators and submenu entries.
    std::function<void(QMenu&)> collect = [&](QMenu& menu) {
        for (QAction* action : menu.actions()) {
            if (action->menu() != nullptr) collect(*action->menu());
            else if (!action->isSeparator()) all.push_back(action);
        }
    };
    collect(*command_);
    std::set<std::string> listed;
    // Only the name before the slash counts, so "Wait/100" marks Wait as listed.
    for (QAction* action : all) listed.insert(action->objectName().section('/', 0, 0).toStdString());
    // These names count as listed although the Command menu does not hold them all; the five
    // directives belong to the Directive menu.
    for (const char* date : {"Short_Date", "Long_Date", "ShortTime", "LongTime", "NoSpacing", "NoCapitalization",
                             "CompleteLastWord", "ResetTypingContext", "DeclareTypingContextUnchanged", "Unicode"})
        listed.insert(date);
    static const std::set<std::string> oldNames{"Boilerplate", "EditBoilerplate", "PickList", "ViewBoilerplateGlossary",
                                                "ViewPickListGlossary", "ViewShortsGlossary"};
    std::vector<itemT> others;
    // Filled once from the key table with the Meta, Directive and DateTime keys minus oldNames;
    // others' items point into these strings.
    static std::vector<std::string> names;  // the items' names live as long as the program
    if (names.empty())
        for (const keyDefT& key : keyTable()) {
            const KeyClass c = key.keyClass();
            if (c != KeyClass::Meta && c != KeyClass::Directive && c != KeyClass::DateTime) continue;
            const std::string name(key.name);
            if (oldNames.count(name) != 0) continue;
            names.push_back(name);
        }
    for (const std::string& name : names)
        if (listed.count(name) == 0) others.push_back({name.c_str(), name.c_str()});
    // When every name is listed, no separator or Other Commands submenu is added.
    if (others.empty()) return;
    command_->addSeparator();
    addItems(*sub(*command_, "Other Commands"), others, *this, editor_);
}

// The caller picks the menu; the item calls the editor's prettify directly, without a dialog.
void CommandMenus::addPrettifyItem(QMenu& menu) {
    QAction* prettify = menu.addAction("Prettify Entry");
    prettify->setObjectName("Prettify");
    connect(prettify, &QAction::triggered, this, [this] { editor_.prettify(); });
}

// Its item names are also in addOtherCommands' listed set, so they are not repeated under Other
// Commands.
void CommandMenus::addDirectiveMenu(QMenuBar& bar) {
    directive_ = bar.addMenu("Directive");
    addItems(*directive_,
             {{"No Spacing after Expansion", "NoSpacing"}, {"No Capitalization after Expansion", "NoCapitalization"},
              {"Complete Last Word", "CompleteLastWord"}, {"Reset Typing Context", "ResetTypingContext"},
              {"Declare Typing Context Unchanged", "DeclareTypingContextUnchanged"}},
             *this, editor_);
}

}  // namespace tes::gui
