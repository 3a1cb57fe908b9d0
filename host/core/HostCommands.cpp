// The commands' view of the program: the active glossary list, the station's lists, the client
// tracking's modes and the program's windows and dialogs.
#include "host/core/HostCore.h"

#include "glossary/GlossaryIO.h"
#include "glossary/PairDef.h"
#include "glossary/maint/MassMaint.h"
#include "glossary/pool/GlossaryListDef.h"

namespace tes::host {

namespace {

// How long showForm waits for each window in turn to become the foreground one. The wait is polled
// in kFocusBackPoll steps, and queued messages are dispatched at every step, so with 1000 and 10
// one wait lasts at most about a hundred dispatch rounds.
constexpr std::uint64_t kFocusBackWaitMs = 1000;
constexpr std::chrono::milliseconds kFocusBackPoll{10};

// Translates the engine's raw row kind into the commands' row kind. Dynamic and window pick items
// both become DynamicPick, and every other value, unknown ones included, becomes Plain.
commands::rowKindT rowKindOf(std::uint8_t kind) {
    switch (kind) {
        case engine::rowkind::Continuation: return commands::rowKindT::Continuation;
        case engine::rowkind::QuickPickItem: return commands::rowKindT::QuickPick;
        case engine::rowkind::DynamicPickItem:
        case engine::rowkind::WindowPickItem: return commands::rowKindT::DynamicPick;
        default: return commands::rowKindT::Plain;
    }
}

// Finds a short form in one glossary at any include index and copies its forms into a command
// entry reference. A null glossary or a name that is not found gives nullopt. The row field is not
// set here, because no suggestion row is involved.
std::optional<commands::entryRefT> entryOf(const glossaryT* glossary, std::string_view name) {
    int index = 0;
    if (glossary == nullptr || !glossary->pairs.findShort(name, anyIncludeIndex, index)) return std::nullopt;
    const pairT* pair = glossary->pairs.items()[static_cast<std::size_t>(index)];
    commands::entryRefT entry;
    entry.glossaryPath = glossary->fileName;
    entry.shortForm = std::string(pair->shortView());
    entry.longForm = std::string(pair->longView());
    // A pair without a display form gives an empty string instead of a null pointer.
    entry.displayForm = pair->displayForm() != nullptr ? pair->displayForm() : "";
    return entry;
}

}  // namespace

std::string HostCore::CommandHostImpl::userFolder() const { return ::tes::userFolder(); }

// The active list's paths in list order, each with its display name. The list is empty before the
// glossaries are started.
std::vector<commands::activeGlossaryT> HostCore::CommandHostImpl::activeGlossaries() const {
    std::vector<commands::activeGlossaryT> list;
    if (!core_.glossaries_) return list;
    const activeGlossaryListT& active = core_.glossaries_->active;
    for (int i = 0; i < active.count(); ++i) list.push_back({active.path(i), glossaryDisplayName(active.path(i))});
    return list;
}

// A negative current index means no glossary is current, and is reported as nullopt.
std::optional<std::size_t> HostCore::CommandHostImpl::currentGlossary() const {
    if (!core_.glossaries_ || core_.glossaries_->active.currentIndex() < 0) return std::nullopt;
    return static_cast<std::size_t>(core_.glossaries_->active.currentIndex());
}

// The core refuses an index past the end of the active list, or a call before start. In that case
// nothing is saved, so the settings keep the previous current glossary.
bool HostCore::CommandHostImpl::makeGlossaryCurrent(std::size_t index) {
    if (!core_.makeGlossaryCurrent(index)) return false;
    core_.glossaries_->active.saveToSettings();
    return true;
}

// Appends the file to the active list, or finds it already listed, and leaves it current; the
// previous current glossary is not restored. Any other append result returns false without saving.
bool HostCore::CommandHostImpl::loadGlossary(const std::string& path) {
    if (!core_.activateGlossary(path, true)) return false;
    core_.glossaries_->active.saveToSettings();
    return true;
}

bool HostCore::CommandHostImpl::closeCurrentGlossary() {
    if (!core_.glossaries_) return false;
    activeGlossaryListT& active = core_.glossaries_->active;
    glossaryT* glossary = active.currentGlossary();
    if (glossary == nullptr) return false;
    // The production under way may come from one of its entries: the glossary stays open until the
    // production has ended, though nothing refers to it any more.
    glossaryT* held = active.pool().open(active.path(active.currentIndex()));
    // Rows and resume points that point into the glossary are dropped before it leaves the list,
    // so the suggestion tables and resume stack keep no entries of it.
    core_.forgetRowsOf(*glossary);
    active.closeAt(active.currentIndex());
    active.saveToSettings();
    // The extra hold taken above is handed back on a timer once no production runs. If the pool
    // gave no glossary, there is nothing to hold.
    if (held != nullptr) core_.releaseAfterProduction(held);
    core_.currentGlossaryChanged();
    return true;
}

// Current follows the active list's current entry, and every other kind reads the path of the
// matching special glossary. The result is nullopt before the glossaries start, or when no
// glossary is current.
std::optional<std::string> HostCore::CommandHostImpl::specialGlossaryPath(commands::specialGlossaryT which) const {
    if (!core_.glossaries_) return std::nullopt;
    const specialGlossariesT& special = core_.glossaries_->special;
    switch (which) {
        case commands::specialGlossaryT::Current: {
            const std::optional<std::size_t> current = currentGlossary();
            if (!current) return std::nullopt;
            return core_.glossaries_->active.path(static_cast<int>(*current));
        }
        case commands::specialGlossaryT::Hotkey: return special.path(specialGlossaryT::Hotkeys);
        case commands::specialGlossaryT::Pick: return special.path(specialGlossaryT::Picks);
        case commands::specialGlossaryT::Prime: return special.path(specialGlossaryT::Prime);
        case commands::specialGlossaryT::Shield: return special.path(specialGlossaryT::Shields);
        case commands::specialGlossaryT::Singles: return special.path(specialGlossaryT::Singles);
        case commands::specialGlossaryT::Snippet: return special.path(specialGlossaryT::Snippets);
        case commands::specialGlossaryT::Typo: return special.path(specialGlossaryT::Typos);
        case commands::specialGlossaryT::Variable: return special.path(specialGlossaryT::Variables);
    }
    return std::nullopt;
}

std::optional<std::string> HostCore::CommandHostImpl::editIncludes(const std::string& includeList) {
    if (!core_.glossaries_) return std::nullopt;
    // The list names its glossary on its shell line.
    const GlossaryPool& pool = core_.glossaries_->active.pool();
    // The include list's text is read against the pool's user folder and colours, and it must name
    // exactly one shell glossary. The shell is also the glossary whose includes are rewritten.
    const includeListT includes = parseIncludeListText(includeList, pool.settings().folders.userFolder, pool.settings().colors);
    if (!includes.hasOneShell()) return std::string("Invalid include list");
    const maintResultT result = applyIncludeList(*core_.maint_, includes.shellName(), includes);
    // An error is returned as its text. A failed result with an empty text falls through to the
    // refresh and gives nullopt, the same as success.
    if (!result && !result.text.empty()) return result.text;
    core_.windows_.refreshTables();
    return std::nullopt;
}

// Each move is applied to both suggestion tables together. The windows are told afterwards in
// every case, so the two highlights redraw as one.
void HostCore::CommandHostImpl::moveInTables(commands::tableMoveT move) {
    if (!core_.suggestions_) return;
    switch (move) {
        case commands::tableMoveT::PageDown: core_.suggestions_->navigateBoth(engine::navigationT::PageDown); break;
        case commands::tableMoveT::PageUp: core_.suggestions_->navigateBoth(engine::navigationT::PageUp); break;
        case commands::tableMoveT::HighlightNext: core_.suggestions_->navigateBoth(engine::navigationT::Next); break;
        case commands::tableMoveT::HighlightPrevious:
            core_.suggestions_->navigateBoth(engine::navigationT::Previous);
            break;
    }
    core_.suggestionsUpdated();
}

// Gives the first highlighted row that has an entry, together with its row kind. The glossary path
// stays empty when the row has no glossary.
std::optional<commands::entryRefT> HostCore::CommandHostImpl::highlightedEntry() const {
    if (!core_.suggestions_) return std::nullopt;
    // The second table is asked first.
    for (engine::suggestionTableT table : {engine::suggestionTableT::Phrase, engine::suggestionTableT::Word}) {
        const engine::listEntryT* row = core_.suggestions_->highlightedEntry(table);
        if (row == nullptr || row->pair == nullptr) continue;
        commands::entryRefT entry;
        entry.glossaryPath = row->glossary != nullptr ? row->glossary->fileName : std::string();
        entry.shortForm = std::string(row->pair->shortView());
        entry.longForm = std::string(row->pair->longView());
        entry.displayForm = row->pair->displayForm() != nullptr ? row->pair->displayForm() : "";
        entry.row = rowKindOf(row->kind);
        return entry;
    }
    return std::nullopt;
}

// Snippets and variables are found by short form in their special glossaries. The result is
// nullopt before the glossaries start, or when that special glossary is absent.
std::optional<commands::entryRefT> HostCore::CommandHostImpl::findSnippet(const std::string& name) const {
    return core_.glossaries_ ? entryOf(core_.glossaries_->special.snippets(), name) : std::nullopt;
}

std::optional<commands::entryRefT> HostCore::CommandHostImpl::findVariable(const std::string& name) const {
    return core_.glossaries_ ? entryOf(core_.glossaries_->special.variables(), name) : std::nullopt;
}

// Mostly returns what the tracking's own toggle returns. The focus case swaps the focus: while the
// main window is minimised it does nothing and returns false.
bool HostCore::CommandHostImpl::toggle(commands::programModeT mode) {
    tracking::ClientTracking& tracking = core_.tracking_;
    switch (mode) {
        case commands::programModeT::Linking: return tracking.toggleLinking();
        case commands::programModeT::Docking: return tracking.toggleDocking();
        case commands::programModeT::Capitalization: return tracking.toggleCapitalization();
        case commands::programModeT::Spacing: return tracking.toggleSpacing();
        case commands::programModeT::Focus: {
            if (core_.windows_.mainWindowMinimized()) return false;
            const platform::WindowId client = tracking.clientWindow();
            // Example: the main window is in front and a client exists, so the client gets the
            // focus and the result is true. When the client is already in front, or there is none,
            // the main window is forced to the foreground instead.
            if (client != platform::kNoWindow && core_.platform_.windows.foregroundWindow() != client) {
                tracking.giveFocusToClient();
                return true;
            }
            core_.windows_.mainWindowTakesFocus();
            return tracking.forceForeground(core_.windows_.mainWindow());
        }
        // Minimising or restoring always hands the focus back to the client afterwards, and always
        // reports true.
        case commands::programModeT::MinimizeRestore:
            core_.windows_.mainWindowCommand(core_.windows_.mainWindowMinimized() ? commands::mainWindowActionT::Restore
                                                                                  : commands::mainWindowActionT::Minimize);
            tracking.giveFocusToClient();
            return true;
        case commands::programModeT::Alignment: return tracking.toggleAlignment(core_.windows_.mainWindowMinimized());
        case commands::programModeT::ClientSize: return tracking.toggleClientSize();
    }
    return false;
}

void HostCore::CommandHostImpl::mainWindow(commands::mainWindowActionT action) { core_.windows_.mainWindowCommand(action); }

void HostCore::CommandHostImpl::refreshClient() { core_.tracking_.reevaluate(tracking::changeTypeT::ClientPreferences); }

void HostCore::CommandHostImpl::settleLaunchedProcess(platform::ProcessId process) {
    constexpr std::chrono::milliseconds kLaunchSettle{1000};
    // Lets a just-launched process become input-idle, for at most one second, before the command
    // goes on.
    core_.windows_.waitForProcessInputIdle(process, kLaunchSettle);
}

commands::dialogAnswerT HostCore::CommandHostImpl::openDialog(const commands::dialogRequestT& request) {
    return core_.windows_.openDialog(request);
}

commands::formAnswerT HostCore::CommandHostImpl::showForm(const formT& form) {
    // The form belongs to the main window: a minimised one comes back first.
    if (core_.windows_.mainWindowMinimized()) core_.windows_.restoreMainWindow();
    tracking::ClientTracking& tracking = core_.tracking_;
    platform::Windows& windows = core_.platform_.windows;
    // The form is placed against the client's top-level window, not a child control. With no
    // client there is no rectangle, and the windows place the form on their own.
    const platform::WindowId client =
        tracking.clientWindow() != platform::kNoWindow ? windows.rootWindow(tracking.clientWindow()) : platform::kNoWindow;
    std::optional<platform::Rect> clientRect;
    if (client != platform::kNoWindow) clientRect = windows.windowRect(client);
    commands::formAnswerT answer = core_.windows_.showForm(form, clientRect);
    // An unavailable form changes no focus.
    if (answer.answer == commands::dialogAnswerT::Unavailable) return answer;
    // The window manager hands the focus on a little later, the closed form's owner first: the main
    // window takes it, then the client, whom the rest of the long form (resumed by the answer) must
    // reach.
    auto waitForForeground = [this, &windows](platform::WindowId window) {
        const std::uint64_t start = core_.platform_.clock.nowMs();
        while (window != platform::kNoWindow && windows.foregroundWindow() != window &&
               core_.platform_.clock.nowMs() - start < kFocusBackWaitMs)
            core_.platform_.messages.dispatchFor(kFocusBackPoll);
    };
    const platform::WindowId main = core_.windows_.mainWindow();
    // The main window is waited for only when forcing it forward succeeded. Otherwise the focus
    // goes straight to the client.
    if (main != platform::kNoWindow && tracking.forceForeground(main)) waitForForeground(main);
    tracking.giveFocusToClient();
    waitForForeground(client);
    return answer;
}

std::optional<std::string> HostCore::CommandHostImpl::setVariable(const std::string& glossaryFile,
                                                                  const std::string& name, const std::string& value) {
    // Before the resolve sources exist, the error text is returned; otherwise their answer is
    // passed through.
    if (!core_.resolveSources_) return std::string("Technical error.");
    return core_.resolveSources_->setVariable(glossaryFile, name, value);
}

void HostCore::CommandHostImpl::holdPrivateVariable(const std::string& name, const std::string& value) {
    // Ignored before start and after stop.
    if (core_.resolution_) core_.resolution_->holdPrivateVariable(name, value);
}

// The resumer's request, set in start, makes the expander resume.
void HostCore::CommandHostImpl::resume() { core_.resumer_.resume(); }

}  // namespace tes::host
