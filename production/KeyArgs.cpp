/*
 * Reads and writes command arguments. parse scans name="value" attributes left to right, stops at
 * the first thing that does not fit, and records whether it reached the end. Getters look names up
 * in list order and convert with parseArgumentBool and parseArgumentInt. Setters edit the list in
 * place, so its order survives writeCompact and writePretty. commandArguments falls back to the
 * bar-separated launch syntax only when no attribute was read.
 */
#include "production/KeyArgs.h"

#include <algorithm>
#include <limits>

#include "base/CharClass.h"
#include "base/Xml.h"
#include "production/KeyDef.h"

namespace tes {
namespace {

bool isArgSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool isNameStart(char c) { return charClass(c) <= charclass::Accented || c == ':' || c == '_'; }

bool isNameChar(char c) {
    return charClass(c) <= charclass::Digit || c == '-' || c == '.' || c == ':' || c == '_';
}

std::size_t skipSpace(std::string_view s, std::size_t i) {
    while (i < s.size() && isArgSpace(s[i])) ++i;
    return i;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// For example, ` a = "1"  b="x&amp;y" ` gives a=1 and b with the value xmlUnescape makes of
// x&amp;y, and it is complete. Empty content is complete with no arguments.
keyArgsT keyArgsT::parse(std::string_view content) {
    keyArgsT out;
    std::size_t i = skipSpace(content, 0);
    while (i < content.size()) {
        // A stop leaves i at the start of what could not be read, so complete_ ends false.
        if (!isNameStart(content[i])) break;
        std::size_t nameEnd = i;
        while (nameEnd < content.size() && isNameChar(content[nameEnd])) ++nameEnd;
        const std::string_view name = content.substr(i, nameEnd - i);
        // The pretty-printed form aligns "=" with blanks around it.
        std::size_t j = skipSpace(content, nameEnd);
        // A name without "=" and a quoted value ends the list there, with i still at the name.
        if (j >= content.size() || content[j] != '=') break;
        j = skipSpace(content, j + 1);
        if (j >= content.size() || content[j] != '"') break;
        // The value runs to the next double quote, so a quote inside a value has to be escaped.
        const std::size_t close = content.find('"', j + 1);
        if (close == std::string_view::npos) break;
        out.args_.push_back({std::string(name), xmlUnescape(content.substr(j + 1, close - j - 1))});
        // Attributes are separated by white space; the last may end the content.
        if (close + 1 < content.size() && !isArgSpace(content[close + 1])) {
            i = close + 1;
            break;
        }
        i = skipSpace(content, close + 1);
    }
    out.complete_ = i >= content.size();
    return out;
}

// With duplicate names, the first one is the one found.
const std::string* keyArgsT::find(std::string_view name) const {
    for (const keyArgT& a : args_)
        if (a.name == name) return &a.value;
    return nullptr;
}

std::string keyArgsT::getText(std::string_view name, std::string_view fallback) const {
    const std::string* v = find(name);
    return v != nullptr ? *v : std::string(fallback);
}

bool keyArgsT::getBool(std::string_view name, bool fallback) const {
    const std::string* v = find(name);
    return v != nullptr ? parseArgumentBool(*v) : fallback;
}

int keyArgsT::getInt(std::string_view name, int fallback) const {
    const std::string* v = find(name);
    int value = 0;
    return (v != nullptr && parseArgumentInt(*v, value)) ? value : fallback;
}

// Only the first attribute of that name is replaced. Later duplicates from parse stay, and find
// keeps returning the first.
void keyArgsT::setText(std::string_view name, std::string_view value) {
    for (keyArgT& a : args_) {
        if (a.name == name) {
            a.value = value;
            return;
        }
    }
    args_.push_back({std::string(name), std::string(value)});
}

void keyArgsT::setBool(std::string_view name, bool value) { setText(name, value ? "y" : "n"); }

// A value beyond the int range is written as given, and getInt then falls back to its default.
void keyArgsT::setInt(std::string_view name, long long value) { setText(name, std::to_string(value)); }

// Removes every attribute of that name, duplicates included.
void keyArgsT::remove(std::string_view name) {
    std::erase_if(args_, [&](const keyArgT& a) { return a.name == name; });
}

std::string keyArgsT::writeCompact() const {
    std::string out;
    for (const keyArgT& a : args_) {
        if (!out.empty()) out += ' ';
        out += a.name;
        out += "=\"";
        out += xmlEscape(a.value);
        out += '"';
    }
    return out;
}

std::string keyArgsT::writePretty() const {
    if (args_.empty()) return {};
    std::size_t width = 0;
    // The width is the longest name. With names a and abc, a gets two spaces of padding so that
    // both " = " line up.
    for (const keyArgT& a : args_) width = std::max(width, a.name.size());
    std::string out = "\r\n";
    for (const keyArgT& a : args_) {
        out += "    ";
        out += a.name;
        out.append(width - a.name.size(), ' ');
        out += " = \"";
        out += xmlEscape(a.value);
        out += "\"\r\n";
    }
    return out;
}

bool parseArgumentBool(std::string_view text) {
    // Only the first character counts: "yes", "true" and "1" are true, while "no", "0" and "" are
    // false.
    if (text.empty()) return false;
    const char c = text.front();
    return c == '1' || c == 'T' || c == 'Y' || c == 't' || c == 'y';
}

bool parseArgumentInt(std::string_view text, int& out) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // "$" comes after the sign, so "-$1F" gives -31.
    const bool hex = i < text.size() && text[i] == '$';
    if (hex) ++i;
    // A text with no digits, such as "", "-" or "$", is invalid.
    if (i >= text.size()) return false;
    // The limit is one higher for a negative number, so -2147483648 is accepted. Because it is
    // checked after each digit, value never exceeds limit * 16 + 15, well inside long long.
    const long long limit = negative ? -static_cast<long long>(std::numeric_limits<int>::min())
                                     : std::numeric_limits<int>::max();
    long long value = 0;
    for (; i < text.size(); ++i) {
        const int d = hex ? hexValue(text[i]) : (text[i] >= '0' && text[i] <= '9' ? text[i] - '0' : -1);
        // Any other character, trailing blanks included, makes the text invalid.
        if (d < 0) return false;
        value = value * (hex ? 16 : 10) + d;
        if (value > limit) return false;
    }
    out = static_cast<int>(negative ? -value : value);
    return true;
}

deprecatedKeyArgsT deprecatedKeyArgsT::parse(std::string_view content) {
    deprecatedKeyArgsT out;
    std::size_t start = 0;
    // Stops splitting at nine fields, so the tenth takes the rest with any further bars.
    while (out.count < kMaxFields - 1) {
        const std::size_t bar = content.find('|', start);
        if (bar == std::string_view::npos) break;
        out.fields[out.count++] = std::string(content.substr(start, bar - start));
        start = bar + 1;
    }
    // There is always at least one field: empty content gives one empty field, and "a|b|c" gives
    // a, b, c with count 3.
    out.fields[out.count++] = std::string(content.substr(start));
    return out;
}

keyArgsT commandArguments(const keyDefT& command, std::string_view content) {
    keyArgsT args = keyArgsT::parse(content);
    const bool oldLaunch = command.kind == SHELL_EXECUTE_KEY &&
                           (command.subKind == subkind::Launch || command.subKind == subkind::LaunchWait ||
                            command.subKind == subkind::LaunchExe);
    // "prog|arg" becomes filename prog and commandLine arg, while "prog" alone sets only filename.
    // Content with even one attribute is read the new way.
    if (oldLaunch && args.empty()) {
        const deprecatedKeyArgsT old = deprecatedKeyArgsT::parse(content);
        keyArgsT converted;
        converted.setText("filename", old.file());
        if (old.count > 1) converted.setText("commandLine", old.commandLine());
        return converted;
    }
    return args;
}

}  // namespace tes
