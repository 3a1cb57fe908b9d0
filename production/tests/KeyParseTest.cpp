/*
 * Checks the long-form tokenizer: a parserT splits a text into tokens, one per next() call. Each
 * token is text, a line break, a key combination, or a named command whose content runs to its
 * closing tag. The helpers describe and tokens turn every token of a text into a short string, so
 * a whole grammar table can be compared row by row. Other tests check token spans and repeat
 * counts, what rest() keeps after each token, and the one-token and plain-text predicates. Further
 * tests check that every table name reads and writes back, and that random input is always covered
 * by tokens from start to end.
 */
#include "production/KeyParse.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace tes {
namespace {

// One token as a short text: "t:abc" text, "lb" line break, "k:{...}" key combination (canonical),
// "Name(content)" command, date or directive.
std::string describe(const keySequenceT& t) {
    // Classes with a fixed spelling return here; commands, dates and directives fall through to
    // the name-based form below.
    switch (t.keyClass()) {
    case KeyClass::String: return "t:" + std::string(t.content());
    case KeyClass::LineBreak: return "lb";
    // The canonical text is used, not the source, so "{ctrl v}" is described as "k:{Ctrl v}" and
    // the tables show the normalised spelling.
    case KeyClass::Keyboard: return "k:" + t.canonicalText();
    case KeyClass::None: return "?";
    default: break;
    }
    // first() is the table entry of the token's first item. For "{Short_Date}-1{/Short_Date}" this
    // gives "Short_Date", and because that entry takes content the result is "Short_Date(-1)". A
    // command without content, such as {Stop}, is just its name.
    std::string out(t.first().name);
    if (t.first().takesContent) out += "(" + std::string(t.content()) + ")";
    return out;
}

// Runs a fresh parser over the whole text and joins the descriptions with " | "; an empty text
// gives an empty string. The boundary flag goes to setText and decides whether a line break at the
// very start becomes its own token.
std::string tokens(std::string_view text, bool boundary = false) {
    parserT parser;
    parser.setText(std::string(text), boundary);
    std::string out;
    // next() gives an empty result once the text is used up, which ends the loop.
    while (auto t = parser.next()) {
        if (!out.empty()) out += " | ";
        out += describe(*t);
    }
    return out;
}

struct TokenCase {
    const char* text;
    const char* expected;
};

// Each row pairs a text with the exact token list it must give. The rows show that '<' and '>' may
// stand for the braces and that names match in any case. They also show that a count must be
// digits after a single space. Whatever fails the grammar stays as text instead of being dropped
// or raising an error.
TEST(KeyParse, KeyTokenGrammar) {
    const TokenCase cases[] = {
        {"{Tab}", "k:{Tab}"},
        {"{Backspace 3}", "k:{Backspace 3}"},
        {"{Ctrl V}", "k:{Ctrl V}"},
        {"{ctrl v}", "k:{Ctrl v}"},
        {"{Ctrl Shift End}", "k:{Ctrl Shift End}"},
        {"{Alt F4}", "k:{Alt F4}"},
        {"{Ctrl 5 2}", "k:{Ctrl 5 2}"},
        {"{Ctrl 5}", "k:{Ctrl 5}"},
        {"{PasteText}Dear Sir{/PasteText}", "PasteText(Dear Sir)"},
        {"{PasteText}a{/pastetext}", "PasteText(a)"},
        {"<Ctrl V}", "k:{Ctrl V}"},
        {"{Ctrl V>", "k:{Ctrl V}"},
        {"<PasteText>x</PASTETEXT}", "PasteText(x)"},
        {"{Tab 3}", "k:{Tab 3}"},
        {"{Backspace 0}", "k:{Backspace 0}"},
        {"{Tab Tab}", "k:{Tab Tab}"},
        {"{Shift 3}", "k:{Shift 3}"},
        {"{Ctrl }}", "k:{Ctrl }}"},
        {"{Ctrl {}", "k:{Ctrl {}"},
        {"{LoneLeftShift}", "k:{LoneLeftShift}"},
        {"{Stop}", "Stop"},
        {"{NoSpacing}", "NoSpacing"},
        {"{ShortDate}", "ShortDate"},
        {"{Short_Date}-1{/Short_Date}", "Short_Date(-1)"},
        // Plain text: unknown names, missing closing tags, commands in combinations, bad counts.
        {"{Foo}", "t:{Foo}"},
        {"{PasteText}abc", "t:{PasteText}abc"},
        {"{Ctrl Wait}", "t:{Ctrl Wait}"},
        {"{Home 2 3}", "t:{Home 2 3}"},
        {"{Ctrl VV}", "t:{Ctrl VV}"},
        {"{V}", "t:{V}"},
        {"{Tab x}", "t:{Tab x}"},
        {"{Tab 3 }", "t:{Tab 3 }"},
        {"{Ctrl  V}", "t:{Ctrl  V}"},
        {"{PasteText x}{/PasteText}", "t:{PasteText x}{/PasteText}"},
        {"{Stop x}", "t:{Stop x}"},
        {"{Wait 3}", "t:{Wait 3}"},
        {"{Tab", "t:{Tab"},
        {"{", "t:{"},
        {"}", "t:}"},
        {"{}", "t:{}"},
        {"{ Tab}", "t:{ Tab}"},
        {"{Tab,}", "t:{Tab,}"},
        {"{Ctrl \x1F}", "t:{Ctrl \x1F}"},
        // Scanning goes on after an opening mark that starts nothing.
        {"{{Tab}", "t:{ | k:{Tab}"},
        {"a<b>c{Tab}", "t:a<b>c | k:{Tab}"},
        {"{Foo}{Tab}{Bar}", "t:{Foo} | k:{Tab} | t:{Bar}"},
        {"x{Ctrl Wait}{Wait}9{/Wait}", "t:x{Ctrl Wait} | Wait(9)"},
        // The first closing tag of the same name ends the content; contents do not nest.
        {"{PasteText}a{/PasteText}b{/PasteText}", "PasteText(a) | t:b{/PasteText}"},
        {"{PasteText}{PasteText}x{/PasteText}{/PasteText}", "PasteText({PasteText}x) | t:{/PasteText}"},
        {"{PasteText}{Tab}{/PasteText}", "PasteText({Tab})"},
        {"{PlayText}a{/PasteText}b{/PlayText}", "PlayText(a{/PasteText}b)"},
        {"{PasteText}a{/PasteTextX}b{/PasteText}", "PasteText(a{/PasteTextX}b)"},
        {"{PasteText}{/PasteText}", "PasteText()"},
        {"Dear {PasteText}Sir{/PasteText}, hello{Enter}", "t:Dear  | PasteText(Sir) | t:, hello | k:{Enter}"},
    };
    // The source text goes into the failure message, so a failing row can be told apart from the
    // others.
    for (const TokenCase& c : cases) EXPECT_EQ(tokens(c.text), c.expected) << c.text;
}

// parseKeyToken reads one token at the given offset. Both spellings give the same table items, yet
// content() keeps the letter as typed, so the character key's case survives.
TEST(KeyParse, CaseOfNamesDoesNotMatter) {
    const auto a = parseKeyToken("{ctrl v}", 0);
    const auto b = parseKeyToken("{Ctrl V}", 0);
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->items.size(), 2u);
    EXPECT_EQ(a->items, b->items);
    EXPECT_EQ(a->items[1]->kind, CHARACTER_KEY);
    EXPECT_EQ(a->content(), "v");
    EXPECT_EQ(b->content(), "V");
}

