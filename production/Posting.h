#pragma once
// The posting stack of a production and the handlers of its input and clipboard steps: cutting the
// long form one token at a time, choosing between typing, posting and pasting a text as the client's
// configuration asks, and building the keystrokes, window messages and clipboard contents of each.
// Steps are pushed on top and taken from the top, so a handler that needs several steps in an order
// pushes them in reverse order.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Messages.h"
#include "platform/Process.h"
#include "platform/Windows.h"
#include "production/ClipboardAccess.h"
#include "production/ClipboardSteps.h"
#include "production/KeyParse.h"
#include "production/Playback.h"
#include "production/ProducerServices.h"
#include "production/TransformCache.h"

namespace tes {

struct postedKeyT {
    std::uint8_t kind = 0;
    std::uint8_t subKind = 0;
    std::optional<std::string> text;
    // The step comes from a long form read from the clipboard (PlayClipboard): text from another
    // program, which never launches programs.
    bool fromOutside = false;
    // ... and that long form is a translation (Translate plays its result from the clipboard).
    bool translation = false;
};

class postingStackT {
public:
    void push(postedKeyT step) { steps_.push_back(std::move(step)); }
    std::optional<postedKeyT> pop() {
        if (steps_.empty()) return std::nullopt;
        postedKeyT top = std::move(steps_.back());
        steps_.pop_back();
        return top;
    }
    bool empty() const { return steps_.empty(); }
    std::size_t size() const { return steps_.size(); }
    void clear() { steps_.clear(); }
    // Bottom first.
    const std::vector<postedKeyT>& steps() const { return steps_; }

private:
    std::vector<postedKeyT> steps_;
};

// Kinds whose handlers only append input or push further steps: they run without delivering the
// input collected before them.
bool isInputOnlyKind(std::uint8_t kind);
// Steps that open a dialog of the program (refused while one of its modal dialogs is open).
bool opensProgramDialog(std::uint8_t kind, std::uint8_t subKind);
// Kinds that have nothing to produce (line breaks next to keys, date and time keys, directives, and
// the commands the expander resolves before production).
bool producesNothing(std::uint8_t kind);

// The key combinations the steps push, in long-form syntax.
namespace combination {
inline constexpr std::string_view CtrlC = "{Ctrl c}";
inline constexpr std::string_view CtrlInsert = "{Ctrl Insert}";
inline constexpr std::string_view CtrlV = "{Ctrl v}";
inline constexpr std::string_view ShiftInsert = "{Shift Insert}";
inline constexpr std::string_view CtrlA = "{Ctrl a}";
inline constexpr std::string_view Right = "{Right}";
inline constexpr std::string_view Left = "{Left}";
inline constexpr std::string_view Delete = "{Delete}";
}  // namespace combination

// The argument list of WINDOWS_MESSAGE_KEY: p1 1 post, 2 send, 3 send with a time-out; p2 window; p3
// message; p4 wParam; p5 lParam; p6 flags of the timed send; p7 its time-out in milliseconds.
std::string windowsMessageArguments(int how, platform::WindowId window, std::uint32_t message, std::uintptr_t wParam,
                                    std::intptr_t lParam, int flags = 0, int timeoutMs = 0);

// SMART_PASTE_KEY's parts: the first word with the one white-space character after it, the middle
// without its trailing white space, and that trailing white space (white space: codes up to 32).
struct smartPartsT {
    std::string firstWord;
    std::string middle;
    std::string trailing;
};
smartPartsT splitForSmartPaste(std::string_view text);

// Whether a step is done, scheduled its own continuation, or ended the production.
enum class stepResultT { Continue, Scheduled, Ended };

// How the producer is told that a step failed.
class StepFailure {
public:
    virtual ~StepFailure() = default;
    // Ends the production; shows the message in the "Expansion Aborted" box unless the failure has
    // been shown already (empty message).
    virtual void failStep(std::string_view message) = 0;
    // The production this step belongs to is still running (waits check it after handling
    // messages, since Escape may have ended it meanwhile).
    virtual bool stillProducing() const = 0;
};

class Posting final : public SelectionCopyProducer {
public:
    struct Services {
        Playback& playback;
        ClipboardAccess& clipboard;
        TransformCache& cache;
        platform::Windows& windows;
        platform::Layouts& layouts;
        platform::MessageQueue& messages;
        const platform::Clock& clock;
        platform::Processes& processes;
        MessageDisplay& display;
        ProducerHost& host;
        StepFailure& failure;
    };

    explicit Posting(Services services) : s_(services) {}
    Posting(const Posting&) = delete;
    Posting& operator=(const Posting&) = delete;

    postingStackT& stack() { return stack_; }
    const postingStackT& stack() const { return stack_; }

    // The client and settings of the step about to run.
    void setContext(const clientDeliveryT& client, const producerSettingsT& settings) {
        client_ = client;
        settings_ = settings;
    }

    // The kinds handled here.
    static bool handles(std::uint8_t kind);
    stepResultT run(const postedKeyT& step);

    // SelectionCopyProducer.
    void pushStep(std::uint8_t kind, std::uint8_t subKind, std::optional<std::string> text) override {
        push(kind, subKind, std::move(text));
    }
    void pushCopyKeystroke() override;

private:
    void push(std::uint8_t kind, std::uint8_t subKind, std::optional<std::string> text, bool fromOutside = false,
              bool translation = false) {
        stack_.push({kind, subKind, std::move(text), fromOutside, translation});
    }
    void pushCombination(std::string_view text) { push(PLAY_KEYBOARD_KEY_SEQUENCE_KEY, 0, std::string(text)); }
    void pushThrottle(int milliseconds) { push(THROTTLE_KEY, 0, std::to_string(milliseconds)); }

    stepResultT playExpansion(const postedKeyT& step);
    void textRun(const std::string& text);
    void playText(const std::string& text);
    void playBackspaces(const std::string& text);
    void playCombination(const std::string& text);
    void pasteText(std::uint8_t copyKind, const std::string& text);
    void smartPaste(const std::string& text);
    void paste();
    void waitForPasteFetch(const std::string& fetchesBefore);
    void copySelection(const std::string& arguments);
    void selectAll();
    void unselect();
    void postText(const std::string& text);
    void postUnit(char16_t unit);
    void postKeyMessages(std::uint32_t key, std::intptr_t downParam, std::intptr_t upParam);
    void windowsMessage(const std::string& arguments);
    stepResultT waitForClipboardChange(const std::string& arguments);
    stepResultT waitForProcess(const std::string& text);
    stepResultT playClipboard(const postedKeyT& step);
    stepResultT clipboardWrite(bool ok);
    stepResultT transformClipboard(std::uint8_t subKind, const std::string& arguments);
    void transformSelection(std::uint8_t subKind, const std::string& arguments);

    Services s_;
    postingStackT stack_;
    parserT parser_;
    clientDeliveryT client_;
    std::set<platform::WindowId> pastingWindows_;  // focus windows seen asking for a paste's data
    producerSettingsT settings_;
};

}  // namespace tes
