/*
 * Splits text into words by walking a cursor forward or backward over it. Blanks, line breaks and
 * the caller's delimiter set separate runs; a run of punctuation alone is skipped, except that a
 * single punctuation mark reports a clause end. finishWord trims punctuation from both ends of a
 * word run: it keeps a full stop that belongs to an abbreviation or an initial, drops one final
 * sentence mark, and counts quotes and brackets in quoteBalance. countWords runs the scanner over
 * plain-text long forms, and setPlainTextTest can replace the plain-text test for the whole
 * process.
 */
#include "glossary/Tokenizer.h"

#include <array>
#include <utility>

#include "base/CharClass.h"

namespace tes {
namespace {

bool isLineBreak(unsigned char c) { return c == 10 || c == 11 || c == 13; }
bool isBlank(unsigned char c) { return c == 32 || c == 9 || c == 160; }

// A zero byte, blank, line break or delimiter ends a run.
bool isWordByte(unsigned char c, const delimiterSetT& delimiters) {
    return c != 0 && !isBlank(c) && !isLineBreak(c) && !delimiters.test(c);
}

bool isQuoteOrBracket(unsigned char c) {
    switch (c) {
    case 34: case 39: case 40: case 41: case 60: case 62: case 91: case 93: case 123: case 125:
    case 130: case 132: case 139: case 145: case 146: case 147: case 148: case 155: case 171: case 187:
        return true;
    default: return false;
    }
}

bool isSentencePunctuation(char c) {
    return c == '!' || c == ',' || c == '.' || c == ':' || c == ';' || c == '?';
}

bool isAbbreviation(std::string_view part) {
    static constexpr std::array<std::string_view, 9> abbreviations = {"Dr", "Jr", "Mr",  "Ms", "al",
                                                                      "cf", "vs", "Mrs", "etc"};
    for (const auto a : abbreviations)
        if (part == a) return true;
    return false;
}

bool isLetter(char c) {
    const auto cls = charClass(c);
    return cls == charclass::Letter || cls == charclass::Accented;
}

// A word whose final full stop belongs to it: an initial, a known abbreviation, or a dotted
// abbreviation such as "e.g.".
bool keepsFullStop(std::string_view text, std::size_t start, std::size_t rawEnd) {
    if (rawEnd < start) return false;
    const std::string_view part = text.substr(start, rawEnd - start);
    // A single letter before the dot is taken as an initial, as in "J.".
    if (part.size() == 1 && charClass(part[0]) == charclass::Letter) return true;
    if (isAbbreviation(part)) return true;
    bool letterBetween = false;
    // Walks back from the byte before the final dot to the nearest byte of punctuation class or
    // above. "e.g." passes because "g" lies between its two dots; "end." fails because it has no
    // such byte.
    for (std::size_t i = rawEnd; i > start;) {
        --i;
        const char c = text[i];
        if (charClass(c) >= charclass::Punctuation) return c == '.' && letterBetween;
        if (isLetter(c)) letterBetween = true;
    }
    return false;
}

// Steps that turn a run holding at least one letter or digit into a word.
wordScanT finishWord(std::string_view text, std::size_t rawStart, std::size_t rawEnd) {
    wordScanT result;
    result.found = true;
    wordSpanT& w = result.span;
    w.rawStart = rawStart;
    w.rawEnd = rawEnd;
    w.start = rawStart;
    w.end = rawEnd;
    // Leading bytes of punctuation class or above are skipped, and each quote or bracket among
    // them raises quoteBalance by one.
    while (w.start < rawEnd && charClass(text[w.start]) >= charclass::Punctuation) {
        if (isQuoteOrBracket(static_cast<unsigned char>(text[w.start]))) ++w.quoteBalance;
        ++w.start;
    }
    // rawEnd is inclusive, so this is the run's last byte.
    const char last = text[rawEnd];
    // A kept full stop stays in both spans and ends no clause.
    if (last == '.' && keepsFullStop(text, w.start, rawEnd)) return result;
    if (isSentencePunctuation(last)) {
        --w.rawEnd;
        --w.end;
        // A final sentence mark is cut off the word, and every mark but a comma ends the clause:
        // "word," gives "word" with clauseEnd false, while "word." (not an abbreviation) gives
        // clauseEnd true.
        result.clauseEnd = last != ',';
    }
    // Trailing punctuation is trimmed from end only, and each quote or bracket among it lowers
    // quoteBalance by one.
    while (w.end > w.start && charClass(text[w.end]) >= charclass::Punctuation) {
        if (isQuoteOrBracket(static_cast<unsigned char>(text[w.end]))) --w.quoteBalance;
        --w.end;
    }
    return result;
}

// The run is punctuation only when none of its bytes is a letter or digit.
bool isPunctuationOnly(std::string_view run) {
    for (const char c : run)
        if (isLetterOrDigit(c)) return false;
    return true;
}

wordScanT scanForward(std::string_view text, bool stopAtLineBreak, std::size_t& cursor,
                      const delimiterSetT& delimiters) {
    const std::size_t n = text.size();
    while (true) {
        while (cursor < n) {
            const auto c = static_cast<unsigned char>(text[cursor]);
            // A zero byte ends the text even before the view's end, and the cursor stays on it.
            if (c == 0) return {};
            if (isLineBreak(c)) {
                ++cursor;
                // The cursor has already moved past the line break, so a later call continues on
                // the next line.
                if (stopAtLineBreak) return {};
                continue;
            }
            if (isBlank(c) || delimiters.test(c)) {
                ++cursor;
                continue;
            }
            break;
        }
        if (cursor >= n) return {};
        const std::size_t rawStart = cursor;
        while (cursor < n && isWordByte(static_cast<unsigned char>(text[cursor]), delimiters)) ++cursor;
        // rawEnd is the inclusive index of the run's last byte.
        const std::size_t rawEnd = cursor - 1;
        const std::string_view run = text.substr(rawStart, cursor - rawStart);
        if (isPunctuationOnly(run)) {
            // A lone punctuation mark ends the clause; the cursor has moved past it, so that the
            // caller goes on with the next clause.
            if (run.size() == 1 && charClass(run[0]) == charclass::Punctuation) return {false, true, {}};
            // Longer punctuation runs, such as "--" or "...", are passed over without a result.
            continue;
        }
        return finishWord(text, rawStart, rawEnd);
    }
}

wordScanT scanBackward(std::string_view text, bool stopAtLineBreak, std::size_t& cursor,
                       const delimiterSetT& delimiters) {
    // A cursor past the end is clamped; backward scanning reads the byte before the cursor, so the
    // cursor stays one past the next byte to read.
    if (cursor > text.size()) cursor = text.size();
    while (true) {
        while (cursor > 0) {
            const auto c = static_cast<unsigned char>(text[cursor - 1]);
            if (c == 0) return {};
            if (isLineBreak(c)) {
                --cursor;
                if (stopAtLineBreak) return {};
                continue;
            }
            if (isBlank(c) || delimiters.test(c)) {
                --cursor;
                continue;
            }
            break;
        }
        if (cursor == 0) return {};
        const std::size_t rawEnd = cursor - 1;
        while (cursor > 0 && isWordByte(static_cast<unsigned char>(text[cursor - 1]), delimiters)) --cursor;
        const std::size_t rawStart = cursor;
        const std::string_view run = text.substr(rawStart, rawEnd + 1 - rawStart);
        if (isPunctuationOnly(run)) {
            if (run.size() == 1 && charClass(run[0]) == charclass::Punctuation) return {false, true, {}};
            continue;
        }
        return finishWord(text, rawStart, rawEnd);
    }
}

plainTextTestT& plainTextTest() {
    // A function-local static gives one test shared by all callers; an empty test means the
    // default rule applies.
    static plainTextTestT test;
    return test;
}

bool defaultPlainText(std::string_view text) {
    // Text with braces, angle brackets or line-break characters is not plain text.
    for (const char c : text)
        if (c == '{' || c == '}' || c == '<' || c == '>' || c == '\r' || c == '\n' || c == '\v') return false;
    return true;
}

}  // namespace

wordScanT scanWord(std::string_view text, bool stopAtLineBreak, std::size_t& cursor,
                   const delimiterSetT& delimiters, scanDirectionT direction) {
    if (direction == scanDirectionT::Backward) return scanBackward(text, stopAtLineBreak, cursor, delimiters);
    return scanForward(text, stopAtLineBreak, cursor, delimiters);
}

int countWords(std::string_view longForm, const delimiterSetT& delimiters) {
    // A long form that is not plain text counts as zero words.
    if (!isPlainTextLongForm(longForm)) return 0;
    int count = 0;
    std::size_t cursor = 0;
    while (true) {
        const std::size_t before = cursor;
        const wordScanT scan = scanWord(longForm, false, cursor, delimiters);
        if (scan.found) {
            ++count;
        } else if (!scan.clauseEnd || cursor == before) {
            break;  // end of the text (a lone punctuation mark only ends a clause)
        }
    }
    return count;
}

void setPlainTextTest(plainTextTestT test) { plainTextTest() = std::move(test); }

bool isPlainTextLongForm(std::string_view longForm) {
    // A test that has been set takes precedence over the default.
    if (const auto& test = plainTextTest()) return test(longForm);
    return defaultPlainText(longForm);
}

}  // namespace tes
