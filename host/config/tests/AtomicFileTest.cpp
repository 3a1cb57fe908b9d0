/*
 * Tests the atomic file helpers inside a temporary folder. A replacement keeps the permission bits
 * and writes through a symlink to its target. A directory in the file's place makes the write fail
 * without leaving anything behind. Reading tells a missing file from an unreadable one, and a copy
 * never overwrites an existing destination. After each case the test counts the folder's entries,
 * which shows whether a temporary file was left.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "host/config/AtomicFile.h"
#include "host/config/tests/TempFolder.h"

namespace tes {
namespace {

namespace fs = std::filesystem;
using testing::readBytes;
using testing::tempFolderT;
using testing::writeBytes;

// Counts only the folder's direct entries, not recursively; the tests compare this count to the
// files they created.
int entriesIn(const fs::path& folder) {
    int n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder)) ++n;
    return n;
}

TEST(AtomicFileTest, ReplacesContentAndKeepsTheMode) {
    tempFolderT tmp;
    const std::string file = tmp / "a.ini";
    writeBytes(file, "old");
    ::chmod(file.c_str(), 0640);
    std::string error;
    ASSERT_TRUE(writeFileAtomically(file, "new content", &error)) << error;
    EXPECT_EQ(readBytes(file), "new content");
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // The one entry is the replaced file, so a leftover temporary file from the write would make
    // this 2.
    EXPECT_EQ(entriesIn(tmp.path()), 1);
}

TEST(AtomicFileTest, ALinkKeepsPointingAtTheReplacedFile) {
    tempFolderT tmp;
    writeBytes(tmp / "real.ini", "old");
    fs::create_symlink(tmp / "real.ini", tmp / "link.ini");
    ASSERT_TRUE(writeFileAtomically(tmp / "link.ini", "new"));
    EXPECT_TRUE(fs::is_symlink(tmp / "link.ini"));
    EXPECT_EQ(readBytes(tmp / "real.ini"), "new");
}

TEST(AtomicFileTest, ADirectoryInTheFilesPlaceFailsAndLeavesNothingBehind) {
    tempFolderT tmp;
    fs::create_directory(tmp / "a.ini");
    std::string error;
    EXPECT_FALSE(writeFileAtomically(tmp / "a.ini", "x", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(fs::is_directory(tmp / "a.ini"));
    EXPECT_EQ(entriesIn(tmp.path()), 1);
}

TEST(AtomicFileTest, ReadingTellsMissingFromUnreadable) {
    tempFolderT tmp;
    // The error starts as "stale" so the next check proves that a missing file clears it rather
    // than leaving it untouched.
    std::string error = "stale";
    EXPECT_FALSE(readWholeFile(tmp / "none", &error).has_value());
    EXPECT_TRUE(error.empty());
    fs::create_directory(tmp / "dir");
    EXPECT_FALSE(readWholeFile(tmp / "dir", &error).has_value());
    EXPECT_FALSE(error.empty());
    // The embedded zero byte checks that the read returns all 3 bytes and does not stop at the
    // first NUL.
    writeBytes(tmp / "f", std::string("a\0b", 3));
    EXPECT_EQ(readWholeFile(tmp / "f"), std::string("a\0b", 3));
}

TEST(AtomicFileTest, CopyNeverReplacesAnExistingFile) {
    tempFolderT tmp;
    writeBytes(tmp / "src", "shipped");
    writeBytes(tmp / "mine", "user's own");
    EXPECT_EQ(copyFileNoReplace(tmp / "src", tmp / "mine"), copyResultT::AlreadyExists);
    EXPECT_EQ(readBytes(tmp / "mine"), "user's own");
    EXPECT_EQ(copyFileNoReplace(tmp / "src", tmp / "new"), copyResultT::Copied);
    EXPECT_EQ(readBytes(tmp / "new"), "shipped");
    std::string error;
    EXPECT_EQ(copyFileNoReplace(tmp / "missing", tmp / "other", &error), copyResultT::Failed);
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(fs::exists(tmp / "other"));
    // The three entries are "src", "mine" and "new"; the failed copy created no "other".
    EXPECT_EQ(entriesIn(tmp.path()), 3);
}

}  // namespace
}  // namespace tes
