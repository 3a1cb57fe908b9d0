// The key trace: off without a file, and when on, private to the user with one line per entry.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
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

}  // namespace
}  // namespace tes::platform::x11
