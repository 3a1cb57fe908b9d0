#include "base/CharClass.h"

namespace tes {
namespace {

constexpr ByteTable buildClassTable() {
    ByteTable t{};
    for (auto& c : t) c = charclass::Other;
    for (int c = 'a'; c <= 'z'; ++c) t[c] = charclass::Letter;
    for (int c = 'A'; c <= 'Z'; ++c) t[c] = charclass::Letter;
    // Š Œ Ž š œ ž Ÿ and the Latin-1 letters; × (215) and ÷ (247) are not letters.
    for (int c : {138, 140, 142, 154, 156, 158, 159}) t[c] = charclass::Accented;
    for (int c = 192; c <= 255; ++c)
        if (c != 215 && c != 247) t[c] = charclass::Accented;
    for (int c = '0'; c <= '9'; ++c) t[c] = charclass::Digit;
    t['-'] = charclass::Hyphen;
    t['_'] = charclass::Underscore;
    for (int c : {'!', ',', '.', ':', ';', '?'}) t[c] = charclass::Punctuation;
    // Closing quotes and brackets, with the typographic ones: … ’ ” › »
    for (int c : {int{'"'}, int{'\''}, int{')'}, int{'>'}, int{']'}, int{'}'}, 133, 146, 148, 155, 187}) t[c] = charclass::Closing;
    for (int c : {'\t', '\n', '\r', ' '}) t[c] = charclass::Space;
    return t;
}

constexpr ByteTable classTable = buildClassTable();

}  // namespace

const ByteTable& charClassTable() { return classTable; }

ByteTable makeTriggerTable() { return classTable; }

}  // namespace tes
