#pragma once
// What the expander reads from the parts around it: the highlighted rows of the suggestion tables,
// the typo check, the current client's spacing and capitalization switches, and the Caps Lock state.
// Each is a small interface; a null pointer in ExpanderPorts selects a neutral stand-in.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/EngineServices.h"
#include "engine/expand/Resolution.h"

namespace tes {
class pairT;
class glossaryT;
}  // namespace tes

namespace tes::platform {
class Keyboard;
}

namespace tes::engine {

// Kinds of expansion (the row kinds of the suggestion tables among them).
namespace expansionkind {
inline constexpr std::uint8_t Request = 1;  // a text expanded on request (API, resume)
inline constexpr std::uint8_t Word = 2;
inline constexpr std::uint8_t Phrase = 3;
inline constexpr std::uint8_t Continuation = 4;
inline constexpr std::uint8_t Hotkey = 5;
inline constexpr std::uint8_t ShieldPhrase = 10;
inline constexpr std::uint8_t Single = 11;
inline constexpr std::uint8_t TypoCorrection = 13;
}  // namespace expansionkind

// The entry flags the expander reads.
namespace entryflag {
inline constexpr std::uint32_t Resume = 0x10;       // resume the stacked rest when this expansion ends
inline constexpr std::uint32_t Capitalize = 0x20;   // first letter of the production in upper case
inline constexpr std::uint32_t AllCapitals = 0x40;  // the whole production in upper case
}  // namespace entryflag

enum class SuggestionTable { Word, Phrase };

// The row an expander key would take.
struct HighlightedEntry {
    const pairT* pair = nullptr;
    std::uint8_t kind = 0;                // expansionkind (row kind)
    const glossaryT* glossary = nullptr;  // the glossary the pair belongs to
    std::uint32_t flags = 0;              // row flags: 0x10, 0x20, 0x40 are the entry flags above
};

class HighlightedSuggestions {
public:
    virtual ~HighlightedSuggestions() = default;
    // The highlighted row of the table, or nothing when no row is highlighted.
    virtual std::optional<HighlightedEntry> highlighted(SuggestionTable table) const = 0;
};

// A misspelling found at the end of the context line and its correction.
struct TypoCorrection {
    const pairT* entry = nullptr;         // long form: the correction
    const glossaryT* glossary = nullptr;
    std::string typedText;                // the misspelling as it stands in the line (erased)
};

class TypoCheck {
public:
    virtual ~TypoCheck() = default;
    // Asked for a character that may end a word (not a letter or digit, not Backspace or line
    // feed) when no expansion was started for it; the check decides whether correction is on.
    virtual std::optional<TypoCorrection> check(const TypedChar& typed, const TypingCtxt& context) = 0;
};

// The current client's configuration switches ("EnableSpacing", "EnableCaps").
class ClientTypingOptions {
public:
    virtual ~ClientTypingOptions() = default;
    virtual bool enableSpacing() const = 0;
    virtual bool enableCaps() const = 0;
};

class KeyboardLocks {
public:
    virtual ~KeyboardLocks() = default;
    virtual bool capsLockOn() const = 0;
};

// Caps Lock as the platform keyboard reports it.
class PlatformKeyboardLocks final : public KeyboardLocks {
public:
    explicit PlatformKeyboardLocks(const platform::Keyboard& keyboard) : keyboard_(keyboard) {}
    bool capsLockOn() const override;

private:
    const platform::Keyboard& keyboard_;
};

struct ExpanderPorts {
    HighlightedSuggestions* suggestions = nullptr;  // null: nothing is ever highlighted
    ResolutionPass* resolution = nullptr;           // null: the expander's own pass-through pass
    TypoCheck* typos = nullptr;                     // null: no typo correction
    ClientTypingOptions* client = nullptr;          // null: spacing and capitals enabled for every client
    KeyboardLocks* locks = nullptr;                 // null: Caps Lock off
};

}  // namespace tes::engine
