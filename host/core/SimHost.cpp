/*
 * Builds a headless HostCore on a simulated desktop and types into its single text client. start
 * checks the layout and prepares the user folder, either the one given or a temporary copy of the
 * shipped data. It then creates the client and activates its edit box, and wires the hook library,
 * process watch, windows and launch handler into the core. Last, it activates the given
 * glossaries. type parses a long form, and typeNext types one character or token at a time,
 * settling after each so that every production ends before afterKey looks. While a production
 * waits for a launched program, the desktop's while-waiting callback keeps typing from the same
 * typingT state.
 */
#include "host/core/SimHost.h"

#include <cstdlib>
#include <sstream>
#include <system_error>

#include "base/Text.h"
#include "base/Utf8.h"
#include "settings/FirstUse.h"
#include "settings/TesConfig.h"
#include "platform/VirtualKeys.h"
#include "production/KeyParse.h"

namespace tes::host {

namespace fs = std::filesystem;
namespace vk = platform::vk;
using platform::sim::KeyDirection;

namespace {

// A production that never ends (a client that never takes its keys) still stops: the watchdog
// gives up within a second; this bounds what is waited for.
constexpr int kMaxSettleRounds = 20000;
// Virtual time advanced each round; 20000 rounds of 50 ms bound one settle to 1000 simulated
// seconds.
constexpr std::chrono::milliseconds kSettleStep{50};

// decodeUtf8 moves pos past each sequence it reads, so the loop walks the whole string.
std::u32string codePointsOf(std::string_view utf8) {
    std::u32string out;
    for (std::size_t pos = 0; pos < utf8.size();) out.push_back(decodeUtf8(utf8, pos));
    return out;
}

std::string encodeUtf8(char32_t c) {
    std::string text;
    appendUtf8(text, c);
    return text;
}

// The modifier key a lone-modifier name stands for.
std::uint32_t loneModifierKey(std::uint8_t subKind) {
    // Gives 0 for any other sub-kind; the caller skips a zero key.
    switch (subKind) {
        case subkind::LoneLeftAlt: return vk::LMenu;
        case subkind::LoneRightAlt: return vk::RMenu;
        case subkind::LoneLeftControl: return vk::LControl;
        case subkind::LoneRightControl: return vk::RControl;
        case subkind::LoneLeftShift: return vk::LShift;
        case subkind::LoneRightShift: return vk::RShift;
        case subkind::LoneLeftWin: return vk::LWin;
        case subkind::LoneRightWin: return vk::RWin;
        default: return 0;
    }
}

// mkdtemp replaces the XXXXXX in the buffer and creates that directory, so pattern then holds the
// real, unique path.
std::optional<fs::path> makeTemporaryFolder(std::string& error) {
    std::error_code ec;
    const fs::path base = fs::temp_directory_path(ec);
    if (ec) {
        error = "no temporary folder: " + ec.message();
        return std::nullopt;
    }
    std::string pattern = (base / "tes-sim-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        error = "cannot create a temporary folder in " + base.string();
        return std::nullopt;
    }
    return fs::path(pattern);
}

}  // namespace

// Any other name makes start fail before any folder is made.
bool isSimLayout(std::string_view name) { return name == "us" || name == "us-intl" || name == "de"; }

// options_ is declared before boxes_, so it is already filled when boxes_ takes its echo from it.
SimHost::SimHost(simHostOptionsT options) : options_(std::move(options)), boxes_(options_.messageEcho) {}

// Resetting core_ first ends it while the library, windows and date clock it was given still
// exist. The folder is removed only after that, and errors from the removal are ignored.
SimHost::~SimHost() {
    core_.reset();
    library_.reset();
    if (temporaryFolder_) {
        std::error_code ec;
        fs::remove_all(*temporaryFolder_, ec);
    }
}

// A given folder must already be a directory; it is used as an absolute, normalized path, never
// copied and never removed.
bool SimHost::prepareUserFolder(std::string& error) {
    if (!options_.userFolder.empty()) {
        std::error_code ec;
        const fs::path folder = fs::absolute(options_.userFolder, ec);
        if (ec || !fs::is_directory(folder, ec)) {
            error = "no such user folder: " + options_.userFolder;
            return false;
        }
        userFolder_ = fromUtf8(folder.lexically_normal().string());
        return true;
    }
    const std::string data = configEnvironment().dataFolder;
    std::error_code ec;
    if (!fs::is_directory(toUtf8(data), ec)) {
        error = "cannot find the shipped data folder " + toUtf8(data);
        return false;
    }
    // temporaryFolder_ is set before the copy, so a failed copy still leaves the folder for the
    // destructor to remove.
    temporaryFolder_ = makeTemporaryFolder(error);
    if (!temporaryFolder_) return false;
    userFolder_ = fromUtf8(temporaryFolder_->string());
    copyReportT report;
    // Each failed file is appended on its own indented line of the error.
    if (!copyMissingFiles(data, userFolder_, report)) {
        error = "cannot copy the shipped data folder";
        for (const std::string& failure : report.failures) error += "\n  " + toUtf8(failure);
        return false;
    }
    return true;
}

bool SimHost::start(std::string& error) {
    if (!isSimLayout(options_.layout)) {
        error = "unknown layout " + options_.layout + " (us, us-intl or de)";
        return false;
    }
    if (!prepareUserFolder(error)) return false;

    // An empty name means gedit, and a bare name is placed under /usr/bin: "gedit" becomes
    // "/usr/bin/gedit", while "/opt/x" stays as given.
    std::string executable = options_.executable.empty() ? std::string("gedit") : options_.executable;
    if (executable.find('/') == std::string::npos) executable = "/usr/bin/" + executable;
    client_ = desk_.createTextClient(executable, options_.className, options_.layout);
    desk_.activate(client_.edit);

    const platform::Platform p = desk_.platform();
    library_ = std::make_unique<engine::sim::SimHookLibrary>(p.keyboard, p.windows, p.messages, p.clock);
    // The simulated processes are known only to the desktop: the client's end is polled.
    auto watch = std::make_unique<tracking::PollingProcessWatch>(
        p.messages, [this](platform::ProcessId process) { return desk_.isRunning(process); });
    // A caller's windows take precedence; only without them are the prepared answers used.
    HostWindows* windows = options_.windows;
    if (windows == nullptr) {
        answeringWindows_ = std::make_unique<AnsweringWindows>(options_.answers, options_.messageEcho);
        windows = answeringWindows_.get();
    }
    // Set here, but a test may replace it after start, as the scenario tests do.
    desk_.setLaunchHandler(simulatedLaunch);
    // The user goes on typing while the program waits (for a launched program).
    desk_.setWhileWaiting([this] {
        // Acts only during type. The flag stops a wait reached inside this typeNext from typing
        // again, and typeNext(false) does not settle, since a production is already waiting.
        if (!typing_ || typingDuringWait_) return;
        typingDuringWait_ = true;
        typeNext(false);
        typingDuringWait_ = false;
    });
    // The core keeps references to the library, the boxes and the windows; the destructor order
    // above depends on that.
    core_ = std::make_unique<HostCore>(p, *library_, boxes_, options_.commands, windows, std::move(watch));
    core_->setHotkeyRegistrar(options_.hotkeyRegistrar);
    // Date tokens use the fixed moment only when one is given; otherwise the core keeps its own
    // clock.
    if (options_.now) {
        dateClock_ = std::make_unique<dates::FixedDateClock>(*options_.now);
        core_->setDateClock(dateClock_.get());
    }
    hostStartT start;
    start.switches.userFolder = userFolder_;
    // Any message boxes shown during the failed start are added to the error, one per line, as
    // caption and text.
    if (!core_->start(start)) {
        error = "the host did not start";
        for (const shownBoxT& box : boxes_.shown()) error += "\n  " + toUtf8(box.caption) + ": " + toUtf8(box.text);
        return false;
    }
    for (std::size_t i = 0; i < options_.glossaries.size(); ++i) {
        std::error_code ec;
        const fs::path file = fs::absolute(options_.glossaries[i], ec);
        if (ec || !fs::is_regular_file(file, ec)) {
            error = "no such glossary: " + options_.glossaries[i];
            return false;
        }
        // Only the first glossary is activated with true; the test with two glossaries shows the
        // first one staying current.
        if (!core_->activateGlossary(fromUtf8(file.lexically_normal().string()), i == 0)) {
            error = "cannot activate the glossary " + options_.glossaries[i];
            return false;
        }
    }
    // Lets the start-up's queued work run before start returns.
    desk_.runUntilIdle();
    return true;
}

// Drains queued work first, then advances virtual time while a production runs or pick failures
// wait; core_ is checked because settle can be called before start.
void SimHost::settle() {
    desk_.runUntilIdle();
    for (int round = 0;
         round < kMaxSettleRounds && core_ && (core_->producer().isProducing() || core_->pickFailuresPending());
         ++round)
        desk_.advance(kSettleStep);
}

void SimHost::typeCharacter(char32_t ch) {
    const std::string utf8 = encodeUtf8(ch);
    // typeText fails when no key of the layout types the character. In that case every UTF-16 unit
    // goes down and then every unit goes up, so a character beyond the BMP sends two downs and
    // then two ups.
    if (!desk_.typeText(utf8)) {
        // As an input method would deliver it: a Unicode character.
        std::vector<platform::InputEvent> events;
        std::u16string units = toUtf16(fromUtf8(utf8));
        for (char16_t u : units) events.push_back(platform::InputEvent::unicode(u, false, 0));
        for (char16_t u : units) events.push_back(platform::InputEvent::unicode(u, true, 0));
        desk_.platform().input.sendInput(events);
        desk_.runUntilIdle();
    }
}

bool SimHost::typeToken(const keySequenceT& token, std::string& error) {
    const platform::LayoutId layout = desk_.layouts().layoutOfThread(client_.thread);
    switch (token.keyClass()) {
        case KeyClass::LineBreak: desk_.tapKey(vk::Return); return true;
        case KeyClass::Keyboard: break;
        default:
            // "{Wait}250{/Wait}" advances 250 ms; text that is not a number, or a negative one,
            // advances 0 and still succeeds.
            if (token.kind() == WAIT_KEY) {
                int ms = 0;
                const std::string content(token.content());
                ms = std::atoi(content.c_str());
                desk_.advance(std::chrono::milliseconds(ms > 0 ? ms : 0));
                return true;
            }
            error = "cannot type " + toUtf8(token.sourceText());
            return false;
    }
    // The whole key sequence is repeated, including its modifier holds.
    for (int r = 0; r < token.repeatCount; ++r) {
        std::vector<std::uint32_t> held;
        for (const keyDefT* item : token.items) {
            // Lone modifiers are tapped, not held for the keys after them.
            if (item->kind == LONE_MODIFIER_KEY) {
                if (const std::uint32_t key = loneModifierKey(item->subKind)) desk_.tapKey(key);
                continue;
            }
            // Uses the token's first character, lowered, and looks it up on the client's layout;
            // the high byte of the key tells whether Shift is needed.
            if (item->kind == CHARACTER_KEY) {
                const std::string_view content = token.content();
                if (content.empty()) continue;
                char c = content.front();
                if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
                const int key = desk_.layouts().keyForChar(layout, cp1252ToUnicode(c));
                if (key < 0) {
                    error = "no key types " + encodeUtf8(cp1252ToUnicode(c)) + " on this layout";
                    return false;
                }
                const bool shift = ((key >> 8) & platform::shiftstate::Shift) != 0;
                if (shift) desk_.typeKey(vk::LShift, KeyDirection::Down);
                desk_.tapKey(static_cast<std::uint32_t>(key & 0xFF));
                if (shift) desk_.typeKey(vk::LShift, KeyDirection::Up);
                continue;
            }
            const std::uint32_t key = item->virtualKey;
            if (key == 0) continue;
            // Modifiers go down and stay down for the rest of the items. {Ctrl v} gives Ctrl down,
            // a tap of v, then Ctrl up from the loop below.
            if (isModifierKey(*item)) {
                desk_.typeKey(key, KeyDirection::Down);
                held.push_back(key);
            } else {
                desk_.tapKey(key);
            }
        }
        // Releases the held modifiers in reverse order of pressing.
        for (auto it = held.rbegin(); it != held.rend(); ++it) desk_.typeKey(*it, KeyDirection::Up);
    }
    return true;
}

// The characters of the current text token come first; only after them is the parser asked for the
// next token.
bool SimHost::typeNext(bool settleAfter) {
    typingT& t = *typing_;
    if (!t.error.empty()) return false;
    // Settles only when asked, and calls afterKey only when the pointer is set and holds a
    // function.
    auto after = [&](const std::string& key) {
        if (settleAfter) settle();
        if (t.afterKey != nullptr && *t.afterKey) (*t.afterKey)(key);
    };
    if (t.next < t.characters.size()) {
        const char32_t ch = t.characters[t.next++];
        typeCharacter(ch);
        after(encodeUtf8(ch));
        return true;
    }
    const std::optional<keySequenceT> token = t.parser.next();
    if (!token) return false;
    // A text token types nothing yet: it loads its characters and returns true, so the next call
    // types the first of them; an empty text token goes straight on to the parser.
    if (token->kind() == TEXT_KEY) {
        t.characters = codePointsOf(toUtf8(token->content()));
        t.next = 0;
        return true;
    }
    // The error is kept in typing_, so a failure met from the wait callback also reaches type.
    if (!typeToken(*token, t.error)) return false;
    after(toUtf8(token->sourceText()));
    return true;
}

bool SimHost::type(std::string_view longForm, const afterKeyT& afterKey, std::string& error) {
    if (!core_) {
        error = "the host is not started";
        return false;
    }
    // A fresh state for each call; outside type, typing_ is null and the wait callback does
    // nothing.
    typing_ = std::make_unique<typingT>();
    typing_->parser.setText(std::string(longForm));
    typing_->afterKey = &afterKey;
    while (typeNext(true)) {
    }
    // The error is copied out before typing_ is reset.
    error = typing_->error;
    typing_.reset();
    return error.empty();
}

std::string SimHost::clientText() { return desk_.editBox(client_.edit)->textUtf8(); }

// A row reads, for example, "  > 1  thx  thanks": the marker, a number from 1, the short form and
// the long form.
std::string SimHost::listsText() const {
    std::ostringstream out;
    auto list = [&out](const char* title, const engine::expansionListT& rows) {
        out << "  " << title << ":";
        if (rows.rowCount() == 0) {
            out << " (none)\n";
            return;
        }
        out << '\n';
        for (int i = 0; i < rows.rowCount(); ++i) {
            const engine::rowViewT row = rows.row(i);
            out << "  " << (row.highlighted ? '>' : ' ') << ' ' << (i + 1) << "  " << toUtf8(row.shortForm) << "  "
                << toUtf8(row.longForm) << '\n';
        }
    };
    // Returns an empty string, with no headings, while the core is missing or not running.
    if (!core_ || !core_->running()) return {};
    list("words", core_->suggestions().wordList());
    list("phrases", core_->suggestions().phraseList());
    return out.str();
}

}  // namespace tes::host
