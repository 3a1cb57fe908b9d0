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

// Table orders: P phrase, W word, G glossary table, left to right or top to bottom.
inline constexpr std::array<clientChoiceT, 6> tableOrderChoices{{
    {"PWG", 1}, {"PGW", 2}, {"WPG", 3}, {"WGP", 4}, {"GPW", 5}, {"GWP", 6},
}};

// "Clipboard threshold:": texts at least this long are pasted rather than typed.
inline constexpr std::array<int, 9> clipboardThresholds{0, 16, 32, 64, 128, 256, 512, 1024, 65536};
// "Throttle:" 0 to 100 in steps of 10.
inline constexpr std::array<int, 11> throttleChoices{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100};

}  // namespace tes