// "ab" is a text token spanning bytes 0 to 2. The combination then carries three items (two
// modifiers and a character key), its trailing 4 in repeatCount and the character in content().
// Wait's content is what lies between its two tags.
TEST(KeyParse, TokenSpansAndCounts) {
    const std::string text = "ab{Ctrl Shift x 4}{Wait}250{/Wait}";
    parserT parser;
    parser.setText(text);
    auto t = parser.next();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->kind(), TEXT_KEY);
    EXPECT_EQ(t->tokenStart, 0u);
    EXPECT_EQ(t->tokenEnd, 2u);

    t = parser.next();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->keyClass(), KeyClass::Keyboard);
    EXPECT_EQ(t->sourceText(), "{Ctrl Shift x 4}");
    EXPECT_EQ(t->repeatCount, 4);
    ASSERT_EQ(t->items.size(), 3u);
    EXPECT_EQ(t->items[0]->name, "Ctrl");
    EXPECT_EQ(t->items[1]->name, "Shift");
    EXPECT_EQ(t->items[2]->kind, CHARACTER_KEY);
    EXPECT_EQ(t->content(), "x");

    t = parser.next();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->kind(), WAIT_KEY);
    EXPECT_EQ(t->sourceText(), "{Wait}250{/Wait}");
    EXPECT_EQ(t->content(), "250");
    // A used-up parser keeps returning nothing on further calls.
    EXPECT_FALSE(parser.next());
    EXPECT_FALSE(parser.next());
}

