/*
 * Checks where the API's socket lives and how long the API waits. privateRuntimeFolder must make
 * or reuse a "tessary" folder under XDG_RUNTIME_DIR with mode 0700, narrow a wider one, and refuse
 * a symbolic link or a folder of another user. The socket path comes from the API's socket
 * variable alone when it is set, otherwise from the runtime folder with a /tmp fallback, and the
 * timeout variable accepts only positive millisecond counts. Each case sets its variables with
 * ScopedEnv and works in its own TempDir.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "api/protocol/ApiSocket.h"
#include "api/tests/ServerThread.h"
#include "api/tests/TestClient.h"

namespace tes {
namespace {

using testing::ScopedEnv;
using testing::TempDir;

mode_t modeOf(const std::string& path) {
    struct stat st {};
    // lstat examines a symbolic link itself, not its target; on failure the zeroed mode is
    // returned after the failed check is reported.
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st.st_mode;
}

TEST(PrivateRuntimeFolder, IsCreatedPrivateUnderTheRuntimeDirectory) {
    TempDir runtime;
    ScopedEnv xdg("XDG_RUNTIME_DIR", runtime.path().c_str());
    const auto folder = privateRuntimeFolder();
    ASSERT_TRUE(folder);
    EXPECT_EQ(*folder, runtime.file("tessary"));
    EXPECT_TRUE(S_ISDIR(modeOf(*folder)));
    EXPECT_EQ(modeOf(*folder) & 0777, 0700u);
    EXPECT_EQ(privateRuntimeFolder(), folder);  // a second time finds it
}

TEST(PrivateRuntimeFolder, AWiderFolderOfOursIsNarrowed) {
    TempDir runtime;
    ScopedEnv xdg("XDG_RUNTIME_DIR", runtime.path().c_str());
    ASSERT_EQ(::mkdir(runtime.file("tessary").c_str(), 0777), 0);
    // chmod after mkdir because the umask can narrow the mode given to mkdir.
    ASSERT_EQ(::chmod(runtime.file("tessary").c_str(), 0777), 0);
    ASSERT_TRUE(privateRuntimeFolder());
    EXPECT_EQ(modeOf(runtime.file("tessary")) & 0777, 0700u);
}

TEST(PrivateRuntimeFolder, ASymbolicLinkIsRefused) {
    TempDir runtime;
    ScopedEnv xdg("XDG_RUNTIME_DIR", runtime.path().c_str());
    ASSERT_EQ(::mkdir(runtime.file("elsewhere").c_str(), 0755), 0);
    ASSERT_EQ(::symlink(runtime.file("elsewhere").c_str(), runtime.file("tessary").c_str()), 0);
    std::string error;
    EXPECT_FALSE(privateRuntimeFolder(&error));
    EXPECT_FALSE(error.empty());
    // The target's mode is unchanged, so nothing was changed through the link.
    EXPECT_EQ(modeOf(runtime.file("elsewhere")) & 0777, 0755u);
}

TEST(PrivateRuntimeFolder, AFolderOfAnotherUserIsRefused) {
    // Only root can hand a folder to another uid.
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to make a folder of another user";
    TempDir runtime;
    ScopedEnv xdg("XDG_RUNTIME_DIR", runtime.path().c_str());
    ASSERT_EQ(::mkdir(runtime.file("tessary").c_str(), 0700), 0);
    ASSERT_EQ(::chown(runtime.file("tessary").c_str(), 65534, 65534), 0);
    std::string error;
    EXPECT_FALSE(privateRuntimeFolder(&error));
    EXPECT_NE(error.find("another user"), std::string::npos) << error;
}

TEST(ApiSocketPath, TheVariableNamesTheOnlySocket) {
    ScopedEnv socket(apiSocketVariable, "/some/where/test.sock");
    EXPECT_EQ(apiSocketCandidates(), std::vector<std::string>{"/some/where/test.sock"});
    EXPECT_EQ(apiListenPath(), "/some/where/test.sock");
}

TEST(ApiSocketPath, RuntimeFolderFirstThenTheTmpFallback) {
    ScopedEnv socket(apiSocketVariable, nullptr);
    // The fallback folder is named after the effective user id.
    const std::string fallback = "/tmp/tessary-" + std::to_string(::geteuid()) + "/api.sock";
    {
        ScopedEnv xdg("XDG_RUNTIME_DIR", "/run/user/1234");
        EXPECT_EQ(apiSocketCandidates(), (std::vector<std::string>{"/run/user/1234/tessary/api.sock", fallback}));
    }
    {
        // A relative XDG_RUNTIME_DIR is ignored, leaving only the fallback.
        ScopedEnv xdg("XDG_RUNTIME_DIR", "relative/dir");  // not absolute: ignored
        EXPECT_EQ(apiSocketCandidates(), std::vector<std::string>{fallback});
    }
    {
        TempDir runtime;
        ScopedEnv xdg("XDG_RUNTIME_DIR", runtime.path().c_str());
        EXPECT_EQ(apiListenPath(), runtime.file("tessary/api.sock"));
    }
}

TEST(ApiTimeout, ReadsPositiveMilliseconds) {
    const std::pair<const char*, long long> cases[] = {
        {nullptr, 5000}, {"250", 250}, {"0", 5000}, {"-5", 5000}, {"abc", 5000}, {"100ms", 5000}, {"", 5000},
    };
    for (const auto& [value, ms] : cases) {
        ScopedEnv timeout(apiTimeoutVariable, value);
        EXPECT_EQ(apiTimeout().count(), ms) << (value ? value : "(unset)");
    }
}

}  // namespace
}  // namespace tes
