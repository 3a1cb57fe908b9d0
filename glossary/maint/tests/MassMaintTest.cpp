/*
 * Tests for the operations on marked entries (delete, copy, transfer, short-form conversion), for
 * editing include lists, for reordering a run of entries that share a short form, and for merging
 * and creating glossaries. Each test writes glossary files into the fixture's fresh user folder,
 * holds them open through the pool, marks entries by short form and runs the operation through the
 * fixture's GlossaryMaint. It then checks both the entries seen in memory and the bytes on disk.
 * Files made read-only with chmod check that a refusal comes before any file changes, and the
 * scripted UI answers the questions an operation asks.
 */
#include <gtest/gtest.h>

#include "glossary/maint/MassMaint.h"
#include "glossary/maint/tests/MaintTestUtil.h"

namespace tes {
namespace {

using namespace tes::testing;

class MassMaintTest : public maintFixture {
protected:
    // Marks every entry of the glossary whose short form is listed.
    static std::vector<markedEntryT> mark(glossaryT& g, const std::vector<std::string>& shortForms) {
        g.pairs.resetTags();  // loading leaves sort positions there
        // Every entry whose short view equals any listed form gets the mark; a form that no entry
        // has marks nothing.
        for (pairT* p : g.pairs.items())
            for (const std::string& s : shortForms)
                if (p->shortView() == s) p->tag |= markedTag;
        // The collected list is what massMaintain and convertShortForms take, so a test marks
        // again before each call that needs a different set.
        return collectMarked(g);
    }
    std::string includesBase(const std::string& name, const std::string& type,
                             const std::vector<std::pair<std::string, std::string>>& entries) {
        // The include names base.xglo under Glossary/, so top shows base's entries after its own,
        // and entries of both files can be marked in one glossary.
        return write(name, type, entries, {"<include file=\"Glossary/base.xglo\" />"});
    }
};

// Four entries are marked: all three of top's own and bb, which comes from the included base.
TEST_F(MassMaintTest, DeleteTakesEveryMarkedEntryAndSkipsReadOnlyFiles) {
    const std::string base = write("base.xglo", "W_N_P_GLOSSARY_TYPE", {{"bb", "b1"}, {"bc", "b2"}});
    const std::string top = includesBase("top.xglo", "W_N_P_GLOSSARY_TYPE", {{"aa", "a1"}, {"ab", "a2"}, {"ac", "a3"}});
    glossaryT& g = hold(top);
    // Every own entry in a row: deleting while walking the collection would skip every other one.
    auto marked = mark(g, {"aa", "ab", "ac", "bb"});
    // Delete has no target, hence the empty file name.
    massResultT r = massMaintain(maint, massOperationT::Delete, g, {}, marked, true);
    EXPECT_TRUE(r.result) << r.result.text;
    EXPECT_EQ(r.done, 4);
    EXPECT_EQ(entriesOf(g), std::vector<std::string>{"bc=b2"});
    // No data line is left in top, so every one of its own marked entries went, not every other
    // one.
    EXPECT_EQ(readFile(top).find("<data"), std::string::npos);
    EXPECT_EQ(readFile(base).find("short=\"bb\""), std::string::npos);

    // With base read-only, deleting its last entry counts nothing done and leaves the file's bytes
    // as they were.
    makeReadOnly(base);
    const std::string before = readFile(base);
    r = massMaintain(maint, massOperationT::Delete, g, {}, mark(g, {"bc"}), true);
    EXPECT_EQ(r.done, 0);
    EXPECT_EQ(readFile(base), before);
}

// The target already has bb, so copying aa and bb moves one entry and reports the other as a
// duplicate.
TEST_F(MassMaintTest, CopyAndTransferCheckEachEntryAgainstTheTarget) {
    const std::string source = write("src.xglo", "SNIPPET_GLOSSARY_TYPE", {{"aa", "a1"}, {"bb", "b1"}, {"cc", "c1"}});
    const std::string target = write("dst.xglo", "SNIPPET_GLOSSARY_TYPE", {{"bb", "taken"}});
    glossaryT& g = hold(source);
    massResultT r = massMaintain(maint, massOperationT::Copy, g, target, mark(g, {"aa", "bb"}), true);
    EXPECT_EQ(r.result.code, maintCodeT::Duplicate);
    // The message names the glossary type's kind of entry, here a snippet.
    EXPECT_EQ(r.result.text, "Duplicate Snippet Name: bb");
    EXPECT_EQ(r.done, 1);
    ASSERT_EQ(r.skipped.size(), 1u);
    // Skipped entries keep their forms, so the caller can show which short forms collided.
    EXPECT_EQ(r.skipped[0].first.forms.shortForm, "bb");
    EXPECT_NE(readFile(target).find("short=\"aa\" long=\"a1\""), std::string::npos);
    // The target's own bb keeps its long form; a duplicate never replaces it.
    EXPECT_NE(readFile(target).find("long=\"taken\""), std::string::npos);
    EXPECT_NE(readFile(source).find("short=\"aa\""), std::string::npos);  // a copy leaves the source alone

    // Transfer: the duplicate stays in the source, the others move.
    r = massMaintain(maint, massOperationT::Transfer, g, target, mark(g, {"bb", "cc"}), true);
    // Transfer reports the same Duplicate code, counts only cc, and leaves bb where it was.
    EXPECT_EQ(r.result.code, maintCodeT::Duplicate);
    EXPECT_EQ(r.done, 1);
    EXPECT_NE(readFile(source).find("short=\"bb\""), std::string::npos);
    EXPECT_EQ(readFile(source).find("short=\"cc\""), std::string::npos);
    EXPECT_NE(readFile(target).find("short=\"cc\""), std::string::npos);
    // The target gets a backup with the .~xglo extension after the transfer.
    EXPECT_TRUE(fs::exists(withExtension(target, ".~xglo")));

    const std::string words = write("w.xglo", "W_N_P_GLOSSARY_TYPE", {{"aa", "a1"}});
    // A snippet source and a word target differ in type, so the copy is refused as TypesDiffer.
    EXPECT_EQ(massMaintain(maint, massOperationT::Copy, g, words, collectMarked(g), true).result.code,
              maintCodeT::TypesDiffer);
}

// Of the two marked entries, bb lives in the read-only base, so the whole transfer is refused
// before aa moves.
TEST_F(MassMaintTest, TransferRefusesAReadOnlyIncludedSourceBeforeAnythingChanges) {
    const std::string base = write("base.xglo", "W_N_P_GLOSSARY_TYPE", {{"bb", "b1"}});
    const std::string top = includesBase("top.xglo", "W_N_P_GLOSSARY_TYPE", {{"aa", "a1"}});
    const std::string target = write("dst.xglo", "W_N_P_GLOSSARY_TYPE", {{"zz", "z1"}});
    glossaryT& g = hold(top);
    makeReadOnly(base);
    const std::string topBefore = readFile(top), targetBefore = readFile(target);
    const massResultT r = massMaintain(maint, massOperationT::Transfer, g, target, mark(g, {"aa", "bb"}), true);
    EXPECT_EQ(r.result.code, maintCodeT::ReadOnly);
    EXPECT_EQ(r.done, 0);
    // Neither the source nor the target file changed, and the glossary in memory still shows both
    // entries.
    EXPECT_EQ(readFile(top), topBefore);
    EXPECT_EQ(readFile(target), targetBefore);
    EXPECT_EQ(entriesOf(g), (std::vector<std::string>{"aa=a1", "bb=b1"}));

    makeReadOnly(target);
    // A read-only target gives its own code, TargetReadOnly, distinct from a read-only source.
    EXPECT_EQ(massMaintain(maint, massOperationT::Copy, g, target, collectMarked(g), true).result.code,
              maintCodeT::TargetReadOnly);
}

// The target is base itself, which already holds bb.
TEST_F(MassMaintTest, EntriesThatLiveInTheTargetAreLeftAlone) {
    const std::string base = write("base.xglo", "W_N_P_GLOSSARY_TYPE", {{"bb", "b1"}});
    const std::string top = includesBase("top.xglo", "W_N_P_GLOSSARY_TYPE", {{"aa", "a1"}});
    glossaryT& g = hold(top);
    const massResultT r = massMaintain(maint, massOperationT::Transfer, g, base, mark(g, {"aa", "bb"}), true);
    EXPECT_TRUE(r.result);
    // Only aa counts as done; bb, already in the target, is neither moved nor reported as a
    // duplicate, and the result is a success.
    EXPECT_EQ(r.done, 1);
    EXPECT_EQ(readFile(top).find("<data"), std::string::npos);
    const std::string moved = readFile(base);
    EXPECT_NE(moved.find("short=\"aa\""), std::string::npos);
    EXPECT_NE(moved.find("short=\"bb\""), std::string::npos);
}

// Four entries, three of them marked; zz is not marked and keeps its short form.
TEST_F(MassMaintTest, ConvertGivesComputedShortFormsWithoutDuplicatesWhereTheTypeHasThem) {
    const std::string file = write("c.xglo", "W_N_P_GLOSSARY_TYPE",
                                   {{"xx", "otherwise"}, {"yy", "virtually unchanged"}, {"vu", "virtually unchanged"},
                                    {"zz", "kept as is"}});
    glossaryT& g = hold(file);
    // A computer with no prefix and ending sources, so the default rules alone give the short
    // forms.
    shortFormComputerT computer({}, {});
    ASSERT_TRUE(convertShortForms(maint, computer, g, mark(g, {"xx", "yy", "vu"}), true));
    // xx becomes o; yy's long form computes to vu, which with the same long form matches the
    // existing vu entry, and only one such entry is left: four entries become three.
    EXPECT_EQ(entriesOf(g), (std::vector<std::string>{"o=otherwise", "vu=virtually unchanged", "zz=kept as is"}));
    EXPECT_NE(readFile(file).find("short=\"o\" long=\"otherwise\""), std::string::npos);
    EXPECT_TRUE(fs::exists(withExtension(file, ".~xglo")));

    glossaryT& map = hold(write("m.xglo", "MAP_GLOSSARY_TYPE", {{"k", "key"}}));
    // A map glossary's short forms are refused as NotConvertible.
    EXPECT_EQ(convertShortForms(maint, computer, map, mark(map, {"k"}), true).code, maintCodeT::NotConvertible);
}

// outer has no entries of its own and includes top, so its view shows whether a change to top
// reaches a glossary that includes it.
TEST_F(MassMaintTest, IncludeListChecksItsCandidatesAndReachesOpenIncluders) {
    const std::string base = write("base.xglo", "W_N_P_GLOSSARY_TYPE", {{"bb", "b1"}});
    const std::string top = includesBase("top.xglo", "W_N_P_GLOSSARY_TYPE", {{"aa", "a1"}});
    const std::string extra = write("extra.xglo", "W_N_P_GLOSSARY_TYPE", {{"ee", "e1"}});
    const std::string typos = write("typos.xglo", "TYPO_GLOSSARY_TYPE", {{"teh", "the"}});
    const std::string outer = write("outer.xglo", "W_N_P_GLOSSARY_TYPE", {}, {"<include file=\"Glossary/top.xglo\" />"});
    glossaryT& g = hold(top);
    glossaryT& includer = hold(outer);
    const glossaryTypeT wnp = glossaryTypeT::W_N_P_GLOSSARY_TYPE;

    // base is already among top's includes, so it is refused with the "Editing Includes" caption.
    maintResultT r = checkIncludeCandidate(g.includes, wnp, top, base);
    EXPECT_EQ(r.caption, "Editing Includes");
    EXPECT_EQ(r.text, base + " is already included.");
    // The shell glossary itself counts as already included.
    EXPECT_EQ(checkIncludeCandidate(g.includes, wnp, top, top).text, top + " is already included.");
    // The type message names both glossaries by display name, Typos and Top, with their types.
    EXPECT_EQ(checkIncludeCandidate(g.includes, wnp, top, typos).text,
              "Included and Shell glossary must be of the same type.\r\n\r\n\x95  Included glossary Typos is of type "
              "TYPO_GLOSSARY_TYPE\r\n\x95  Shell glossary Top is of type W_N_P_GLOSSARY_TYPE");
    ASSERT_TRUE(checkIncludeCandidate(g.includes, wnp, top, extra));

    includeListT changed = g.includes;
    // The colour given as 0x00FF00 is written into the include line as #00FF00.
    changed.add(extra, 1, false, false, 0x00FF00);
    const std::string before = readFile(top);
    ASSERT_TRUE(applyIncludeList(maint, top, changed));
    EXPECT_NE(readFile(top).find("<include file=\"Glossary/extra.xglo\" color=\"#00FF00\""), std::string::npos);
    // The previous content of top is kept in a .bak file before the new include list is written.
    EXPECT_EQ(readFile(withExtension(top, ".bak")), before);
    EXPECT_EQ(entriesOf(g), (std::vector<std::string>{"aa=a1", "bb=b1", "ee=e1"}));
    // outer's entries equal top's, ee included, so the open includer took the change.
    EXPECT_EQ(entriesOf(includer), (std::vector<std::string>{"aa=a1", "bb=b1", "ee=e1"}));

    makeReadOnly(top);
    // A read-only shell glossary refuses the include list as ReadOnly.
    EXPECT_EQ(applyIncludeList(maint, top, g.includes).code, maintCodeT::ReadOnly);
}

// base holds three entries with short form hy, in the order hypertrophy, hypothesis, hyperbole,
// and top adds a fourth, hyphen, of its own.
TEST_F(MassMaintTest, ARunTakesTheNewOrderAndLosesWhatWasRemoved) {
    const std::string base = write("base.xglo", "W_N_P_GLOSSARY_TYPE",
                                   {{"hy", "hypertrophy"}, {"hy", "hypothesis"}, {"hy", "hyperbole"}, {"zz", "other"}});
    const std::string top = includesBase("top.xglo", "W_N_P_GLOSSARY_TYPE", {{"hy", "hyphen"}});
    glossaryT& g = hold(base);
    glossaryT& includer = hold(top);
    const entryFormsT chosen{"hy", "hypothesis", ""};
    // The run is every entry of base with the chosen short form, in file order: three here,
    // hyperbole last.
    const std::vector<entryFormsT> run = entryRun(g, chosen);
    ASSERT_EQ(run.size(), 3u);
    EXPECT_EQ(run[2].longForm, "hyperbole");

    // The new run is hyperbole then hypertrophy; hypothesis, not named, leaves the file.
    ASSERT_TRUE(reorderRun(maint, base, chosen, {run[2], run[0]}));
    EXPECT_EQ(entriesOf(g), (std::vector<std::string>{"hy=hyperbole", "hy=hypertrophy", "zz=other"}));
    const std::string text = readFile(base);
    EXPECT_LT(text.find("hyperbole"), text.find("hypertrophy"));
    EXPECT_EQ(text.find("hypothesis"), std::string::npos);
    // The includer sees the new order among the entries of that file.
    EXPECT_EQ(entriesOf(includer), (std::vector<std::string>{"hy=hyperbole", "hy=hypertrophy", "hy=hyphen", "zz=other"}));

    // chosen names hypothesis, which the previous reorder removed, so the call reports
    // EntryNotFound.
    EXPECT_EQ(reorderRun(maint, base, chosen, {}).code, maintCodeT::EntryNotFound);
}

class MergeTest : public maintFixture {};

// bad.xglo has three data lines, the middle one, cc, without a long form, so the merge asks a
// question there.
TEST_F(MergeTest, WritesAllOrNothing) {
    const std::string viewed = write("v.xglo", "W_N_P_GLOSSARY_TYPE", {{"aa", "a1"}}, {"<include file=\"Glossary/i.xglo\" />"});
    write("i.xglo", "W_N_P_GLOSSARY_TYPE", {{"ii", "i1"}});
    const std::string bad = writeGlossary(
        "bad.xglo", xglo("W_N_P_GLOSSARY_TYPE", {"<entries>", "<data short=\"bb\" long=\"b1\" />",
                                                 "<data short=\"cc\" />", "<data short=\"dd\" long=\"d1\" />",
                                                 "</entries>"}));
    const std::string before = readFile(viewed);

    ui.answers = {false};  // No at the line without a long form
    // With that No the merge fails and v.xglo keeps its bytes: nothing is written until every
    // source has been read.
    EXPECT_FALSE(mergeGlossaries(maint, viewed, {bad}));
    EXPECT_EQ(readFile(viewed), before);

    ui.answers = {true};
    ASSERT_TRUE(mergeGlossaries(maint, viewed, {bad}));
    glossaryT& g = hold(viewed);
    // With Yes, cc is left out and bb and dd join aa; ii still comes through the include, which
    // the merged file keeps.
    EXPECT_EQ(entriesOf(g), (std::vector<std::string>{"aa=a1", "bb=b1", "dd=d1", "ii=i1"}));
    EXPECT_NE(readFile(viewed).find("<include file=\"Glossary/i.xglo\""), std::string::npos);
    EXPECT_EQ(readFile(withExtension(viewed, ".bak")), before);
}

TEST_F(MergeTest, RefusesMixedTypesAndTheViewedGlossaryItself) {
    const std::string viewed = write("v.xglo", "W_N_P_GLOSSARY_TYPE", {{"aa", "a1"}});
    const std::string typos = write("t.xglo", "TYPO_GLOSSARY_TYPE", {{"teh", "the"}});
    const std::string before = readFile(viewed);
    maintResultT r = mergeGlossaries(maint, viewed, {typos});
    // Merging a typo glossary into a word glossary is refused as TypesDiffer before v.xglo is
    // touched.
    EXPECT_EQ(r.code, maintCodeT::TypesDiffer);
    EXPECT_EQ(r.text, "All merged glossaries must be of the same type.\r\n\r\n\x95  V is of type W_N_P_GLOSSARY_TYPE\r\n"
                      "\x95  T is of type TYPO_GLOSSARY_TYPE");
    EXPECT_EQ(readFile(viewed), before);
    r = mergeGlossaries(maint, viewed, {viewed});
    // The viewed glossary cannot be one of the sources.
    EXPECT_EQ(r.text, viewed + " is already selected.");
    EXPECT_EQ(mergeGlossaries(maint, viewed, {}).text, "You need to add at least 1 glossary to perform a merge.");
}

TEST_F(MergeTest, ANewGlossaryAsksBeforeReplacingAFile) {
    const std::string file = write("n.xglo", "W_N_P_GLOSSARY_TYPE", {{"aa", "a1"}});
    const std::string before = readFile(file);
    // The callback is asked only because the file exists; returning false keeps it.
    EXPECT_EQ(createNewGlossary(maint, file, glossaryTypeT::TYPO_GLOSSARY_TYPE, [] { return false; }).code,
              maintCodeT::FileExists);
    // No callback at all counts as no permission to replace an existing file.
    EXPECT_EQ(createNewGlossary(maint, file, glossaryTypeT::TYPO_GLOSSARY_TYPE, nullptr).code, maintCodeT::FileExists);
    EXPECT_EQ(readFile(file), before);
    ASSERT_TRUE(createNewGlossary(maint, file, glossaryTypeT::TYPO_GLOSSARY_TYPE, [] { return true; }));
    EXPECT_EQ(peekGlossaryType(file), glossaryTypeT::TYPO_GLOSSARY_TYPE);
    // After replacing, the file is of the new type and its old content is in the .bak file.
    EXPECT_EQ(readFile(withExtension(file, ".bak")), before);
    // A file that does not exist needs no confirmation, so a null callback is enough.
    ASSERT_TRUE(createNewGlossary(maint, glossary("fresh.xglo"), glossaryTypeT::MAP_GLOSSARY_TYPE, nullptr));
    EXPECT_EQ(peekGlossaryType(glossary("fresh.xglo")), glossaryTypeT::MAP_GLOSSARY_TYPE);
}

}  // namespace
}  // namespace tes
