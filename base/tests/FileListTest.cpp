/*
 * Tests normalizePath, which turns any spelling of a file name into one absolute canonical string,
 * and fileListT, which keys its entries by that string. The fixture runs each test in a fresh
 * temporary folder made current, and clears the path cache on both sides, since normalizePath
 * keeps results and an entry left from another test would be returned. root_ is the canonical
 * folder name that every expected result starts with.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/FileList.h"

namespace tes {
namespace {

namespace fs = std::filesystem;

// A fresh temporary folder (made current while the test runs) with a few files in it.
class FileListTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tes_filelist_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = fs::path(pattern);
        // The canonical spelling, in case the temporary folder itself sits behind a link.
        root_ = fs::canonical(dir_).string();
        // Saved so TearDown can return to it before the folder is removed.
        oldCwd_ = fs::current_path();
        fs::current_path(dir_);
        clearPathCache();
    }
    void TearDown() override {
        fs::current_path(oldCwd_);
        std::error_code ec;
        fs::remove_all(dir_, ec);
        // Cleared again so later tests see no results naming the removed folder.
        clearPathCache();
    }
    static void touch(const fs::path& p) { std::ofstream(p) << "x"; }

    fs::path dir_;
    std::string root_;
    fs::path oldCwd_;
};

TEST_F(FileListTest, SpellingsOfOneFileNormalizeAlike) {
    touch(dir_ / "a.xglo");
    fs::create_directory(dir_ / "sub");
    const std::string expected = root_ + "/a.xglo";
    for (const std::string& spelling :
         {root_ + "/a.xglo", root_ + "/./a.xglo", root_ + "/sub/../a.xglo", root_ + "//a.xglo",
          std::string("a.xglo"), std::string("./a.xglo"), std::string("sub/../a.xglo")}) {
        // Absolute, relative, dotted, doubled-slash and ".." spellings all give the same string.
        EXPECT_EQ(normalizePath(spelling), expected) << spelling;
    }
}

TEST_F(FileListTest, TrailingSeparatorsAndRoot) {
    fs::create_directory(dir_ / "sub");
    EXPECT_EQ(normalizePath(root_ + "/sub/"), root_ + "/sub");
    // A folder that does not exist still loses its trailing slash.
    EXPECT_EQ(normalizePath(root_ + "/missing/"), root_ + "/missing");
    EXPECT_EQ(normalizePath("/"), "/");
    // ".." at the root stays at the root.
    EXPECT_EQ(normalizePath("/.."), "/");
    EXPECT_EQ(normalizePath("."), root_);
    // Empty input stays empty instead of becoming the current folder.
    EXPECT_EQ(normalizePath(""), "");
}

TEST_F(FileListTest, MissingPartsAreResolvedByTheirSpelling) {
    // Names that do not exist are not looked up: ".." drops the spelled part before it, and a
    // relative name is joined to the current folder.
    EXPECT_EQ(normalizePath(root_ + "/missing/../x.xglo"), root_ + "/x.xglo");
    EXPECT_EQ(normalizePath("new/file.xglo"), root_ + "/new/file.xglo");
}

TEST_F(FileListTest, WindowsSpellings) {
    fs::create_directory(dir_ / "sub");
    touch(dir_ / "sub" / "b.xglo");
    // A drive letter with backslashes, e.g. "C:\<root>\sub\b.xglo", must come back as root_ +
    // "/sub/b.xglo", so the drive is dropped.
    std::string windows = "C:" + root_ + "/sub/b.xglo";
    for (char& c : windows)
        if (c == '/') c = '\\';
    EXPECT_EQ(normalizePath(windows), root_ + "/sub/b.xglo");
    EXPECT_EQ(normalizePath("sub\\b.xglo"), root_ + "/sub/b.xglo");
    // A lower-case drive before a relative name is dropped too, and the rest resolves from the
    // current folder.
    EXPECT_EQ(normalizePath("d:sub\\b.xglo"), root_ + "/sub/b.xglo");
}

TEST_F(FileListTest, SymbolicLinkIsTheSameFile) {
    touch(dir_ / "target.xglo");
    fs::create_symlink(dir_ / "target.xglo", dir_ / "link.xglo");
    // A link to the folder itself, so "dirlink/link.xglo" passes through two links.
    fs::create_directory_symlink(dir_, dir_ / "dirlink");
    EXPECT_EQ(normalizePath("link.xglo"), root_ + "/target.xglo");
    EXPECT_EQ(normalizePath("dirlink/link.xglo"), root_ + "/target.xglo");
}

TEST_F(FileListTest, NamesAreProgramText) {
    // "café.xglo" on disk (UTF-8), reached through a link, comes back as Windows-1252.
    touch(dir_ / "caf\xC3\xA9.xglo");
    fs::create_symlink(dir_ / "caf\xC3\xA9.xglo", dir_ / "link");
    EXPECT_EQ(normalizePath("link"), root_ + "/caf\xE9.xglo");
    EXPECT_EQ(normalizePath("caf\xE9.xglo"), root_ + "/caf\xE9.xglo");
    // A name that does not exist keeps its reference spelling.
    EXPECT_EQ(normalizePath("&#x3B1;.xglo"), root_ + "/&#x3B1;.xglo");
}

TEST_F(FileListTest, CacheHoldsUntilCleared) {
    touch(dir_ / "one");
    touch(dir_ / "two");
    fs::create_symlink("one", dir_ / "link");
    EXPECT_EQ(normalizePath("link"), root_ + "/one");
    fs::remove(dir_ / "link");
    fs::create_symlink("two", dir_ / "link");
    // The link now points at "two", but the cached answer for "link" is still returned.
    EXPECT_EQ(normalizePath("link"), root_ + "/one");
    clearPathCache();
    EXPECT_EQ(normalizePath("link"), root_ + "/two");
}

TEST_F(FileListTest, RelativePathsFollowTheCurrentFolder) {
    fs::create_directory(dir_ / "sub");
    EXPECT_EQ(normalizePath("x"), root_ + "/x");
    fs::current_path(dir_ / "sub");
    // The same relative spelling gives a new answer once the current folder changes.
    EXPECT_EQ(normalizePath("x"), root_ + "/sub/x");
}

TEST_F(FileListTest, ListMergesSpellingsButKeepsCaseDistinctFiles) {
    touch(dir_ / "Notes.xglo");
    touch(dir_ / "notes.xglo");
    fs::create_symlink("notes.xglo", dir_ / "alias.xglo");

    // add returns the entry's index; spellings of one file, including through a link, return 0 and
    // keep the first item, 1.
    fileListT<int> list;
    EXPECT_EQ(list.add("notes.xglo", 1), 0);
    EXPECT_EQ(list.add(root_ + "/./notes.xglo", 2), 0);
    EXPECT_EQ(list.add("alias.xglo", 3), 0);
    // A name differing only in case is another file here, so it gets a new entry.
    EXPECT_EQ(list.add("Notes.xglo", 4), 1);
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(list.item(0), 1);
    EXPECT_EQ(list.item(1), 4);
    EXPECT_EQ(list.path(1), root_ + "/Notes.xglo");
    // Lookup is case-sensitive, so the upper-case spelling matches nothing.
    EXPECT_EQ(list.indexOf("NOTES.XGLO"), -1);

    list.insert(0, "other.xglo", 5);
    // Inserting at 0 moves the first entry to index 1, still found through its link.
    EXPECT_EQ(list.indexOf("alias.xglo"), 1);
    EXPECT_TRUE(list.remove("./notes.xglo"));
    EXPECT_FALSE(list.contains("notes.xglo"));
    // The entry is already gone, so a second removal reports false.
    EXPECT_FALSE(list.remove("notes.xglo"));
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(list.path(0), root_ + "/other.xglo");
}

}  // namespace
}  // namespace tes
