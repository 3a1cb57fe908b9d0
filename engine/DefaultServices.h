#pragma once
// Trivial implementations of the engine's services: what the engine uses until the real ones are
// plugged in, and plain building blocks for tests and benchmarks.
#include <cstdint>

#include "engine/EngineServices.h"
#include "engine/HookLibrary.h"

namespace tes::engine {

// The output of a character that nothing replaces: Backspace erases one character and records it
// for the suggestion engine (advice kind 3); a line feed composes nothing; any other character is
// itself. Nothing is produced: the output only updates the typing context.
KeyProduction plainKeyProduction(const TypedChar& typed, const TypingCtxt& context);

class PlainTypingDecisions final : public TypingDecisions {
public:
    KeyProduction processCharacter(const TypedChar& typed, const TypingCtxt& context) override {
        return plainKeyProduction(typed, context);
    }
};

// Client facts held in plain fields. By default no client is in use, so no capability is granted.
class BasicClientFacts : public ClientFacts {
public:
    platform::WindowId mainWindowId = platform::kNoWindow;
    bool modal = false;
    bool ownWindowsAssisted = false;
    bool used = false;
    bool ignored = false;
    bool excluded = false;
    bool linking = false;
    bool bypass = false;
    platform::ThreadId thread = 0;
    bool hotkeysEnabled = true;
    std::uint32_t delimiterVk = 252;

    platform::WindowId mainWindow() const override { return mainWindowId; }
    bool modalOperationRunning() const override { return modal; }
    bool assistanceAllowedIn(platform::WindowId) const override { return ownWindowsAssisted; }
    bool useTessary() const override { return used; }
    bool ignoredProgram() const override { return ignored; }
    bool excludedWindow() const override { return excluded; }
    bool activateLinking() const override { return linking; }
    bool bypassOtherHooks() const override { return bypass; }
    platform::ThreadId clientThread() const override { return thread; }
    bool enableHotkeys() const override { return hotkeysEnabled; }
    std::uint32_t sliceDelimiterVk() const override { return delimiterVk; }
    void keyboardTrigger(WindowKind, platform::WindowId, platform::WindowId) override {}
};

class NoHotkeys final : public HotkeyLookup {
public:
    std::uint8_t hotkeyKind(std::string_view) override { return 0; }
    void expandHotkey(std::string_view) override {}
};

class NoSuggestions final : public SuggestionSink {
public:
    void advise(const adviceInfoT&) override {}
    void refresh() override {}
    void clear() override {}
};

// A producer that never runs: productions handed to it are dropped.
class IdleProducer final : public ProducerPort {
public:
    bool isProducing() const override { return false; }
    bool isPlaying() const override { return false; }
    bool hookLibraryEngaged() const override { return false; }
    void recordTypedKey(std::uint32_t, std::uint32_t, std::uint32_t) override {}
    bool holdBehindReplay(std::uint32_t, std::uint32_t, std::uint32_t) override { return false; }
    void replayedKeySeen() override {}
    void startProduction(int, std::string_view) override {}
    void controlWasHeld() override {}
    void deferUntilProductionEnds(std::function<void()>) override {}
};

class NoTrace final : public TraceSink {
public:
    void emit(std::uint32_t, std::uintptr_t, std::intptr_t) override {}
};

// A hook library that has nothing to hook: installing succeeds and the heartbeat never ages.
class NoHookLibrary final : public HookLibrary {
public:
    void SetTessaryContext(platform::WindowId, std::uint32_t, std::uint32_t, std::uint32_t) override {}
    bool InstallKeyboardHook() override { return true; }
    void SuspendKeyboardHook() override {}
    void ActivateKeyboardHook() override {}
    void UninstallKeyboardHook() override {}
    void InstallMouseHook(platform::ThreadId) override {}
    void ActivateMouseHook() override {}
    void UninstallMouseHook() override {}
    void Heartbeat() override {}
    std::uint32_t SinceLastHeartbeat() const override { return 0; }
};

}  // namespace tes::engine
