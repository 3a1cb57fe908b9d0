/*
 * Each class implements one engine port by storing the calls it receives in public fields, so a
 * test can plug it into EngineServices, drive the engine, then read or preset those fields.
 * RecordingProducer also lets a test play the end of a production: deferred actions collect in
 * endActions until endProduction runs them. ScriptedDecisions answers chosen typed bytes with a
 * preset KeyProduction and leaves every other byte to the plain production.
 */
#pragma once
// Test doubles of the engine's services that record what the engine asks of them.
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/DefaultServices.h"
#include "engine/EngineServices.h"
#include "engine/TypingCtxt.h"

namespace tes::engine::test {

// One startProduction call as recorded: how many characters to erase first, then the text.
// Defaulted equality lets tests compare whole records.
struct Production {
    int backspaces = 0;
    std::string text;
    friend bool operator==(const Production&, const Production&) = default;
};

struct QueuedKey {
    std::uint32_t vk = 0;
    std::uint32_t scan = 0;
    std::uint32_t flags = 0;
    friend bool operator==(const QueuedKey&, const QueuedKey&) = default;
};

class RecordingProducer : public ProducerPort {
public:
    // Preset by the test; isProducing, isPlaying and hookLibraryEngaged return them as they stand.
    bool producing = false;
    bool playing = false;
    bool engaged = false;
    std::vector<Production> productions;
    std::vector<QueuedKey> queued;
    int controlHeld = 0;
    std::vector<std::function<void()>> endActions;

    bool isProducing() const override { return producing; }
    bool isPlaying() const override { return playing; }
    bool hookLibraryEngaged() const override { return engaged; }
    void recordTypedKey(std::uint32_t vk, std::uint32_t scan, std::uint32_t flags) override {
        queued.push_back({vk, scan, flags});
    }
    // A replay of this many keys is on its way; keys held behind it are listed in behindReplay.
    int replayOnItsWay = 0;
    std::vector<QueuedKey> behindReplay;
    // A key is held only while a replay is pending. With replayOnItsWay at zero it returns false
    // and records nothing, so the caller handles the key itself.
    bool holdBehindReplay(std::uint32_t vk, std::uint32_t scan, std::uint32_t flags) override {
        if (replayOnItsWay == 0) return false;
        behindReplay.push_back({vk, scan, flags});
        return true;
    }
    // Counts pending replay keys down and stops at zero, so further calls never make the count
    // negative.
    void replayedKeySeen() override {
        if (replayOnItsWay > 0) --replayOnItsWay;
    }
    void startProduction(int backspaces, std::string_view text) override {
        productions.push_back({backspaces, std::string(text)});
    }
    void controlWasHeld() override { ++controlHeld; }
    void deferUntilProductionEnds(std::function<void()> action) override { endActions.push_back(std::move(action)); }
    // The pending actions are moved out before they run. An action that defers another one then
    // lands in the emptied endActions for the next endProduction, not in the list being iterated.
    void endProduction() {
        auto actions = std::move(endActions);
        endActions.clear();
        for (auto& a : actions) a();
    }
};

class RecordingSuggestions : public SuggestionSink {
public:
    std::vector<adviceInfoT> advised;
    int refreshes = 0;
    int clears = 0;
    void advise(const adviceInfoT& a) override { advised.push_back(a); }
    void refresh() override { ++refreshes; }
    void clear() override { ++clears; }
};

class RecordingTrace : public TraceSink {
public:
    struct Event {
        std::uint32_t code;
        std::uintptr_t w;
        std::intptr_t l;
    };
    std::vector<Event> events;
    void emit(std::uint32_t code, std::uintptr_t w, std::intptr_t l) override { events.push_back({code, w, l}); }
    int count(std::uint32_t code) const {
        int n = 0;
        for (const Event& e : events) n += e.code == code ? 1 : 0;
        return n;
    }
};

class RecordingHotkeys : public HotkeyLookup {
public:
    std::map<std::string, std::uint8_t, std::less<>> kinds;  // key name -> capability bit
    std::vector<std::string> expanded;
    // Any name missing from the map reports kind 0.
    std::uint8_t hotkeyKind(std::string_view name) override {
        const auto it = kinds.find(name);
        return it == kinds.end() ? 0 : it->second;
    }
    void expandHotkey(std::string_view name) override { expanded.emplace_back(name); }
};

// Decisions given per typed byte by the test; other characters get the plain output.
class ScriptedDecisions : public TypingDecisions {
public:
    std::map<char, KeyProduction> script;
    // A scripted production is copied and stamped with the actual typed character, so a script
    // entry need not fill in typed. Unscripted bytes fall through to plainKeyProduction with the
    // same context.
    KeyProduction processCharacter(const TypedChar& typed, const TypingCtxt& context) override {
        const auto it = script.find(typed.byte);
        if (it == script.end()) return plainKeyProduction(typed, context);
        KeyProduction p = it->second;
        p.typed = typed;
        return p;
    }
};

}  // namespace tes::engine::test
