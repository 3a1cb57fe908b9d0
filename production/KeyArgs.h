#pragma once
// Named arguments of commands: a list of attributes name="value" (values XML-escaped), read with
// typed getters and defaults, and written compactly or pretty-printed for dialogs and program-made
// steps. Also the old "|" syntax of the launch commands.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tes {

struct keyDefT;

struct keyArgT {
    std::string name;
    std::string value;  // unescaped
};

class keyArgsT {
public:
    // Reads attributes from the start of the content until something that is not an attribute.
    static keyArgsT parse(std::string_view content);

    // True when the whole content was attributes (white space around them allowed).
    bool complete() const { return complete_; }
    bool empty() const { return args_.empty(); }
    std::size_t size() const { return args_.size(); }
    const std::vector<keyArgT>& items() const { return args_; }

    // The first attribute of that name (names compare exactly), or nullptr.
    const std::string* find(std::string_view name) const;
    bool has(std::string_view name) const { return find(name) != nullptr; }

    // Typed reads; an absent attribute gives the default. A Boolean is true when its value starts
    // with "1", "T", "Y", "t" or "y". An integer is decimal, or hexadecimal after "$"; an invalid or
    // out-of-range one gives the default.
    std::string getText(std::string_view name, std::string_view fallback = {}) const;
    bool getBool(std::string_view name, bool fallback) const;
    int getInt(std::string_view name, int fallback) const;

    // Writes replace the attribute of that name, or append it. Booleans are written "y" or "n".
    void setText(std::string_view name, std::string_view value);
    void setBool(std::string_view name, bool value);
    void setInt(std::string_view name, long long value);
    void remove(std::string_view name);

    // name="value" separated by single spaces.
    std::string writeCompact() const;
    // A line break, then one line per attribute: four spaces, the name padded with spaces to the
    // longest name, " = ", the escaped value in double quotes, a line break ("\r\n"). Empty list: "".
    std::string writePretty() const;

private:
    std::vector<keyArgT> args_;
    bool complete_ = true;
};

// Reads an integer the way arguments are read: optional blanks and sign, decimal digits or "$" and
// hexadecimal digits, nothing after. False when invalid or out of the int range.
bool parseArgumentInt(std::string_view text, int& out);
bool parseArgumentBool(std::string_view text);

// The old launch syntax: up to ten fields separated by "|"; the tenth keeps any further "|".
struct deprecatedKeyArgsT {
    static constexpr std::size_t kMaxFields = 10;
    std::array<std::string, kMaxFields> fields;
    std::size_t count = 0;

    static deprecatedKeyArgsT parse(std::string_view content);
    const std::string& file() const { return fields[0]; }
    const std::string& commandLine() const { return fields[1]; }
};

// The arguments of a command's content. For Launch, LaunchWait and LaunchExe a content without any
// attribute is read the old way and given as "filename" and "commandLine".
keyArgsT commandArguments(const keyDefT& command, std::string_view content);

}  // namespace tes
