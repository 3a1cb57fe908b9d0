/*
 * Turns production tokens into character counts and keeps the running counters between 0 and the
 * int32 maximum. It derives a Productivity column's figures from the two totals and renders them
 * as field texts or as printable text. countToken feeds tokenCount into the counters,
 * productivityFigures works only from the totals it is given, and the print text pairs each field
 * with the fixed row labels by position.
 */
#include "engine/Productivity.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "production/KeyDef.h"
#include "production/KeySequenceDef.h"

namespace tes::engine {

int tokenCount(const keySequenceT& token) {
    switch (token.keyClass()) {
    case KeyClass::String:
        // Sizes above the int maximum are capped, not wrapped.
        return static_cast<int>(std::min<std::size_t>(token.content().size(), std::numeric_limits<int>::max()));
    case KeyClass::Keyboard:
        // The product is taken in 64 bits, so items times repeat cannot overflow before the cap. A
        // repeat count below 1 counts as 1; for example, 3 items with repeat 0 give 3.
        return static_cast<int>(std::min<std::int64_t>(
            static_cast<std::int64_t>(token.items.size()) * std::max(token.repeatCount, 1), std::numeric_limits<int>::max()));
    case KeyClass::Meta:
        switch (token.kind()) {
        case PASTE_TEXT_KEY: case PLAY_TEXT_KEY: case POST_TEXT_KEY: case STRING_KEY:
            return static_cast<int>(std::min<std::size_t>(token.content().size(), std::numeric_limits<int>::max()));
        default:
            return 10;
        }
    default:
        return 1;
    }
}

std::int32_t ProductivityCounters::bounded(std::int64_t value) {
    // Sums computed in 64 bits above the int32 maximum stay at the maximum, and negative results
    // become 0.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, 0, std::numeric_limits<std::int32_t>::max()));
}

int ProductivityCounters::countToken(const keySequenceT& token) {
    const int n = tokenCount(token);
    addCharacters(n);
    return n;
}

productivityFiguresT productivityFigures(std::int64_t keysTyped, std::int64_t characters) {
    productivityFiguresT f;
    f.keysTyped = keysTyped;
    f.characters = characters;
    f.keysSaved = std::max<std::int64_t>(characters - keysTyped, 0);
    // Integer division truncates. For example, 40 keys and 130 characters give 90 saved, 9000 /
    // 130 = 69 percent saved, 9000 / 40 = 225 percent gain, and a ratio of 3.25.
    f.percentSaved = characters > 0 ? f.keysSaved * 100 / characters : 0;
    f.productivityGain = keysTyped > 0 ? f.keysSaved * 100 / keysTyped : 0;
    // Without keys the ratio is reported as 1.0, so there is no division by zero.
    f.charactersPerKeystroke = keysTyped > 0 ? static_cast<double>(characters) / static_cast<double>(keysTyped) : 1.0;
    return f;
}

namespace {

// Two decimals with thousands separators ("1,234.50").
std::string numberFormat(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    std::string text = buffer;
    const std::size_t point = text.find('.');
    const std::size_t digitsStart = text.front() == '-' ? 1 : 0;
    // Commas are inserted leftward from the point while more than three digits remain before the
    // insertion spot, never before the sign. Example: "1234567.50" becomes "1234,567.50", then
    // "1,234,567.50".
    for (std::size_t at = point; at > digitsStart + 3; at -= 3) text.insert(at - 3, ",");
    return text;
}

std::string padded(const std::string& label) {
    constexpr std::size_t width = 27;
    // Labels longer than 27 characters are cut, and shorter ones are padded with spaces; a tab
    // always follows.
    std::string out = label.substr(0, width);
    out.resize(width, ' ');
    return out + '\t';
}

}  // namespace

std::vector<std::string> productivityFieldTexts(const std::string& startDate, const productivityFiguresT& f) {
    return {startDate,
            std::to_string(f.keysTyped),
            std::to_string(f.keysSaved),
            std::to_string(f.characters),
            std::to_string(f.percentSaved) + "%",
            std::to_string(f.productivityGain) + "%",
            numberFormat(f.charactersPerKeystroke)};
}

const std::vector<std::string>& productivityRowLabels() {
    static const std::vector<std::string> labels{"Start Date:",          "Keystrokes Typed:", "Keystrokes Saved:",
                                                 "Characters Obtained:", "Percent Saved:",    "Productivity Gain:",
                                                 "Characters per Keystroke:"};
    return labels;
}

std::string productivityPrintText(const std::vector<std::string>& session, const std::vector<std::string>& history) {
    std::string text;
    // Each column opens with a line of three spaces, the padded heading, a dash line and another
    // blank line. Rows whose field is missing print only their label.
    const auto column = [&text](const std::string& heading, const std::vector<std::string>& fields) {
        text += "   \n" + padded(heading) + "\n-------\n   \n";
        const std::vector<std::string>& labels = productivityRowLabels();
        for (std::size_t i = 0; i < labels.size(); ++i)
            text += padded(labels[i]) + (i < fields.size() ? fields[i] : std::string()) + "\n";
    };
    column("SESSION", session);
    column("HISTORY", history);
    return text;
}

}  // namespace tes::engine
