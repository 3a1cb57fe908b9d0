#pragma once
// Character classes of the transformations, for any Unicode character (the text side is UTF-16, so
// characters above U+FFFF come as surrogate pairs and are read as one character):
//   white space: spaces, tabs, line breaks and the other Unicode spaces;
//   word character: a letter, a combining mark or a digit (so "é" written as e + U+0301 stays one word);
//   separator: every other character;
//   line end: CR (paragraph mark of a rich document) or VT (line break inside a paragraph).
#include <cstddef>
#include <string_view>
#include <vector>

#include "richtext/RichDocument.h"

namespace tes::text {

bool isWhiteSpace(char32_t c);
bool isWordChar(char32_t c);
inline bool isSeparator(char32_t c) { return !isWordChar(c); }
inline bool isLineEnd(char32_t c) { return c == u'\r' || c == u'\v'; }
// ' and the typographic ’.
inline bool isApostrophe(char32_t c) { return c == u'\'' || c == 0x2019; }

// The character at pos (pos < text.size()): a surrogate pair is one character; a lone surrogate is
// taken as it is. length is set to the number of units read.
char32_t charAt(std::u16string_view text, std::size_t pos, std::size_t& length);
// The character that ends just before pos (pos > 0).
char32_t charBefore(std::u16string_view text, std::size_t pos, std::size_t& length);

// Runs of word characters. With joinApostrophes, an apostrophe between two word characters is part
// of the word ("don't" is one word).
std::vector<TextRange> findWords(std::u16string_view text, bool joinApostrophes = false);

// The lines of a text whose lines end at CR or VT, without their ends. A line end at the very end of
// the text ends the last line and starts none: "a\rb\r" has the lines "a" and "b". An empty text has
// no line.
std::vector<TextRange> findLines(std::u16string_view text);

}  // namespace tes::text
