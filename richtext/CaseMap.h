#pragma once
// Upper and lower case of Unicode characters with the program's own tables (base/Case.h): a character
// of code page 1252 follows the 1252 tables, others the simple mappings base knows. For text held as
// UTF-16 (rich documents) or UTF-8 (HTML), which must change case exactly as program text does.
#include <string>
#include <string_view>

namespace tes {

char32_t upperChar(char32_t c);
char32_t lowerChar(char32_t c);
bool isUpperChar(char32_t c);  // a letter whose lower case differs
bool isLowerChar(char32_t c);  // a letter whose upper case differs, or ß and µ
// Swaps the case of a letter; other characters stay.
char32_t toggleChar(char32_t c);

// Case of UTF-16 text, unit by unit (surrogate pairs are left as they are): the length never
// changes, so positions in a document stay valid.
std::u16string upperText16(std::u16string_view text);
std::u16string lowerText16(std::u16string_view text);
std::u16string toggleText16(std::u16string_view text);

}  // namespace tes
