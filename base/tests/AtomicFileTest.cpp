#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <system_error>

#include "base/AtomicFile.h"

namespace tes {
namespace {

namespace fs = std::filesystem;

// A fresh folder per test, removed afterwards.
class tempFolderT {
public:
    tempFolderT() {
        std::string pattern = (fs::temp_directory_path() / "tes_base_XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = fs::canonical(pattern);
    }
    tempFolderT(const tempFolderT&) = delete;
    tempFolderT& operator=(const tempFolderT&) = delete;
    ~tempFolderT() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }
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
    EXPECT_EQ(entriesIn(tmp.path()), 1);
}

TEST(AtomicFileTest, TheNewFileCarriesTheGivenLastWriteTime) {
    tempFolderT tmp;
    const std::string file = tmp / "g.xglo";
    writeBytes(file, "old");
    ASSERT_TRUE(writeFileAtomically(file, "new", nullptr, std::time_t{1000000000}));
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mtime, std::time_t{1000000000});
    EXPECT_EQ(readBytes(file), "new");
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
    std::string error = "stale";
    EXPECT_FALSE(readWholeFile(tmp / "none", &error).has_value());
    EXPECT_TRUE(error.empty());
    fs::create_directory(tmp / "dir");
    EXPECT_FALSE(readWholeFile(tmp / "dir", &error).has_value());
    EXPECT_FALSE(error.empty());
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
    EXPECT_EQ(entriesIn(tmp.path()), 3);
}

}  // namespace
}  // namespace tes
