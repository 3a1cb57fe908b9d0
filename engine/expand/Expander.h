#pragma once
// The expander: the decisions taken for each typed character (expansion of the highlighted
// suggestion by an expander key, automatic spacing and capitalization, the typo check) and the
// composition of what the key produces; and the expansions started without a key (hotkeys, table
// clicks, requests, resume), which it composes and finishes like a typed key.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/EngineServices.h"
#include "engine/TypingEngine.h"
#include "engine/expand/ExpanderOptions.h"
#include "engine/expand/ExpanderPorts.h"
#include "engine/expand/PassThroughResolution.h"
#include "engine/expand/Resolution.h"
#include "engine/expand/TriggerTable.h"

namespace tes {
class pairT;
class glossaryT;
}  // namespace tes

namespace tes::engine {

class Expander final : public TypingDecisions {
public:
    // The engine must be the one whose services name this expander as its decisions.
    Expander(TypingEngine& engine, const ExpanderPorts& ports, const ExpanderOptions& options);
    Expander(const Expander&) = delete;
    Expander& operator=(const Expander&) = delete;

    // The settings were read or the Options dialog confirmed: takes them and rebuilds the trigger table.
    void applyOptions(const ExpanderOptions& options);
    const ExpanderOptions& options() const { return options_; }
    const TriggerTable& triggerTable() const { return triggers_; }
    std::uint8_t triggerClass(char c) const { return triggers_.classOf(c); }

    // Automatic spacing and capitalization for the current client.
    bool spacingActive() const;
    bool capitalsActive() const;

    KeyProduction processCharacter(const TypedChar& typed, const TypingCtxt& context) override;

    // A complete expansion outside a typed character: the typed text is the current word when
    // erasing (table clicks), else none (hotkeys, requests). Finishes like a typed key; returns
    // whether something was produced.
    bool expandEntry(bool eraseTypedWord, const pairT& pair, std::uint8_t kind, std::uint32_t entryFlags,
                     const glossaryT* glossary, bool fromOutside = false);
    // The text as the long form of an entry of its own, expanded with kind 1 and nothing erased.
    // fromOutside: another program's text (the API's "Expand"), which never launches programs.
    bool expandText(std::string_view text, bool fromOutside = false);
    // The most recently stopped long form continues.
    bool resume();

    // The resume stack of the built-in resolution pass (used when no other pass is plugged in).
    ResumeStack& builtInResumeStack() { return passThrough_.resumeStack(); }

private:
    struct KeyState;

    void expandHighlighted(KeyState& key, const TypingCtxt& context, std::uint8_t triggerClass);
    void startExpansion(KeyState& key, const TypingCtxt& context, const pairT& pair, std::uint8_t kind,
                        const glossaryT* glossary, std::uint32_t entryFlags);
    int spacesAfterExpansion(const KeyState& key) const;
    void applyTypingRules(KeyState& key, const TypingCtxt& context, std::uint8_t baseClass) const;
    void checkTypo(KeyState& key, const TypingCtxt& context, std::uint8_t baseClass);
    KeyProduction compose(KeyState& key, const TypingCtxt& context) const;
    KeyProduction composeExpansion(KeyState& key) const;

    TypingEngine& engine_;
    ExpanderPorts ports_;
    ExpanderOptions options_;
    TriggerTable triggers_;
    PassThroughResolution passThrough_;
};

}  // namespace tes::engine
