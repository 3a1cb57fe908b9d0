/*
 * Stub platform services wire a TypingEngine and a KeyboardHook to a fixed desktop, so benchmarks
 * can call the hook procedure directly. Every stub answers from constants: one foreground window
 * owned by the client thread, one layout, an injector that reports each event as sent, and a
 * message queue that drops everything. BenchDesk owns the stubs, marks the client as used and
 * linking, then installs and enables the hook. key() builds the events fed to onKey.
 */
#pragma once
// A minimal in-process desktop for the keyboard hook's benchmarks: no simulated queues, so only the
// engine's own work is measured. A client window in front, linked, with a US-like layout.
#include <array>
#include <string>
#include <vector>

#include "engine/DefaultServices.h"
#include "engine/KeyboardHook.h"
#include "engine/TypingEngine.h"

namespace tes::bench {

using namespace tes::engine;
namespace vk = platform::vk;

using namespace tes;
using namespace tes::engine;
namespace vk = platform::vk;

// foregroundWindow returns this id and focusWindowOfThread returns this id plus one. threadOf
// reports kClientThread for any window, the same value BenchDesk stores in facts.thread.
constexpr platform::WindowId kClientWindow = 0x20;
constexpr platform::ThreadId kClientThread = 7;
constexpr platform::ThreadId kProgramThread = 1;

// Keeps the procedure passed at install and reports hook id 1. keyboardState is always empty and
// no key is ever toggled, so only held decides isKeyDown.
class BenchKeyboard final : public platform::Keyboard {
public:
    platform::HookId installHook(platform::HookProc proc) override {
        proc_ = std::move(proc);
        return 1;
    }
    void uninstallHook(platform::HookId) override { proc_ = nullptr; }
    platform::KeyboardState keyboardState() const override { return {}; }
    // Codes of 256 or more read as up rather than indexing past held.
    bool isKeyDown(std::uint32_t key) const override { return key < held.size() && held[key]; }
    bool isToggled(std::uint32_t) const override { return false; }

