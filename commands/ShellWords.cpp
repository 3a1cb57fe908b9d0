/*
 * Scans the line once, character by character. It builds the current word and pushes it at each
 * run of blanks and again at the end.
 */
#include "commands/ShellWords.h"

namespace tes::commands {

std::optional<std::vector<std::string>> splitShellWords(std::string_view line) {
    std::vector<std::string> words;
    std::string word;
    // inWord is kept apart from word.empty() so that an empty quoted word such as '' still gives
    // an empty argument.
    bool inWord = false;
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            if (inWord) words.push_back(std::move(word));
            word.clear();
            inWord = false;
            ++i;
            continue;
        }
        inWord = true;
        if (c == '\\') {
            // A backslash and line break join lines; a trailing backslash stands for itself.
            if (i + 1 >= line.size()) {
                word += c;
                ++i;
            } else {
                if (line[i + 1] != '\n') word += line[i + 1];
                i += 2;
            }
        } else if (c == '\'') {
            const std::size_t end = line.find('\'', i + 1);
            // An unclosed single quote fails the whole split.
            if (end == std::string_view::npos) return std::nullopt;
            word.append(line.substr(i + 1, end - i - 1));
            i = end + 1;
        } else if (c == '"') {
            ++i;
            for (;;) {
                if (i >= line.size()) return std::nullopt;
                const char d = line[i];
                if (d == '"') {
                    ++i;
                    break;
                }
                // Inside double quotes a backslash before any other character is kept as written.
                // A backslash at the very end leaves the quote unclosed, which fails the split.
                if (d == '\\' && i + 1 < line.size()) {
                    const char n = line[i + 1];
                    if (n == '$' || n == '`' || n == '"' || n == '\\') {
                        word += n;
                        i += 2;
                        continue;
                    }
                    if (n == '\n') {
                        i += 2;
                        continue;
                    }
                }
                word += d;
                ++i;
            }
        } else {
            word += c;
            ++i;
        }
    }
    if (inWord) words.push_back(std::move(word));
    return words;
}

}  // namespace tes::commands
