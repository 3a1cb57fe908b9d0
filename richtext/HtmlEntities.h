#pragma once
// The named character references of HTML ("&eacute;", "&NotEqualTilde;"), for the HTML tokenizer.
#include <cstddef>
#include <string_view>

namespace tes {

struct HtmlEntity {
    std::string_view name;  // without "&" and ";"
    char32_t first;
    char32_t second;  // 0 unless the reference stands for two characters
    bool legacy;      // also recognised without the ";"
};

const HtmlEntity* findHtmlEntity(std::string_view name);

// Length of the longest legacy entity name that begins name ("&copy2024" is "&copy" then "2024"),
// 0 when there is none.
std::size_t longestLegacyEntityPrefix(std::string_view name);

}  // namespace tes
