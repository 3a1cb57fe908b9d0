#pragma once
// Case-insensitive equality for names, keywords and tags: only A-Z and a-z are folded, every other
// byte compares as it is (unlike foldText, which also folds accented letters).
#include <string_view>

namespace tes {

constexpr bool equalsIgnoreAsciiCase(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

}  // namespace tes
