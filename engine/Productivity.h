#pragma once
// The productivity statistics: the keys the user typed and the characters that reached the client
// in this run (the typing engine counts keys and the characters it lets through, the producer the
// tokens and backspaces it plays), the figures shown for them, and the stored history they join at
// the engine stop. The counters never go below zero nor wrap: a production that erases more than
// was counted leaves 0.
#include <cstdint>
#include <string>
#include <vector>

namespace tes {
struct keySequenceT;
}

namespace tes::engine {

// What one token of a production adds to the characters obtained: plain text its bytes, a key
// combination its keys times its repeat count, PasteText, PlayText, PostText and String the length of
// their content, any other command 10, anything else (line break, date, directive) 1.
int tokenCount(const keySequenceT& token);

class ProductivityCounters {
public:
    void addKeysTyped(std::int64_t n) { keysTyped_ = bounded(keysTyped_ + n); }
    void addCharacters(std::int64_t n) { characters_ = bounded(characters_ + n); }
    void subtractCharacters(std::int64_t n) { characters_ = bounded(characters_ - n); }
    // Adds the token's count to the characters obtained and returns it.
    int countToken(const keySequenceT& token);

    std::int32_t keysTyped() const { return keysTyped_; }
    std::int32_t charactersObtained() const { return characters_; }
    void reset() { keysTyped_ = characters_ = 0; }

private:
    static std::int32_t bounded(std::int64_t value);

    std::int32_t keysTyped_ = 0;
    std::int32_t characters_ = 0;
};

// The rows of one column of the Productivity window, from (keys typed, characters obtained).
struct productivityFiguresT {
    std::int64_t keysTyped = 0;
    std::int64_t keysSaved = 0;  // characters − keys, 0 when not positive
    std::int64_t characters = 0;
    std::int64_t percentSaved = 0;      // saved × 100 ÷ characters (0 without characters)
    std::int64_t productivityGain = 0;  // saved × 100 ÷ keys (0 without keys)
    double charactersPerKeystroke = 1.0;
};
productivityFiguresT productivityFigures(std::int64_t keysTyped, std::int64_t characters);

// The texts of a column's seven fields, below its start date: keystrokes typed, saved, characters,
// "N%" twice and the ratio with two decimals and thousands separators.
std::vector<std::string> productivityFieldTexts(const std::string& startDate, const productivityFiguresT& figures);

// The row captions, "Start Date:" to "Characters per Keystroke:".
const std::vector<std::string>& productivityRowLabels();

// The printed summary: the SESSION heading and rows, then the HISTORY heading and rows; each label
// padded with spaces to 27 characters (or cut) and followed by a tab and the field's text.
std::string productivityPrintText(const std::vector<std::string>& session, const std::vector<std::string>& history);

}  // namespace tes::engine
