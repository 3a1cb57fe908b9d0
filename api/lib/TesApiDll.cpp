// The exports of the client library. Each builds one request, sends it to the running program and
// returns the answer. Nothing may escape across the C boundary: every export catches everything.
#include <dlfcn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "api/include/TesApi.h"
#include "api/lib/X11Windows.h"
#include "api/protocol/ApiClient.h"
#include "api/protocol/ApiResult.h"
#include "api/protocol/RequestWriter.h"
#include "api/protocol/TesFacade.h"
#include "api/protocol/WireText.h"

namespace tes {
namespace {

// Returned by every guarded export when building or sending throws; Link_Tessary also compares the
// program's answer against it to tell a delivered request from an undelivered one.
constexpr intptr_t notRunning = toInt(ApiResult::NotRunning);
// True is -1, all bits set, not 1; Link_Tessary and Tessary_Running return it, with 0 for false.
constexpr intptr_t apiTrue = -1;

// A null pointer becomes an empty field, so every text argument may be null; this overload and the
// narrow one below let each template serve both a wide export and its _A twin.
std::string wire(const char16_t* text) {
    return text ? wideToWire(std::u16string_view(text)) : std::string();
}
std::string wire(const char* text) { return text ? narrowToWire(std::string_view(text)) : std::string(); }

// Every request uses the same apiTimeout, and the answer from sendApiRequest is passed back to the
// caller unchanged.
intptr_t send(const RequestWriter& request) { return sendApiRequest(request.str(), apiTimeout()); }

// Any exception thrown while building or sending, for example std::bad_alloc while converting
// text, is turned into notRunning instead of crossing into a C caller.
template <class Build>
intptr_t guarded(Build&& build) noexcept {
    try {
        return build();
    } catch (...) {
        return notRunning;  // out of memory: nothing was delivered
    }
}

// Sends a request that has no fields, only its kind.
intptr_t simple(ApiRequest request) {
    return guarded([&] { return send(RequestWriter(request)); });
}

// Ch is char16_t for the wide exports and char for the _A ones; overload resolution on wire picks
// the matching conversion.
template <class Ch>
intptr_t fileRequest(ApiRequest request, const Ch* filename) {
    return guarded([&] { return send(RequestWriter(request).text(facade::filename, wire(filename))); });
}

// Writes the three forms that identify one entry, always in the order short, long, display;
// callers write their own fields first and end with this.
template <class Ch>
RequestWriter& entryForms(RequestWriter& w, const Ch* shortForm, const Ch* longForm, const Ch* displayForm) {
    return w.text(facade::shortForm, wire(shortForm))
        .text(facade::longForm, wire(longForm))
        .text(facade::displayForm, wire(displayForm));
}

// Shared by the add and delete exports: the file first, then the entry's forms.
template <class Ch>
intptr_t entryRequest(ApiRequest request, const Ch* filename, const Ch* shortForm, const Ch* longForm,
                      const Ch* displayForm) {
    return guarded([&] {
        RequestWriter w(request);
        w.text(facade::filename, wire(filename));
        return send(entryForms(w, shortForm, longForm, displayForm));
    });
}

template <class Ch>
intptr_t addEntryDialog(const Ch* filename, int moveToTop, const Ch* shortForm, const Ch* longForm,
                        const Ch* displayForm) {
    return guarded([&] {
        RequestWriter w(ApiRequest::AddGlossaryEntryDialog);
        // Any nonzero moveToTop counts as true, so 2 and -1 both send true.
        w.text(facade::filename, wire(filename)).flag(facade::moveToTop, moveToTop != 0);
        return send(entryForms(w, shortForm, longForm, displayForm));
    });
}

template <class Ch>
intptr_t createGlossary(const Ch* filename, const Ch* glossaryType) {
    return guarded([&] {
        return send(RequestWriter(ApiRequest::CreateGlossary)
                        .text(facade::filename, wire(filename))
                        .text(facade::glossaryType, wire(glossaryType)));
    });
}

// The entry to change is named by its current three forms, and the new forms follow; the order of
// the text calls sets the field order.
template <class Ch>
intptr_t editEntry(const Ch* filename, const Ch* shortForm, const Ch* longForm, const Ch* displayForm,
                   const Ch* newShortForm, const Ch* newLongForm, const Ch* newDisplayForm) {
    return guarded([&] {
        RequestWriter w(ApiRequest::EditGlossaryEntry);
        w.text(facade::filename, wire(filename));
        entryForms(w, shortForm, longForm, displayForm)
            .text(facade::newShortForm, wire(newShortForm))
            .text(facade::newLongForm, wire(newLongForm))
            .text(facade::newDisplayForm, wire(newDisplayForm));
        // The chain above writes into w by reference, so w holds every field when it is sent.
        return send(w);
    });
}

template <class Ch>
intptr_t expand(const Ch* longForm) {
    return guarded([&] { return send(RequestWriter(ApiRequest::Expand).text(facade::longForm, wire(longForm))); });
}

template <class Ch>
intptr_t moveEntry(int direction, const Ch* filename, const Ch* shortForm, const Ch* longForm,
                   const Ch* displayForm) {
    return guarded([&] {
        RequestWriter w(ApiRequest::MoveGlossaryEntry);
        // direction is sent as given, with no range check here.
        w.integer(facade::moveDirection, direction).text(facade::filename, wire(filename));
        return send(entryForms(w, shortForm, longForm, displayForm));
    });
}

template <class Ch>
intptr_t transferEntry(const Ch* filename, const Ch* targetFilename, const Ch* shortForm, const Ch* longForm,
                       const Ch* displayForm) {
    return guarded([&] {
        RequestWriter w(ApiRequest::TransferGlossaryEntry);
        w.text(facade::filename, wire(filename)).text(facade::targetFilename, wire(targetFilename));
        return send(entryForms(w, shortForm, longForm, displayForm));
    });
}

// Not wrapped in guarded: its two callers catch exceptions themselves.
intptr_t linkToClient(std::uint64_t window) {
    return send(RequestWriter(ApiRequest::LinkToClient).integer(facade::clientWindow, static_cast<std::int64_t>(window)));
}

// Links to the first matching window, topmost first. No display, no match or any exception does
// nothing and reports nothing.
void linkByName(const std::string& utf8Part) noexcept {
    try {
        if (const auto window = x11::findWindowByTitle(utf8Part)) linkToClient(*window);
    } catch (...) {
    }
}

// True only for a non-empty path naming a regular file this process may execute, so a directory
// called tessary is passed over.
bool isExecutable(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// The program to start: TESSARY_PROGRAM when set, else "tessary" in the program folder beside this
// library's folder (lib/ and bin/ of one installation or build), else the first on PATH.
std::string programPath() {
    // An empty TESSARY_PROGRAM counts as unset; a set one is returned without the executable
    // check.
    if (const char* named = std::getenv("TESSARY_PROGRAM"); named != nullptr && *named != '\0') return named;
    Dl_info info{};
    // dladdr on a function in this library gives the library's own file path; for example
    // /opt/t/lib/libtes.so gives the candidate /opt/t/lib/../bin/tessary.
    if (::dladdr(reinterpret_cast<void*>(&isExecutable), &info) != 0 && info.dli_fname != nullptr) {
        std::string library = info.dli_fname;
        if (const auto slash = library.find_last_of('/'); slash != std::string::npos) {
            const std::string candidate = library.substr(0, slash) + "/../bin/tessary";
            if (isExecutable(candidate)) return candidate;
        }
    }
    const char* path = std::getenv("PATH");
    // When PATH is unset, a fixed list of folders is searched instead.
    std::string_view rest = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
    // Splits on colons one folder at a time; for example "/a::/b" yields "/a", "" and "/b", and
    // the empty one is skipped.
    while (!rest.empty()) {
        const auto colon = rest.find(':');
        const std::string_view folder = rest.substr(0, colon);
        // With no colon left, the last folder was just taken, and rest becomes empty to end the
        // loop.
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        if (folder.empty()) continue;
        const std::string candidate = std::string(folder) + "/tessary";
        if (isExecutable(candidate)) return candidate;
    }
    // Empty means no program was found; startProgram then starts nothing.
    return {};
}

// Starts the program in a session of its own, not as a child the caller would have to reap.
bool spawnDetached(const std::string& program) {
    // argv is built before fork, because allocating in the child is not async-signal-safe.
    std::vector<char> arg0(program.begin(), program.end());
    arg0.push_back('\0');
    char* const argv[] = {arg0.data(), nullptr};
    // The first child starts a new session, forks the grandchild that runs the program and exits
    // at once; the orphaned grandchild is reparented, so the caller never has to reap it.
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        // Only async-signal-safe calls between fork and exec: the caller may have threads.
        ::setsid();
        // The grandchild's exit status, including 127 when execv returns, never reaches this
        // process.
        if (::fork() == 0) {
            ::execv(arg0.data(), argv);
            ::_exit(127);
        }
        ::_exit(0);
    }
    int status = 0;
    // Reaps the short-lived first child, retrying the wait when a signal interrupts it.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // True means only that the first child exited with status 0.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void startProgram() {
    // Nothing is started when a program already answers; this check can itself wait up to
    // apiTimeout.
    if (apiServerProcess(apiTimeout())) return;
    const std::string program = programPath();
    // A missing program or a failed spawn ends silently, since Start_Tessary returns nothing.
    if (program.empty() || !spawnDetached(program)) return;
    // Back to the caller once the program answers (or after the usual time-out).
    const auto deadline = std::chrono::steady_clock::now() + apiTimeout();
    // Each round waits up to 200 ms for an answer, then sleeps 50 ms, so the last round can run
    // past the deadline by up to 200 ms.
    while (std::chrono::steady_clock::now() < deadline) {
        if (apiServerProcess(std::chrono::milliseconds(200))) return;
        // 50 ms is 50,000,000 ns, with 0 whole seconds.
        const timespec pause{0, 50 * 1000 * 1000};
        ::nanosleep(&pause, nullptr);
    }
}

}  // namespace
}  // namespace tes

