#pragma once
// The command menu of the long-form editor: the Key and
// Command menus before the Date and Time menus, the Directive menu after them. Every command of the
// language is inserted at the caret, through its input dialog where it has one.
#include <QObject>
#include <functional>
#include <optional>
#include <string>

#include "production/gui/CommandInputs.h"

class QMenu;
class QMenuBar;
class QWidget;

namespace tes::gui {

class LongFormEditor;

struct commandMenuContextT {
    commandInputContextT inputs;
    // "Record a Key...": the recorded key ("Ctrl c"), nothing when cancelled (unset: disabled).
    std::function<std::optional<std::string>(QWidget* owner)> recordKey;
    // The form editor of TessaryForm: the new definition or nothing (unset: the editor
    // with a plain preview).
    std::function<std::optional<std::string>(const std::optional<std::string>& definition, QWidget* owner)> formEditor;
};

class CommandMenus final : public QObject {
public:
    CommandMenus(LongFormEditor& editor, commandMenuContextT context, QObject* parent = nullptr);

    // Adds "Key" and "Command" to the bar.
    void addKeyAndCommandMenus(QMenuBar& bar);
    // "Prettify Entry" (the canonical layout, Ctrl+P in the editor).
    void addPrettifyItem(QMenu& menu);
    // Adds "Directive" to the bar.
    void addDirectiveMenu(QMenuBar& bar);

    // What an item does: the command inserted, through its dialog when it has one (false: cancelled).
    bool insertByName(const std::string& name);
    // Opens the command's dialog on a content (Edit Command, and the items): the content or nothing.
    std::optional<std::string> dialogFor(const std::string& name, std::optional<std::string> content);

    QMenu& keyMenu() const { return *key_; }
    QMenu& commandMenu() const { return *command_; }
    QMenu& directiveMenu() const { return *directive_; }

private:
    void addOtherCommands();

    LongFormEditor& editor_;
    commandMenuContextT context_;
    QMenu* key_ = nullptr;
    QMenu* command_ = nullptr;
    QMenu* directive_ = nullptr;
};

// The caption shown for a menu text ("Stop && Resume" shows one ampersand).
}  // namespace tes::gui
