/*
 * Runs each typed character through the engine. decide asks the decisions service for a production
 * and stamps it with the typed character and pending spaces. finish then counts the key, hands any
 * output to the producer, and either resets the typing context or replays the production onto the
 * context and refreshes the suggestions. Dead-key sequences take their own path: each composed
 * character is decided in turn, the context is updated after each one, and all the output is
 * played as one production.
 */
#include "engine/TypingEngine.h"

#include <algorithm>
#include <string>

#include "base/Text.h"
#include "engine/TextSteps.h"
#include "production/KeySequenceDef.h"

namespace tes::engine {

// A code point with a single-byte 1252 form gets that byte in both fields. Any other keeps the
// default byte and gets its text from appendUnicode.
TypedChar TypedChar::fromUnicode(char32_t codePoint) {
    TypedChar typed;
    if (const auto byte = unicodeTo1252(codePoint)) {
        typed.byte = *byte;
        typed.text.assign(1, *byte);
    } else {
        appendUnicode(typed.text, codePoint);
    }
    return typed;
}

namespace {

// Takes up to n characters off the end of an accumulated production, but only from its trailing run
// of plain text: a token ends with a closing mark, and cutting into one would change its meaning.
std::size_t dropTrailingPlainCharacters(std::string& text, std::size_t n) {
    const std::size_t closing = text.find_last_of("}>");
    // Any '}' or '>' counts as a token end, so nothing at or before the last one is dropped.
    // Example: "ab{Enter}cd" with n = 3 puts the floor at 9, drops "d" and "c", and returns 2.
    const std::size_t floor = closing == std::string::npos ? 0 : closing + 1;
    std::size_t dropped = 0;
    while (dropped < n && text.size() > floor) {
        const std::size_t start = lastCharacterStart(text);
        // A multi-byte character that would reach below the floor is left whole.
        if (start < floor) break;
        text.resize(start);
        ++dropped;
    }
    return dropped;
}

}  // namespace

KeyProduction TypingEngine::decide(const TypedChar& typed) {
    KeyProduction production = services_.decisions->processCharacter(typed, context_);
    production.typed = typed;
    // Set at once so the next decision, such as the second dead-key character, sees these spaces.
    // Negative counts become 0.
    context_.setPendingSpaces(production.spacesToAdd);
    return production;
}

bool TypingEngine::processCharacter(const TypedChar& typed) { return finish(decide(typed)); }

bool TypingEngine::finish(const KeyProduction& production) {
    // Every call counts one key. A key the client types itself also counts as one character here;
    // produced output is counted by the producer.
    productivity_.addKeysTyped(1);
    if (production.produced && production.fromOutside)
        services_.producer->startOutsideProduction(production.backspaces, production.text);
    else if (production.produced)
        services_.producer->startProduction(production.backspaces, production.text);
    else
        productivity_.addCharacters(1);

    // A reset replaces the context update, so the production's text is never replayed onto the
    // cleared line.
    if (production.resetAfter) {
        resetTypingContext();
        return production.produced;
    }
    if (production.contextUnchanged) return production.produced;

    // Cleared first so that changed() afterwards tells whether this production alone altered the
    // context line.
    context_.clearChanged();
    context_.applyProduction(production.backspaces, production.text);
    context_.updateWord(production);
    SuggestionSink* suggestions = services_.suggestions;
    suggestions->advise(production.advice);
    if (production.deferredRefresh && production.produced) {
        // The refresh waits until the producer has played the output. The lambda captures only the
        // sink pointer.
        services_.producer->deferUntilProductionEnds([suggestions] { suggestions->refresh(); });
    } else if (production.expanding && production.hotkey && !context_.changed() && !production.stoppedAtPick) {
        // A hotkey that only ran commands leaves the word being typed and its suggestions alone.
    } else {
        suggestions->refresh();
    }
    return production.produced;
}

void TypingEngine::processDeadKeyCharacters(std::span<const TypedChar> chars) {
    productivity_.addKeysTyped(2);
    int totalBackspaces = 0;
    std::string accumulated;
    for (const TypedChar& typed : chars.first(std::min<std::size_t>(chars.size(), 2))) {
        const KeyProduction production = decide(typed);
        // This character's erasing applies to what the sequence has produced so far first.
        int erase = std::max(production.backspaces, 0);
        erase -= static_cast<int>(dropTrailingPlainCharacters(accumulated, static_cast<std::size_t>(erase)));
        if (erase > 0) {
            if (accumulated.empty())
                totalBackspaces += erase;
            else
                accumulated += writeKey("Backspace", erase);
        }
        accumulated += production.text;

        // Updating after each character lets the second decision see what the first produced.
        context_.clearChanged();
        context_.applyProduction(production.backspaces, production.text);
        context_.updateWord(production);
        services_.suggestions->advise(production.advice);
        services_.suggestions->refresh();
    }
    services_.producer->startProduction(totalBackspaces, accumulated);
}

void TypingEngine::resetTypingContext() {
    services_.trace->emit(tracecode::ResetExpanderContext, 0, 0);
    context_.clear();
    services_.suggestions->clear();
}

}  // namespace tes::engine
