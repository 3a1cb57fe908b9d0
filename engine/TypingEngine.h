#pragma once
// The typing engine's frame around each typed character: the decisions taken for it (expansion,
// spacing, capitalization, typos: TypingDecisions), the hand-over of what it produces to the
// producer, the typing-context update, the advice to the suggestion engine, and the keystroke
// counters of the productivity statistics.
#include <cstdint>
#include <span>

#include "engine/EngineServices.h"
#include "engine/Productivity.h"
#include "engine/TypingCtxt.h"

namespace tes::engine {

class TypingEngine {
public:
    explicit TypingEngine(EngineServices& services) : services_(services) {}
    TypingEngine(const TypingEngine&) = delete;
    TypingEngine& operator=(const TypingEngine&) = delete;

    TypingCtxt& context() { return context_; }
    const TypingCtxt& context() const { return context_; }

    // Runs one typed character through the engine; true when a production replaces the key (the
    // hook then swallows it).
    bool processCharacter(const TypedChar& typed);

    // The one or two characters a dead-key sequence composed; they are always produced by the
    // program, since the client never saw the dead key.
    void processDeadKeyCharacters(std::span<const TypedChar> chars);

    // The end of every key and of every expansion started outside a key (hotkeys, table clicks,
    // requests): counts, hands the output to the producer, applies the directives and updates the
    // typing context and the suggestions. Returns whether something was produced.
    bool finish(const KeyProduction& production);

    // Empties the context line, the word and the pending spaces and clears the suggestions.
    void resetTypingContext();

    // This run's counters (the producer adds what it plays).
    ProductivityCounters& productivity() { return productivity_; }
    const ProductivityCounters& productivity() const { return productivity_; }

private:
    KeyProduction decide(const TypedChar& typed);

    EngineServices& services_;
    TypingCtxt context_;
    ProductivityCounters productivity_;
};

}  // namespace tes::engine
