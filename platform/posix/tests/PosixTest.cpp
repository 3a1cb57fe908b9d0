/*
 * Google Test checks of the POSIX backends, each using a fresh temporary folder where files are
 * involved. They cover private folder creation and location, the key store's line format,
 * case-insensitive keys and concurrent writers, shared memory blocks and who may open them,
 * instance locks across processes, and launching and waiting for programs. Tests that change
 * environment variables save and restore them, so later tests see the original values. Tests that
 * fork end the child with _exit, so it does not run the test framework's shutdown.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <utility>
#include <string>

#include "platform/posix/PosixKeyStore.h"
#include "platform/posix/PosixProcesses.h"
#include "platform/posix/PosixSharedObjects.h"
#include "platform/posix/PrivateDir.h"

namespace tes::platform::posix {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Only permission bits are compared (mask 0777); EXPECT rather than ASSERT lets a failed lstat be
// reported while still returning a value.
mode_t modeOf(const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
    return st.st_mode & 0777;
}

class TempDirTest : public ::testing::Test {
protected:
    // mkdtemp replaces the XXXXXX in place, so afterwards pattern holds the created folder's name.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tes-posix-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code form keeps a failed removal from throwing out of TearDown.
        fs::remove_all(dir_, ec);
    }
    fs::path dir_;
};

// ---------------------------------------------------------------- private folders

TEST_F(TempDirTest, PrivateDirectoryIsCreatedOrTightened) {
    // Two levels are missing: the parent is made too, and the last level must end up at 0700.
    const fs::path fresh = dir_ / "a" / "b";
    ASSERT_TRUE(ensurePrivateDirectory(fresh));
    EXPECT_EQ(modeOf(fresh), 0700u);

    const fs::path open = dir_ / "open";
    // An existing 0755 folder is accepted and narrowed to 0700.
    ASSERT_EQ(::mkdir(open.c_str(), 0755), 0);
    ASSERT_TRUE(ensurePrivateDirectory(open));
    EXPECT_EQ(modeOf(open), 0700u);

    const fs::path link = dir_ / "link";
    fs::create_directory_symlink(fresh, link);
    // A symbolic link to a good private folder is still refused, as is a plain file.
    EXPECT_FALSE(ensurePrivateDirectory(link));
    std::ofstream(dir_ / "file") << "x";
    EXPECT_FALSE(ensurePrivateDirectory(dir_ / "file"));
}

TEST(PrivateDirLocation, FollowsTheXdgVariables) {
    const char* oldRuntime = std::getenv("XDG_RUNTIME_DIR");
    const std::string savedRuntime = oldRuntime ? oldRuntime : "";
    const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
    const std::string savedConfig = oldConfig ? oldConfig : "";

    ::setenv("XDG_RUNTIME_DIR", "/run/user/1234", 1);
    ::setenv("XDG_CONFIG_HOME", "/home/u/.cfg", 1);
    EXPECT_EQ(runtimeDirectory(), fs::path("/run/user/1234/tessary"));
    EXPECT_EQ(configDirectory(), fs::path("/home/u/.cfg/tessary"));
    // Relative values are not trusted.
    ::setenv("XDG_RUNTIME_DIR", "relative", 1);
    // A relative runtime variable falls back to /tmp/tessary-<uid>.
    EXPECT_EQ(runtimeDirectory(), fs::path("/tmp/tessary-" + std::to_string(::getuid())));

    // Restores each variable to its old value, or unsets it if it was unset before.
    if (oldRuntime) ::setenv("XDG_RUNTIME_DIR", savedRuntime.c_str(), 1); else ::unsetenv("XDG_RUNTIME_DIR");
    if (oldConfig) ::setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1); else ::unsetenv("XDG_CONFIG_HOME");
}

// ---------------------------------------------------------------- key store

TEST_F(TempDirTest, KeyStoreRoundTripsValuesInAPrivateFile) {
    const fs::path file = dir_ / "cfg" / "tessary" / "keystore";
    PosixKeyStore store(file);
    EXPECT_EQ(store.read("v8_user_foldername"), std::nullopt);
    // Backslashes, '=', a carriage return and a newline inside the value must all survive the
    // file's line format.
    const std::string tricky = "C:\\a=b\nline two\r\\n";
    ASSERT_TRUE(store.write("v8_user_foldername", "/home/u/Documents/TessaryWNP"));
    ASSERT_TRUE(store.write("odd=name", tricky));
    // The keys differ only in case, so this overwrites the first entry; the lower-case read below
    // sees the new value.
    ASSERT_TRUE(store.write("V8_USER_FOLDERNAME", "/home/u/Other"));
    EXPECT_EQ(store.read("v8_user_foldername"), "/home/u/Other");
    EXPECT_EQ(store.read("ODD=NAME"), tricky);
    EXPECT_EQ(modeOf(file), 0600u);
    EXPECT_EQ(modeOf(file.parent_path()), 0700u);
    // Another program's store on the same file sees the values.
    EXPECT_EQ(PosixKeyStore(file).read("odd=name"), tricky);
    EXPECT_FALSE(store.write("", "x"));
}

TEST_F(TempDirTest, KeyStoreIgnoresLinesThatAreNotEntries) {
    const fs::path file = dir_ / "keystore";
    // One good entry is surrounded by a line without '=', a line with an empty key, bytes that are
    // not text, and a last line ending in a backslash with no newline.
    std::ofstream(file, std::ios::binary) << "garbage\n=novalue\n\x01\x02\xFF\nv8_ini_filename=/x/Tessary.ini\nunterminated\\";
    PosixKeyStore store(file);
    EXPECT_EQ(store.read("v8_ini_filename"), "/x/Tessary.ini");
    EXPECT_EQ(store.read("garbage"), std::nullopt);
    // After a write, the good entry must still be readable.
    ASSERT_TRUE(store.write("new", "1"));
    EXPECT_EQ(store.read("v8_ini_filename"), "/x/Tessary.ini");
}

TEST_F(TempDirTest, KeyStoreWriteFailureKeepsTheOldValue) {
    const fs::path blocker = dir_ / "notadir";
    std::ofstream(blocker) << "x";
    // The store's folder would sit under a plain file, so it cannot be created and the write
    // fails.
    PosixKeyStore store(blocker / "keystore");
    EXPECT_FALSE(store.write("a", "b"));
    EXPECT_EQ(store.read("a"), std::nullopt);
}

TEST_F(TempDirTest, KeyStoreWritersInTwoProcessesLoseNothing) {
    const fs::path file = dir_ / "keystore";
    constexpr int kWrites = 25;
    // Child and parent each write 25 distinct keys to the same file at once; all 50 must be
    // present at the end, so no write may drop the other process's entries.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        PosixKeyStore store(file);
        // ok stays true only if every write succeeds, and the child reports it through its exit
        // status; _exit skips the test framework's exit handlers in the child.
        bool ok = true;
        for (int i = 0; i < kWrites; ++i) ok = store.write("child" + std::to_string(i), std::to_string(i)) && ok;
        ::_exit(ok ? 0 : 1);
    }
    PosixKeyStore store(file);
    for (int i = 0; i < kWrites; ++i) EXPECT_TRUE(store.write("parent" + std::to_string(i), std::to_string(i)));
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    for (int i = 0; i < kWrites; ++i) {
        EXPECT_EQ(store.read("child" + std::to_string(i)), std::to_string(i));
        EXPECT_EQ(store.read("parent" + std::to_string(i)), std::to_string(i));
    }
}

// ---------------------------------------------------------------- shared memory

class SharedObjectsTest : public TempDirTest {
protected:
    // Each test's objects live in a run subfolder that does not exist yet, so the first call
    // creates it as a private folder.
    PosixSharedObjects objects() { return PosixSharedObjects(dir_ / "run"); }
};

TEST_F(SharedObjectsTest, BlockIsSharedPrivateAndRemovedWithItsCreator) {
    PosixSharedObjects shared = objects();
    // The first open creates the block; its last byte, index 3187, reads as zero.
    SharedMemoryResult creator = shared.openSharedMemory("Halvorn.CLIENTCTXT.Map", 3188);
    ASSERT_NE(creator.memory, nullptr) << creator.failedCall << " " << creator.errorCode;
    EXPECT_TRUE(creator.memory->created());
    ASSERT_EQ(creator.memory->bytes().size(), 3188u);
    EXPECT_EQ(creator.memory->bytes()[3187], std::byte{0});
    // A byte written through the creator's mapping must show through the second mapping below.
    creator.memory->bytes()[1180] = std::byte{0x5A};

    const fs::path file = shared.sharedMemoryPath("Halvorn.CLIENTCTXT.Map");
    EXPECT_EQ(file, dir_ / "run" / "Halvorn.CLIENTCTXT.Map");
    EXPECT_EQ(modeOf(dir_ / "run"), 0700u);
    EXPECT_EQ(modeOf(file), 0600u);

    // The same name and size opens the existing file rather than creating it.
    SharedMemoryResult reader = shared.openSharedMemory("Halvorn.CLIENTCTXT.Map", 3188);
    ASSERT_NE(reader.memory, nullptr);
    EXPECT_FALSE(reader.memory->created());
    EXPECT_EQ(reader.memory->bytes()[1180], std::byte{0x5A});

    // A size that differs from the file's 3188 bytes is refused by the size check that follows
    // fstat.
    SharedMemoryResult wrongSize = shared.openSharedMemory("Halvorn.CLIENTCTXT.Map", 64);
    EXPECT_EQ(wrongSize.memory, nullptr);
    EXPECT_EQ(wrongSize.failedCall, "fstat");

    // Destroying the creator unmaps its memory and removes the file, while the reader's mapping
    // stays readable.
    creator.memory.reset();
    EXPECT_EQ(reader.memory->bytes()[1180], std::byte{0x5A});  // the reader keeps its mapping
    EXPECT_FALSE(fs::exists(file));
}

// Whatever another process left or planted at a block's name is not used.
TEST_F(SharedObjectsTest, ABlockOthersCouldReachIsRefused) {
    PosixSharedObjects shared = objects();
    ASSERT_TRUE(ensurePrivateDirectory(dir_ / "run"));
    const fs::path target = dir_ / "target";
    // The link's target is an ordinary 16-byte file, so only the link itself can cause the
    // refusal.
    std::ofstream(target) << std::string(16, 'x');
    const auto openToOthers = [](const fs::path& p) {
        std::ofstream(p) << std::string(16, 'x');
        fs::permissions(p, fs::perms(0644));
    };
    // Each case plants something at the name before the open. A 0644 file passes both opens and is
    // refused by the mode check (EACCES). A symbolic link makes the first open report EEXIST and
    // the second fail under O_NOFOLLOW (ELOOP). A folder cannot be opened for reading and writing
    // (EISDIR).
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> plant;
        int error;
    } cases[] = {
        {"readable by others", openToOthers, EACCES},
        {"a link", [&](const fs::path& p) { fs::create_symlink(target, p); }, ELOOP},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }, EISDIR},
    };
    for (const Case& c : cases) {
        const fs::path file = shared.sharedMemoryPath(c.name);
        c.plant(file);
        const SharedMemoryResult r = shared.openSharedMemory(c.name, 16);
        EXPECT_EQ(r.memory, nullptr) << c.name;
        EXPECT_EQ(r.errorCode, c.error) << c.name;
    }
}

// No other user can take the block's name first: it lives in a folder only this user can write to,
// found from the user id, not from the environment. (Before, its name in /dev/shm was there for the
// taking, and a block planted there kept the program from starting.)
TEST_F(SharedObjectsTest, TheFolderIsTheUsersWhateverTheEnvironmentSays) {
    // instanceDirectory must ignore XDG_RUNTIME_DIR: two different values, and ':7' versus ':7.0',
    // must give one folder.
    const char* oldRuntime = std::getenv("XDG_RUNTIME_DIR");
    const std::string savedRuntime = oldRuntime ? oldRuntime : "";
    ::setenv("XDG_RUNTIME_DIR", (dir_ / "a").c_str(), 1);
    const fs::path first = instanceDirectory(":7");
    ::setenv("XDG_RUNTIME_DIR", (dir_ / "b").c_str(), 1);
    const fs::path second = instanceDirectory(":7.0");
    if (oldRuntime) ::setenv("XDG_RUNTIME_DIR", savedRuntime.c_str(), 1); else ::unsetenv("XDG_RUNTIME_DIR");

    EXPECT_EQ(first, second);
    // Different display numbers give different folders.
    EXPECT_NE(instanceDirectory(":7"), instanceDirectory(":8"));
    // No folder on the way is one where others may create names (as /tmp and /dev/shm are).
    ASSERT_TRUE(ensurePrivateDirectory(first));
    // Walks from the folder up to the root, checking that each level is owned by this user or by
    // root and has no group or other write bit.
    for (fs::path p = first; p != p.parent_path(); p = p.parent_path()) {
        struct stat st {};
        ASSERT_EQ(::lstat(p.c_str(), &st), 0) << p;
        EXPECT_TRUE(st.st_uid == ::getuid() || st.st_uid == 0) << p;
        EXPECT_EQ(st.st_mode & 022, 0u) << p << ": others may create names in it";
    }
    // fs::remove deletes only the folder itself, which is empty here.
    fs::remove(first);

    PosixSharedObjects shared;
    // The default constructor places blocks under instanceDirectory() for the current $DISPLAY.
    EXPECT_TRUE(shared.sharedMemoryPath("Halvorn.CLIENTCTXT.Map").string().starts_with(instanceDirectory().string()));
}

TEST(DisplayKey, OneNamePerDisplay) {
    // 'unix' counts as no host, the screen is dropped, and '../x' turns into '.._x', so no key can
    // leave its folder.
    const std::pair<const char*, const char*> cases[] = {
        {":0", "display-_0"},      {":0.0", "display-_0"}, {"unix:0.1", "display-_0"},
        {"localhost:10.0", "display-localhost_10"}, {"", "display-_"}, {"../x:1", "display-.._x_1"},
    };
    for (const auto& [display, key] : cases) EXPECT_EQ(displayKey(display), key) << display;
}

TEST_F(SharedObjectsTest, NamesCannotEscapeTheirFolder) {
    PosixSharedObjects shared = objects();
    // '/' and ' ' become '_', so the name stays a single component inside run.
    EXPECT_EQ(shared.sharedMemoryPath("../a/b c"), dir_ / "run" / ".._a_b_c");
    EXPECT_EQ(shared.openSharedMemory("empty", 0).memory, nullptr);
}

// ---------------------------------------------------------------- instance lock

TEST_F(SharedObjectsTest, InstanceLockIsExclusiveAndPrivate) {
    PosixSharedObjects shared = objects();
    auto lock = shared.tryLockInstance("Tessary_Running");
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(modeOf(dir_ / "run"), 0700u);
    EXPECT_EQ(modeOf(dir_ / "run" / "Tessary_Running.lock"), 0600u);
    // A second try on the same name fails even from the same process, while another name is still
    // free.
    EXPECT_EQ(shared.tryLockInstance("Tessary_Running"), nullptr);
    EXPECT_NE(shared.tryLockInstance("Other"), nullptr);
    lock.reset();
    // Releasing the first lock makes the name available again.
    EXPECT_NE(shared.tryLockInstance("Tessary_Running"), nullptr);
}

TEST_F(SharedObjectsTest, LockHeldByAChildIsReleasedWhenItDies) {
    // The pipe tells the parent that the child holds the lock before the parent tries for it.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        PosixSharedObjects shared = objects();
        auto lock = shared.tryLockInstance("Tessary_Running");
        const char answer = lock ? 'y' : 'n';
        if (::write(ready[1], &answer, 1) != 1) ::_exit(2);
        for (;;) ::pause();  // killed by the parent, never unlocks by itself
    }
    ::close(ready[1]);
    char answer = 0;
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(answer, 'y');

    PosixSharedObjects shared = objects();
    EXPECT_EQ(shared.tryLockInstance("Tessary_Running"), nullptr);
    ::kill(child, SIGKILL);
    int status = 0;
    // waitpid makes sure the child is gone, and its descriptors with it, before the lock is tried
    // again.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_NE(shared.tryLockInstance("Tessary_Running"), nullptr);
}

// ---------------------------------------------------------------- processes

TEST_F(TempDirTest, LaunchPassesArgumentsVerbatimAndReportsExitCodes) {
    PosixProcesses processes;
    // Each request gives the program, its arguments and a working folder; the two marker cases
    // differ only in that folder.
    struct Case {
        LaunchRequest request;
        int exitCode;
    } cases[] = {
        {{"true", {}, ""}, 0},
        {{"false", {}, ""}, 1},
        // No shell: quotes, semicolons and dollars arrive as they are.
        {{"test", {"a b;c $HOME", "=", "a b;c $HOME"}, ""}, 0},
        {{"test", {"*", "=", "*"}, ""}, 0},
        {{"test", {"-f", "marker"}, dir_.string()}, 0},
        {{"test", {"-f", "marker"}, ""}, 1},
    };
    // The marker is made before any case runs; only the case whose working folder is dir_ finds
    // it.
    std::ofstream(dir_ / "marker") << "x";
    for (const Case& c : cases) {
        const auto pid = processes.launch(c.request);
        ASSERT_TRUE(pid.has_value()) << c.request.program;
        const WaitOutcome outcome = processes.wait(*pid, 10s);
        EXPECT_EQ(outcome.result, WaitResult::Exited) << c.request.program;
        EXPECT_EQ(outcome.exitCode, c.exitCode) << c.request.program;
        // An ended process keeps its outcome.
        EXPECT_EQ(processes.wait(*pid, 0ms).exitCode, c.exitCode);
    }
}

TEST(PosixProcessesTest, WaitTimesOutAndSeesAKilledChild) {
    PosixProcesses processes;
    // sleep 30 is still running during both waits: a zero timeout only polls, and 20ms is far
    // shorter than the sleep.
    const auto pid = processes.launch({"sleep", {"30"}, ""});
    ASSERT_TRUE(pid.has_value());
    EXPECT_EQ(processes.wait(*pid, 0ms).result, WaitResult::TimedOut);
    EXPECT_EQ(processes.wait(*pid, 20ms).result, WaitResult::TimedOut);
    ::kill(static_cast<pid_t>(*pid), SIGKILL);
    const WaitOutcome outcome = processes.wait(*pid, 10s);
    EXPECT_EQ(outcome.result, WaitResult::Exited);
    // A child ended by a signal reports 128 plus the signal number, here 128 + 9 = 137.
    EXPECT_EQ(outcome.exitCode, 128 + SIGKILL);
}

TEST(PosixProcessesTest, MissingProgramsAndStrangersFail) {
    PosixProcesses processes;
    // A program that cannot be found, and an empty program name, both give no process id.
    EXPECT_EQ(processes.launch({"no-such-program-tessary", {}, ""}), std::nullopt);
    EXPECT_EQ(processes.launch({"", {}, ""}), std::nullopt);
    // The test's own process was not launched here, so waiting for it fails.
    EXPECT_EQ(processes.wait(static_cast<ProcessId>(::getpid()), 0ms).result, WaitResult::Failed);
}

}  // namespace
}  // namespace tes::platform::posix
