/*
 * Tests reading and writing glossary files through loadGlossary, reloadGlossary and saveGlossary.
 * A file is trusted only when its last-write time matches the timestamp in its header and
 * checkEveryLine is off; a trusted file's lines are taken as they stand. Otherwise each line is
 * checked, and questions go to a scriptedPrompt whose answers decide whether a bad line is skipped
 * or the load stops. Other tests cover include chains, cycles and depth, implicit includes, saves
 * that fail without touching the old file, type peeking, include colors and backup copies.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>

#include "base/FileList.h"
#include "glossary/GlossaryBackup.h"
#include "glossary/GlossaryIO.h"
#include "glossary/GlossaryParse_xglo.h"
#include "glossary/tests/GlossaryTestUtil.h"

namespace tes {
namespace {

using namespace tes::testing;
using enum glossaryTypeT;

// The header timestamp of the test files. writeForeign gives them a different last-write time, so
// they are checked line by line.
const std::string stamp = "12/10/2026 5:44:22 PM";

class GlossaryFile : public ::testing::Test {
protected:
    // Every load reports to prompt and resolves relative names in the temporary folder. Tests
    // change other context fields after this as needed.
    GlossaryFile() {
        context.userFolder = folder.path();
        context.prompt = &prompt;
    }

    std::string file(const std::string& name) const { return folder.file(name); }

    // Writes a file that some other editor saved (its last-write time is not its timestamp).
    void writeForeign(const std::string& name, const std::string& bytes) {
        writeFile(file(name), bytes);
        // 1,000,000,000 seconds after the epoch never matches stamp, so such a file is never
        // trusted.
        setLastWrite(file(name), 1'000'000'000);
    }

    std::vector<std::string> entries(const glossaryT& g) const {
        std::vector<std::string> out;
        for (const pairT* p : g.pairs.items()) {
            std::string e = std::string(p->shortForm()) + "=" + p->longForm();
            // A display form shows as "|text"; a null display form adds nothing.
            if (p->displayForm() != nullptr) e += "|" + std::string(p->displayForm());
            out.push_back(e);
        }
        return out;
    }

    tempFolder folder;
    scriptedPrompt prompt;
    glossaryContextT context;
};

TEST_F(GlossaryFile, RoundTripIsByteExact) {
    writeForeign("before.xglo", xgloText("W_N_P_GLOSSARY_TYPE", stamp,
                                         {"<entries>", "<data short=\"zz\" long=\"from before\" />", "</entries>"}));
    writeForeign("after.xglo", xgloText("W_N_P_GLOSSARY_TYPE", stamp, {}));
    const std::string original =
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?>\r\n"
        "\r\n"
        "<glossary type=\"W_N_P_GLOSSARY_TYPE\" timestamp=\"12/10/2026 5:44:22 PM\" >\r\n"
        "\r\n"
        "<include file=\"before.xglo\" color=\"#FF0000\" />\r\n"
        "<include file=\"missing.xglo\" color=\"#FCE4E7\" />\r\n"
        "\r\n"
        "\r\n"
        "<entries>\r\n"
        "\r\n"
        "<data short=\"a\" long=\"a&amp;b &quot;c&quot; &lt;d&gt; &#x41F;\" />\r\n"
        "<data short=\"a\" long=\"apple\" />\r\n"
        "\r\n"
        "<data short=\"b\" long=\"line one&#xD;&#xA;line two\" display=\"Two lines\" />\r\n"
        "<data short=\"brb\" long=\"be right back\" />\r\n"
        "\r\n"
        "<data short=\"caf\" long=\"caf\xE9\" />\r\n"
        "\r\n"
        "</entries>\r\n"
        "\r\n"
        "<include file=\"after.xglo\" color=\"#00FF00\" />\r\n"
        "\r\n"
        "\r\n"
        "</glossary>\r\n";
    writeForeign("main.xglo", original);

    glossaryT g(file("main.xglo"));
    ASSERT_TRUE(loadGlossary(g, context));
    // The missing include is reported once under this caption, but the load still succeeds.
    EXPECT_TRUE(prompt.captions() == std::vector<std::string>{"Attempt to Open Glossary Fails"});
    int index = -1;
    ASSERT_TRUE(g.pairs.findShort("b", anyIncludeIndex, index));
    // The character references for CR and LF are decoded into the long form.
    EXPECT_STREQ(g.pairs.at(index)->longForm(), "line one\r\nline two");
    // ownIndex limits the search to the file's own entries, because two own entries share the
    // short form "a".
    ASSERT_TRUE(g.pairs.findShort("a", g.ownIndex(), index));
    // Named entities are decoded, but the reference &#x41F; stays as text.
    EXPECT_STREQ(g.pairs.at(index)->longForm(), "a&b \"c\" <d> &#x41F;");
    EXPECT_TRUE(g.pairs.findShort("zz", anyIncludeIndex, index));  // the include's entry is merged...
    ASSERT_TRUE(saveGlossary(g, context, {.keepTimestamp = true}));
    // keepTimestamp leaves the header time unchanged. Blank lines, include lines in their places,
    // the missing include and the encoded characters all come back byte for byte.
    EXPECT_EQ(readFile(file("main.xglo")), original);  // ...but only the own entries are written

    // Saved by this program, it is trusted and reads back the same.
    glossaryT again(file("main.xglo"));
    // After the save the last-write time matches the header, so this load takes the lines without
    // checks.
    ASSERT_TRUE(loadGlossary(again, context));
    EXPECT_EQ(entries(again), entries(g));
    ASSERT_TRUE(saveGlossary(again, context, {.keepTimestamp = true}));
    EXPECT_EQ(readFile(file("main.xglo")), original);
}

TEST_F(GlossaryFile, GroupsAreSeparatedPerType) {
    const struct {
        glossaryTypeT type;
        std::vector<std::string> shorts;
        std::string expectedEntryLines;
    } cases[] = {
        {PICK_GLOSSARY_TYPE, {"colors", "colors", "sizes"},
         "<data short=\"colors\" long=\"1\" />\r\n<data short=\"colors\" long=\"2\" />\r\n\r\n<data short=\"sizes\" long=\"3\" />\r\n"},
        {HOTKEY_GLOSSARY_TYPE, {"Alt A", "Ctrl B"},
         "<data short=\"Alt A\" long=\"1\" />\r\n<data short=\"Ctrl B\" long=\"2\" />\r\n"},
        {TYPO_GLOSSARY_TYPE, {"abc", "abd", "bcd"},
         "<data short=\"abc\" long=\"1\" />\r\n<data short=\"abd\" long=\"2\" />\r\n\r\n<data short=\"bcd\" long=\"3\" />\r\n"},
    };
    // Pick entries are grouped by equal short form. Typo entries keep "abc" and "abd" together and
    // put "bcd" apart. Hotkeys get no blank lines at all.
    for (const auto& c : cases) {
        // The same file name is created again for each case, so each case starts empty.
        ASSERT_TRUE(createEmptyGlossaryFile(file("g.xglo"), c.type, context));
        glossaryT g(file("g.xglo"));
        ASSERT_TRUE(loadGlossary(g, context));
        int n = 0;
        // The long forms are the counters 1, 2, 3, so each entry can be told apart in the expected
        // lines.
        for (const std::string& s : c.shorts) g.pairs.addPair(true, s, std::to_string(++n), "", g.ownIndex());
        const std::string text = glossaryFileText(g, folder.path());
        // The section opens and closes with a blank line whatever the grouping.
        EXPECT_NE(text.find("<entries>\r\n\r\n" + c.expectedEntryLines + "\r\n</entries>"), std::string::npos)
            << glossaryTypeName(c.type) << "\n" << text;
    }
}

TEST_F(GlossaryFile, EmptyFileLayout) {
    ASSERT_TRUE(createEmptyGlossaryFile(file("new.xglo"), SNIPPET_GLOSSARY_TYPE, context));
    glossaryT g(file("new.xglo"));
    ASSERT_TRUE(loadGlossary(g, context));
    // The exact layout of a new empty file, with the header time taken from the glossary.
    const std::string expected = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?>\r\n\r\n"
                                 "<glossary type=\"SNIPPET_GLOSSARY_TYPE\" timestamp=\"" +
                                 formatTimestamp(g.timestamp()) +
                                 "\" >\r\n\r\n\r\n<entries>\r\n\r\n\r\n</entries>\r\n\r\n\r\n</glossary>\r\n";
    EXPECT_EQ(readFile(file("new.xglo")), expected);
    EXPECT_EQ(peekGlossaryType(file("new.xglo")), SNIPPET_GLOSSARY_TYPE);
    // The last-write time is the timestamp.
    EXPECT_EQ(lastWrite(file("new.xglo")), toTimeT(g.timestamp()));
}

// A file this program saved, then changed behind its back with its last-write time put back: only a
// trusted load takes the changed line as it stands.
TEST_F(GlossaryFile, TrustedAfterSaveNotAfterTouch) {
    ASSERT_TRUE(createEmptyGlossaryFile(file("t.xglo"), W_N_P_GLOSSARY_TYPE, context));
    glossaryT g(file("t.xglo"));
    ASSERT_TRUE(loadGlossary(g, context));
    g.pairs.addPair(true, "abc", "alphabet", "", g.ownIndex());
    g.pairs.addPair(true, "abd", "x", "", g.ownIndex());
    ASSERT_TRUE(saveGlossary(g, context));
    const std::time_t saved = lastWrite(file("t.xglo"));
    std::string bytes = readFile(file("t.xglo"));
    // 11 is the length of short="abc". The upper-case ABC is not a normal W_N_P short form.
    bytes.replace(bytes.find("short=\"abc\""), 11, "short=\"ABC\"");
    // 20 is the length of short="abd" long="x". The replacement closes that line and starts a copy
    // of it, which gives a duplicate entry.
    bytes.replace(bytes.find("short=\"abd\" long=\"x\""), 20, "short=\"abd\" long=\"x\" />\r\n<data short=\"abd\" long=\"x\"");
    writeFile(file("t.xglo"), bytes);
    // Putting the saved time back makes the changed file look untouched since the save.
    setLastWrite(file("t.xglo"), saved);

    glossaryT trusted(file("t.xglo"));
    ASSERT_TRUE(loadGlossary(trusted, context));
    // Trusted: the upper-case short form and the duplicate are both kept.
    EXPECT_EQ(entries(trusted), (std::vector<std::string>{"ABC=alphabet", "abd=x", "abd=x"}));

    setLastWrite(file("t.xglo"), saved + 10);  // touched
    glossaryT checked(file("t.xglo"));
    ASSERT_TRUE(loadGlossary(checked, context));
    // Checked: ABC is normalized to abc and the duplicate abd is not kept.
    EXPECT_EQ(entries(checked), (std::vector<std::string>{"abc=alphabet", "abd=x"}));

    setLastWrite(file("t.xglo"), saved);
    // checkEveryLine overrides trust even though the time matches again.
    context.checkEveryLine = true;
    glossaryT forced(file("t.xglo"));
    ASSERT_TRUE(loadGlossary(forced, context));
    EXPECT_EQ(entries(forced), (std::vector<std::string>{"abc=alphabet", "abd=x"}));
}

TEST_F(GlossaryFile, UnreadableTimestampIsNeverTrusted) {
    const std::time_t now = std::time(nullptr) / 2 * 2;
    // "not a date" cannot be parsed, so no last-write time can match it.
    writeFile(file("u.xglo"), xgloText("W_N_P_GLOSSARY_TYPE", "not a date",
                                       {"<entries>", "<data short=\"ABC\" long=\"x\" />", "</entries>"}));
    setLastWrite(file("u.xglo"), now);
    glossaryT g(file("u.xglo"));
    ASSERT_TRUE(loadGlossary(g, context));
    // The file is checked, so ABC is lowered.
    EXPECT_EQ(entries(g), (std::vector<std::string>{"abc=x"}));
}

TEST_F(GlossaryFile, TrustedFileStillNeedsShortAndLongForms) {
    writeFile(file("t.xglo"), xgloText("W_N_P_GLOSSARY_TYPE", stamp,
                                       {"<entries>", "<data long=\"no short\" />", "<data short=\"\" long=\"empty\" />",
                                        "<data short=\"nolong\" />", "<data short=\"OK\" long=\"fine\" />", "</entries>"}));
    // The last-write time is the stamp itself, so this file is trusted.
    setLastWrite(file("t.xglo"), toTimeT(parseTimestamp(stamp).front()));
    // Every question is answered Yes, which skips the bad line and goes on.
    prompt.answerAll = true;
    glossaryT g(file("t.xglo"));
    ASSERT_TRUE(loadGlossary(g, context));
    // Even a trusted file reports entries with no short form, an empty short form or no long form;
    // only normalization is skipped.
    EXPECT_EQ(prompt.captions(),
              (std::vector<std::string>{"Missing short form", "Missing short form", "Missing long form"}));
    EXPECT_EQ(entries(g), (std::vector<std::string>{"OK=fine"}));  // trusted: taken as it stands
}

// One table row: the file text, the scripted answers, the expected captions in order, whether
// loadGlossary succeeds, and the entries if it does.
struct errorCase {
    const char* name;
    std::string text;                   // the whole file
    std::deque<bool> answers;
    std::vector<std::string> captions;  // of the messages shown
    bool loads;
    std::vector<std::string> entries;
    // An empty detail skips that check.
    std::string detail = {};            // a text the first message must contain
};

// Each row runs on a fresh GlossaryFile fixture.
class GlossaryErrors : public GlossaryFile, public ::testing::WithParamInterface<errorCase> {};

// Among the rows: a shield entry is lowered to hello=hello and loses its display attribute, while
// "Hello World" is asked about. In a Singles glossary "A" becomes "a", and a two-letter short form
// is asked about. A data line without its closing slash still reads as a=b, so the three questions
// come from the other lines. Shell lines are skipped silently. The {command} prefix is dropped. A
// long form starting {\rtf1 is wrapped in PasteRichText markers, with CR LF and a lone CR turned
// into \n. A repeated attribute takes its last value.
TEST_P(GlossaryErrors, MessagesAndAnswers) {
    const errorCase& c = GetParam();
    // These are written for the rows that include them: the shield file is compatible with a W_N_P
    // glossary, the typo file is not.
    writeForeign("shield.xglo", xgloText("SHIELD_GLOSSARY_TYPE", stamp,
                                         {"<entries>", "<data short=\"brb\" long=\"brb\" />", "</entries>"}));
    writeForeign("typo.xglo", xgloText("TYPO_GLOSSARY_TYPE", stamp,
                                       {"<entries>", "<data short=\"teh\" long=\"the\" />", "</entries>"}));
    writeForeign("e.xglo", c.text);
    // Each scripted answer is used by one question, in turn.
    prompt.answers = c.answers;
    glossaryT g(file("e.xglo"));
    EXPECT_EQ(loadGlossary(g, context), c.loads);
    EXPECT_EQ(prompt.captions(), c.captions);
    if (c.loads) {
        // Entries matter only when the load succeeds.
        EXPECT_EQ(entries(g), c.entries);
    }
    if (!c.detail.empty()) {
        ASSERT_FALSE(prompt.messages.empty());
        EXPECT_NE(prompt.messages.front().text.find(c.detail), std::string::npos) << prompt.messages.front().text;
    }
}

// Wraps entry lines in an entries section under a header with stamp; the type is W_N_P unless
// another type name is given.
std::string wnp(const std::vector<std::string>& entryLines, const std::string& type = "W_N_P_GLOSSARY_TYPE") {
    std::vector<std::string> body = {"<entries>"};
    body.insert(body.end(), entryLines.begin(), entryLines.end());
    body.push_back("</entries>");
    return xgloText(type, stamp, body);
}

// A first line that is not an XML declaration, an empty file, an unknown type or a missing
// glossary line ends the load with one message and no question. The typo include is incompatible
// and left out with one message, while the shield include is merged after the own entry. A data
// line before the entries section asks whether to go on: Yes skips it, No fails the load. An
// include before the glossary line is treated the same way, and its file is not merged. Three Yes
// answers skip the entries with a missing or invalid form.
INSTANTIATE_TEST_SUITE_P(
    Table, GlossaryErrors,
    ::testing::Values(
        errorCase{"FirstLineEmpty", "\r\n" + wnp({}), {}, {"Invalid glossary format"}, false, {},
                  "Line number 1:\r\n\r\n\r\n\r\nA valid glossary starts with an XML declaration line."},
        errorCase{"EmptyFile", "", {}, {"Invalid glossary format"}, false, {}},
        errorCase{"InvalidType", xgloText("WORDS_GLOSSARY_TYPE", stamp, {}), {}, {"Invalid glossary type"}, false, {},
                  "Glossary type WORDS_GLOSSARY_TYPE is not a valid glossary type.\r\n\r\nGlossary will not be loaded."},
        errorCase{"NoGlossaryLine", "<?xml version=\"1.0\"?>\r\n\r\n", {}, {"Invalid glossary type"}, false, {},
                  "Cannot load file: "},
        errorCase{"IncompatibleInclude",
                  xgloText("W_N_P_GLOSSARY_TYPE", stamp,
                           {"<include file=\"typo.xglo\" />", "<include file=\"shield.xglo\" />", "<entries>",
                            "<data short=\"x\" long=\"ex\" />", "</entries>"}),
                  {}, {"Incompatible include file "}, true, {"x=ex", "brb=brb"},
                  "Include glossary: " + std::string("/"),  // the include's own header
                  },
        errorCase{"OutOfContextYes",
                  xgloText("W_N_P_GLOSSARY_TYPE", stamp, {"<data short=\"a\" long=\"b\" />", "<entries>",
                                                          "<data short=\"x\" long=\"y\" />", "</entries>"}),
                  {true}, {"Out of context line"}, true, {"x=y"},
                  "This line is out of context.\r\nIt should be inside a section."},
        errorCase{"OutOfContextNo",
                  xgloText("W_N_P_GLOSSARY_TYPE", stamp, {"<data short=\"a\" long=\"b\" />", "<entries>", "</entries>"}),
                  {false}, {"Out of context line"}, false, {}},
        errorCase{"IncludeBeforeGlossaryLine",
                  "<?xml version=\"1.0\"?>\r\n<include file=\"typo.xglo\" />\r\n<glossary type=\"W_N_P_GLOSSARY_TYPE\" >\r\n"
                  "<entries>\r\n</entries>\r\n</glossary>\r\n",
                  {true},
                  {"Out of context line"}, true, {}},
        errorCase{"ShortFormErrors",
                  wnp({"<data long=\"a\" />", "<data short=\"?!\" long=\"b\" />", "<data short=\"c\" />",
                       "<data short=\"Dr. M\xFCller\" long=\"x\" display=\"\" />"}),
                  {true, true, true}, {"Missing short form", "Invalid short form", "Missing long form"}, true,
                  {"drmuller=x"}},
        errorCase{"InvalidShortDetail", wnp({"<data short=\"?!\" long=\"b\" />"}), {false}, {"Invalid short form"},
                  false, {}, "Short form \"?!\" is not a valid short form."},
        errorCase{"ShieldEntries",
                  wnp({"<data short=\"Hello\" long=\"HELLO\" display=\"dropped\" />",
                       "<data short=\"Hello World\" long=\"hello world\" />"},
                      "SHIELD_GLOSSARY_TYPE"),
                  {true}, {"Invalid Shield glossary entry"}, true, {"hello=hello"},
                  "Short:\t\t\"Hello World\"\r\nExpansion:\t\"hello world\""},
        errorCase{"SinglesEntries",
                  wnp({"<data short=\"A\" long=\"(a)\" />", "<data short=\"ab\" long=\"x\" />"}, "SINGLES_GLOSSARY_TYPE"),
                  {true}, {"Invalid Singles glossary entry"}, true, {"a=(a)"},
                  "\"ab\" is not a valid short for a Singles glossary entry."},
        errorCase{"IncorrectLine", wnp({"garbage", "<data short=\"a\" long=\"b\">", "<other/>", "</include>"}),
                  {true, true, true}, {"Incorrect glossary line", "Incorrect glossary line", "Incorrect glossary line"},
                  true, {"a=b"}, "The current line is syntactically incorrect."},
        errorCase{"ShellLineIgnored", wnp({"<shell file=\"x.xglo\" />", "<data short=\"a\" long=\"b\" />"}), {}, {},
                  true, {"a=b"}},
        errorCase{"PrefixRules",
                  wnp({"<data short=\"c\" long=\"{command}{Tab}\" />",
                       "<data short=\"r\" long=\"{\\rtf1 one&#xD;&#xA;two&#xD;three}\" />"}),
                  {}, {}, true, {"c={Tab}", "r={PasteRichText}{\\rtf1 one\ntwo\nthree}{/PasteRichText}"}},
        errorCase{"LastAttributeCounts", wnp({"<data short=\"a\" long=\"first\" long=\"second\" extra=\"1\" />"}), {}, {},
                  true, {"a=second"}}),
    [](const ::testing::TestParamInfo<errorCase>& p) { return std::string(p.param.name); });

// mid.xglo's missing include is reported once, together with the chain of files that led to it.
// The load still succeeds with the other entries, and mid's entry comes before top's own.
TEST_F(GlossaryFile, MissingFilesAndTheIncludeChain) {
    writeForeign("top.xglo", xgloText("W_N_P_GLOSSARY_TYPE", stamp,
                                      {"<include file=\"mid.xglo\" />", "<entries>", "<data short=\"t\" long=\"top\" />",
                                       "</entries>"}));
    writeForeign("mid.xglo", xgloText("W_N_P_GLOSSARY_TYPE", stamp,
                                      {"<include file=\"gone.xglo\" />", "<entries>", "<data short=\"m\" long=\"mid\" />",
                                       "</entries>"}));
    glossaryT g(file("top.xglo"));
    ASSERT_TRUE(loadGlossary(g, context));
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].caption, "Attempt to Open Glossary Fails");
    EXPECT_EQ(prompt.messages[0].text, "Cannot find file: " + file("gone.xglo") + "\r\n\r\nInclude Hierarchy: \r\n\r\n" +
                                           file("top.xglo") + "\r\n" + file("mid.xglo") + "\r\n" + file("gone.xglo") + "\r\n");
    EXPECT_EQ(entries(g), (std::vector<std::string>{"m=mid", "t=top"}));

    glossaryT missing(file("nothing.xglo"));
    // A missing top file fails the load and marks the glossary as failed; the message has no
    // hierarchy.
    EXPECT_FALSE(loadGlossary(missing, context));
    EXPECT_EQ(prompt.messages.back().text, "Cannot find file: " + file("nothing.xglo"));
    EXPECT_TRUE(missing.loadFailed());
}

// A chain of 20,000 nested includes ends at a fixed depth with one message; the levels above it load.
TEST_F(GlossaryFile, AnEndlessIncludeChainStopsAtAFixedDepth) {
    // 20,000 files, each including the next.
    constexpr int chainLength = 20'000;
    const auto name = [](int level) { return "c" + std::to_string(level) + ".xglo"; };
    for (int level = 0; level < chainLength; ++level) {
        const std::string entry = "<data short=\"s" + std::to_string(level) + "\" long=\"x\" />";
        const std::string include = "<include file=\"" + name(level + 1) + "\" />";
        writeForeign(name(level), xgloText("W_N_P_GLOSSARY_TYPE", stamp, {include, "<entries>", entry, "</entries>"}));
    }
    glossaryT g(file(name(0)));
    ASSERT_TRUE(loadGlossary(g, context));
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].caption, "Attempt to Open Glossary Fails");
    const std::string& text = prompt.messages[0].text;
    const std::string head = "Invalid include list\r\n\r\nInclude Hierarchy: \r\n\r\n" + file(name(0)) + "\r\n";
    EXPECT_TRUE(text.starts_with(head)) << text;
    EXPECT_NE(text.find("\r\n...\r\n"), std::string::npos) << text;
    // The hierarchy in the message is shortened with "..." to fewer than 20 lines.
    EXPECT_LT(std::count(text.begin(), text.end(), '\n'), 20);
    EXPECT_EQ(g.entryCount(), 129) << "the top file and 128 levels of includes";
}

// Two SNIPPET files with the same include placed before or after the own entries section.
TEST_F(GlossaryFile, IncludePositionOrdersEqualShortForms) {
    writeForeign("inc.xglo", wnp({"<data short=\"sig\" long=\"from include\" />"}, "SNIPPET_GLOSSARY_TYPE"));
    const std::vector<std::string> own = {"<entries>", "<data short=\"sig\" long=\"own\" />", "</entries>"};
    std::vector<std::string> before = {"<include file=\"inc.xglo\" />"};
    before.insert(before.end(), own.begin(), own.end());
    std::vector<std::string> after = own;
    after.push_back("<include file=\"inc.xglo\" />");
    writeForeign("before.xglo", xgloText("SNIPPET_GLOSSARY_TYPE", stamp, before));
    writeForeign("after.xglo", xgloText("SNIPPET_GLOSSARY_TYPE", stamp, after));
    glossaryT b(file("before.xglo")), a(file("after.xglo"));
    ASSERT_TRUE(loadGlossary(b, context));
    ASSERT_TRUE(loadGlossary(a, context));
    // Entries with equal short forms keep the order of their sources in the file.
    EXPECT_EQ(entries(b), (std::vector<std::string>{"sig=from include", "sig=own"}));
    EXPECT_EQ(entries(a), (std::vector<std::string>{"sig=own", "sig=from include"}));
    int index = -1;
    ASSERT_TRUE(a.pairs.findShort("sig", anyIncludeIndex, index));
    // A search over all sources returns the first match in that order, here the own entry at index
    // 0.
    EXPECT_EQ(index, 0);
}

// a includes b and itself, and b includes a back. Each file is still read once, without a message.
TEST_F(GlossaryFile, IncludeCyclesAreReadOnce) {
    writeForeign("a.xglo", xgloText("W_N_P_GLOSSARY_TYPE", stamp,
                                    {"<include file=\"b.xglo\" />", "<include file=\"a.xglo\" />", "<entries>",
                                     "<data short=\"a\" long=\"from a\" />", "</entries>"}));
    writeForeign("b.xglo", xgloText("W_N_P_GLOSSARY_TYPE", stamp,
                                    {"<include file=\"a.xglo\" />", "<entries>", "<data short=\"b\" long=\"from b\" />",
                                     "</entries>"}));
    glossaryT g(file("a.xglo"));
    ASSERT_TRUE(loadGlossary(g, context));
    EXPECT_TRUE(prompt.messages.empty());
    EXPECT_EQ(entries(g), (std::vector<std::string>{"a=from a", "b=from b"}));
    // The hierarchy holds only a and b.
    EXPECT_EQ(g.hierarchy.count(), 2);
    ASSERT_TRUE(saveGlossary(g, context, {.keepTimestamp = true}));
    const std::string saved = readFile(file("a.xglo"));
    // Include lines written without a color get the default include color when saved, and the
    // cycle is saved as written.
    EXPECT_NE(saved.find("<include file=\"b.xglo\" color=\"#FCE3E7\" />\r\n<include file=\"a.xglo\" color=\"#FCE3E7\" />\r\n\r\n\r\n<entries>"),
              std::string::npos)
        << saved;
}

TEST_F(GlossaryFile, IncludePathsWrittenOnWindows) {
    std::filesystem::create_directory(file("sub"));
    // writeForeign creates the file inside the subfolder made above.
    writeForeign("sub/inc.xglo", wnp({"<data short=\"i\" long=\"included\" />"}));
    writeForeign("main.xglo", xgloText("W_N_P_GLOSSARY_TYPE", stamp,
                                       {"<include file=\"sub\\inc.xglo\" color=\"255\" />",
                                        "<include file=\"C:" + file("sub/inc.xglo") + "\" />", "<entries>", "</entries>"}));
    glossaryT g(file("main.xglo"));
    ASSERT_TRUE(loadGlossary(g, context));
    // Both includes name the same file, yet its entry appears once.
    EXPECT_EQ(entries(g), (std::vector<std::string>{"i=included"}));
    ASSERT_EQ(g.includes.count(), 3);
    EXPECT_EQ(g.includes.path(0), file("sub/inc.xglo"));
    // The decimal color is taken as it stands.
    EXPECT_EQ(g.includes.item(0).color, 255u);
    EXPECT_EQ(g.includes.path(1), file("sub/inc.xglo"));
    ASSERT_TRUE(saveGlossary(g, context));
    // On save the path is written relative with forward slashes, and the color in #RRGGBB form:
    // 255 in the low byte becomes #FF0000.
    EXPECT_NE(readFile(file("main.xglo")).find("<include file=\"sub/inc.xglo\" color=\"#FF0000\" />"), std::string::npos);
}

TEST_F(GlossaryFile, ImplicitIncludesComeFirstAndAreNotSaved) {
    writeForeign("#Shields.xglo", wnp({"<data short=\"brb\" long=\"brb\" />"}, "SHIELD_GLOSSARY_TYPE"));
    writeForeign("#Prime.xglo", wnp({"<data short=\"brb\" long=\"prime\" />"}));
    writeForeign("main.xglo", wnp({"<data short=\"brb\" long=\"be right back\" />"}));
    // The Shields and Prime files are merged without any include line in main.xglo.
    standardImplicitIncludesT implicit;
    implicit.shieldsFile = file("#Shields.xglo");
    implicit.primeFile = file("#Prime.xglo");
    implicit.phraseExpanderConfigured = true;
    implicit.includePrime = true;
    context.implicitIncludes = &implicit;
    glossaryT g(file("main.xglo"));
    ASSERT_TRUE(loadGlossary(g, context));
    ASSERT_EQ(g.hierarchy.count(), 3);
    EXPECT_TRUE(g.hierarchy.item(0).isShield);
    // The shield comes first, at level 2, with the shield color from the defaults of
    // glossaryColorsT.
    EXPECT_EQ(g.hierarchy.item(0).level, 2);
    EXPECT_EQ(g.hierarchy.item(0).color, glossaryColorsT{}.shield);
    EXPECT_TRUE(g.hierarchy.item(1).isPrime);
    EXPECT_EQ(g.ownIndex(), 2);
    // Equal short forms keep source order: shield, then prime, then own.
    EXPECT_EQ(entries(g), (std::vector<std::string>{"brb=brb", "brb=prime", "brb=be right back"}));
    ASSERT_TRUE(saveGlossary(g, context));
    // Implicit includes are never written back.
    EXPECT_EQ(readFile(file("main.xglo")).find("include"), std::string::npos);

    // Without phrase expander keys and prime, and for other types, nothing is merged.
    implicit.phraseExpanderConfigured = false;
    implicit.includePrime = false;
    EXPECT_TRUE(implicit.implicitIncludes(W_N_P_GLOSSARY_TYPE).empty());
    implicit.phraseExpanderConfigured = true;
    // The Singles case needs the SinglesShields file, which is absent here, so nothing is merged.
    implicit.singlesShieldsFile = file("#SinglesShields.xglo");  // does not exist
    EXPECT_TRUE(implicit.implicitIncludes(SINGLES_GLOSSARY_TYPE).empty());
    // Typo glossaries get no implicit include even with phrase expander keys configured.
    EXPECT_TRUE(implicit.implicitIncludes(TYPO_GLOSSARY_TYPE).empty());
}

TEST_F(GlossaryFile, FailedReloadKeepsTheGlossaryAndRefusesToSave) {
    writeForeign("r.xglo", wnp({"<data short=\"a\" long=\"one\" />", "<data short=\"b\" long=\"two\" />"}));
    glossaryT g(file("r.xglo"));
    ASSERT_TRUE(loadGlossary(g, context));
    // A second reference, to show that a failed reload leaves the count alone.
    g.refCount = 2;
    const std::string broken = wnp({"<data short=\"a\" long=\"one\" />", "garbage", "<data short=\"b\" long=\"two\" />"});
    writeForeign("r.xglo", broken);
    prompt.answers = {false};  // abort
    // Answering No to the garbage line stops the reload. The glossary keeps its previous entries
    // but is marked as not loaded.
    EXPECT_FALSE(reloadGlossary(g, context));
    EXPECT_TRUE(g.loadFailed());
    EXPECT_EQ(entries(g), (std::vector<std::string>{"a=one", "b=two"}));
    EXPECT_EQ(g.refCount, 2);
    // A glossary whose last load failed refuses to save, so the broken file on disk stays as it
    // is.
    const saveResultT result = saveGlossary(g, context);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("not loaded completely"), std::string::npos);
    EXPECT_EQ(readFile(file("r.xglo")), broken);

    prompt.answers = {true};  // skip the line this time
    ASSERT_TRUE(reloadGlossary(g, context));
    EXPECT_FALSE(g.loadFailed());
    // Once a reload completes, saving is allowed again.
    EXPECT_TRUE(saveGlossary(g, context));
}

TEST_F(GlossaryFile, SaveOverADirectoryFailsWithoutThrowing) {
    // A directory under the glossary's name, with a file in it that must survive the save.
    std::filesystem::create_directory(file("dir.xglo"));
    writeFile(file("dir.xglo/inside"), "keep");
    glossaryT g(file("dir.xglo"));
    g.setType(W_N_P_GLOSSARY_TYPE);
    const dateTimeT before = g.timestamp();
    saveResultT result;
    // The failure comes back in the result, not as an exception.
    EXPECT_NO_THROW(result = saveGlossary(g, context));
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("Cannot save file: " + file("dir.xglo")), std::string::npos);
    EXPECT_EQ(readFile(file("dir.xglo/inside")), "keep");
    // The timestamp moves only on a successful save.
    EXPECT_EQ(g.timestamp(), before);
    // Only dir.xglo is left in the folder, so the temporary written for the save is removed.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);  // no temporary left
}

TEST_F(GlossaryFile, FailedWriteLeavesTheOldBytes) {
    writeForeign("w.xglo", wnp({"<data short=\"a\" long=\"one\" />"}));
    const std::string old = readFile(file("w.xglo"));
    glossaryT g(file("w.xglo"));
    ASSERT_TRUE(loadGlossary(g, context));
    // 10,000 characters push the file past the 4096-byte limit set below.
    g.pairs.addPair(true, "b", std::string(10000, 'x'), "", g.ownIndex());

    // A file size limit makes the write itself fail half-way.
    struct rlimit saved {};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    // Going over RLIMIT_FSIZE raises SIGXFSZ, which would end the process. With the signal
    // ignored, the write returns an error instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 4096;
    ::setrlimit(RLIMIT_FSIZE, &small);
    const saveResultT result = saveGlossary(g, context);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // The limit and the handler are restored right after the save, so the rest of the run is not
    // affected.
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(result.ok);
    // The old file is untouched and no temporary is left, so the failed write went to a separate
    // file.
    EXPECT_EQ(readFile(file("w.xglo")), old);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

TEST_F(GlossaryFile, SavedFileKeepsItsPermissions) {
    writeForeign("p.xglo", wnp({}));
    ::chmod(file("p.xglo").c_str(), 0640);
    glossaryT g(file("p.xglo"));
    ASSERT_TRUE(loadGlossary(g, context));
    ASSERT_TRUE(saveGlossary(g, context));
    struct stat st {};
    ::stat(file("p.xglo").c_str(), &st);
    // The saved file keeps 0640 instead of a mode from the process umask.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(GlossaryFile, ReadOnlyFileIsNotReplaced) {
    writeForeign("ro.xglo", wnp({"<data short=\"a\" long=\"one\" />"}));
    const std::string old = readFile(file("ro.xglo"));
    glossaryT g(file("ro.xglo"));
    ASSERT_TRUE(loadGlossary(g, context));
    ::chmod(file("ro.xglo").c_str(), 0444);
    // isReadOnly follows the file's current mode, which was changed after loading.
    EXPECT_TRUE(g.isReadOnly());
    EXPECT_FALSE(saveGlossary(g, context).ok);
    // No save happens at all.
    EXPECT_EQ(readFile(file("ro.xglo")), old);
}

TEST_F(GlossaryFile, Utf8WithByteOrderMark) {
    // The file starts with a UTF-8 byte order mark.
    writeForeign("u.xglo", "\xEF\xBB\xBF" + wnp({"<data short=\"cafe\" long=\"caf\xC3\xA9 \xE2\x82\xAC \xD0\x9F\" />"}));
    glossaryT g(file("u.xglo"));
    ASSERT_TRUE(loadGlossary(g, context));
    // The UTF-8 long form is converted into the stored form, with one character kept as a numeric
    // character reference.
    EXPECT_EQ(entries(g), (std::vector<std::string>{"cafe=caf\xE9 \x80 &#x41F;"}));
    // The type can still be peeked past the mark.
    EXPECT_EQ(peekGlossaryType(file("u.xglo")), W_N_P_GLOSSARY_TYPE);
}

TEST_F(GlossaryFile, ContinuationsIndexAfterLoad) {
    writeForeign("c.xglo", wnp({"<data short=\"ab\" long=\"one two three four five.\" />"}));
    // Continuation indexing is on, with the setting {2, 4}; the trace records each slot used while
    // indexing.
    context.suggestContinuations = true;
    context.continuations = {2, 4};
    recordingTrace trace;
    context.trace = &trace;
    glossaryT g(file("c.xglo"));
    ASSERT_TRUE(loadGlossary(g, context));
    EXPECT_EQ(g.clauseCount(), 3);
    // The pair list points at the glossary's own clause index, which is why adding a pair below
    // raises the count from 3 to 5.
    EXPECT_EQ(g.pairs.clauses(), &g.clauses);
    EXPECT_EQ(trace.slots, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    g.pairs.addPair(true, "cd", "alpha beta gamma delta", "", g.ownIndex());
    EXPECT_EQ(g.clauseCount(), 5);
}

TEST_F(GlossaryFile, PeekType) {
    // A lone CR counts as a line break, and the older lower-case type name still maps to the
    // shield type.
    writeFile(file("cr.xglo"), "<?xml?>\r<glossary type=\"shorts_glossary_type\">\r");
    writeFile(file("none.xglo"), "<?xml?>\n<entries>\n");
    writeFile(file("bad.xglo"), "<?xml?>\n<glossary type=\"NULL_GLOSSARY_TYPE\" >\n");
    std::filesystem::create_directory(file("folder.xglo"));
    EXPECT_EQ(peekGlossaryType(file("cr.xglo")), SHIELD_GLOSSARY_TYPE);
    // No glossary line, the NULL type name, a directory and a missing file all give
    // NULL_GLOSSARY_TYPE.
    EXPECT_EQ(peekGlossaryType(file("none.xglo")), NULL_GLOSSARY_TYPE);
    EXPECT_EQ(peekGlossaryType(file("bad.xglo")), NULL_GLOSSARY_TYPE);
    EXPECT_EQ(peekGlossaryType(file("folder.xglo")), NULL_GLOSSARY_TYPE);
    EXPECT_EQ(peekGlossaryType(file("missing.xglo")), NULL_GLOSSARY_TYPE);
}

// A file without line breaks is not read to its end: a sparse 8 GB one answers at once, and a
// glossary line after the peeked prefix is not looked for.
TEST_F(GlossaryFile, PeekTypeReadsOnlyAPrefix) {
    const std::string glossaryLine = "\n<glossary type=\"TYPO_GLOSSARY_TYPE\" >\n";
    // The glossary line starts after glossaryTypePeekBytes blanks, outside the peeked prefix.
    writeFile(file("late.xglo"), "<?xml?>" + std::string(glossaryTypePeekBytes, ' ') + glossaryLine);
    // Here it starts 100 bytes inside the prefix and is found.
    writeFile(file("early.xglo"), "<?xml?>" + std::string(glossaryTypePeekBytes - 100, ' ') + glossaryLine);
    writeFile(file("huge.xglo"), "<?xml?>");
    // 8 << 30 is 8,589,934,592 bytes. The file is sparse and has no line break, so only a bounded
    // read can answer at once.
    std::filesystem::resize_file(file("huge.xglo"), std::uintmax_t{8} << 30);
    EXPECT_EQ(peekGlossaryType(file("huge.xglo")), NULL_GLOSSARY_TYPE);
    EXPECT_EQ(peekGlossaryType(file("late.xglo")), NULL_GLOSSARY_TYPE);
    EXPECT_EQ(peekGlossaryType(file("early.xglo")), TYPO_GLOSSARY_TYPE);
}

TEST_F(GlossaryFile, IncludeListText) {
    includeListT list;
    // Each add takes a path, a level, two flags and a color.
    list.add(file("lead.xglo"), 1, false, false, 0x0000FF);
    list.add(file("main.xglo"), 0, false, false, 0xFFFFFF);
    list.add("/elsewhere/x.xglo", 1, false, false, 0x123456);
    const std::string text = includeListText(list, folder.path());
    // Paths inside the folder are written relative. A level-0 entry becomes a shell line without a
    // color. Colors come out as #RRGGBB with the low byte first, so 0x123456 becomes #563412.
    EXPECT_EQ(text, "\r\n<include file=\"lead.xglo\" color=\"#FF0000\" />\r\n<shell file=\"main.xglo\" />\r\n"
                    "<include file=\"/elsewhere/x.xglo\" color=\"#563412\" />\r\n");
    glossaryColorsT colors;
    const includeListT parsed =
        parseIncludeListText(text + "junk\r\n<include file=\"y.xglo\" color=\"#nothex\" />\n", folder.path(), colors);
    ASSERT_EQ(parsed.count(), 4);
    EXPECT_EQ(parsed.path(0), file("lead.xglo"));
    EXPECT_EQ(parsed.item(0).color, 0x0000FFu);
    EXPECT_EQ(parsed.item(1).level, 0);
    // The shell line has no color and gets the shell default.
    EXPECT_EQ(parsed.item(1).color, colors.shell);
    EXPECT_EQ(parsed.item(2).color, 0x123456u);
    EXPECT_EQ(parsed.item(3).color, colors.include);
}

TEST(IncludeColor, Rule) {
    // A color is read as #RRGGBB or $-prefixed hex, with the first pair taken as the low byte, so
    // #FF8000 gives 0x0080FF. A decimal number is taken as it stands, and -1 wraps to 0xFFFFFFFF.
    // Five hex digits, non-hex digits, plain text, an empty value, a number too large and a null
    // pointer all give the default 7.
    const std::string values[] = {"#FF8000", "$0000ff", "#FF800", "#GG0000", "255", "16777215", "abc", "", "-1", "99999999999"};
    const colorT expected[] = {0x0080FF, 0xFF0000, 7, 7, 255, 0xFFFFFF, 7, 7, 0xFFFFFFFF, 7};
    for (std::size_t i = 0; i < std::size(values); ++i)
        EXPECT_EQ(parseIncludeColor(&values[i], 7), expected[i]) << values[i];
    EXPECT_EQ(parseIncludeColor(nullptr, 7), 7u);
    // colorText reverses the byte order.
    EXPECT_EQ(colorText(0x0080FF), "#FF8000");
}

TEST_F(GlossaryFile, Backups) {
    // The record of files backed up in this run is global, so it is cleared first.
    clearBackupSet();
    writeFile(file("b.xglo"), "one");
    // An empty result means success.
    EXPECT_EQ(backupOnce(file("b.xglo")), "");
    // backupOnce swaps the extension for .bak.
    EXPECT_EQ(readFile(file("b.bak")), "one");
    writeFile(file("b.xglo"), "two");
    EXPECT_EQ(backupOnce(file("b.xglo")), "");
    EXPECT_EQ(readFile(file("b.bak")), "one");  // once per run
    EXPECT_EQ(backupWithSnapshot(file("b.xglo")), "");
    // backupWithSnapshot writes the current bytes to a .~xglo copy on every call.
    EXPECT_EQ(readFile(file("b.~xglo")), "two");
    clearBackupSet();
    // After the record is cleared, the next backupOnce copies again.
    EXPECT_EQ(backupOnce(file("b.xglo")), "");
    EXPECT_EQ(readFile(file("b.bak")), "two");
    // A missing file is not an error and produces no backup.
    EXPECT_EQ(backupOnce(file("absent.xglo")), "");
    EXPECT_FALSE(std::filesystem::exists(file("absent.bak")));
    // A dot in a folder name, or a leading dot in the file name, is not an extension, so .bak is
    // appended.
    EXPECT_EQ(withExtension("/a.b/c", ".bak"), "/a.b/c.bak");
    EXPECT_EQ(withExtension("/a/.hidden", ".bak"), "/a/.hidden.bak");
}

// Copies of a glossary are as private as the glossary, whatever the umask or an older copy allowed.
TEST_F(GlossaryFile, BackupsKeepTheGlossarysPermissions) {
    // umask 022 would give new files 0644, wider than either mode tested.
    const mode_t oldMask = ::umask(022);
    const auto modeOf = [](const std::string& path) {
        return std::filesystem::status(path).permissions() & std::filesystem::perms::all;
    };
    for (const auto mode : {std::filesystem::perms(0600), std::filesystem::perms(0640)}) {
        clearBackupSet();
        writeFile(file("p.xglo"), "private");
        std::filesystem::permissions(file("p.xglo"), mode);
        // A snapshot left from before, with a wider mode.
        writeFile(file("p.~xglo"), "older snapshot");
        std::filesystem::permissions(file("p.~xglo"), std::filesystem::perms(0644));
        EXPECT_EQ(backupWithSnapshot(file("p.xglo")), "");
        EXPECT_EQ(modeOf(file("p.bak")), mode);
        // The existing snapshot is narrowed too, not only the newly made copies.
        EXPECT_EQ(modeOf(file("p.~xglo")), mode);
        EXPECT_EQ(readFile(file("p.~xglo")), "private");
        // The .bak is removed so that the next round creates it again.
        std::filesystem::remove(file("p.bak"));
    }
    ::umask(oldMask);
}

TEST_F(GlossaryFile, RenameKeepsOwnEntries) {
    writeForeign("old.xglo", wnp({"<data short=\"a\" long=\"b\" />"}));
    glossaryT g(file("old.xglo"));
    ASSERT_TRUE(loadGlossary(g, context));
    // rename changes the file that the next save writes to.
    g.rename(file("new.xglo"));
    ASSERT_TRUE(saveGlossary(g, context));
    // The own entries reach the new file.
    EXPECT_NE(readFile(file("new.xglo")).find("<data short=\"a\" long=\"b\" />"), std::string::npos);
}

}  // namespace
}  // namespace tes
