/*
 * Carries out the commands that add, edit, delete, move and enrich glossary entries. Each kind
 * goes to a handler that parses its key-argument text, finds its target through the host (the
 * current or a named glossary, the highlighted row, a named snippet or variable) and then opens a
 * dialog or pushes further steps. Editing the highlighted row, a snippet or a variable does not
 * open the dialog itself: it pushes an edit-dialog step carrying the entry's fields, which
 * editEntryDialog reads back. Failures go to steps.report, and a dialog answered Ok resumes the
 * expansion when resumeUponOK was set.
 */
#include "commands/EntryCommands.h"

#include "base/Text.h"
#include "commands/ResolvedFile.h"
#include "production/ClipboardFormats.h"
#include "production/KeyArgs.h"
#include "production/KeyDef.h"
#include "production/KeySequenceDef.h"

namespace tes::commands {

namespace {

// Four spaces, the bullet byte, two spaces, then the text.
std::string bullet(std::string_view what) {
    // "•" is byte 149 in the program's code page.
    return std::string("    \x95  ") + std::string(what);
}

// allFour adds the continuation and quick pick rows, which deleting and moving refuse; editing
// passes false because it refuses only the two dynamic kinds.
std::string notSupported(std::string_view head, bool allFour) {
    std::string message(head);
    message += "\n";
    if (allFour) {
        message += "\n" + bullet("a continuation");
        message += "\n" + bullet("a quick pick item");
    }
    message += "\n" + bullet("a dynamic expansion");
    message += "\n" + bullet("a dynamic pick item");
    return message;
}

bool dynamicRow(rowKindT row) { return row == rowKindT::DynamicExpansion || row == rowKindT::DynamicPick; }
bool restrictedRow(rowKindT row) { return row != rowKindT::Plain; }

// These keys, "selLen" included, must match the ones editEntryDialog reads; a key renamed on one
// side only makes that field fall back to its default.
std::string editArguments(const entryRefT& entry, bool resumeUponOK) {
    keyArgsT args;
    args.setText("filename", entry.glossaryPath);
    args.setText("shortForm", entry.shortForm);
    args.setText("longForm", entry.longForm);
    args.setText("displayForm", entry.displayForm);
    args.setInt("selStart", entry.selStart);
    args.setInt("selLen", entry.selLength);
    args.setBool("resumeUponOK", resumeUponOK);
    return args.writePretty();
}

}  // namespace

std::string longFormFromClipboard(platform::Clipboard& clipboard, std::string_view input,
                                  std::string_view clientExecutable) {
    // The session keeps the clipboard open while it is read; if it cannot be opened the long form
    // is empty.
    platform::ClipboardSession session(clipboard);
    if (!session.isOpen()) return {};
    if (input == "text") {
        std::string text;
        // Unicode text is preferred and converted from UTF-16LE through UTF-8 into program text;
        // plain text is the fallback.
        if (std::optional<std::string> unicode = clipboard.data(platform::ClipFormat::UnicodeText))
            text = fromUtf8(platform::utf16leToUtf8(*unicode));
        else if (std::optional<std::string> ansi = clipboard.data(platform::ClipFormat::Text))
            text = *ansi;
        // This client puts its key before the text.
        if (equalsIgnoringAsciiCase(clientExecutable, "mtclient.exe") && text.rfind("KEY=<", 0) == 0) {
            // For "KEY=<42>hello" the result is "hello"; without a '>', npos + 1 wraps to 0 and
            // the whole text is kept.
            const std::size_t close = text.find('>');
            text = text.substr(close + 1);
        }
        return text;
    }
    if (input == "rich text") {
        const std::optional<std::string> rtf = clipboard.data(platform::ClipFormat::RichText);
        // Rich text and HTML are wrapped as paste commands rather than inserted as text; empty RTF
        // gives an empty long form.
        return rtf && !rtf->empty() ? writeCommand("PasteRichText", *rtf) : std::string();
    }
    if (input == "html") {
        const std::optional<std::string> data = clipboard.data(platform::ClipFormat::Html);
        if (!data) return {};
        const htmlFormatT html = parseHtmlFormat(*data);
        // The full HTML part is preferred over the fragment.
        const std::optional<std::string>& part = html.html ? html.html : html.fragment;
        return part ? writeCommand("PasteHtml", fromUtf8(*part)) : std::string();
    }
    // Any other input name, an empty one included, leaves the long form empty.
    return {};
}

commandResultT EntryCommands::run(std::uint8_t kind, std::uint8_t subKind, const std::string& content,
                                  ProductionSteps& steps) {
    switch (kind) {
        case ADD_GLOSSARY_ENTRY_DIALOG_KEY: return addEntryDialog(content, steps);
        case ADD_GLOSSARY_ENTRY_SELECTED_TEXT_KEY: {
            // Run in this order: copy the selection, then open the dialog with it.
            keyArgsT args;
            args.setText("input", "text");
            // The dialog step is pushed before the copy step so that, running in the order stated
            // above, the selection is already on the clipboard when the dialog reads its "text"
            // input.
            steps.pushStep(ADD_GLOSSARY_ENTRY_DIALOG_KEY, 0, args.writePretty());
            steps.pushStep(COPY_KEY, 0, std::nullopt);
            return commandResultT::Continue;
        }
        case EDIT_HIGHLIGHTED_EXPANSION_KEY: return editHighlighted(content, steps);
        case EDIT_SNIPPET_KEY:
        case EDIT_VARIABLE_KEY: return editNamed(kind, content, steps);
        case EDIT_GLOSSARY_ENTRY_DIALOG_KEY: return editEntryDialog(content, steps);
        case DELETE_HIGHLIGHTED_EXPANSION_KEY: return deleteHighlighted(content, steps);
        case MOVE_HIGHLIGHTED_EXPANSION_KEY: return moveHighlighted(subKind, steps);
        case EDIT_GLOSSARY_INCLUDES_KEY:
            // A returned message is reported; nothing means the list was applied or there was no
            // way to apply it.
            if (std::optional<std::string> failure = host_.editIncludes(content)) return steps.report(*failure);
            return commandResultT::Continue;
        case ENRICH_GLOSSARY_KEY: return enrich(content, steps);
        default: return commandResultT::Continue;
    }
}

// A named file is resolved against the user folder; when that fails it returns false and path is
// left unchanged. Without a name it takes the current glossary's path, and it still returns true,
// with path unchanged, when there is no current glossary or its index is out of range.
bool EntryCommands::targetGlossary(const std::string& fileName, std::string& path) const {
    if (!fileName.empty()) {
        const std::optional<std::string> file = resolveFileName(host_.userFolder(), fileName);
        if (file) path = *file;
        return file.has_value();
    }
    const std::optional<std::size_t> current = host_.currentGlossary();
    const std::vector<activeGlossaryT> active = host_.activeGlossaries();
    if (current && *current < active.size()) path = active[*current].path;
    return true;
}

void EntryCommands::open(const dialogRequestT& request) {
    // Only an Ok answer resumes here; Cancel, Unavailable and Shown do not, and with Shown the
    // host resumes after the dialog's OK.
    if (host_.openDialog(request) == dialogAnswerT::Ok && request.resumeUponOK) host_.resume();
}

commandResultT EntryCommands::addEntryDialog(const std::string& content, ProductionSteps& steps) {
    const keyArgsT args = keyArgsT::parse(content);
    dialogRequestT request;
    request.dialog = dialogT::AddEntry;
    if (!targetGlossary(args.getText("filename"), request.entry.glossaryPath))
        return steps.report(std::string(kCannotFindFile) + args.getText("filename"));
    request.entry.longForm = longFormFromClipboard(clipboard_, args.getText("input"), steps.client().executableName);
    request.moveToTop = args.getBool("moveToTop", false);
    request.resumeUponOK = args.getBool("resumeUponOK", false);
    request.modal = steps.settings().showAddEntryModally;
    open(request);
    return commandResultT::Continue;
}

commandResultT EntryCommands::editHighlighted(const std::string& content, ProductionSteps& steps) {
    // With no highlighted row the command ends silently, without a message.
    const bool resume = keyArgsT::parse(content).getBool("resumeUponOK", false);
    const std::optional<entryRefT> entry = host_.highlightedEntry();
    if (!entry) return commandResultT::Continue;
    if (dynamicRow(entry->row)) return steps.report(notSupported(kEditNotSupported, false));
    // Pushing an edit-dialog step sends this edit down the same path as an explicit edit-dialog
    // command.
    steps.pushStep(EDIT_GLOSSARY_ENTRY_DIALOG_KEY, 0, editArguments(*entry, resume));
    return commandResultT::Continue;
}

commandResultT EntryCommands::editNamed(std::uint8_t kind, const std::string& content, ProductionSteps& steps) {
    const keyArgsT args = keyArgsT::parse(content);
    const bool resume = args.getBool("resumeUponOK", false);
    std::optional<entryRefT> entry;
    std::string name;
    if (kind == EDIT_SNIPPET_KEY) {
        // boilerplateName is read first and kept when snippetName is absent.
        name = args.getText("snippetName", args.getText("boilerplateName"));
        entry = host_.findSnippet(name);
        if (!entry) return steps.report(std::string(kCannotFindSnippet) + name);
    } else {
        name = args.getText("variableName");
        entry = host_.findVariable(name);
        // The message ends with the name, even when it is empty.
        if (!entry) return steps.report(std::string(kCannotFindVariable) + name);
    }
    steps.pushStep(EDIT_GLOSSARY_ENTRY_DIALOG_KEY, 0, editArguments(*entry, resume));
    return commandResultT::Continue;
}

commandResultT EntryCommands::editEntryDialog(const std::string& content, ProductionSteps& steps) {
    const keyArgsT args = keyArgsT::parse(content);
    dialogRequestT request;
    request.dialog = dialogT::EditEntry;
    request.entry.glossaryPath = args.getText("filename");
    request.entry.shortForm = args.getText("shortForm");
    request.entry.longForm = args.getText("longForm");
    request.entry.displayForm = args.getText("displayForm");
    // Absent selection values default to 0.
    request.entry.selStart = args.getInt("selStart", 0);
    request.entry.selLength = args.getInt("selLen", 0);
    request.resumeUponOK = args.getBool("resumeUponOK", false);
    request.modal = steps.settings().showEditEntryModally;
    open(request);
    return commandResultT::Continue;
}

commandResultT EntryCommands::deleteHighlighted(const std::string& content, ProductionSteps& steps) {
    const std::optional<entryRefT> entry = host_.highlightedEntry();
    if (!entry) return commandResultT::Continue;
    // Deleting is refused for every row kind except Plain.
    if (restrictedRow(entry->row)) return steps.report(notSupported(kDeleteNotSupported, true));
    dialogRequestT request;
    request.dialog = dialogT::DeleteEntry;
    request.entry = *entry;
    request.resumeUponOK = keyArgsT::parse(content).getBool("resumeUponOK", false);
    request.modal = steps.settings().showDeleteEntryModally;
    open(request);
    return commandResultT::Continue;
}

commandResultT EntryCommands::moveHighlighted(std::uint8_t subKind, ProductionSteps& steps) {
    const std::optional<entryRefT> entry = host_.highlightedEntry();
    if (!entry) return commandResultT::Continue;
    if (restrictedRow(entry->row)) return steps.report(notSupported(kMoveNotSupported, true));
    switch (subKind) {
        case subkind::MoveHighlightedExpansionUp: host_.moveHighlightedEntry(entryMoveT::Up); break;
        case subkind::MoveHighlightedExpansionDown: host_.moveHighlightedEntry(entryMoveT::Down); break;
        case subkind::MoveHighlightedExpansionTop: host_.moveHighlightedEntry(entryMoveT::Top); break;
        case subkind::MoveHighlightedExpansionBottom: host_.moveHighlightedEntry(entryMoveT::Bottom); break;
        // An unknown subKind moves nothing; whether the host moved the entry is not checked.
        default: break;
    }
    return commandResultT::Continue;
}

commandResultT EntryCommands::enrich(const std::string& content, ProductionSteps& steps) {
    const keyArgsT args = keyArgsT::parse(content);
    dialogRequestT request;
    request.dialog = dialogT::EnrichGlossary;
    // The dialog receives the raw argument text as written, and always opens modally.
    request.arguments = content;
    request.modal = true;
    // The target is resolved only after the request is filled; a failure reports the error and no
    // dialog opens.
    if (!targetGlossary(args.getText("filename"), request.entry.glossaryPath))
        return steps.report(std::string(kCannotFindFile) + args.getText("filename"));
    open(request);
    return commandResultT::Continue;
}

}  // namespace tes::commands
