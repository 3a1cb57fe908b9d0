/*
 * Tests the atomic write, whole-file read, no-replace copy and stale-temporary cleanup helpers
 * against real files in a throwaway folder. Each test makes a tempFolderT, seeds files with
 * writeBytes, calls one helper, then checks content with readBytes, metadata with stat, and the
 * folder's entry count with entriesIn, which shows whether a temporary or partial copy stayed
 * behind. The last test forks a child that exits at once, so that its process id names a writer
 * that is known to have ended.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "base/AtomicFile.h"

namespace tes {
namespace {

namespace fs = std::filesystem;

// A fresh folder per test, removed afterwards.
class tempFolderT {
public:
    tempFolderT() {
        // mkdtemp replaces the XXXXXX in place inside the string's own buffer, so afterwards
        // pattern holds the created folder's name; canonical then resolves any link in the temp
        // path so that later path comparisons match.
        std::string pattern = (fs::temp_directory_path() / "tes_base_XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = fs::canonical(pattern);
    }
    tempFolderT(const tempFolderT&) = delete;
    tempFolderT& operator=(const tempFolderT&) = delete;
    // Errors go into ec rather than being thrown, so a failed cleanup never throws from the
    // destructor.
    ~tempFolderT() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }
    // Returns a std::string rather than a path so that results pass directly to the helpers and to
    // writeBytes, which take strings.
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

private:
    fs::path path_;
};

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The directory iterator also lists names that start with a dot, which is how a leftover hidden
// temporary shows up in the count.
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
    // Only the replaced file is left; the temporary used for the write must be gone.
    EXPECT_EQ(entriesIn(tmp.path()), 1);
}

TEST(AtomicFileTest, TheNewFileCarriesTheGivenLastWriteTime) {
    tempFolderT tmp;
    const std::string file = tmp / "g.xglo";
    writeBytes(file, "old");
    // The error pointer may be null, and the fourth argument becomes the new file's modification
    // time, compared in seconds below.
    ASSERT_TRUE(writeFileAtomically(file, "new", nullptr, std::time_t{1000000000}));
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mtime, std::time_t{1000000000});
    EXPECT_EQ(readBytes(file), "new");
}

TEST(AtomicFileTest, ALinkKeepsPointingAtTheReplacedFile) {
    tempFolderT tmp;
    writeBytes(tmp / "real.ini", "old");
    // Writing through the link must replace the target's content while the link itself stays a
    // link.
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
    // The directory is untouched and nothing else was created, so the failed write removed its
    // temporary.
    EXPECT_EQ(entriesIn(tmp.path()), 1);
}

TEST(AtomicFileTest, ReadingTellsMissingFromUnreadable) {
    tempFolderT tmp;
    // Pre-filled so the test can see that a missing file clears the message (missing is not an
    // error), while the directory case below sets one.
    std::string error = "stale";
    EXPECT_FALSE(readWholeFile(tmp / "none", &error).has_value());
    EXPECT_TRUE(error.empty());
    fs::create_directory(tmp / "dir");
    EXPECT_FALSE(readWholeFile(tmp / "dir", &error).has_value());
    EXPECT_FALSE(error.empty());
    // Three bytes with a NUL in the middle; reading must keep the bytes after the NUL.
    writeBytes(tmp / "f", std::string("a\0b", 3));
    EXPECT_EQ(readWholeFile(tmp / "f"), std::string("a\0b", 3));
}

TEST(AtomicFileTest, CopyNeverReplacesAnExistingFile) {
    tempFolderT tmp;
    writeBytes(tmp / "src", "shipped");
    writeBytes(tmp / "mine", "user's own");
    // AlreadyExists leaves the destination's content exactly as it was.
    EXPECT_EQ(copyFileNoReplace(tmp / "src", tmp / "mine"), copyResultT::AlreadyExists);
    EXPECT_EQ(readBytes(tmp / "mine"), "user's own");
    EXPECT_EQ(copyFileNoReplace(tmp / "src", tmp / "new"), copyResultT::Copied);
    EXPECT_EQ(readBytes(tmp / "new"), "shipped");
    std::string error;
    // A missing source fails with a message and creates no destination.
    EXPECT_EQ(copyFileNoReplace(tmp / "missing", tmp / "other", &error), copyResultT::Failed);
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(fs::exists(tmp / "other"));
    // src, mine and new: the failed copy left nothing.
    EXPECT_EQ(entriesIn(tmp.path()), 3);
}

// A save killed in mid-write leaves its temporary; the next start removes it, but never a temporary
// whose writer may still finish it, nor anything not named as ours.
TEST(AtomicFileTest, TemporariesOfEndedWritersAreRemoved) {
    tempFolderT tmp;
    // The child exits at once and waitpid reaps it, so its id names a writer that has certainly
    // ended.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) ::_exit(0);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    const std::string gone = std::to_string(child);
    const std::string self = std::to_string(::getpid());
    fs::create_directories(tmp.path() / "sub" / "deeper");

    // Each entry is a name relative to the folder and whether the cleanup is expected to delete
    // it.
    const std::vector<std::pair<std::string, bool>> files = {
        {".g.xglo.tmp" + gone + ".0", true},                 // its writer has ended
        {"sub/.Tessary.ini.tmp" + gone + ".12", true},       // in a subfolder
        {".old.xglo.tmp" + self + ".3", true},                // older than its writer: the id was reused
        {".live.xglo.tmp" + self + ".0", false},              // its writer runs and may finish it
        {"sub/deeper/.g.xglo.tmp" + gone + ".0", false},      // deeper than asked
        {".g.xglo.tmp" + gone, false},                        // not our naming
        {".g.xglo.tmpx.0", false},
        {"g.xglo.tmp" + gone + ".0", false},
        {"g.xglo", false},
    };
    for (const auto& [name, stale] : files) writeBytes(tmp / name, "partial");
    // Twenty years back, so the file is older than this running process, which marks its id as
    // reused.
    const auto longAgo = fs::file_time_type::clock::now() - std::chrono::hours(24 * 365 * 20);
    fs::last_write_time(tmp / (".old.xglo.tmp" + self + ".3"), longAgo);

    // With the second argument 1, the first level of subfolders is searched and sub/deeper is not;
    // the three entries marked true are removed.
    EXPECT_EQ(removeStaleTemporaries(tmp.path().string(), 1), 3);
    for (const auto& [name, stale] : files) EXPECT_EQ(fs::exists(tmp / name), !stale) << name;
}

}  // namespace
}  // namespace tes
