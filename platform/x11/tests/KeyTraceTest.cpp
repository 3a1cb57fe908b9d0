// The key trace: off without a file, and when on, private to the user with one line per entry.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <string>

#include "platform/x11/KeyTrace.h"

namespace tes::platform::x11 {
namespace {

TEST(KeyTraceTest, OffWithoutAFileAndPrivateWithOne) {
    EXPECT_FALSE(KeyTrace().on());
    EXPECT_FALSE(KeyTrace("/nonexistent-folder/keys.log").on());

    const std::filesystem::path path = std::filesystem::temp_directory_path() / "tes_key_trace_test.log";
    std::filesystem::remove(path);
    {
        KeyTrace trace(path.string());
        ASSERT_TRUE(trace.on());
        trace.log(12, "user kc=%u %s", 38u, "down");
        trace.log(13, "take back %d", 1);
    }
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);  // what the user typed is readable by no one else
    std::ifstream in(path);
    std::string first, second;
    std::getline(in, first);
    std::getline(in, second);
    EXPECT_EQ(first, "        12 user kc=38 down");
    EXPECT_EQ(second, "        13 take back 1");
    std::filesystem::remove(path);
}

// Whatever is found at the path: only a plain file of this user is written to, and it is made
// private first; a link, a pipe or another user's file leaves the trace off and says why.
TEST(KeyTraceTest, WhatIsFoundAtThePathIsCheckedBeforeAnyKeyIsWritten) {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "tes-key-trace-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    const fs::path elsewhere = dir / "elsewhere.log";
    std::ofstream(elsewhere) << "";

    const auto ownFileOpenToOthers = [](const fs::path& p) {
        std::ofstream(p) << "old\n";
        fs::permissions(p, fs::perms(0644));
    };
    const auto anotherUsersFile = [](const fs::path& p) {
        std::ofstream(p) << "";
        [[maybe_unused]] const int r = ::geteuid() == 0 ? ::chown(p.c_str(), 65534, 65534) : 0;
    };
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> plant;
        const char* refusal;  // empty: the trace is on
    } cases[] = {
        {"own file readable by others", ownFileOpenToOthers, ""},
        {"link to a file", [&](const fs::path& p) { fs::create_symlink(elsewhere, p); }, "it is a symbolic link"},
        {"dangling link", [&](const fs::path& p) { fs::create_symlink(dir / "none.log", p); }, "it is a symbolic link"},
        {"pipe", [](const fs::path& p) { ::mkfifo(p.c_str(), 0600); }, "it cannot be opened: No such device or address"},
        {"folder", [](const fs::path& p) { fs::create_directory(p); }, "it cannot be opened: Is a directory"},
        {"another user's file", anotherUsersFile, "it belongs to another user"},
    };
    int index = 0;
    for (const Case& c : cases) {
        const fs::path path = dir / ("trace" + std::to_string(index++) + ".log");
        c.plant(path);
        if (std::string(c.refusal) == "it belongs to another user" && ::geteuid() != 0) continue;
        KeyTrace trace(path.string());
        trace.log(1, "secret");
        EXPECT_EQ(trace.on(), std::string(c.refusal).empty()) << c.name;
        EXPECT_EQ(trace.refusal(), c.refusal) << c.name;
        if (trace.on()) {
            EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms(0600)) << c.name;
        }
    }
    EXPECT_EQ(fs::file_size(elsewhere), 0u) << "nothing went through the link";
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
}  // namespace tes::platform::x11
