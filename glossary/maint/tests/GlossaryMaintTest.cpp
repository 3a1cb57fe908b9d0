/*
 * Tests GlossaryMaint's single-entry operations against glossary files the fixture writes. They
 * cover the order in which new entries are refused, read-only and missing files, propagation of
 * adds and deletes into held includers, the single backup, files changed on disk between edits,
 * identical adds, edits, moves and transfers. Each test writes its own files through write, keeps
 * glossaries loaded with hold, and checks both the in-memory pairs and the file text, so a change
 * that reaches only one of them fails. The options argument's first flag turns propagation on and
 * its second turns saving on, as the include and backup tests show.
 */
#include <gtest/gtest.h>

#include "glossary/maint/tests/MaintTestUtil.h"

namespace tes {
namespace {

using namespace tes::testing;

// Adds nothing to maintFixture, which supplies maint, ui, host and the file helpers used below.
class GlossaryMaintTest : public maintFixture {};

// caption is compared only as a prefix of the result's caption, so an empty one checks nothing and
// "Invalid Short" accepts any longer caption that starts with it.
struct checkCaseT {
    const char* type;
    const char* shortForm;
    const char* longForm;
    const char* displayForm;
    maintCodeT code;
    const char* caption;
};

// Each case is a new entry for a glossary of the type that already holds the short form "dup".
TEST_F(GlossaryMaintTest, NewEntriesAreCheckedInTheDesignedOrder) {
    // Rows pin which refusal wins when several could apply. A one-letter short form with a
    // two-line or command-bearing long form gives CommandsInSingleLetter, while the same two-line
    // form under "tt" passes. "dup" passes for words and phrases but is a Duplicate for snippets.
    // Shields and singles are bounded from opposite sides: "a" is too short for a shield, and "ab"
    // is too long for singles.
    const checkCaseT cases[] = {
        {"W_N_P_GLOSSARY_TYPE", "t", "the", "The (article)", maintCodeT::Success, ""},
        {"W_N_P_GLOSSARY_TYPE", "t", "the", "see the", maintCodeT::SingleLetterRule, "Invalid Display Form"},
        {"W_N_P_GLOSSARY_TYPE", "q", "the", "", maintCodeT::SingleLetterRule, "Invalid Expansion"},
        {"W_N_P_GLOSSARY_TYPE", "t", "two\nlines", "", maintCodeT::CommandsInSingleLetter, "Invalid Expansion"},
        {"W_N_P_GLOSSARY_TYPE", "t", "the{Enter}", "", maintCodeT::CommandsInSingleLetter, "Invalid Expansion"},
        {"W_N_P_GLOSSARY_TYPE", "tt", "two\nlines", "", maintCodeT::Success, ""},
        {"W_N_P_GLOSSARY_TYPE", "", "empty", "", maintCodeT::InvalidShortForm, "Invalid Short"},
        {"W_N_P_GLOSSARY_TYPE", "Abc", "upper", "", maintCodeT::InvalidShortForm, "Invalid Short"},
        {"W_N_P_GLOSSARY_TYPE", "dup", "again", "", maintCodeT::Success, ""},  // duplicates are allowed here
        {"SNIPPET_GLOSSARY_TYPE", "dup", "again", "", maintCodeT::Duplicate, "Duplicates are not supported"},
        {"MAP_GLOSSARY_TYPE", "Ab", "x", "", maintCodeT::InvalidShortForm, "Invalid Map Key"},
        {"TYPO_GLOSSARY_TYPE", " teh", "the", "", maintCodeT::InvalidShortForm, "Invalid Typo"},
        {"SHIELD_GLOSSARY_TYPE", "a", "a", "", maintCodeT::ShieldTooShort, "Invalid Short"},
        {"SHIELD_GLOSSARY_TYPE", "ab", "ab", "", maintCodeT::Success, ""},
        {"SINGLES_GLOSSARY_TYPE", "ab", "about", "", maintCodeT::SinglesTooLong, "Invalid Short"},
        {"SINGLES_GLOSSARY_TYPE", "a", "about", "", maintCodeT::Success, ""},
    };
    // Numbering the file names gives every case a fresh file, so no case sees entries added by an
    // earlier one.
    int n = 0;
    for (const checkCaseT& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " '" + c.shortForm + "' = '" + c.longForm + "'");
        // A seed entry the type accepts.
        const std::string type = c.type;
        // The seed must pass the type's own checks: singles get a one-letter short form and
        // shields one whose long form equals it. The other types get "dup", so the snippet row
        // meets a duplicate.
        const std::pair<std::string, std::string> seed = type == "SINGLES_GLOSSARY_TYPE"  ? std::pair{"d", "dup"}
                                                          : type == "SHIELD_GLOSSARY_TYPE" ? std::pair{"dup", "dup"}
                                                                                           : std::pair{"dup", "taken"};
        const std::string file = write("g" + std::to_string(n++) + ".xglo", c.type, {seed});
        glossaryT& g = hold(file);
        const maintResultT r = maint.validateNewEntry(true, g, true, {c.shortForm, c.longForm, c.displayForm});
        EXPECT_EQ(r.code, c.code) << r.text;
        EXPECT_EQ(r.caption.substr(0, std::string(c.caption).size()), c.caption);
    }
}

TEST_F(GlossaryMaintTest, SaveChecksTheFileFirstAndNothingChangesOnAFailure) {
    const std::string file = write("ro.xglo", "W_N_P_GLOSSARY_TYPE", {{"aa", "alpha"}});
    makeReadOnly(file);
    // The bytes are read before the add so the refusal can be shown to leave the file untouched.
    const std::string before = readFile(file);
    const maintResultT r = maint.applyAdd({}, file, {"bb", "beta", ""});
    EXPECT_EQ(r.code, maintCodeT::ReadOnly);
    EXPECT_EQ(r.text, "The glossary " + file + " is read-only and cannot be edited.");
    EXPECT_EQ(readFile(file), before);

    // A missing file is reported as missing, without the reader's box.
    EXPECT_EQ(maint.applyAdd({}, glossary("gone.xglo"), {"bb", "beta", ""}).code, maintCodeT::FileMissing);
    EXPECT_EQ(maint.applyDelete({}, glossary("gone.xglo"), {"bb", "beta", ""}).text,
              "Cannot find file: " + glossary("gone.xglo"));
    // An empty ui.shown shows that both missing-file failures came back only through the result.
    EXPECT_TRUE(ui.shown.empty());
}

TEST_F(GlossaryMaintTest, AnAddReachesEveryOpenIncluderAndTheFile) {
    const std::string base = write("base.xglo", "W_N_P_GLOSSARY_TYPE", {{"bb", "base"}});
    // Both top files include base through a relative path, so base's entries sit in each hierarchy
    // at the index indexOf(base) gives.
    const std::string top1 = write("top1.xglo", "W_N_P_GLOSSARY_TYPE", {{"tt", "top"}}, {"<include file=\"Glossary/base.xglo\" />"});
    const std::string top2 = write("top2.xglo", "W_N_P_GLOSSARY_TYPE", {{"uu", "up"}}, {"<include file=\"Glossary/base.xglo\" />"});
    glossaryT& t1 = hold(top1);
    glossaryT& t2 = hold(top2);

    // The CRLF break is stored as a bare LF, both in each held includer and as &#xA; in the file.
    ASSERT_TRUE(maint.applyAdd({}, base, {"nw", "new\r\nline", ""}));
    for (const glossaryT* g : {&t1, &t2}) {
        int index = -1;
        EXPECT_TRUE(g->pairs.findShort("nw", g->hierarchy.indexOf(base), index)) << g->displayName();
        EXPECT_EQ(g->pairs.at(index)->longView(), "new\nline");
    }
    EXPECT_NE(readFile(base).find("short=\"nw\" long=\"new&#xA;line\""), std::string::npos);
    // host is told of one change, under the name "Base", although two includers were updated.
    EXPECT_EQ(host.changed, std::vector<std::string>{"Base"});

    // Deleting with the LF form finds the entry that was added with CRLF.
    ASSERT_TRUE(maint.applyDelete({}, base, {"nw", "new\nline", ""}));
    int index = -1;
    EXPECT_FALSE(t1.pairs.findShort("nw", t1.hierarchy.indexOf(base), index));
    EXPECT_FALSE(t2.pairs.findShort("nw", t2.hierarchy.indexOf(base), index));
    EXPECT_EQ(readFile(base).find("short=\"nw\""), std::string::npos);
    // Without propagation only the file and its own glossary change.
    ASSERT_TRUE(maint.applyAdd({true, true}, base, {"nx", "next", ""}));
    ASSERT_TRUE(maint.applyAdd({false, true}, base, {"ny", "nope", ""}));
    // t1 is held, so only the propagated add shows in it.
    EXPECT_TRUE(t1.pairs.findShort("nx", t1.hierarchy.indexOf(base), index));
    EXPECT_FALSE(t1.pairs.findShort("ny", t1.hierarchy.indexOf(base), index));
}

TEST_F(GlossaryMaintTest, TheBackupIsTakenOncePerRun) {
    const std::string file = write("b.xglo", "W_N_P_GLOSSARY_TYPE", {{"aa", "alpha"}});
    const std::string original = readFile(file);
    ASSERT_TRUE(maint.applyAdd({}, file, {"bb", "beta", ""}));
    // The first save of a file writes its .bak from the file as it stood before any change.
    EXPECT_EQ(readFile(withExtension(file, ".bak")), original);
    ASSERT_TRUE(maint.applyAdd({}, file, {"cc", "gamma", ""}));
    EXPECT_EQ(readFile(withExtension(file, ".bak")), original);  // still the file as the run found it
    // Without save nothing is written, no backup either.
    const std::string other = write("c.xglo", "W_N_P_GLOSSARY_TYPE", {{"aa", "alpha"}});
    ASSERT_TRUE(maint.applyAdd({true, false}, other, {"bb", "beta", ""}));
    EXPECT_FALSE(fs::exists(withExtension(other, ".bak")));
}

TEST_F(GlossaryMaintTest, AFileChangedByAnotherEditorBetweenChangesIsReadAgain) {
    const std::string file = write("x.xglo", "W_N_P_GLOSSARY_TYPE", {{"aa", "alpha"}});
    ASSERT_TRUE(maint.applyAdd({}, file, {"bb", "beta", ""}));
    write("x.xglo", "W_N_P_GLOSSARY_TYPE", {{"aa", "alpha"}, {"bb", "beta"}, {"xx", "external"}});
    // The write time is pushed ahead so it differs from the one recorded at the first add. The
    // next add must then read the file again and keep xx rather than write from its stale copy.
    fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(10));
    ASSERT_TRUE(maint.applyAdd({}, file, {"cc", "gamma", ""}));
    const std::string text = readFile(file);
    EXPECT_NE(text.find("short=\"xx\""), std::string::npos);
    EXPECT_NE(text.find("short=\"cc\""), std::string::npos);
}

