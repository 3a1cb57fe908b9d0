#pragma once
// The headless host on the simulated desktop, with one simulated text client: what tes-sim, the
// scenario tests and the benchmark drive. It starts on a user folder (by default a fresh copy of the
// shipped data folder in a temporary folder, removed again at the end), types a long form into the
// client as keys, runs every production to its end, and reads back the client's text and the
// suggestion lists.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sim/SimHookLibrary.h"
#include "host/core/HostCore.h"
#include "host/core/HostWindows.h"
#include "host/core/MessageBoxes.h"
#include "host/core/SimDialogs.h"
#include "platform/sim/SimDesktop.h"
#include "production/KeyParse.h"
#include "production/KeySequenceDef.h"
#include "production/dates/DateClock.h"

namespace tes::host {

struct simHostOptionsT {
    std::string userFolder;               // UTF-8; empty: a temporary copy of the shipped data folder
    std::vector<std::string> glossaries;  // UTF-8 files opened into the active list; the first becomes current
    std::string layout = "us";            // "us", "us-intl" or "de"
    std::string executable = "gedit";     // the client's program: a path, or a name under /usr/bin
    std::string className = "Gedit";
    std::ostream* messageEcho = nullptr;  // where message boxes are written as they appear
    CommandRunner* commands = nullptr;    // the long-form commands beyond the producer's own
    HostWindows* windows = nullptr;       // the program's windows (none when null)
    HotkeyRegistrar* hotkeyRegistrar = nullptr;  // where the hotkeys' keys are registered (nowhere when null)
    std::optional<dates::localTimeT> now;  // the moment date tokens print (the system's clock when unset)
    // The answers to the dialogs and forms long forms open, in order; used when windows is null.
    std::vector<simAnswerT> answers;
};

// The layouts the simulated desktop has.
bool isSimLayout(std::string_view name);

class SimHost {
public:
    explicit SimHost(simHostOptionsT options);
    ~SimHost();
    SimHost(const SimHost&) = delete;
    SimHost& operator=(const SimHost&) = delete;

    // False with the reason when the user folder, a glossary or the host could not be set up.
    bool start(std::string& error);

    // Types a long form (program text) into the client: text as keys of the client's layout (a
    // character no key types arrives as a Unicode character, as from an input method), key tokens
    // ("{Enter}", "{Ctrl v}", "{Left 3}") as those keys, "{Wait}ms{/Wait}" as time passing. After
    // each key every production runs to its end and afterKey is called with the key's text. False
    // with the reason for a token that cannot be typed.
    using afterKeyT = std::function<void(const std::string& keyUtf8)>;
    bool type(std::string_view longForm, const afterKeyT& afterKey, std::string& error);
    bool type(std::string_view longForm) {
        std::string error;
        return type(longForm, {}, error);
    }

    // Runs queued input, messages, pauses and the watchdog until no production is left and no box
    // waits for one to end.
    void settle();

    std::string clientText();  // UTF-8
    // The word and phrase lists as the station would show them, the highlighted row marked ">".
    std::string listsText() const;

    platform::sim::SimDesktop& desktop() { return desk_; }
    const platform::sim::SimClient& client() const { return client_; }
    HostCore& core() { return *core_; }
    const RecordingMessageBoxes& boxes() const { return boxes_; }
    RecordingMessageBoxes& boxes() { return boxes_; }
    const std::string& userFolder() const { return userFolder_; }  // program text

private:
    // A long form being typed: what the user types while the program waits (for a launched
    // program) comes from here too.
    struct typingT {
        parserT parser;
        std::u32string characters;  // of the text token being typed
        std::size_t next = 0;
        const afterKeyT* afterKey = nullptr;
        std::string error;
    };

    bool prepareUserFolder(std::string& error);
    void typeCharacter(char32_t ch);
    bool typeToken(const keySequenceT& token, std::string& error);
    // Types the next key of the long form; false at its end or on an error.
    bool typeNext(bool settleAfter);

    simHostOptionsT options_;
    platform::sim::SimDesktop desk_;
    platform::sim::SimClient client_;
    RecordingMessageBoxes boxes_;
    std::unique_ptr<engine::sim::SimHookLibrary> library_;
    std::unique_ptr<dates::FixedDateClock> dateClock_;
    std::unique_ptr<HostCore> core_;
    std::optional<std::filesystem::path> temporaryFolder_;
    std::string userFolder_;
    std::unique_ptr<AnsweringWindows> answeringWindows_;
    std::unique_ptr<typingT> typing_;
    bool typingDuringWait_ = false;
};

}  // namespace tes::host
