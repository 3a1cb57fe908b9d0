#pragma once
// The command input dialogs: for every command of the binding table, a modal dialog that
// builds the command's content from fields, opens on an existing content ("Edit Command") and returns
// exactly the text documented for it (free text, or an argument list pretty-printed).
#include <QDialog>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace tes::gui {

// What the dialogs read from the program. Every member may be left empty.
struct commandInputContextT {
    std::string userFolder;                            // names inside it are written relative to it
    std::function<std::vector<std::string>()> snippetNames;
    std::function<std::vector<std::string>()> variableNames;
    std::function<std::vector<std::string>()> pickNames;
    // The include-list editor (EditGlossaryIncludes): the new list or nothing.
    std::function<std::optional<std::string>(const std::string& includes, QWidget* owner)> editIncludes;
    // Opens a help topic (none: Help is disabled).
    std::function<void(int topic)> openHelp;
    // The file and folder choosers (tests answer them): empty result = cancelled.
    std::function<std::string(const QString& title, const std::string& folder)> chooseFile;
    std::function<std::string(const QString& title, const std::string& folder)> chooseFolder;
    // A refused OK: caption and text (none: a warning box).
    std::function<void(const std::string& caption, const std::string& text)> warn;
};

// The names of the commands that have an input dialog (the 46 of the binding table).
const std::vector<std::string>& commandsWithInputDialog();
bool hasCommandInputDialog(std::string_view name);

// A dialog of the table, built for one command. Tests find its fields by object name: the argument's
// name ("filename", "resumeUponOK", ...) or "value" for a command whose content is one text.
class CommandInputDialog final : public QDialog {
public:
    // name must have a dialog; content: the command's current content (none: a new command).
    CommandInputDialog(std::string_view name, std::optional<std::string> content, const commandInputContextT& context,
                       QWidget* owner = nullptr);
    ~CommandInputDialog() override;

    // The content OK wrote (set once OK passed its checks).
    const std::optional<std::string>& result() const { return result_; }
    void accept() override;

    struct Impl;

private:
    Impl* impl_;
    std::optional<std::string> result_;
};

// Opens the dialog of the command (modal); the new content, or nothing when cancelled or when the
// command has no dialog. The form editor of TessaryForm and the includes editor are reached here too.
std::optional<std::string> runCommandInput(std::string_view name, std::optional<std::string> content,
                                           const commandInputContextT& context, QWidget* owner);

// Binds the dialogs into the key table (keyDefT::inputDialog of the 46 commands): the owner
// passed to a bound dialog is a QWidget*. The context is copied and kept until the next binding.
void bindCommandInputDialogs(const commandInputContextT& context);

// "U+3A9,U+E9": the code points of a text (program text) as the Unicode command writes them.
std::string unicodeListOf(std::string_view programText);

}  // namespace tes::gui
