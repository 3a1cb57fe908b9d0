/*
 * Checks two parsers against tables of cases: `splitShellWords` cuts a command line into words as
 * a shell would, without expanding anything, and `parseDesktopEntry` turns desktop-entry text into
 * a program, arguments, working directory and URL. Each loop streams the input as the failure
 * message, so a failing row names itself.
 */
#include <gtest/gtest.h>

#include "commands/DesktopEntry.h"
#include "commands/ShellWords.h"

namespace tes::commands {
namespace {

using words = std::vector<std::string>;

// Quotes group characters, and adjacent pieces join into one word. A backslash in double quotes
// keeps itself unless it escapes a quote. A trailing lone backslash stays literal. Empty quotes
// still yield an empty word. `$`, globs, `~`, backticks and `;` pass through untouched.
TEST(ShellWords, WordsAreCutAsAShellCutsThemWithoutExpanding) {
    const struct {
        const char* line;
        words expected;
    } cases[] = {
        {"", {}},
        {"  a  b\tc ", {"a", "b", "c"}},
        {"'two words' x", {"two words", "x"}},
        {"\"say \\\"hi\\\"\" \\$HOME", {"say \"hi\"", "$HOME"}},
        {"a\\ b", {"a b"}},
        {"\"\\n stays\"", {"\\n stays"}},
        {"$HOME *.txt ~ `id` $(id) ;rm", {"$HOME", "*.txt", "~", "`id`", "$(id)", ";rm"}},
        {"pre'mid'\"post\"", {"premidpost"}},
        {"''", {""}},
        {"end\\", {"end\\"}},
    };
    for (const auto& c : cases) {
        const auto got = splitShellWords(c.line);
        // ASSERT rather than EXPECT, because the next line dereferences the optional.
        ASSERT_TRUE(got.has_value()) << c.line;
        EXPECT_EQ(*got, c.expected) << c.line;
    }
}

TEST(ShellWords, AnOpenQuoteIsRefused) {
    // An unclosed single or double quote gives no value, even when its closing quote is escaped.
    for (const char* line : {"'open", "a \"open", "\"esc\\\""}) EXPECT_FALSE(splitShellWords(line).has_value()) << line;
}

// `%F` and `%f` vanish, leaving `--file=` as a bare prefix. `%%` becomes `%`, `%k` becomes the
// path passed to the parser, and `\s` in a quoted word becomes a space. Only the `[Desktop Entry]`
// group counts, and a Link gives a URL with no program.
TEST(DesktopEntry, ExecPathAndFieldCodesAreRead) {
    const struct {
        const char* text;
        const char* program;
        words arguments;
        const char* directory;
        const char* url;
    } cases[] = {
        {"[Desktop Entry]\nType=Application\nExec=xterm -T \"My term\" %F\nPath=/tmp\n", "xterm", {"-T", "My term"}, "/tmp", ""},
        {"[Desktop Entry]\nType=Application\nExec=app --file=%f 100%% %k\n", "app", {"--file=", "100%", "/x.desktop"}, "", ""},
        {"[Other]\nExec=wrong\n[Desktop Entry]\nExec=right \"a\\sb\"\nType=Application\n", "right", {"a b"}, "", ""},
        {"[Desktop Entry]\nType=Link\nURL=https://example.org/\n", "", {}, "", "https://example.org/"},
    };
    for (const auto& c : cases) {
        const auto entry = parseDesktopEntry(c.text, "/x.desktop");
        ASSERT_TRUE(entry.has_value()) << c.text;
        EXPECT_EQ(entry->program, c.program);
        EXPECT_EQ(entry->arguments, c.arguments) << c.text;
        EXPECT_EQ(entry->workingDirectory, c.directory);
        EXPECT_EQ(entry->url, c.url);
    }
}

// Refused: empty text, a Directory type, no `Exec`, an unclosed quote, an `Exec` left empty once
// field codes vanish, and keys outside any group.
TEST(DesktopEntry, EntriesThatStartNothingAreRefused) {
    for (const char* text : {"", "[Desktop Entry]\nType=Directory\nExec=x\n", "[Desktop Entry]\nType=Application\n",
                             "[Desktop Entry]\nType=Application\nExec=\"open\n", "[Desktop Entry]\nType=Application\nExec=%F\n",
                             "Type=Application\nExec=x\n"})
        EXPECT_FALSE(parseDesktopEntry(text, "/x.desktop").has_value()) << text;
}

}  // namespace
}  // namespace tes::commands
