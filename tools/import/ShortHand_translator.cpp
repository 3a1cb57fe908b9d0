/*
 * Translates ShortHand long forms into the command language. translateShortHandCommands copies the
 * text and examines each '{'. When findKeyword recognises the word after a brace, the keyword and
 * its argument up to the next '}' are replaced according to the keywords table; any other brace is
 * copied as it is. Key and pause keywords produce their output through keyCommand and
 * pauseCommand. keyCommand names its key through shortHandKeyNames, which rewrites ShortHand
 * modifier and key spellings.
 */
#include "tools/import/ShortHand_translator.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "base/AsciiCase.h"
#include "production/KeySequenceDef.h"
#include "tools/import/TextFormats.h"

namespace tes::import {
namespace {

// What a recognised keyword becomes; Nothing drops the keyword together with its argument.
enum class keywordT {
    Nothing, Key, LeftBrace, RightBrace, LongDate, LongTime, ShortDate, ShortTime, NoSpace, Pause
};

struct keywordDefT {
    std::string_view name;
    keywordT meaning;
};

// Sorted without case, as the binary search needs.
constexpr std::array<keywordDefT, 18> keywords = {{
    {"@DELETELINE", keywordT::Nothing}, {"@INPUT", keywordT::Nothing},      {"@INPUTDATE", keywordT::Nothing},
    {"@INPUTFILE", keywordT::Nothing},  {"@INPUTMSG", keywordT::Nothing},   {"@INPUTTCL", keywordT::Nothing},
    {"@KEY", keywordT::Key},            {"@KEYDOWN", keywordT::Nothing},    {"@KEYUP", keywordT::Nothing},
    {"@LEFTBRACE", keywordT::LeftBrace}, {"@LONGDATE", keywordT::LongDate}, {"@LONGTIME", keywordT::LongTime},
    {"@NOSPACE", keywordT::NoSpace},    {"@PAUSE", keywordT::Pause},        {"@REM", keywordT::Nothing},
    {"@RIGHTBRACE", keywordT::RightBrace}, {"@SHORTDATE", keywordT::ShortDate}, {"@SHORTTIME", keywordT::ShortTime},
}};

// ASCII-only upper-casing, so the word compares with the upper-case table names.
char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// The keyword that the word at the start of the text is, when the character after it ends it.
const keywordDefT* findKeyword(std::string_view text) {
    // The word ends at a carriage return, space, '(' or '}'. A word that runs to the end of the
    // text is no keyword, which guarantees the caller a character after it. Example: "@key tab}"
    // gives "@KEY".
    std::size_t length = 0;
    while (length < text.size() && text[length] != '\r' && text[length] != ' ' && text[length] != '(' &&
           text[length] != '}')
        ++length;
    if (length == text.size()) return nullptr;
    std::string word(text.substr(0, length));
    std::transform(word.begin(), word.end(), word.begin(), upper);
    // Plain comparison suits lower_bound here because every name is upper case; only an exact
    // match counts, so "@KEYS" is no keyword.
    const auto found = std::lower_bound(keywords.begin(), keywords.end(), word,
                                        [](const keywordDefT& k, const std::string& w) { return k.name < w; });
    return found != keywords.end() && found->name == word ? &*found : nullptr;
}

// The argument is seconds, possibly fractional: "2.5" gives a Wait of 2500. Text not starting with
// a number, or giving infinity or NaN, counts as 1 second, and the result is held between 0 and
// 10000 milliseconds.
std::string pauseCommand(std::string_view argument) {
    const std::string text(argument);
    char* end = nullptr;
    double seconds = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || !std::isfinite(seconds)) seconds = 1;
    const double milliseconds = std::clamp(std::round(seconds * 1000), 0.0, 10000.0);
    return writeCommand("Wait", std::to_string(static_cast<int>(milliseconds)));
}

std::string keyCommand(std::string_view argument) {
    // The argument is a key, optionally followed by a space and a count: "tab 3" gives
    // "{tab}{tab}{tab}". A count that does not parse as a whole integer leaves 1, and a negative
    // count becomes 0, which writes nothing.
    const std::size_t space = argument.find(' ');
    int count = 1;
    if (space != std::string_view::npos) {
        const std::string_view countText = argument.substr(space + 1);
        int value = 0;
        const auto [end, error] = std::from_chars(countText.data(), countText.data() + countText.size(), value);
        if (error == std::errc() && end == countText.data() + countText.size()) count = value;
    }
    // A count from the file is bounded like every repeat count of the command language.
    count = std::clamp(count, 0, kMaxRepeatCount);
    // Without a space, substr(0, npos) passes the whole argument as the key.
    const std::string key = "{" + shortHandKeyNames(argument.substr(0, space)) + "}";
    std::string out;
    out.reserve(key.size() * static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) out += key;
    return out;
}

}  // namespace

