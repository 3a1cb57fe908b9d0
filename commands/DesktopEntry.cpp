/*
 * Turns the text of a Linux ".desktop" file into a shortcut. The file is read up to a size cap,
 * then scanned line by line; only keys inside the "[Desktop Entry]" group count, and the first
 * value of each wanted key is kept after unescaping. A Link entry needs a URL; an Application
 * entry has its Exec value split into shell words, field codes removed or filled, and the first
 * word left over becomes the program and the rest its arguments.
 */
#include "commands/DesktopEntry.h"

#include <fstream>
#include <iterator>

#include "base/Text.h"
#include "commands/ShellWords.h"

namespace tes::commands {

namespace {

// The escapes of every string value: \s \n \t \r \\ (any other backslash stays for the quoting).
std::string unescapeValue(std::string_view v) {
    // For example "a\sb" becomes "a b"; a backslash at the very end is copied as it is.
    std::string out;
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (v[i] == '\\' && i + 1 < v.size()) {
            switch (v[i + 1]) {
                case 's': out += ' '; ++i; continue;
                case 'n': out += '\n'; ++i; continue;
                case 't': out += '\t'; ++i; continue;
                case 'r': out += '\r'; ++i; continue;
                // A doubled backslash stays doubled, leaving it for the quoting step like every
                // other backslash.
                case '\\': out += "\\\\"; ++i; continue;
                default: break;
            }
        }
        out += v[i];
    }
    return out;
}

// Field codes: a word that is only a list code (%F %U ...) goes; %k becomes the entry's file; "%%"
// is a percent sign; every other code is dropped.
std::optional<std::string> withoutFieldCodes(const std::string& word, std::string_view file) {
    // A whole-word list code drops the word, so Exec "app %U" yields only "app".
    if (word == "%f" || word == "%F" || word == "%u" || word == "%U" || word == "%i" || word == "%c" ||
        word == "%d" || word == "%D" || word == "%n" || word == "%N" || word == "%v" || word == "%m")
        return std::nullopt;
    std::string out;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (word[i] != '%') {
            out += word[i];
            continue;
        }
        // A lone percent sign at the end of the word is dropped.
        if (i + 1 >= word.size()) break;
        const char code = word[++i];
        if (code == '%') out += '%';
        // Any other code adds nothing, so "a%xb" becomes "ab"; "%k" inserts the path passed as
        // file.
        if (code == 'k') out.append(file);
    }
    return out;
}

}  // namespace

bool isDesktopEntryName(std::string_view name) {
    constexpr std::string_view ext = ".desktop";
    // Strictly longer, so the bare name ".desktop" is not accepted.
    return name.size() > ext.size() && name.substr(name.size() - ext.size()) == ext;
}

std::optional<shortcutT> parseDesktopEntry(std::string_view text, std::string_view file) {
    bool inEntry = false;
    std::string type, exec, path, url;
    while (!text.empty()) {
        const std::size_t eol = text.find('\n');
        std::string_view line = trimAsciiSpace(text.substr(0, eol));
        // A last line without a newline takes the rest of the text and leaves it empty, ending the
        // loop.
        text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
        if (line.empty() || line.front() == '#') continue;
        if (line.front() == '[') {
            // Any other group header stops reading keys until the next "[Desktop Entry]".
            inEntry = line == "[Desktop Entry]";
            continue;
        }
        if (!inEntry) continue;
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        const std::string_view key = trimAsciiSpace(line.substr(0, eq));
        const std::string value = unescapeValue(trimAsciiSpace(line.substr(eq + 1)));
        // The first of a key counts (localised keys such as Name[de] are other keys).
        if (key == "Type" && type.empty()) type = value;
        if (key == "Exec" && exec.empty()) exec = value;
        if (key == "Path" && path.empty()) path = value;
        if (key == "URL" && url.empty()) url = value;
    }
    shortcutT shortcut;
    // The working folder is kept for both Link and Application entries.
    shortcut.workingDirectory = path;
    if (type == "Link") {
        if (url.empty()) return std::nullopt;
        shortcut.url = url;
        return shortcut;
    }
    // Any other type, or none at all, gives no shortcut.
    if (type != "Application") return std::nullopt;
    const std::optional<std::vector<std::string>> words = splitShellWords(exec);
    // Bad quoting or an empty Exec value gives no shortcut.
    if (!words || words->empty()) return std::nullopt;
    for (const std::string& word : *words) {
        std::optional<std::string> filled = withoutFieldCodes(word, file);
        if (!filled) continue;
        if (shortcut.program.empty()) {
            shortcut.program = std::move(*filled);
        } else {
            shortcut.arguments.push_back(std::move(*filled));
        }
    }
    // When every word was a list code, nothing is left to run.
    if (shortcut.program.empty()) return std::nullopt;
    return shortcut;
}

std::optional<shortcutT> readDesktopEntry(const std::string& fileUtf8) {
    std::ifstream in(fileUtf8, std::ios::binary);
    if (!in) return std::nullopt;
    // One byte more than the cap is requested: getting it means the file is too big, while a file
    // of exactly kMaxDesktopEntryBytes is accepted.
    std::string text(kMaxDesktopEntryBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    const auto got = static_cast<std::size_t>(in.gcount());
    if (got > kMaxDesktopEntryBytes) return std::nullopt;
    text.resize(got);
    return parseDesktopEntry(text, fileUtf8);
}

}  // namespace tes::commands
