#pragma once
// Splits long forms into words and clauses. Keeps no state between calls.
#include <bitset>
#include <cstddef>
#include <functional>
#include <string_view>

namespace tes {

using delimiterSetT = std::bitset<256>;

// Positions of a word in its text. rawStart and rawEnd enclose the whole run (inclusive); start and
// end (inclusive) leave out leading and trailing punctuation, quotes and brackets; quoteBalance
// counts the quotes and brackets passed at the start minus those passed at the end.
struct wordSpanT {
    std::size_t rawStart = 0;
    std::size_t rawEnd = 0;
    std::size_t start = 0;
    std::size_t end = 0;
    int quoteBalance = 0;
};

struct wordScanT {
    bool found = false;
    // The word ends a clause (it ended with ! . : ; or ?), or, with found false, a lone punctuation
    // mark ended the clause.
    bool clauseEnd = false;
    wordSpanT span;
};

enum class scanDirectionT { Forward, Backward };

// Scans for the next word from the cursor and leaves the cursor after it (forward) or before it
// (backward). Backward, the cursor is an exclusive end: bytes before it are scanned. A lone
// punctuation mark ends the clause (found false, clauseEnd true) and the cursor moves past it. A
// line break ends the scan when stopAtLineBreak is set (the cursor moves past it); a zero byte or the
// end of the text ends it with nothing found.
wordScanT scanWord(std::string_view text, bool stopAtLineBreak, std::size_t& cursor,
                   const delimiterSetT& delimiters, scanDirectionT direction = scanDirectionT::Forward);

// Number of words of a long form that is plain text only; 0 for a long form with commands.
int countWords(std::string_view longForm, const delimiterSetT& delimiters);

// Whether a long form consists of one plain text item. The command language installs its parser's
// test; until then a text without braces, angle brackets and line breaks counts as plain. An empty
// function restores that default.
using plainTextTestT = std::function<bool(std::string_view)>;
void setPlainTextTest(plainTextTestT test);
bool isPlainTextLongForm(std::string_view longForm);

}  // namespace tes
