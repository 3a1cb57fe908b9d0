// tessary on a real X display: the time from the word marker to the last character the client
// receives, for a 30-character long form, the characters per second of a 2,000-character one typed,
// and the time of the same long form pasted (into a Qt client, which takes pastes).
// The program re-runs itself on a private Xvfb display with openbox (platform/x11's wrapper), starts
// tessary on a fresh copy of the shipped data and the logging test clients, and types with XTEST.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/testing/SourceTree.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const std::string kLong30 = "the quick brown fox jumps over";

std::string long2000() {
    static const char* words[] = {"alpha", "bravo", "charlie", "delta", "echo",
                                  "foxtrot", "golf", "hotel", "india", "juliet"};
    std::string s;
    for (int i = 0; s.size() < 2000; ++i) {
        if (!s.empty()) s += ' ';
        s += words[i % 10];
    }
    s.resize(2000);
    if (s.back() == ' ') s.back() = 'z';
    return s;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void writeFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

pid_t spawn(const std::vector<std::string>& args, const fs::path& output) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The desktop the benchmarks type on.
struct Desk {
    fs::path work;
    fs::path clientFile;    // the typing client's text
    fs::path pastingFile;   // the Qt client's text
    fs::path activeFile;    // the text of the client in front
    pid_t tessary = -1;
    pid_t client = -1;
    pid_t pastingClient = -1;
    Display* display = nullptr;
    std::string error;

    bool start(const fs::path& bin, const fs::path& data) {
        char pattern[] = "/tmp/tes-bench-XXXXXX";
        if (mkdtemp(pattern) == nullptr) return fail("no temporary folder");
        work = pattern;
        for (const char* sub : {"home", "config", "run"}) fs::create_directories(work / sub);
        fs::permissions(work / "run", fs::perms::owner_all);
        setenv("HOME", (work / "home").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (work / "config").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (work / "run").c_str(), 1);
        setenv("TESSARY_MESSAGE_BOXES", "stderr", 1);
        const fs::path user = work / "user";
        fs::copy(data, user, fs::copy_options::recursive);
        fs::create_directories(user / "Temp");
        const fs::path glossary = user / "Glossary" / "English.xglo";
        std::string text = readFile(glossary);
        const std::size_t end = text.find("</entries>");
        if (end == std::string::npos) return fail("no entries in the shipped glossary");
        text.insert(end, "<data short=\"qqmid\" long=\"" + kLong30 + "\" />\n<data short=\"qqlong\" long=\"" +
                             long2000() + "\" />\n");
        writeFile(glossary, text);
        std::ofstream(user / "Settings" / "UserPref.ini", std::ios::app)
            << "\n[tes_x11_testclient]\nCopyPasteLevel=100000\n\n[tes_x11_testclient::TesTestClient]\n"
               "CopyPasteLevel=100000\n\n[tes_qt_testclient]\nCopyPasteLevel=16\n";

        tessary = spawn({(bin / "tessary").string(), "/user=" + user.string()}, work / "tessary.log");
        if (tessary < 0) return fail("tessary did not start");
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        pastingFile = work / "pasting.txt";
        pastingClient = spawn({(bin / "tes_qt_testclient").string(), pastingFile.string(), (work / "pastes.log").string()},
                              work / "pasting.log");
        if (pastingClient < 0) return fail("the Qt test client did not start");
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
        clientFile = work / "client.txt";
        activeFile = clientFile;
        client = spawn({(bin / "tes_x11_testclient").string(), clientFile.string()}, work / "client.log");
        if (client < 0) return fail("the test client did not start");
        display = XOpenDisplay(nullptr);
        if (display == nullptr) return fail("no display");
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
        // Ready once a short form expands.
        type("thx");
        type("]");
        if (!waitFor("thanks ", 0, std::chrono::seconds(10))) return fail("tessary does not expand: " + this->text());
        return true;
    }

    bool fail(std::string message) {
        error = std::move(message);
        return false;
    }

    void key(const char* name) {
        const KeyCode code = XKeysymToKeycode(display, XStringToKeysym(name));
        XTestFakeKeyEvent(display, code, True, CurrentTime);
        XTestFakeKeyEvent(display, code, False, CurrentTime);
        XFlush(display);
    }

    // Letters and the word marker, at a brisk typist's pace.
    void type(const std::string& keys) {
        for (char c : keys) {
            if (c == ']')
                key("bracketright");
            else
                key(std::string(1, c).c_str());
            std::this_thread::sleep_for(std::chrono::milliseconds(15));
        }
    }

    std::string text() const { return readFile(activeFile); }

    // Brings the client of this class to the front, as a click would; its text is read from then on.
    bool activate(const std::string& windowClass, const fs::path& file) {
        const pid_t pid = spawn({"/usr/bin/xdotool", "search", "--class", "^" + windowClass + "$", "windowactivate", "--sync"},
                                work / "xdotool.log");
        int status = 0;
        if (pid < 0 || waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
        activeFile = file;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the program follows the focus
        return true;
    }

    // The client's text has grown by the tail to at least `length` and ends with it.
    bool waitFor(const std::string& tail, std::size_t length, std::chrono::milliseconds limit) const {
        const auto deadline = Clock::now() + limit;
        while (Clock::now() < deadline) {
            const std::string now = text();
            if (now.size() >= length && endsWith(now, tail)) return true;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return false;
    }

    // Seconds from the word marker to the client showing the whole long form; negative on time-out.
    double expand(const std::string& shortForm, const std::string& longForm, std::chrono::milliseconds limit) {
        // Once the short form is erased, the text ends with the previous iteration's long form again:
        // only the text grown by this one counts.
        const std::size_t length = text().size() + longForm.size() + 1;
        type(shortForm);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const auto start = Clock::now();
        key("bracketright");
        if (!waitFor(longForm + " ", length, limit)) return -1;
        return std::chrono::duration<double>(Clock::now() - start).count();
    }

    void stop() {
        if (display != nullptr) XCloseDisplay(display);
        for (pid_t pid : {client, pastingClient, tessary}) {
            if (pid > 0) {
                kill(pid, SIGTERM);
                waitpid(pid, nullptr, 0);
            }
        }
        if (!work.empty()) {
            std::error_code ec;
            fs::remove_all(work, ec);
        }
    }
};

Desk* desk = nullptr;

void BM_WordMarkerToLastCharacter30(benchmark::State& state) {
    for (auto _ : state) {
        const double seconds = desk->expand("qqmid", kLong30, std::chrono::seconds(5));
        if (seconds < 0) {
            state.SkipWithError("the 30-character long form did not arrive");
            break;
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_WordMarkerToLastCharacter30)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_LongForm2000(benchmark::State& state) {
    const std::string longForm = long2000();
    double total = 0;
    for (auto _ : state) {
        const double seconds = desk->expand("qqlong", longForm, std::chrono::seconds(15));
        if (seconds < 0) {
            const std::string got = desk->text();
            std::fprintf(stderr, "the client shows %zu characters, ending in '%s'\n", got.size(),
                         got.substr(got.size() > 80 ? got.size() - 80 : 0).c_str());
            state.SkipWithError("the 2,000-character long form did not arrive whole");
            break;
        }
        total += seconds;
        state.SetIterationTime(seconds);
    }
    if (total > 0)
        state.counters["chars_per_second"] = static_cast<double>(longForm.size()) * static_cast<double>(state.iterations()) / total;
}
BENCHMARK(BM_LongForm2000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// The clipboard, the paste keystroke and the client's fetch of the data, instead of 2,000 keys.
void BM_LongForm2000Pasted(benchmark::State& state) {
    const std::string longForm = long2000();
    if (!desk->activate("TesQtClient", desk->pastingFile)) {
        state.SkipWithError("the Qt client did not come to the front");
        return;
    }
    for (auto _ : state) {
        const double seconds = desk->expand("qqlong", longForm, std::chrono::seconds(15));
        if (seconds < 0) {
            state.SkipWithError("the pasted 2,000-character long form did not arrive");
            break;
        }
        state.SetIterationTime(seconds);
    }
    desk->activate("TesTestClient", desk->clientFile);
}
BENCHMARK(BM_LongForm2000Pasted)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    const fs::path self = fs::canonical("/proc/self/exe");
    const fs::path root = tes::testing::sourceTree();
    if (std::getenv("TES_BENCH_ON_XVFB") == nullptr) {
        // Again, on a private display of its own.
        setenv("TES_BENCH_ON_XVFB", "1", 1);
        std::vector<std::string> args = {(root / "platform/x11/tests/run-under-xvfb.sh").string(), self.string()};
        for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
        std::vector<char*> list;
        for (std::string& a : args) list.push_back(a.data());
        list.push_back(nullptr);
        execv(list[0], list.data());
        std::perror("bench_host_gui: cannot run under Xvfb");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    Desk d;
    desk = &d;
    if (!d.start(self.parent_path(), root / "data")) {
        std::fprintf(stderr, "bench_host_gui: %s\n", d.error.c_str());
        d.stop();
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    d.stop();
    return 0;
}
