#pragma once
// The record the typing engine hands to the suggestion engine after each key (`adviceInfoT`).
#include <cstddef>
#include <cstdint>
#include <string>

namespace tes {

class glossaryT;

namespace advice {
inline constexpr int Clear = 1;
inline constexpr int TypedCharacter = 2;
inline constexpr int Backspace = 3;
inline constexpr int ShowPickList = 4;
// Advice flags: 7 at the start of every key; the case bits of a pick list.
inline constexpr std::uint32_t InitialFlags = 7;
inline constexpr std::uint32_t ResumeOrTextFollows = 0x10;
inline constexpr std::uint32_t TypedCapital = 0x20;
inline constexpr std::uint32_t TypedAllCapitals = 0x40;
}  // namespace advice

struct adviceInfoT {
    int kind = advice::TypedCharacter;
    bool fullRecompute = false;  // CompleteLastWord
    bool prefixOnly = false;     // CompleteLastWord
    std::uint8_t pickSubKind = 0;
    std::string pickArgument;
    std::size_t quickPickPosition = 0;  // position of the QuickPick command in the long form
    const glossaryT* quickPickGlossary = nullptr;
    std::uint32_t flags = advice::InitialFlags;
    std::string typedChar;   // one character of program text (a byte or a "&#x...;" reference)
    std::string erasedChar;  // for Backspace: the character of the context line it erased
};

}  // namespace tes
