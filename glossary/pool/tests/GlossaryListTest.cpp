/*
 * Tests glossaryListT, an ordered list of glossary paths with a current index, and the
 * display-name helpers used to show and find its entries. listOf builds a numbered list and sets
 * its current item, and names maps entries to display names so the tests can compare order. The
 * tests trace how insert, delete and move shift the current index so it keeps pointing at the same
 * item. They also check that out-of-range indices are refused and how file and display-name
 * lookups compare paths and letter case.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "glossary/pool/GlossaryListDef.h"

namespace tes {
namespace {

// A list of n items "/g/f0.xglo" ... with the given current index.
glossaryListT listOf(int n, int current) {
    glossaryListT list;
    // Inserting at i for increasing i appends in order: f0, f1, f2.
    for (int i = 0; i < n; ++i) list.insertAt(i, "/g/f" + std::to_string(i) + ".xglo", nullptr);
    // -1 leaves no current item. The result is checked so bad test data fails loudly.
    if (current >= 0) {
        EXPECT_TRUE(list.setCurrent(current));
    }
    return list;
}

std::vector<std::string> names(const glossaryListT& list) {
    std::vector<std::string> out;
    // Maps each path to its display name, for example "/g/f0.xglo" to "F0".
    for (const auto& entry : list) out.push_back(glossaryDisplayName(entry.path));
    return out;
}

TEST(GlossaryList, DeletingAdjustsTheCurrentIndex) {
    struct caseT {
        int count;
        int current;
        int deleted;
        int expected;
    };
    // Deleting the current item keeps its index, which now names the next item, unless it was
    // last, in which case the index steps back. Deleting an earlier item shifts the index down by
    // one. Indices outside the list change nothing.
    const std::vector<caseT> cases = {
        {3, 1, 1, 1},    // the current one: the next takes its place
        {3, 2, 2, 1},    // the current one was last: the new last
        {1, 0, 0, -1},   // the only one: none
        {3, 2, 0, 1},    // one before the current: moves down
        {3, 0, 2, 0},    // one after the current: unchanged
        {3, 1, 5, 1},    // outside the list: nothing happens
        {3, 1, -1, 1},
        {2, -1, 0, -1},  // no current: stays none
    };
    for (const caseT& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.count << " items, current " << c.current << ", delete " << c.deleted);
        glossaryListT list = listOf(c.count, c.current);
        list.deleteAt(c.deleted);
        EXPECT_EQ(list.currentIndex(), c.expected);
    }
}

TEST(GlossaryList, SetCurrentRefusesAnIndexOutsideTheList) {
    glossaryListT list = listOf(3, 1);
    // Each refused index leaves the current index at 1.
    for (const int index : {-1, 3, 100, -100}) {
        EXPECT_FALSE(list.setCurrent(index)) << index;
        EXPECT_EQ(list.currentIndex(), 1);
    }
    EXPECT_TRUE(list.setCurrent(2));
    EXPECT_EQ(list.currentIndex(), 2);
    // Clearing resets the current index to -1, and the accessors then return nullptr instead of
    // failing.
    list.clear();
    EXPECT_EQ(list.currentIndex(), -1);
    EXPECT_FALSE(list.setCurrent(0));
    EXPECT_EQ(list.currentGlossary(), nullptr);
    EXPECT_EQ(list.glossaryAt(0), nullptr);
}

TEST(GlossaryList, InsertingAndMovingKeepTheCurrentItem) {
    glossaryListT list = listOf(3, 1);  // F0 [F1] F2
    // Inserting before the current item moves its index from 1 to 2, so it still names F1.
    list.insertAt(0, "/g/new.xglo", nullptr);
    EXPECT_EQ(names(list), (std::vector<std::string>{"New", "F0", "F1", "F2"}));
    EXPECT_EQ(list.currentIndex(), 2);
    list.insertAt(99, "/g/end.xglo", nullptr);  // outside: appended
    EXPECT_EQ(names(list).back(), "End");
    EXPECT_EQ(list.currentIndex(), 2);

    // move(2, 0) brings the current F1 to the front, giving index 0. move(4, 0) puts End in front,
    // pushing F1 to 1. move(0, 4) sends End back to the end, returning F1 to 0.
    EXPECT_TRUE(list.move(2, 0));
    EXPECT_EQ(names(list), (std::vector<std::string>{"F1", "New", "F0", "F2", "End"}));
    EXPECT_EQ(list.currentIndex(), 0);
    EXPECT_TRUE(list.move(4, 0));
    EXPECT_EQ(list.currentIndex(), 1);
    EXPECT_TRUE(list.move(0, 4));
    EXPECT_EQ(list.currentIndex(), 0);
    EXPECT_EQ(glossaryDisplayName(list.path(list.currentIndex())), "F1");
    // In a five-item list, destination 5 and source -1 are both outside, so the moves are refused.
    EXPECT_FALSE(list.move(0, 5));
    EXPECT_FALSE(list.move(-1, 0));
}

TEST(GlossaryList, FindsFilesAndDisplayNames) {
    glossaryListT list;
    list.insertAt(0, "/g/english.xglo", nullptr);
    list.insertAt(1, "/g/Medical Terms.xglo", nullptr);
    list.insertAt(2, "/h/English.xglo", nullptr);
    // File lookup normalizes "..", but compares letter case exactly, so "/g/English.xglo" is not
    // found.
    EXPECT_EQ(list.indexOfFile("/g/../g/english.xglo"), 0);
    EXPECT_EQ(list.indexOfFile("/g/English.xglo"), -1);
    // Display-name lookup ignores ASCII case and needs a whole-name match. It returns the first
    // match, so "ENGLISH" gives 0 even though index 2 also matches.
    EXPECT_EQ(list.indexOfDisplayName("ENGLISH"), 0);
    EXPECT_EQ(list.indexOfDisplayName("medical terms"), 1);
    EXPECT_EQ(list.indexOfDisplayName("Medical"), -1);
    EXPECT_EQ(list.indexOfDisplayName(""), -1);
}

TEST(GlossaryList, DisplayNames) {
    // Only the last extension is dropped and the first letter raised. A leading-dot name with no
    // further dot keeps its whole name, and "#" is left as is.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/g/english.xglo", "English"},
        {"/g/#Hotkeys.xglo", "#Hotkeys"},
        {"/g/a.b.xglo", "A.b"},
        {"/g/.hidden", ".hidden"},
        {"/g/noext", "Noext"},
        {"/g/\xE9t\xE9.xglo", "\xE9t\xE9"},  // only ASCII letters are raised
    };
    for (const auto& [path, name] : cases) EXPECT_EQ(glossaryDisplayName(path), name) << path;
    // Equality of display names is looser than capitalization: these two non-ASCII spellings
    // compare equal.
    EXPECT_TRUE(sameDisplayName("\xC9t\xC9", "\xE9t\xE9"));
}

}  // namespace
}  // namespace tes
