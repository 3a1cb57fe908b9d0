/*
 * Letter-case tests and text rewrites for productions. caseOfCharacter classifies one character:
 * it uses the 1252 byte tests for a single byte and compares upper and lower forms for a longer
 * character. beginsWithCapital and isAllCapitals build on it. The rewriting helpers parse the
 * production with parserT so that only plain text and String command contents change, while keys
 * and other commands are copied as they are.
 */
#include "engine/expand/Composition.h"

#include <algorithm>

#include "base/Case.h"
#include "base/CharClass.h"
#include "base/Text.h"
#include "production/KeyParse.h"

namespace tes::engine {

namespace {

bool isClosingStringTag(std::string_view text) {
    // A text run that holds a String closing tag cannot go inside a String command: the tag would end
    // the command there.
    static constexpr std::string_view tag = "{/string";
    if (text.size() < tag.size()) return false;
    // The '{' must match exactly and the rest compares lower-cased, so "{/STRING" also counts.
    for (std::size_t i = 0; i + tag.size() <= text.size(); ++i) {
        if (text[i] != '{') continue;
        bool same = true;
        for (std::size_t k = 1; k < tag.size() && same; ++k)
            same = lower1252(text[i + k]) == tag[k];
        if (same) return true;
    }
    return false;
}

}  // namespace

LetterCase caseOfCharacter(std::string_view text, std::size_t pos) {
    if (pos >= text.size()) return LetterCase::None;
    const std::size_t length = characterLength(text, pos);
    if (length == 1) {
        const char c = text[pos];
        if (isUpper1252(c)) return LetterCase::Upper;
        if (isLower1252(c)) return LetterCase::Lower;
        return LetterCase::None;
    }
    const std::string_view character = text.substr(pos, length);
    const std::string upper = upperText(character);
    const std::string lower = lowerText(character);
    // A longer character with no distinct upper and lower form has no case.
    if (upper == lower) return LetterCase::None;
    return character == upper ? LetterCase::Upper : LetterCase::Lower;
}

bool beginsWithCapital(std::string_view text) { return caseOfCharacter(text, 0) == LetterCase::Upper; }

bool isAllCapitals(std::string_view text) {
    std::size_t letters = 0;
    for (std::size_t pos = 0; pos < text.size(); pos += characterLength(text, pos)) {
        const LetterCase letterCase = caseOfCharacter(text, pos);
        if (letterCase == LetterCase::Lower) return false;
        // Caseless single bytes of class Accented or below count toward the two letters, and any
        // lower-case character fails at once. Example: "AB" passes, "A" alone does not.
        const bool caseless = characterLength(text, pos) == 1 && charClass(text[pos]) <= charclass::Accented;
        if (letterCase == LetterCase::Upper || caseless) ++letters;
    }
    return letters >= 2;
}

std::string capitalizeFirstCharacter(std::string_view production) {
    if (production.empty()) return {};
    const std::size_t length = characterLength(production, 0);
    // Only the first character, which may be several bytes, is upper-cased.
    std::string result = upperText(production.substr(0, length));
    result.append(production.substr(length));
    return result;
}

std::string upperCaseProduction(std::string_view production) {
    parserT parser;
    parser.setText(std::string(production));
    const std::string_view source = parser.text();
    std::string result;
    result.reserve(source.size());
    std::size_t copied = 0;
    while (const auto token = parser.next()) {
        // Bytes between tokens are copied unchanged.
        result.append(source.substr(copied, token->tokenStart - copied));
        if (token->kind() == TEXT_KEY) {
            result += upperText(token->sourceText());
        } else if (token->kind() == STRING_KEY) {
            // A String command keeps its own wording and delimiters; only its content is
            // upper-cased.
            const std::size_t contentEnd = token->contentStart + token->contentLength;
            result.append(source.substr(token->tokenStart, token->contentStart - token->tokenStart));
            result += upperText(token->content());
            result.append(source.substr(contentEnd, token->tokenEnd - contentEnd));
        } else {
            result.append(token->sourceText());
        }
        copied = token->tokenEnd;
    }
    // The bytes after the last token are copied; min keeps the start within the text.
    result.append(source.substr(std::min(copied, source.size())));
    return result;
}

CommonPrefix commonPrefix(std::string_view typed, std::string_view production) {
    // Only the leading text run: cutting into a key or command would change what it does.
    std::size_t limit = 0;
    if (!typed.empty() && !production.empty()) {
        parserT parser;
        parser.setText(std::string(production));
        // The limit is the end of the leading token when that token is text, otherwise 0, so a
        // production that starts with a key shares no prefix.
        if (const auto token = parser.next(); token && token->kind() == TEXT_KEY) limit = token->tokenEnd;
    }
    CommonPrefix prefix;
    std::size_t t = 0;
    while (t < typed.size() && prefix.bytes < limit) {
        const std::size_t typedLength = characterLength(typed, t);
        const std::size_t producedLength = characterLength(production, prefix.bytes);
        // Characters compare byte for byte. Example: typed "teh" against "the{Enter}" has limit 3;
        // "t" matches, then "e" against "h" stops, giving 1 byte and 1 character.
        if (typedLength != producedLength || prefix.bytes + producedLength > limit ||
            typed.substr(t, typedLength) != production.substr(prefix.bytes, producedLength))
            break;
        t += typedLength;
        prefix.bytes += producedLength;
        ++prefix.characters;
    }
    return prefix;
}

std::string mergeLeadingText(std::string_view production) {
    parserT parser;
    parser.setText(std::string(production));
    const std::string_view source = parser.text();
    std::string content;
    std::size_t end = 0;
    std::size_t merged = 0;
    while (const auto token = parser.next()) {
        const std::uint8_t kind = token->kind();
        // Merging stops at any token that is neither text nor String or that does not start right
        // after the previous one, including a gap before the first token.
        if ((kind != TEXT_KEY && kind != STRING_KEY) || token->tokenStart != end) break;
        if (kind == TEXT_KEY && isClosingStringTag(token->content())) break;
        content.append(token->content());
        end = token->tokenEnd;
        ++merged;
    }
    // With nothing merged the production is unchanged. Otherwise the merged contents become one
    // String command, followed by the rest of the source.
    if (merged == 0) return std::string(production);
    std::string result = writeCommand("String", content);
    result.append(source.substr(end));
    return result;
}

}  // namespace tes::engine
