#pragma once
// The choices the client configurator and its defaults dialog offer, with the values they store.
#include <array>
#include <string_view>

namespace tes {

struct clientChoiceT {
    std::string_view name;
    int value;
};

// The fourteen station alignments in the order dialogs list them (value = side + 4 x place).
inline constexpr std::array<clientChoiceT, 14> alignmentChoices{{
    {"Top", 1}, {"Top left", 5}, {"Top middle", 9}, {"Top right", 13},
    {"Bottom", 2}, {"Bottom left", 6}, {"Bottom middle", 10}, {"Bottom right", 14},
    {"Left top", 3}, {"Left middle", 7}, {"Left bottom", 11},
    {"Right top", 4}, {"Right middle", 8}, {"Right bottom", 12},
}};

// Table orders: the tables left to right (top to bottom in a stacked station).
inline constexpr std::array<clientChoiceT, 6> tableOrderChoices{{
    {"Phrase, Word, Glossary", 1}, {"Phrase, Glossary, Word", 2}, {"Word, Phrase, Glossary", 3},
    {"Word, Glossary, Phrase", 4}, {"Glossary, Phrase, Word", 5}, {"Glossary, Word, Phrase", 6},
}};

// "Clipboard threshold:": texts at least this long are pasted rather than typed.
inline constexpr std::array<int, 9> clipboardThresholds{0, 16, 32, 64, 128, 256, 512, 1024, 65536};
// "Throttle:" 0 to 100 in steps of 10.
inline constexpr std::array<int, 11> throttleChoices{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100};

}  // namespace tes