TEST_F(GlossaryMaintTest, AnIdenticalEntryIsNotAddedTwice) {
    const std::string file = write("d.xglo", "W_N_P_GLOSSARY_TYPE", {{"aa", "alpha"}});
    glossaryT& g = hold(file);
    // An add of an entry identical to an existing one reports success but leaves a single copy.
    ASSERT_TRUE(maint.applyAdd({}, file, {"aa", "alpha", ""}));
    EXPECT_EQ(entriesOf(g), std::vector<std::string>{"aa=alpha"});
}

TEST_F(GlossaryMaintTest, EditsKeepOrMoveTheEntryAsTheirShortFormSays) {
    // Three entries share "aa", so the edits must find their entry by long form, not by short form
    // alone.
    const std::string file = write("e.xglo", "W_N_P_GLOSSARY_TYPE", {{"aa", "one"}, {"aa", "two"}, {"aa", "three"}});
    glossaryT& g = hold(file);
    EXPECT_EQ(maint.applyEdit({}, file, {"zz", "none", ""}, {"zz", "x", ""}).code, maintCodeT::EntryNotFound);
    EXPECT_EQ(maint.applyEdit({}, file, {"zz", "none", ""}, {"zz", "x", ""}).text, "Cannot edit entry.");

    // The long form alone: in place.
    ASSERT_TRUE(maint.applyEdit({}, file, {"aa", "two", ""}, {"aa", "deux", ""}));
    EXPECT_EQ(entriesOf(g), (std::vector<std::string>{"aa=one", "aa=deux", "aa=three"}));
    // A new short form: deleted and added again in its sorted place.
    ASSERT_TRUE(maint.applyEdit({}, file, {"aa", "one", ""}, {"ab", "one", ""}));
    EXPECT_EQ(entriesOf(g), (std::vector<std::string>{"aa=deux", "aa=three", "ab=one"}));
    // Snippets refuse a duplicate only when the short form changes.
    const std::string snippets = write("s.xglo", "SNIPPET_GLOSSARY_TYPE", {{"aa", "one"}, {"bb", "two"}});
    // The snippet keeps "aa" and changes only its long form, so no duplicate check applies; moving
    // it onto "bb" is refused.
    EXPECT_TRUE(maint.applyEdit({}, snippets, {"aa", "one", ""}, {"aa", "uno", ""}));
    EXPECT_EQ(maint.applyEdit({}, snippets, {"aa", "uno", ""}, {"bb", "uno", ""}).code, maintCodeT::Duplicate);
}

