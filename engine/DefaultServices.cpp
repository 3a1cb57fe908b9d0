/*
 * Supplies the engine's starting services. `plainKeyProduction` composes the output of an
 * unreplaced character, and one process-wide set of do-nothing services backs the initial pointers
 * of every `EngineServices`.
 */
#include "engine/DefaultServices.h"

#include "engine/TextSteps.h"
#include "engine/TypingCtxt.h"

namespace tes::engine {

KeyProduction plainKeyProduction(const TypedChar& typed, const TypingCtxt& context) {
    KeyProduction production;
    production.typed = typed;
    production.advice.typedChar = typed.text;
    // A Backspace still carries `typedChar`. `erasedChar` starts at `lastCharacterStart`, so a
    // multi-byte reference is recorded whole.
    if (typed.is('\b')) {
        production.backspaces = 1;
        production.advice.kind = advice::Backspace;
        const std::string& line = context.line();
        production.advice.erasedChar = line.substr(lastCharacterStart(line));
    } else if (!typed.is('\n')) {
        production.text = typed.text;
    }
    return production;
}

namespace {

// The services every engine starts with; stateless, so one shared set serves all.
struct Defaults {
    BasicClientFacts client;
    IdleProducer producer;
    PlainTypingDecisions decisions;
    NoHotkeys hotkeys;
    NoSuggestions suggestions;
    NoTrace trace;
    NoHookLibrary hookLibrary;
};

// A function-local static is built once, on first call (thread-safe since C++11), and lives to
// program exit.
Defaults& defaults() {
    static Defaults instance;
    return instance;
}

}  // namespace

// Each pointer targets that one shared instance, so no engine outlives its defaults.
EngineServices::EngineServices()
    : client(&defaults().client),
      producer(&defaults().producer),
      decisions(&defaults().decisions),
      hotkeys(&defaults().hotkeys),
      suggestions(&defaults().suggestions),
      trace(&defaults().trace),
      hookLibrary(&defaults().hookLibrary) {}

}  // namespace tes::engine
