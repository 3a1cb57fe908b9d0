/*
 * Checks the writing side of the long form and its normalisation. writeKey and writeCommand build
 * token text, and writeCombination turns modifier flags and a key into a combination.
 * canonicalText and normalizeKeyCombination bring combinations to one spelling, and
 * resolveVariableReferences replaces $(name) references through a lookup the caller supplies.
 * Several tests read the written text back with parserT or parseKeyToken, tying the writer to the
 * tokenizer's grammar.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "production/KeyParse.h"
#include "production/KeySequenceDef.h"

namespace tes {
namespace {

TEST(KeyWrite, WriteKey) {
    EXPECT_EQ(writeKey("Tab"), "{Tab}");
    // A count of 1 writes no number, so the default count and an explicit 1 share one form.
    EXPECT_EQ(writeKey("Tab", 1), "{Tab}");
    EXPECT_EQ(writeKey("Backspace", 3), "{Backspace 3}");
    // A count of 0 is kept: it reads back as "produce nothing", not as one key.
    EXPECT_EQ(writeKey("Backspace", 0), "{Backspace 0}");
    // A negative count is clamped to 0, the same text as an explicit 0.
    EXPECT_EQ(writeKey("Backspace", -4), "{Backspace 0}");
}

TEST(KeyWrite, WriteCommand) {
    struct Case {
        const char* name;
        const char* content;
        const char* expected;
    };
    // Line breaks in content become "\n", whether written as "\r\n" or as a lone "\r". A table
    // command that takes content keeps both tags even when empty, while ShortDate, which takes
    // none, gets a single tag. A name outside the table gets a closing tag only when content is
    // given.
    const Case cases[] = {
        {"Stop", "", "{Stop}"},
        {"Wait", "100", "{Wait}100{/Wait}"},
        {"PasteText", "a\r\nb\rc\nd", "{PasteText}a\nb\nc\nd{/PasteText}"},
        // A command that takes content keeps its closing tag when the content is empty.
        {"PasteRichText", "", "{PasteRichText}{/PasteRichText}"},
        {"AM_PM_string", "", "{AM_PM_string}{/AM_PM_string}"},
        {"ShortDate", "", "{ShortDate}"},
        {"Unknown", "", "{Unknown}"},
        {"Unknown", "x", "{Unknown}x{/Unknown}"},
    };
    for (const Case& c : cases) EXPECT_EQ(writeCommand(c.name, c.content), c.expected) << c.name;
}

// What the writer gives for an empty content reads back as the same command.
TEST(KeyWrite, EmptyContentRoundTripsForEveryCommand) {
    // Keyboard entries are skipped. Every command, date and directive written with empty content
    // must parse back to its own entry, leave no rest, and have that text as its canonical form.
    for (const keyDefT& def : keyTable()) {
        if (def.keyClass() == KeyClass::Keyboard) continue;
        const std::string text = writeCommand(def.name, "");
        parserT parser;
        parser.setText(text);
        const auto t = parser.next();
        ASSERT_TRUE(t) << text;
        EXPECT_TRUE(parser.rest().empty()) << text;
        EXPECT_EQ(t->items.front(), &def) << text;
        EXPECT_EQ(t->content(), "") << text;
        EXPECT_EQ(t->canonicalText(), text);
    }
}

TEST(KeyWrite, WriteCombination) {
    struct Case {
        KeyModifiers modifiers;
        const char* key;
        const char* expected;
    };
    // By the expected outputs the flags read Ctrl, Alt, Win, Shift, and the canonical order is
    // Ctrl Alt WinL Shift. A character with no modifier or with Shift alone gives "", as it is
    // ordinary typing; an empty key gives "" too.
    const Case cases[] = {
        {{true, false, false, true}, "x", "{Ctrl Shift x}"},  // Control + Right Shift + x
        {{true, true, true, true}, "F5", "{Ctrl Alt WinL Shift F5}"},
        {{false, false, false, false}, "F5", "{F5}"},
        {{false, false, false, true}, "Tab", "{Shift Tab}"},
        {{false, false, false, false}, "a", ""},
        {{false, false, false, true}, "a", ""},
        {{false, true, false, false}, "a", "{Alt a}"},
        {{false, false, true, false}, "e", "{WinL e}"},
        {{true, false, false, false}, "", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(writeCombination(c.modifiers, c.key), c.expected) << c.key;
}

TEST(KeyWrite, CanonicalText) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // Left and right modifier names collapse to one, modifiers are sorted and merged, a count of 1
    // is dropped, and names take the table's case. Content line breaks become "\n". SetVariable's
    // list is laid out one argument per line with aligned '=' only when it holds nothing but
    // name="value" pairs.
    const Case cases[] = {
        {"{LeftControl RightShift x}", "{Ctrl Shift x}"},
        {"{shift ctrl end}", "{Ctrl Shift End}"},
        {"{RightAlt WinR LeftShift RightControl Tab 2}", "{Ctrl Alt WinL Shift Tab 2}"},
        {"{Ctrl LeftControl v}", "{Ctrl v}"},
        {"{tab 1}", "{Tab}"},
        {"{backspace 0}", "{Backspace 0}"},
        {"{Ctrl 5 2}", "{Ctrl 5 2}"},
        {"{Shift a}", "{Shift a}"},
        {"{RightControl}", "{Ctrl}"},
        {"{numenter}", "{NumEnter}"},
        {"{short_date}-1{/SHORT_DATE}", "{Short_Date}-1{/Short_Date}"},
        {"{wrap}", "{Wrap}"},
        {"{pastetext}a\r\nb{/PASTETEXT}", "{PasteText}a\nb{/PasteText}"},
        {"{Launch}notepad.exe|x.txt{/Launch}", "{Launch}notepad.exe|x.txt{/Launch}"},
        {"{SetVariable}variableName=\"city\" variableValue=\"Paris\"{/SetVariable}",
         "{SetVariable}\n    variableName  = \"city\"\n    variableValue = \"Paris\"\n{/SetVariable}"},
        // Free text that looks like arguments stays as it is.
        {"{PasteText}a=\"b\"{/PasteText}", "{PasteText}a=\"b\"{/PasteText}"},
        // A list with something else in it is not rewritten.
        {"{SetVariable}variableName=\"a\" junk{/SetVariable}",
         "{SetVariable}variableName=\"a\" junk{/SetVariable}"},
        {"plain\r\ntext", "plain\r\ntext"},
    };
    for (const Case& c : cases) {
        const auto t = parseKeyToken(c.text, 0);
        // Rows not starting with '{' are no token: parseKeyToken gives nothing and the text must
        // count as plain.
        if (c.text[0] != '{') {
            EXPECT_FALSE(t);
            EXPECT_TRUE(isPlainText(c.text));
            continue;
        }
        ASSERT_TRUE(t) << c.text;
        EXPECT_EQ(t->canonicalText(), c.expected) << c.text;
    }
}

TEST(KeyWrite, NormalizeKeyCombination) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // The input is the inside of the braces only. The result is "" for braces, outer spaces, two
    // non-modifier keys, a count other than 1, modifiers alone, commands, unknown names, and a
    // character with Shift alone or no modifier. A letter is lower-cased under Ctrl.
    const Case cases[] = {
        {"ctrl shift f5", "Ctrl Shift F5"},
        {"Shift Ctrl F5", "Ctrl Shift F5"},
        {"RightControl LeftShift F5", "Ctrl Shift F5"},
        {"Ctrl X", "Ctrl x"},
        {"Ctrl x", "Ctrl x"},
        {"alt 5", "Alt 5"},
        {"Shift Tab", "Shift Tab"},
        {"F5", "F5"},
        {"Ctrl F5 1", "Ctrl F5"},
        {"NumEnter", "NumEnter"},
        {"loneleftshift", "LoneLeftShift"},
        {"Ctrl ;", "Ctrl ;"},
        {"Ctrl }", "Ctrl }"},
        {"a", ""},
        {"Shift a", ""},
        {"Ctrl", ""},
        {"Ctrl Shift", ""},
        {"Ctrl F5 2", ""},
        {"F5 F6", ""},
        {"Ctrl LoneLeftShift", ""},
        {"Ctrl Wait", ""},
        {"Wait", ""},
        {"Foo", ""},
        {"{Ctrl x}", ""},
        {" Ctrl x", ""},
        {"Ctrl x ", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(normalizeKeyCombination(c.text), c.expected) << c.text;
}

TEST(KeyWrite, VariableReferences) {
    // std::less<> lets find() take a string_view without building a string.
    const std::map<std::string, std::string, std::less<>> vars = {{"city", "Paris"}, {"a-b_1", "X"}, {"e", ""}};
    // Unknown names give nullopt, which leaves their reference untouched.
    const VariableLookup lookup = [&](std::string_view name) -> std::optional<std::string> {
        const auto it = vars.find(name);
        if (it == vars.end()) return std::nullopt;
        return it->second;
    };
    struct Case {
        const char* text;
        const char* expected;
    };
    // An unknown name, an empty name, a missing ")" or a space in the name leave the text as is.
    // "$$(city)" keeps its first "$". "$($(city))" resolves only the inner reference, so a
    // replacement is never resolved again. A known name with an empty value vanishes.
    const Case cases[] = {
        {"I live in $(city).", "I live in Paris."},
        {"$(nothing)", "$(nothing)"},
        {"$(city)$(city)", "ParisParis"},
        {"$$(city)", "$Paris"},
        {"$($(city))", "$(Paris)"},
        {"$()", "$()"},
        {"$(city", "$(city"},
        {"$(ci ty)", "$(ci ty)"},
        {"$(a-b_1)", "X"},
        {"[$(e)]", "[]"},
        {"no reference", "no reference"},
        {"$", "$"},
        {"$(", "$("},
    };
    for (const Case& c : cases) EXPECT_EQ(resolveVariableReferences(c.text, lookup), c.expected) << c.text;

    const auto t = parseKeyToken("{PasteText}in $(city){/PasteText}", 0);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->resolvedContent(lookup), "in Paris");
    // Without a lookup the content stays unresolved.
    EXPECT_EQ(t->resolvedContent(nullptr), "in $(city)");
}

}  // namespace
}  // namespace tes