using namespace tes;

extern "C" {

// Each wide export takes UTF-16 text and its _A twin takes narrow text; both send the same request
// kind.
intptr_t Activate_Glossary(const char16_t* filename) { return fileRequest(ApiRequest::ActivateGlossary, filename); }
intptr_t Activate_Glossary_A(const char* filename) { return fileRequest(ApiRequest::ActivateGlossary, filename); }
intptr_t Activate_Glossary_Number(int glossaryNumber) {
    return guarded([&] {
        // The glossary number is sent as given, with no range check here.
        return send(RequestWriter(ApiRequest::ActivateGlossaryNumber).integer(facade::glossaryNumber, glossaryNumber));
    });
}

intptr_t Add_Glossary_Entry(const char16_t* filename, const char16_t* shortForm, const char16_t* longForm,
                            const char16_t* displayForm) {
    return entryRequest(ApiRequest::AddGlossaryEntry, filename, shortForm, longForm, displayForm);
}
intptr_t Add_Glossary_Entry_A(const char* filename, const char* shortForm, const char* longForm,
                              const char* displayForm) {
    return entryRequest(ApiRequest::AddGlossaryEntry, filename, shortForm, longForm, displayForm);
}
intptr_t Add_Glossary_Entry_Dialog(const char16_t* filename, int moveToTop, const char16_t* shortForm,
                                   const char16_t* longForm, const char16_t* displayForm) {
    return addEntryDialog(filename, moveToTop, shortForm, longForm, displayForm);
}
intptr_t Add_Glossary_Entry_Dialog_A(const char* filename, int moveToTop, const char* shortForm,
                                     const char* longForm, const char* displayForm) {
    return addEntryDialog(filename, moveToTop, shortForm, longForm, displayForm);
}

// Takes no arguments, so only the request kind is sent.
intptr_t Close_Current_Glossary(void) { return simple(ApiRequest::CloseCurrentGlossary); }
intptr_t Close_Tessary(void) { return simple(ApiRequest::CloseTessary); }

intptr_t Create_Glossary(const char16_t* filename, const char16_t* glossaryType) {
    return createGlossary(filename, glossaryType);
}
intptr_t Create_Glossary_A(const char* filename, const char* glossaryType) {
    return createGlossary(filename, glossaryType);
}

intptr_t Delete_Glossary_Entry(const char16_t* filename, const char16_t* shortForm, const char16_t* longForm,
                               const char16_t* displayForm) {
    return entryRequest(ApiRequest::DeleteGlossaryEntry, filename, shortForm, longForm, displayForm);
}
intptr_t Delete_Glossary_Entry_A(const char* filename, const char* shortForm, const char* longForm,
                                 const char* displayForm) {
    return entryRequest(ApiRequest::DeleteGlossaryEntry, filename, shortForm, longForm, displayForm);
}

intptr_t Edit_Glossary_Entry(const char16_t* filename, const char16_t* shortForm, const char16_t* longForm,
                             const char16_t* displayForm, const char16_t* newShortForm,
                             const char16_t* newLongForm, const char16_t* newDisplayForm) {
    return editEntry(filename, shortForm, longForm, displayForm, newShortForm, newLongForm, newDisplayForm);
}
intptr_t Edit_Glossary_Entry_A(const char* filename, const char* shortForm, const char* longForm,
                               const char* displayForm, const char* newShortForm, const char* newLongForm,
                               const char* newDisplayForm) {
    return editEntry(filename, shortForm, longForm, displayForm, newShortForm, newLongForm, newDisplayForm);
}

intptr_t Expand(const char16_t* longForm) { return expand(longForm); }
intptr_t Expand_A(const char* longForm) { return expand(longForm); }

void Link_By_Name(const char16_t* titlePart) {
    // Null is ignored, but an empty string is not: every title contains the empty text, so it
    // links to the topmost window that has a title.
    if (titlePart == nullptr) return;
    try {
        // linkByName matches the converted text byte by byte against titles in UTF-8.
        linkByName(wire(titlePart));
    } catch (...) {
    }
}
void Link_By_Name_A(const char* titlePart) {
    if (titlePart == nullptr) return;
    try {
        linkByName(wire(titlePart));
    } catch (...) {
    }
}

intptr_t Link_Tessary(intptr_t window) {
    return guarded([&]() -> intptr_t {
        // Without a display the handle cannot be checked; 0 is never a window.
        const auto handle = static_cast<std::uint64_t>(static_cast<uintptr_t>(window));
        // A zero handle, or a handle the display reports as missing, returns 0 without sending
        // anything.
        if (handle == 0 || !x11::isWindow(handle).value_or(true)) return 0;
        // Success only when the program took the request: not running is not success.
        return linkToClient(handle) == notRunning ? 0 : apiTrue;
    });
}

// Links to the topmost window whose title contains "Word", matched case-sensitively.
void Link_to_MS_Word(void) { linkByName("Word"); }

intptr_t Minimize_Tessary(void) { return simple(ApiRequest::MinimizeTessary); }

intptr_t Move_Glossary_Entry(int moveDirection, const char16_t* filename, const char16_t* shortForm,
                             const char16_t* longForm, const char16_t* displayForm) {
    return moveEntry(moveDirection, filename, shortForm, longForm, displayForm);
}
intptr_t Move_Glossary_Entry_A(int moveDirection, const char* filename, const char* shortForm,
                               const char* longForm, const char* displayForm) {
    return moveEntry(moveDirection, filename, shortForm, longForm, displayForm);
}

intptr_t Open_Glossary(const char16_t* filename) { return fileRequest(ApiRequest::OpenGlossary, filename); }
intptr_t Open_Glossary_A(const char* filename) { return fileRequest(ApiRequest::OpenGlossary, filename); }

intptr_t Refresh_Advice(void) { return simple(ApiRequest::RefreshAdvice); }
intptr_t Reopen_Current_Glossary(void) { return simple(ApiRequest::ReopenCurrentGlossary); }
intptr_t Reset_Expander_Context(void) { return simple(ApiRequest::ResetExpanderContext); }
intptr_t Restore_Tessary(void) { return simple(ApiRequest::RestoreTessary); }
intptr_t Set_Station_Lines(int lines) {
    // lines is sent as given, with no range check here.
    return guarded([&] { return send(RequestWriter(ApiRequest::SetStationLines).integer(facade::lines, lines)); });
}

void Start_Tessary(void) {
    try {
        // Returns nothing; a caller can learn the outcome from Tessary_Running.
        startProgram();
    } catch (...) {
    }
}

intptr_t Tessary_Handle(void) {
    // Gives the value apiServerProcess reports, or 0 when no program answers within the time-out.
    return guarded([]() -> intptr_t { return apiServerProcess(apiTimeout()).value_or(0); });
}
intptr_t Tessary_Running(void) {
    // -1 when a program answers within the time-out, else 0.
    return guarded([]() -> intptr_t { return apiServerProcess(apiTimeout()) ? apiTrue : 0; });
}

intptr_t Transfer_Glossary_Entry(const char16_t* filename, const char16_t* targetFilename,
                                 const char16_t* shortForm, const char16_t* longForm,
                                 const char16_t* displayForm) {
    return transferEntry(filename, targetFilename, shortForm, longForm, displayForm);
}
intptr_t Transfer_Glossary_Entry_A(const char* filename, const char* targetFilename, const char* shortForm,
                                   const char* longForm, const char* displayForm) {
    return transferEntry(filename, targetFilename, shortForm, longForm, displayForm);
}

// Sends only the request kind, like the other exports that take no arguments.
intptr_t Unlink_Tessary(void) { return simple(ApiRequest::UnlinkFromClient); }
intptr_t View_Current_Glossary(void) { return simple(ApiRequest::ViewCurrentGlossary); }
intptr_t View_Glossary(const char16_t* filename) { return fileRequest(ApiRequest::ViewGlossary, filename); }
intptr_t View_Glossary_A(const char* filename) { return fileRequest(ApiRequest::ViewGlossary, filename); }

}  // extern "C"
