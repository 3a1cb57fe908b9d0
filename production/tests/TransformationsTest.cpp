// The transformations of the text side, each through the text transformer as the clipboard cache runs
// it: plain text (line ends in and CR LF out), rich text (formats kept) and the edge cases.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "base/Text.h"
#include "production/KeyDef.h"
#include "production/LineOperations.h"
#include "production/TextTransformer.h"
#include "production/TitleCase.h"
#include "richtext/Rtf.h"

namespace tes {
namespace {

// Glossaries of one entry per short form; "gone.xglo" does not exist.
class TableGlossaries : public TranslationGlossaries {
public:
    // The arguments are recorded for later checks. Only the exact name "gone.xglo" is missing.
    // Other names look up the text lowered byte by byte, so "BRB" finds "brb". No match gives a
    // default result.
    translationLookupT lookUp(std::string_view fileName, std::string_view text) override {
        lastFile = std::string(fileName);
        lastText = std::string(text);
        if (fileName == "gone.xglo") return {translationLookupT::Outcome::MissingFile, {}};
        std::string key(text);
        for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const auto it = entries.find(key);
        if (it == entries.end()) return {};
        return {translationLookupT::Outcome::Found, it->second};
    }
    std::map<std::string, std::string> entries{{"brb", "be right back"},
                                               {"sig", "Best regards,\nAnn {Tab}"},
                                               {"nasa", "NASA"}};
    std::string lastFile;
    std::string lastText;
};

struct PlainCase {
    const char* name;
    std::uint8_t subKind;
    const char* arguments;
    std::u16string input;
    std::u16string expected;  // as the text formats get it: line ends CR LF
};

class TextTransformationTest : public ::testing::Test {
protected:
    // Locale C makes SortLines compare by code point, so upper-case letters sort before lower-case
    // ones.
    void SetUp() override { setSortLocale("C"); }
    void TearDown() override { setSortLocale(""); }

    std::u16string transformed(std::u16string_view input, std::uint8_t subKind, std::string_view arguments) {
        auto text = textTransformerT::fromPlainText(input);
        // Cleared before each apply, so a failure message belongs to this call alone.
        services_.failure.clear();
        text->apply(subKind, keyArgsT::parse(arguments), services_);
        // Every transformation here, including a failed translation, must leave the transformer
        // active.
        EXPECT_TRUE(text->active());
        return text->plainText();
    }

    void check(const std::vector<PlainCase>& cases) {
        for (const PlainCase& c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(transformed(c.input, c.subKind, c.arguments), c.expected);
        }
    }