    std::array<bool, 256> held{};  // modifiers the benchmark holds

private:
    platform::HookProc proc_;
};

// Every thread gets layout 1, named "us". keyForChar always fails and mapVirtualKey always returns
// 0.
class BenchLayouts final : public platform::Layouts {
public:
    platform::LayoutId layoutOfThread(platform::ThreadId) const override { return 1; }
    std::string layoutName(platform::LayoutId) const override { return "us"; }
    platform::KeyTranslation translate(platform::LayoutId, std::uint32_t key, std::uint32_t,
                                       const platform::KeyboardState&) override {
        platform::KeyTranslation t;
        // Letter key codes equal the uppercase ASCII codes, so adding 32 gives the lowercase
        // character: 'A' (65) yields 'a' (97). Space, Back and Return translate to their own code,
        // and any other key returns t as default-constructed.
        if (key >= 'A' && key <= 'Z') {
            t.count = 1;
            t.chars[0] = static_cast<char32_t>(key + 32);
        } else if (key == vk::Space || key == vk::Back || key == vk::Return) {
            t.count = 1;
            t.chars[0] = key;
        }
        return t;
    }
    void clearDeadKey(platform::LayoutId) override {}
    int keyForChar(platform::LayoutId, char32_t) const override { return -1; }
    std::uint32_t mapVirtualKey(platform::LayoutId, std::uint32_t, platform::MapType) const override { return 0; }
};

class BenchInput final : public platform::InputInjector {
public:
    // Reports that every event was sent without sending anything, so injection never comes up
    // short.
    std::size_t sendInput(std::span<const platform::InputEvent> events) override { return events.size(); }
};

// Every window exists, is visible, enabled and captioned, is its own root, has class "Edit" and
// belongs to process 2. The program itself is process 1 on kProgramThread, so the client window
// always lies in another process and thread.
class BenchWindows final : public platform::Windows {
public:
    platform::ProcessId currentProcess() const override { return 1; }
    platform::ThreadId currentThread() const override { return kProgramThread; }
    platform::WindowId foregroundWindow() const override { return kClientWindow; }
    platform::WindowId focusWindowOfThread(platform::ThreadId) const override { return kClientWindow + 1; }
    bool setForegroundWindow(platform::WindowId) override { return true; }
    bool exists(platform::WindowId) const override { return true; }
    bool isVisible(platform::WindowId) const override { return true; }
    bool isEnabled(platform::WindowId) const override { return true; }
    bool hasCaption(platform::WindowId) const override { return true; }
    bool isNoActivate(platform::WindowId) const override { return false; }
    platform::WindowId rootWindow(platform::WindowId w) const override { return w; }
    std::string className(platform::WindowId) const override { return "Edit"; }
    platform::ThreadId threadOf(platform::WindowId) const override { return kClientThread; }
    platform::ProcessId processOf(platform::WindowId) const override { return 2; }
    std::string executablePath(platform::ProcessId) const override { return "/usr/bin/editor"; }
    // No geometry is available: both rectangles are absent and there are no monitors.
    std::optional<platform::Rect> windowRect(platform::WindowId) const override { return std::nullopt; }
    std::optional<platform::Rect> visibleRect(platform::WindowId) const override { return std::nullopt; }
    platform::ShowState showState(platform::WindowId) const override { return platform::ShowState::Normal; }
    bool setShowState(platform::WindowId, platform::ShowState) override { return true; }
    bool moveWindow(platform::WindowId, const platform::Rect&) override { return true; }
    std::vector<platform::Monitor> monitors() const override { return {}; }
    platform::SubscriptionId subscribe(platform::WindowEventCallback) override { return 1; }
    void unsubscribe(platform::SubscriptionId) override {}
    bool postMessage(platform::WindowId, std::uint32_t, std::uintptr_t, std::intptr_t) override { return true; }
    // Synchronous messages succeed at once with result 0, whatever the timeout.
    std::optional<std::intptr_t> sendMessage(platform::WindowId, std::uint32_t, std::uintptr_t, std::intptr_t,
                                             std::chrono::milliseconds) override {
        return 0;
    }
};

// Handlers, posts, timers and dispatch do nothing, so nothing the engine queues ever comes back to
// it.
class BenchMessages final : public platform::MessageQueue {
public:
    void setHandler(platform::MessageHandler) override {}
    void post(const platform::Message&) override {}
    std::intptr_t send(const platform::Message&) override { return 0; }
    std::size_t removePending(std::uint32_t) override { return 0; }
    bool setTimer(std::uintptr_t, std::chrono::milliseconds) override { return true; }
    void killTimer(std::uintptr_t) override {}
    void dispatchFor(std::chrono::milliseconds) override {}
};

// Declaration order matters: the stubs and services are declared before engine and hook, which
// take references to them in their initializers. They are therefore constructed first and
// destroyed last.
struct BenchDesk {
    BenchKeyboard keyboard;
    BenchLayouts layouts;
    BenchInput input;
    BenchWindows windows;
    BenchMessages messages;
    BasicClientFacts facts;
    EngineServices services;
    TypingEngine engine{services};
    KeyboardHook hook{HookPlatform{keyboard, layouts, input, windows, messages}, engine, services};

    // The client facts are filled in and attached to services before the hook is installed and
    // enabled.
    BenchDesk() {
        facts.used = true;
        facts.linking = true;
        facts.thread = kClientThread;
        services.client = &facts;
        hook.install();
        hook.setEnabled(true);
    }
};

// Builds a key-down or key-up event for a virtual key with a fixed scan code; only the up event
// carries the Up flag.
inline platform::KeyEvent key(std::uint32_t code, bool up) {
    platform::KeyEvent e;
    e.message = up ? platform::keymsg::KeyUp : platform::keymsg::KeyDown;
    e.vk = code;
    e.scanCode = 0x1E;
    e.flags = up ? platform::keyflag::Up : 0;
    return e;
}

}  // namespace tes::bench