// A count too large for any integer is clamped to kMaxRepeatCount instead of failing the parse.
// 10000 stays as it is, leading zeros are read as decimal (0010 gives 10), and 10001 is clamped,
// so these rows put the bound at 10000.
TEST(KeyParse, HugeRepeatCountsAreBounded) {
    const auto t = parseKeyToken("{Backspace 99999999999999999999999999999}", 0);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->repeatCount, kMaxRepeatCount);
    EXPECT_EQ(parseKeyToken("{Tab 10000}", 0)->repeatCount, 10000);
    EXPECT_EQ(parseKeyToken("{Tab 0010}", 0)->repeatCount, 10);
    EXPECT_EQ(parseKeyToken("{Ctrl v 10001}", 0)->repeatCount, kMaxRepeatCount);
}

// Line breaks next to key tokens are split off; the boundary flag decides about the very start.
TEST(KeyParse, LineBreakTokens) {
    struct Case {
        const char* text;
        bool boundary;
        const char* expected;
    };
    // After a key token, one break character (\n, \r or \v) becomes "lb", so "\r\n" leaves its
    // "\n" as text. Before a key token, a trailing "\n" of a longer text is split off, while
    // "\r\n" and a text of only "\n" stay text. A "\n" at the very start becomes "lb" only with
    // the boundary flag. A break before the end of the text stays in the text.
    const Case cases[] = {
        {"abc\n{Tab}", false, "t:abc | lb | k:{Tab}"},
        {"abc\r\n{Tab}", false, "t:abc\r\n | k:{Tab}"},
        {"\n{Tab}", false, "t:\n | k:{Tab}"},
        {"\n{Tab}", true, "lb | k:{Tab}"},
        {"\nabc{Tab}", true, "lb | t:abc | k:{Tab}"},
        {"\nabc{Tab}", false, "t:\nabc | k:{Tab}"},
        {"\nabc\n{Tab}", true, "lb | t:abc | lb | k:{Tab}"},
        {"\n\n{Tab}", true, "lb | t:\n | k:{Tab}"},
        {"{Tab}\nabc", false, "k:{Tab} | lb | t:abc"},
        {"{Tab}\n{Tab}", false, "k:{Tab} | lb | k:{Tab}"},
        {"{Tab}\r\n{Tab}", false, "k:{Tab} | lb | t:\n | k:{Tab}"},
        {"{Tab}\v{Tab}", false, "k:{Tab} | lb | k:{Tab}"},
        {"{Tab}abc\n", false, "k:{Tab} | t:abc\n"},
        {"abc\n", false, "t:abc\n"},
        {"abc\n", true, "t:abc\n"},
        {"\n", true, "lb"},
        {"\n", false, "t:\n"},
        {"", false, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(tokens(c.text, c.boundary), c.expected) << c.text;
}

// rest() is the unparsed text after the last returned token, so at first it is the whole text.
TEST(KeyParse, RestIsTheTextAfterTheLastTokenReturned) {
    parserT parser;
    parser.setText("Hi\n{Tab}{Wait}5{/Wait}\n");
    EXPECT_EQ(parser.rest(), "Hi\n{Tab}{Wait}5{/Wait}\n");
    ASSERT_TRUE(parser.next());  // "Hi"
    EXPECT_EQ(parser.rest(), "\n{Tab}{Wait}5{/Wait}\n");
    ASSERT_TRUE(parser.next());  // line break
    EXPECT_EQ(parser.rest(), "{Tab}{Wait}5{/Wait}\n");
    ASSERT_TRUE(parser.next());  // Tab
    EXPECT_EQ(parser.rest(), "{Wait}5{/Wait}\n");
    ASSERT_TRUE(parser.next());  // Wait
    EXPECT_EQ(parser.rest(), "");  // one line break is no rest

    // setText starts over on a new text, so one parser object can be reused.
    parser.setText("{Tab}\n\n");
    ASSERT_TRUE(parser.next());
    EXPECT_EQ(parser.rest(), "\n\n");  // two are
    parser.setText("{Tab}\r");
    ASSERT_TRUE(parser.next());
    EXPECT_EQ(parser.rest(), "");
}

// The producer cuts a long form one token at a time and parses the rest again.
TEST(KeyParse, ProducingTokenByTokenKeepsOrDropsTheFinalLineBreak) {
    // Each round parses only the previous rest() and appends text tokens as their content and
    // every other token in canonical form. It stops when rest() is empty or no token comes. A
    // single break after {Enter} vanishes because rest() drops it, while "\n\n" survives whole,
    // and "a\n{Tab}b" comes back unchanged.
    const auto produce = [](std::string longForm) {
        std::string out;
        parserT parser;
        while (!longForm.empty()) {
            parser.setText(longForm);
            const auto t = parser.next();
            if (!t) break;
            out += t->kind() == TEXT_KEY ? std::string(t->content()) : t->canonicalText();
            longForm = std::string(parser.rest());
        }
        return out;
    };
    EXPECT_EQ(produce("Hello{Enter}\n"), "Hello{Enter}");
    EXPECT_EQ(produce("Hello{Enter}\n\n"), "Hello{Enter}\n\n");
    EXPECT_EQ(produce("a\n{Tab}b"), "a\n{Tab}b");
}

TEST(KeyParse, OneTokenAndPlainTextChecks) {
    struct Case {
        const char* text;
        bool oneToken;
        bool plainText;
    };
    // isOneToken holds when the whole text is exactly one token, with a single trailing "\n"
    // allowed but not "\r\n". isPlainText holds when that token is text, so an unknown name like
    // {Foo} counts as plain. An empty text is neither.
    const Case cases[] = {
        {"abc", true, true},
        {"abc\n", true, true},
        {"{Foo}", true, true},
        {"{Tab}", true, false},
        {"{Tab}\n", true, false},
        {"{Tab}\r\n", false, false},
        {"{PasteText}x{/PasteText}", true, false},
        {"a{Tab}", false, false},
        {"{Tab}a", false, false},
        {"{Tab}{Tab}", false, false},
        {"", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isOneToken(c.text), c.oneToken) << c.text;
        EXPECT_EQ(isPlainText(c.text), c.plainText) << c.text;
    }
}

// The calls on the two parsers are interleaved: a position kept anywhere but in each object would
// make one parser's results move the other's.
TEST(KeyParse, EachParserHasItsOwnState) {
    parserT a;
    parserT b;
    a.setText("x{Tab}");
    b.setText("{Enter}y");
    EXPECT_EQ(describe(*a.next()), "t:x");
    EXPECT_EQ(describe(*b.next()), "k:{Enter}");
    EXPECT_EQ(describe(*a.next()), "k:{Tab}");
    EXPECT_EQ(describe(*b.next()), "t:y");
}

// Every name of the table reads back as its own key and writes back under its own name.
TEST(KeyParse, EveryTableNameParsesToItsKey) {
    // Entries that take content are written with writeCommand, the rest with writeKey. The parse
    // must use the whole text, yield exactly that table entry by address, and write back to the
    // same text.
    for (const keyDefT& def : keyTable()) {
        const std::string text = def.takesContent ? writeCommand(def.name, "x") : writeKey(def.name);
        parserT parser;
        parser.setText(text);
        const auto t = parser.next();
        ASSERT_TRUE(t) << text;
        EXPECT_TRUE(parser.rest().empty()) << text;
        ASSERT_EQ(t->items.size(), 1u) << text;
        EXPECT_EQ(t->items.front(), &def) << text;
        EXPECT_EQ(t->content(), def.takesContent ? "x" : "") << text;
        const std::string writtenBack =
            def.takesContent ? writeCommand(t->first().name, t->content()) : writeKey(t->first().name);
        EXPECT_EQ(writtenBack, text);
        // Modifier entries skip the canonical check, since canonicalText may spell a modifier
        // under another name ({RightControl} becomes {Ctrl}).
        if (!isModifierKey(def)) {
            EXPECT_EQ(t->canonicalText(), text);
        }
    }
}

// Tokens always cover the text in order, whatever it holds, and key tokens read back unchanged.
TEST(KeyParse, ArbitraryInputIsCoveredWithoutGaps) {
    // The pieces hold both kinds of marks, key and command names, a huge count, a variable opener,
    // a NUL and a high byte. Random joins of them reach most branches of the grammar.
    const std::vector<std::string> pieces = {
        "{", "}", "<", ">", "/", " ", "\n", "\r", "\v", "Ctrl", "ctrl", "Tab", "PasteText", "Wait",
        "x", "V", "5", "99999999999", "$(", ")", "&", "\"", "=", std::string(1, '\0'), "\xE9", "Foo"};
    // A fixed seed makes every run see the same 3000 texts.
    std::mt19937 rng(20240611);
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        // Between 0 and 23 pieces per text, so empty texts occur too.
        const int n = static_cast<int>(rng() % 24);
        for (int i = 0; i < n; ++i) text += pieces[rng() % pieces.size()];
        parserT parser;
        // The boundary flag is drawn at random as well.
        parser.setText(text, (rng() & 1) != 0);
        std::size_t pos = 0;
        while (auto t = parser.next()) {
            // Each token starts where the previous one ended, is not empty, and holds its content.
            // pos must then reach the text's size, so no byte is skipped.
            ASSERT_EQ(t->tokenStart, pos) << text;
            ASSERT_GT(t->tokenEnd, t->tokenStart) << text;
            ASSERT_LE(t->contentStart + t->contentLength, t->tokenEnd) << text;
            pos = t->tokenEnd;
            if (t->keyClass() == KeyClass::Keyboard) {
                const std::string canonical = t->canonicalText();
                // The canonical text of a combination must parse again and give itself back, so
                // canonical forms are fixed points.
                const auto again = parseKeyToken(canonical, 0);
                ASSERT_TRUE(again) << canonical;
                EXPECT_EQ(again->canonicalText(), canonical);
            }
        }
        EXPECT_EQ(pos, text.size()) << text;
    }
}

// 5000 command openings without closing tags, each of which must search the long text for its tag.
// None finds one, so everything before the final {Tab} is one text token. That token ends 5 bytes
// before the end, the length of "{Tab}".
TEST(KeyParse, ManyUnclosedCommandsParseAsText) {
    std::string text;
    for (int i = 0; i < 5000; ++i) text += "{PasteText}abc{PlayText}";
    text += "{Tab}";
    parserT parser;
    parser.setText(text);
    auto t = parser.next();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->kind(), TEXT_KEY);
    EXPECT_EQ(t->tokenEnd, text.size() - 5);
    t = parser.next();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->kind(), TAB_KEY);
    EXPECT_FALSE(parser.next());
}

TEST(KeyParse, ClosingTagsFoundLaterStillEndEarlierCommands) {
    // The closing-tag search of one command must not hide a tag for a later one.
    EXPECT_EQ(tokens("{PasteText}a{PasteText}b{/PasteText}"), "PasteText(a{PasteText}b)");
    // The first two PasteText commands close; the third has no closing tag left, so it falls back
    // to text together with what follows it.
    EXPECT_EQ(tokens("x{PasteText}a{/PasteText}{PasteText}b{/PasteText}{PasteText}c"),
              "t:x | PasteText(a) | PasteText(b) | t:{PasteText}c");
}

}  // namespace
}  // namespace tes