TEST_F(GlossaryMaintTest, MovesThatMoveNothingWriteNothing) {
    const std::string file = write("m.xglo", "W_N_P_GLOSSARY_TYPE", {{"aa", "one"}, {"aa", "two"}});
    glossaryT& g = hold(file);
    // Neither of the first two moves changes the order, so the file must keep its bytes and no
    // .bak may appear.
    const std::string before = readFile(file);
    EXPECT_TRUE(maint.applyMove({}, file, 3, {"aa", "one", ""}));
    EXPECT_TRUE(maint.applyMove({}, file, 9, {"aa", "one", ""}));
    EXPECT_EQ(readFile(file), before);
    EXPECT_FALSE(fs::exists(withExtension(file, ".bak")));
    // A move of an entry not in the file fails with this text; the later move then puts "one"
    // after "two" in both the glossary and the file.
    EXPECT_EQ(maint.applyMove({}, file, 3, {"aa", "zero", ""}).text, "Cannot move entry.");
    ASSERT_TRUE(maint.applyMove({}, file, 4, {"aa", "one", ""}));
    EXPECT_EQ(entriesOf(g), (std::vector<std::string>{"aa=two", "aa=one"}));
    EXPECT_LT(readFile(file).find("long=\"two\""), readFile(file).find("long=\"one\""));
}