    // Declared before services_, which holds its address.
    TableGlossaries glossaries_;
    transformServicesT services_{&glossaries_, {}};
};

TEST_F(TextTransformationTest, CaseChanges) {
    using namespace subkind;
    check({
        {"capitalize: the first word after separators", Capitalize, "", u"  «hELLO wORLD", u"  «Hello wORLD"},
        {"capitalize: accented", Capitalize, "", u"élan vital", u"Élan vital"},
        {"capitalize: Greek", Capitalize, "", u"αλφα βήτα", u"Αλφα βήτα"},
        {"capitalize: nothing to capitalize", Capitalize, "", u" ... ", u" ... "},
        {"uncapitalize a capitalized text", Uncapitalize, "", u"Hello world", u"hello world"},
        {"uncapitalize after separators", Uncapitalize, "", u"\"Élan vital\"", u"\"élan vital\""},
        {"uncapitalize leaves a text with another capital", Uncapitalize, "", u"Hello World", u"Hello World"},
        {"uncapitalize leaves upper case", Uncapitalize, "", u"HELLO", u"HELLO"},
        {"upper case: ß has no one-character capital and stays", UpperCase, "", u"straße é ω",
         u"STRAßE É Ω"},
        {"lower case: Greek and Cyrillic", LowerCase, "", u"ΑΒΓ ДОМ", u"αβγ дом"},
        {"toggle case", ToggleCase, "", u"Hello É", u"hELLO é"},
        {"a character above U+FFFF is kept whole", UpperCase, "", u"a\U0001D400b", u"A\U0001D400B"},
    });
}

TEST_F(TextTransformationTest, Trimming) {
    using namespace subkind;
    check({
        {"trim: spaces and the line break at the end", Trim, "", u"  text  \n", u"text"},
        {"trim: other Unicode spaces", Trim, "", u"\u00A0\u3000text\u2003", u"text"},
        {"trim leaves the lines inside", Trim, "", u" a \n b ", u"a \r\n b"},
        {"trim left", TrimLeft, "", u"\r\n\t a ", u"a "},
        {"trim right", TrimRight, "", u" a \r\n\r\n", u" a"},
        {"trim of white space only", Trim, "", u" \r\n ", u""},
    });
}

TEST_F(TextTransformationTest, LineOperations) {
    using namespace subkind;
    check({
        {"remove blank lines", RemoveBlankLines, "", u"a\n \t\nb\n\nc", u"a\r\nb\r\nc"},
        {"remove blank lines keeps the final line end", RemoveBlankLines, "", u"a\r\n  \r\nb\r\n", u"a\r\nb\r\n"},
        {"remove blank lines: all blank", RemoveBlankLines, "", u" \n\n", u""},
        {"remove empty lines keeps blank ones", RemoveEmptyLines, "", u"a\n \n\nb\n", u"a\r\n \r\nb\r\n"},
        {"remove empty lines at the start", RemoveEmptyLines, "", u"\n\na", u"a"},
        {"remove duplicate lines without case", RemoveDuplicateLines, "", u"One\none\nTwo", u"One\r\nTwo"},
        {"remove duplicate lines: accented letters", RemoveDuplicateLines, "", u"Élan\nélan\nelan",
         u"Élan\r\nelan"},
        {"remove duplicate lines: the last line is a duplicate", RemoveDuplicateLines, "", u"a\nb\nA", u"a\r\nb"},
        {"sort ascending, case-sensitive (code point order in locale C)", SortLines, "", u"b\nA\nc", u"A\r\nb\r\nc"},
        {"sort descending without case", SortLines, R"(ascending="n" caseSensitive="n")", u"b\nA\nc",
         u"c\r\nb\r\nA"},
        {"sort is stable for lines equal without case", SortLines, R"(caseSensitive="n")", u"b\nB\na",
         u"a\r\nb\r\nB"},
        {"sort removing duplicates without case", SortLines, R"(caseSensitive="n" removeDuplicates="y")",
         u"b\nB\na\nA", u"a\r\nb"},
        {"sort removing duplicates with case", SortLines, R"(removeDuplicates="y")", u"b\nB\nb", u"B\r\nb"},
        {"sort keeps the final line end", SortLines, "", u"b\r\na\r\n", u"a\r\nb\r\n"},
        {"sort: characters above U+FFFF", SortLines, "", u"\U0001F600\nz", u"z\r\n\U0001F600"},
    });
}

TEST_F(TextTransformationTest, SortLinesFollowsTheLocaleCollation) {
    setSortLocale("en_US.UTF-8");
    // The probes fall back to a skip. In locale C, "Banana" sorts before "apple" because 'B'
    // (0x42) precedes 'a' (0x61). The same order here means the collation was not applied.
    if (transformed(u"b\na", subkind::SortLines, "") != u"a\r\nb" ||
        transformed(u"Banana\napple", subkind::SortLines, "") == u"Banana\r\napple")
        GTEST_SKIP() << "the en_US.UTF-8 locale is not installed";
    EXPECT_EQ(transformed(u"Banana\napple\nÉclair\nzoo", subkind::SortLines, ""), u"apple\r\nBanana\r\nÉclair\r\nzoo");
}

TEST_F(TextTransformationTest, ReplaceAll) {
    using namespace subkind;
    check({
        {"preserve case", ReplaceAll, R"(findWhat="cat" replaceWith="dog" preserveCase="y")", u"cat Cat CAT",
         u"dog Dog DOG"},
        {"without preserve case", ReplaceAll, R"(findWhat="cat" replaceWith="dog")", u"cat Cat CAT",
         u"dog dog dog"},
        {"match case", ReplaceAll, R"(findWhat="Cat" replaceWith="dog" matchCase="y")", u"cat Cat", u"cat dog"},
        {"whole words", ReplaceAll, R"(findWhat="cat" replaceWith="dog" wholeWord="y")", u"cat concat cats cat",
         u"dog concat cats dog"},
        {"whole words next to accented letters", ReplaceAll, R"(findWhat="t" replaceWith="T" wholeWord="y")",
         u"t té t", u"T té T"},
        {"line breaks in findWhat (LF) match CR LF", ReplaceAll, R"(findWhat="a&#xA;b" replaceWith="x")",
         u"a\r\nb a b", u"x a b"},
        {"line breaks in the replacement", ReplaceAll, R"(findWhat=", " replaceWith="&#xA;")", u"a, b",
         u"a\r\nb"},
        {"accented text without case", ReplaceAll, R"(findWhat="&#xE9;clair" replaceWith="tarte" preserveCase="y")",
         u"Éclair ÉCLAIR éclair", u"Tarte TARTE tarte"},
        {"characters above 255 in the arguments", ReplaceAll, R"(findWhat="&#x3A9;" replaceWith="ohm")",
         u"5 Ω", u"5 ohm"},
        {"occurrences do not overlap", ReplaceAll, R"(findWhat="aa" replaceWith="b")", u"aaaaa", u"bba"},
        {"the replacement is not searched again", ReplaceAll, R"(findWhat="a" replaceWith="aa")", u"aba",
         u"aabaa"},
        {"an empty findWhat finds nothing", ReplaceAll, R"(findWhat="" replaceWith="x")", u"abc", u"abc"},
    });
}

TEST_F(TextTransformationTest, TitleCaseStyles) {
    using namespace subkind;
    check({
        {"Chicago", TitleCase, R"(titleCaseStyle="Chicago")", u"the lord of the rings", u"The Lord of the Rings"},
        {"Chicago is the default", TitleCase, "", u"a tale about time", u"A Tale about Time"},
        {"an unknown style is Chicago", TitleCase, R"(titleCaseStyle="Harvard")", u"war and peace",
         u"War and Peace"},
        {"Chicago capitalizes so and yet", TitleCase, "", u"not so fast", u"Not So Fast"},
        {"AP: prepositions of four letters and more", TitleCase, R"(titleCaseStyle="AP")", u"a tale about time",
         u"A Tale About Time"},
        {"APA: from is capitalized, of is not", TitleCase, R"(titleCaseStyle="apa")", u"letters from the edge of time",
         u"Letters From the Edge of Time"},
        {"Wikipedia: prepositions of five letters and more", TitleCase, R"(titleCaseStyle="Wikipedia")",
         u"walk into the woods through the night", u"Walk into the Woods Through the Night"},
        {"NYT: if in lower case, off capitalized", TitleCase, R"(titleCaseStyle="NYT")", u"what if we set off now",
         u"What if We Set Off Now"},
        {"Start: every word", TitleCase, R"(titleCaseStyle="START")", u"the lord of the rings",
         u"The Lord Of The Rings"},
        {"first and last words always", TitleCase, "", u"of mice and men to", u"Of Mice and Men To"},
        {"an acronym is kept", TitleCase, "", u"the NASA report", u"The NASA Report"},
        {"mixed case is capitalized", TitleCase, "", u"iPHONE sales", u"Iphone Sales"},
        {"an apostrophe inside a word", TitleCase, "", u"don't stop me now", u"Don't Stop Me Now"},
        {"a typographic apostrophe inside a word", TitleCase, "", u"it’s a dog’s life", u"It’s a Dog’s Life"},
        {"quotes around a word are not part of it", TitleCase, "", u"the 'big' day", u"The 'Big' Day"},
        {"accented words", TitleCase, "", u"éléphant à paris", u"Éléphant À Paris"},
        {"hyphens separate words", TitleCase, "", u"state-of-the-art design", u"State-of-the-Art Design"},
    });
}

TEST_F(TextTransformationTest, SwissKnife) {
    using namespace subkind;
    check({
        {"snake case", SwissKnife, R"(wordSeparator="_" wordTransform="lowerCase")", u"Hello World",
         u"hello_world"},
        {"capitals separate words", SwissKnife,
         R"(wordSeparator="_" wordTransform="lowerCase" capitalsSeparateWords="y")", u"HelloWorld", u"hello_world"},
        {"an acronym stays one word", SwissKnife,
         R"(wordSeparator="_" wordTransform="lowerCase" capitalsSeparateWords="y")", u"XMLParser for NASA",
         u"xml_parser_for_nasa"},
        {"capitalize each word, no separator", SwissKnife, R"(wordSeparator="" wordTransform="capitalize")",
         u"hELLO big wORLD", u"HelloBigWorld"},
        {"default: other separator runs become a space", SwissKnife, "", u"a,  b;c", u"a b c"},
        {"hyphens and underscores have their own replacements", SwissKnife,
         R"(replaceHyphensBy="+" replaceUnderscoresBy=".")", u"well-known snake_case a--b", u"well+known snake.case a b"},
        {"remove line breaks", SwissKnife, R"(removeLineBreaks="y")", u"a\nb\r\nc", u"a b c"},
        {"remove empty lines", SwissKnife, R"(removeEmptyLines="y")", u"a\n\nb\n", u"a\r\nb\r\n"},
        {"empty lines are kept otherwise", SwissKnife, "", u"a\n\nb", u"a\r\n\r\nb"},
        {"delete the start, trim the end", SwissKnife, R"(startOfLineTransform="delete" endOfLineTransform="trim")",
         u"  - item - \n\t* two.  ", u"item-\r\ntwo."},
        {"trim left and right of the end runs", SwissKnife,
         R"(startOfLineTransform="trimLeft" endOfLineTransform="trimRight")", u"  (a)  ", u"(a)"},
        {"replace the start's characters", SwissKnife, R"(startOfLineTransform="replaceChars" startOfLineChar="*")",
         u"  x", u"**x"},
        {"replace the end's characters", SwissKnife, R"(endOfLineTransform="REPLACECHARS" endOfLineChar="")",
         u"x!?", u"x"},
        {"the end runs are left without a transform", SwissKnife, "", u" (x) ", u" (x) "},
        {"a line of separators is a start run", SwissKnife, R"(startOfLineTransform="delete")", u"a\n--\nb",
         u"a\r\n\r\nb"},
        {"prefix and suffix", SwissKnife, R"(linePrefix="&lt;li&gt;" lineSuffix="&lt;/li&gt;")", u"a\nb",
         u"<li>a</li>\r\n<li>b</li>"},
        {"letter separator", SwissKnife, R"(letterSeparator=".")", u"abc de", u"a.b.c d.e"},
        {"toggle case", SwissKnife, R"(wordTransform="toggleCase")", u"Hello", u"hELLO"},
        {"upper case, accented", SwissKnife, R"(wordTransform="upperCase" wordSeparator="-")", u"été brûlant",
         u"ÉTÉ-BRÛLANT"},
        {"a letter above U+FFFF is inside the word", SwissKnife, R"(wordSeparator="_")", u"ab\U00010428cd ef",
         u"ab\U00010428cd_ef"},
        {"a combining accent is inside the word", SwissKnife, R"(wordSeparator="_")", u"cafe\u0301 noir",
         u"cafe\u0301_noir"},
    });
}

TEST_F(TextTransformationTest, Translate) {
    using namespace subkind;
    check({
        {"an entry's long form", Translate, "", u"brb", u"be right back"},
        {"the text is trimmed and replaced whole", Translate, "", u"  brb \n", u"be right back"},
        {"upper case carried over", Translate, "", u"BRB", u"BE RIGHT BACK"},
        {"capitalized carried over", Translate, "", u"Brb", u"Be right back"},
        {"case kept when asked", Translate, R"(preserveCase="n")", u"BRB", u"be right back"},
        {"a long form equal but for case is taken as it is", Translate, "", u"nasa", u"NASA"},
        {"a lower-case text leaves the long form as written", Translate, "", u"sig", u"Best regards,\r\nAnn {Tab}"},
        {"no entry: unchanged", Translate, "", u"xyz", u"xyz"},
    });
    transformed(u"brb", Translate, R"(filename="Other.xglo")");
    EXPECT_EQ(glossaries_.lastFile, "Other.xglo");
    // The lookup gets the text trimmed. A character up to 255 is passed as one byte, and one above
    // as a numeric character reference.
    transformed(u" caf\u00E9 \u03A9 ", Translate, "");
    EXPECT_EQ(glossaries_.lastText, "caf\xE9 &#x3A9;");
}

TEST_F(TextTransformationTest, TranslateWithAMissingGlossaryFailsAndLeavesTheText) {
    // A missing glossary leaves the text as it was and records a message that names the file.
    EXPECT_EQ(transformed(u"brb", subkind::Translate, R"(filename="gone.xglo")"), u"brb");
    EXPECT_EQ(services_.failure, "Cannot find file: gone.xglo");
}

TEST(TitleCaseExpert, WordsKeepTheirPlaces) {
    // Each word keeps its place in the input as a start and an exclusive end: "it's" occupies 2 to
    // 6 in "  it's ok ".
    const std::vector<wordBufferT> words = titleCaseExpertT(titleCaseStyleT::CHICAGO).words(u"  it's ok ");
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words[0].text, u"It's");
    EXPECT_EQ(words[0].start, 2u);
    EXPECT_EQ(words[0].end, 6u);
    EXPECT_EQ(words[1].text, u"Ok");
}

// --- rich text: the formats of the characters kept stay with them

CharFormat boldFormat() {
    CharFormat f;
    f.bold = true;
    return f;
}

CharFormat redFormat() {
    CharFormat f;
    // Colours are stored with red in the low byte, so 0x0000FF is red; the SetStyle test maps
    // "#FF0000" to this value.
    f.textColour = 0x0000FF;
    return f;
}

// A document from pieces "text" with a format tag: ' ' plain, 'b' bold, 'r' red.
RichDocument richOf(std::initializer_list<std::pair<std::u16string_view, char>> pieces) {
    // Any tag other than 'b' or 'r' gives the default format.
    RichDocument document;
    for (const auto& [text, tag] : pieces)
        document.append(text, tag == 'b' ? boldFormat() : tag == 'r' ? redFormat() : CharFormat{});
    return document;
}

struct RichCase {
    const char* name;
    std::uint8_t subKind;
    const char* arguments;
    RichDocument input;
    RichDocument expected;
};

TEST_F(TextTransformationTest, RichTextKeepsItsFormats) {
    using namespace subkind;
    const RichCase cases[] = {
        {"upper case", UpperCase, "", richOf({{u"bold", 'b'}, {u" red", 'r'}}),
         richOf({{u"BOLD", 'b'}, {u" RED", 'r'}})},
        {"title case", TitleCase, "", richOf({{u"the ", ' '}, {u"lord", 'b'}, {u" of rings", 'r'}}),
         richOf({{u"The ", ' '}, {u"Lord", 'b'}, {u" of Rings", 'r'}})},
        {"trim", Trim, "", richOf({{u"  ", 'b'}, {u"a", 'r'}, {u" b ", ' '}, {u"\r", 'b'}}),
         richOf({{u"a", 'r'}, {u" b", ' '}})},
        {"sort lines", SortLines, "", richOf({{u"b", 'b'}, {u"\r", ' '}, {u"a", 'r'}}),
         richOf({{u"a", 'r'}, {u"\r", ' '}, {u"b", 'b'}})},
        {"remove duplicate lines", RemoveDuplicateLines, "", richOf({{u"x", 'b'}, {u"\rX\r", ' '}, {u"y", 'r'}}),
         richOf({{u"x", 'b'}, {u"\r", ' '}, {u"y", 'r'}})},
        {"remove blank lines", RemoveBlankLines, "", richOf({{u"a\r", 'b'}, {u" \r", ' '}, {u"c", 'r'}}),
         richOf({{u"a\r", 'b'}, {u"c", 'r'}})},
        {"replace all: the replacement takes the found text's format", ReplaceAll,
         R"(findWhat="cat" replaceWith="dog" preserveCase="y")", richOf({{u"a ", ' '}, {u"Cat", 'b'}, {u" cat", 'r'}}),
         richOf({{u"a ", ' '}, {u"Dog", 'b'}, {u" dog", 'r'}})},
        {"replace all with a formatted replacement", ReplaceAll,
         R"(findWhat="cat" replaceWith="{\rtf1\ansi {\b big} dog}" replaceWithFormat="y")",
         richOf({{u"a cat", 'r'}}), richOf({{u"a ", 'r'}, {u"big", 'b'}, {u" dog", ' '}})},
        {"swiss knife", SwissKnife, R"(wordSeparator="_" wordTransform="lowerCase")",
         richOf({{u"Hello ", ' '}, {u"World", 'b'}}), richOf({{u"hello_", ' '}, {u"world", 'b'}})},
        {"swiss knife: inserted text takes the format where it goes", SwissKnife, R"(letterSeparator="-")",
         richOf({{u"a", 'b'}, {u"b", 'r'}}), richOf({{u"a", 'b'}, {u"-b", 'r'}})},
    };
    for (const RichCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Built from RTF, as the clipboard would supply rich text.
        auto text = textTransformerT::fromRichText(writeRtf(c.input));
        text->apply(c.subKind, keyArgsT::parse(c.arguments), services_);
        // Compared through RTF as the clipboard gets it: the reader's defaults on both sides.
        EXPECT_EQ(readRtf(text->richText()).document.runs(), readRtf(writeRtf(c.expected)).document.runs());
    }
}

TEST_F(TextTransformationTest, SetStyleChangesTheWholeText) {
    auto text = textTransformerT::fromPlainText(u"ab");
    text->apply(subkind::SetStyle,
                keyArgsT::parse(R"(fontName="Courier New" fontStyle="bold italic" fontSize="13.5" )"
                                R"(fontColor="#FF0000" backgroundColor="#0f0" textDecorationUnderline="y" )"
                                R"(textDecorationStyle="wavy" textDecorationLineThrough="yes")"),
                services_);
    const std::vector<tes::Run> runs = text->document().runs();
    ASSERT_EQ(runs.size(), 1u);
    const CharFormat& f = runs[0].format;
    EXPECT_EQ(f.fontName, u"Courier New");
    EXPECT_TRUE(f.bold);
    EXPECT_TRUE(f.italic);
    // 13.5 points is stored as 27 half points.
    EXPECT_EQ(f.sizeHalfPoints, 27);
    EXPECT_EQ(f.textColour, Colour{0x0000FF});
    // The three-digit "#0f0" is expanded to full green.
    EXPECT_EQ(f.backgroundColour, Colour{0x00FF00});
    EXPECT_EQ(f.underline, Underline::Wavy);
    EXPECT_TRUE(f.strike);
}

TEST_F(TextTransformationTest, SetStyleLeavesWhatIsNotGivenAndTogglesOverTheWholeText) {
    auto text = textTransformerT::fromRichText(writeRtf(richOf({{u"b", 'b'}, {u"r", 'r'}})));
    const auto setStyle = [&](std::string_view arguments) {
        text->apply(subkind::SetStyle, keyArgsT::parse(arguments), services_);
    };
    // Unknown values are ignored: "huge" and "red" change nothing, while "normal" weight clears
    // the bold.
    setStyle(R"(fontSize="huge" fontColor="red" fontWeight="normal")");  // only the weight is understood
    EXPECT_FALSE(text->document().formatAt(0).bold);
    EXPECT_EQ(text->document().formatAt(1).textColour, Colour{0x0000FF});

    FormatChange underline;
    underline.underline = Underline::Single;
    // Underlines only the first character, leaving the text half underlined.
    text->document().applyFormat({0, 1}, underline);
    // A toggle sets the underline everywhere when any part lacks it, and clears it everywhere when
    // all of it has it.
    setStyle(R"(textDecorationUnderline="toggle")");  // half underlined: all of it
    EXPECT_EQ(text->document().formatAt(0).underline, Underline::Single);
    EXPECT_EQ(text->document().formatAt(1).underline, Underline::Single);
    setStyle(R"(textDecorationUnderline="t")");  // all underlined: none of it
    EXPECT_EQ(text->document().formatAt(0).underline, Underline::None);
    EXPECT_EQ(text->document().formatAt(1).underline, Underline::None);
    // "set" followed by "reset" leaves no strike-through.
    setStyle(R"(textDecorationLineThrough="set")");
    setStyle(R"(textDecorationLineThrough="reset")");
    EXPECT_FALSE(text->document().formatAt(1).strike);
}

}  // namespace
}  // namespace tes
