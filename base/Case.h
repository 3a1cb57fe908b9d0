#pragma once
// Letter folding (lower case without accents, for matching short forms) and Windows-1252 upper and
// lower case. Never the C locale: the tables are ours.
#include <string>
#include <string_view>

#include "base/CharClass.h"

namespace tes {

const ByteTable& foldTable();
inline char foldChar(char c) { return static_cast<char>(foldTable()[static_cast<unsigned char>(c)]); }
std::string foldText(std::string_view text);
// The text folded, with only its letters, digits, hyphens and underscores kept: the characters that
// short forms and variable names are made of.
std::string foldedWordCharacters(std::string_view text);

// Windows-1252 case of one byte (accented letters, Š/š, Œ/œ, Ž/ž, Ÿ/ÿ included; ß and µ stay).
char upper1252(char c);
char lower1252(char c);
bool isUpper1252(char c);
bool isLower1252(char c);

// Case of a program text: bytes are changed by the tables above, and a "&#x...;" reference is one
// character whose code point is changed where it has a simple case mapping (Greek, Cyrillic, Latin
// Extended); the reference's own letters ("x", hex digits) are never touched.
std::string upperText(std::string_view text);
std::string lowerText(std::string_view text);

}  // namespace tes