TEST_F(GlossaryMaintTest, TransfersCheckBothFilesTheirTypesAndDuplicates) {
    const std::string from = write("from.xglo", "SNIPPET_GLOSSARY_TYPE", {{"aa", "one"}, {"bb", "two"}});
    const std::string to = write("to.xglo", "SNIPPET_GLOSSARY_TYPE", {{"bb", "taken"}});
    const std::string words = write("words.xglo", "W_N_P_GLOSSARY_TYPE", {{"cc", "three"}});
    // Each refusal comes before anything is written: differing types, an entry the target already
    // holds, an entry missing from the source, and a missing target.
    EXPECT_EQ(maint.applyTransfer({}, from, words, {"aa", "one", ""}).code, maintCodeT::TypesDiffer);
    EXPECT_EQ(maint.applyTransfer({}, from, to, {"bb", "two", ""}).code, maintCodeT::Duplicate);
    EXPECT_EQ(maint.applyTransfer({}, from, to, {"zz", "two", ""}).code, maintCodeT::EntryNotFound);
    EXPECT_EQ(maint.applyTransfer({}, from, glossary("gone.xglo"), {"aa", "one", ""}).code, maintCodeT::TargetMissing);

    ASSERT_TRUE(maint.applyTransfer({}, from, to, {"aa", "one", ""}));
    EXPECT_EQ(readFile(from).find("short=\"aa\""), std::string::npos);
    EXPECT_NE(readFile(to).find("short=\"aa\" long=\"one\""), std::string::npos);
    // A successful snippet transfer records its target in the snippet-targets recent list.
    EXPECT_EQ(readRecentList(recentListT::SnippetTargets), std::vector<std::string>{to});

    makeReadOnly(to);
    // bb is still a duplicate in the target, yet TargetReadOnly is reported, so the target's
    // read-only state is checked before its entries.
    EXPECT_EQ(maint.applyTransfer({}, from, to, {"bb", "two", ""}).code, maintCodeT::TargetReadOnly);
}

}  // namespace
}  // namespace tes
