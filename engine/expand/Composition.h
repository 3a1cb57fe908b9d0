#pragma once
// The text steps of composing an expansion's output: carrying the case of what was typed over to
// the production, leaving out the prefix the user already typed, and merging the leading text into
// one String command. Productions are command-language text; case is changed by character (a
// "&#x...;" reference is one character) and never inside key names or command tags.
#include <cstddef>
#include <string>
#include <string_view>

namespace tes::engine {

enum class LetterCase { None, Upper, Lower };

// Case of the character of program text that starts at pos (a byte or a "&#x...;" reference).
LetterCase caseOfCharacter(std::string_view text, std::size_t pos);
// The text's first character is a capital.
bool beginsWithCapital(std::string_view text);
// At least two letters and no lower-case letter.
bool isAllCapitals(std::string_view text);

// The production with its first character in upper case. A production that begins with a key or a
// command begins with its opening mark, which has no case: it is left as it is.
std::string capitalizeFirstCharacter(std::string_view production);
// The production with its text runs and String contents in upper case; keys and commands unchanged.
std::string upperCaseProduction(std::string_view production);

// The leading characters that the typed text and the production's leading run of plain text have in
// common, byte for byte: their number (characters) and their length in the production (bytes).
struct CommonPrefix {
    std::size_t characters = 0;
    std::size_t bytes = 0;
};
CommonPrefix commonPrefix(std::string_view typed, std::string_view production);

// The leading run of plain text and String commands merged into a single String command, followed
// by the rest unchanged. A production without such a run is returned as it is.
std::string mergeLeadingText(std::string_view production);

}  // namespace tes::engine