std::string shortHandKeyNames(std::string_view keys) {
    static constexpr std::pair<std::string_view, std::string_view> modifiers[] = {
        {"alt+", "Alt "}, {"ctrl+", "Ctrl "}, {"shift+", "Shift "}};
    static constexpr std::pair<std::string_view, std::string_view> names[] = {
        {"app", "Application"},  {"bksp", "Backspace"},   {"caps", "CapsLock"},       {"del", "Delete"},
        {"esc", "Escape"},       {"ins", "Insert"},       {"numpad/", "NumDivide"},   {"numpad*", "NumMult"},
        {"numpad.", "NumDecimal"}, {"numpad+", "NumPlus"}, {"pgdn", "PageDown"},       {"pgup", "PageUp"},
        {"scroll", "ScrollLock"}};
    // Left to right, each name once and whole: a name the command language already knows ("insert",
    // "delete") is kept as it is.
    std::string out;
    std::size_t i = 0;
    // Modifier prefixes are taken in any order and repeated until none matches: "ctrl+alt+pgdn"
    // gives "Ctrl Alt PageDown".
    for (bool more = true; more;) {
        more = false;
        for (const auto& [from, to] : modifiers) {
            if (startsWithIgnoringCase(keys.substr(i), from)) {
                out += to;
                i += from.size();
                more = true;
                break;
            }
        }
    }
    const std::string_view key = keys.substr(i);
    for (const auto& [from, to] : names)
        if (equalsIgnoreAsciiCase(key, from)) return out + std::string(to);
    // Other numpad keys keep their suffix, so "numpad5" gives "Num5"; anything else passes through
    // as written.
    if (startsWithIgnoringCase(key, "numpad")) return out + "Num" + std::string(key.substr(6));
    return out + std::string(key);
}

std::string translateShortHandCommands(std::string_view text) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t brace = text.find('{', i);
        if (brace == std::string_view::npos) {
            out.append(text.substr(i));
            break;
        }
        out.append(text.substr(i, brace - i));
        // A brace not followed by a recognised keyword is copied, and scanning resumes just after
        // it, so the word after it is copied as plain text.
        const keywordDefT* keyword = findKeyword(text.substr(brace + 1));
        if (keyword == nullptr) {
            out.push_back('{');
            i = brace + 1;
            continue;
        }
        const std::size_t after = brace + 1 + keyword->name.size();  // the character that ended it
        std::string_view argument;
        // text[after] is in range because findKeyword rejects a word that reaches the end. After
        // any other ending character, the argument skips that character and runs to the next '}',
        // or to the end of the text when there is none; "@PAUSE(2)" therefore passes "2)".
        if (text[after] == '}') {
            i = after + 1;
        } else {
            const std::size_t close = text.find('}', after + 1);
            const std::size_t end = close == std::string_view::npos ? text.size() : close;
            argument = text.substr(after + 1, end - after - 1);
            i = close == std::string_view::npos ? text.size() : close + 1;
        }
        switch (keyword->meaning) {
        case keywordT::Nothing: break;
        case keywordT::Key: out += keyCommand(argument); break;
        case keywordT::LeftBrace: out += '{'; break;
        case keywordT::RightBrace: out += '}'; break;
        // The date keywords are written with the fixed argument 0.
        case keywordT::LongDate: out += "{Long_Date}0{/Long_Date}"; break;
        case keywordT::LongTime: out += "{LongTime}"; break;
        case keywordT::ShortDate: out += "{Short_Date}0{/Short_Date}"; break;
        case keywordT::ShortTime: out += "{ShortTime}"; break;
        case keywordT::NoSpace: out += "{NoSpacing}"; break;
        case keywordT::Pause: out += pauseCommand(argument); break;
        }
    }
    return out;
}

}  // namespace tes::import
