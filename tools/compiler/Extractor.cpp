/*
 * Maps document files to the commands of external text extractors, and runs a command as a child
 * process while collecting its standard output. runExtractor reads through a pipe until the output
 * ends, a byte limit is reached or a deadline passes. In the last two cases it kills the child.
 * After a successful spawn it always waits for the child.
 */
#include "tools/compiler/Extractor.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/Text.h"

// The child process gets this process's environment.
extern char** environ;

namespace tes::compiler {

std::string lowerExtension(const std::string& fileName) {
    const std::size_t dot = fileName.rfind('.');
    const std::size_t slash = fileName.rfind('/');
    // Only a dot after the last slash starts an extension: "notes.d/readme" gives "", and "a.PDF"
    // gives "pdf".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    std::string extension = fileName.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return extension;
}

std::optional<std::vector<std::string>> extractorCommand(const std::string& fileName) {
    const std::string path = toUtf8(fileName);
    const std::string extension = lowerExtension(fileName);
    // "--" or a path that starts with "/" keeps a document named like an option a document.
    const std::string argument = path.starts_with('/') ? path : "./" + path;
    if (extension == "pdf") return std::vector<std::string>{"pdftotext", "-enc", "UTF-8", "-q", argument, "-"};
    if (extension == "docx") return std::vector<std::string>{"docx2txt", argument, "-"};
    if (extension == "odt") return std::vector<std::string>{"odt2txt", "--encoding=UTF-8", argument};
    if (extension == "doc") return std::vector<std::string>{"catdoc", "-d", "utf-8", argument};
    if (extension == "xls") return std::vector<std::string>{"xls2csv", "-d", "utf-8", argument};
    return std::nullopt;
}

extractionT runExtractor(const std::vector<std::string>& command, std::size_t maxBytes,
                         std::chrono::milliseconds timeLimit) {
    extractionT result;
    int pipe[2];
    // Close-on-exec keeps both pipe ends out of the child, apart from the copy duplicated onto its
    // standard output.
    if (::pipe2(pipe, O_CLOEXEC) != 0) {
        result.error = std::strerror(errno);
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    std::vector<char*> argv;
    for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe[1]);
    if (spawned != 0) {
        ::close(pipe[0]);
        result.error = command[0] + ": " + std::strerror(spawned);
        return result;
    }
    const auto deadline = std::chrono::steady_clock::now() + timeLimit;
    bool killed = false;
    char buffer[65536];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            result.error = command[0] + ": no result within the time limit";
            killed = true;
            break;
        }
        pollfd fd{pipe[0], POLLIN, 0};
        // Waits at most one second at a time, so the deadline is checked again.
        const int ready = ::poll(&fd, 1, static_cast<int>(std::min<long long>(left.count(), 1000)));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) continue;
        const ssize_t got = ::read(pipe[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        // A read of zero bytes means the child closed its standard output.
        if (got <= 0) break;
        // room is what remains of maxBytes; output past it is cut off at the limit.
        const std::size_t room = maxBytes - result.output.size();
        result.output.append(buffer, std::min(static_cast<std::size_t>(got), room));
        if (static_cast<std::size_t>(got) > room) {
            killed = true;  // enough: the rest is not read
            break;
        }
    }
    ::close(pipe[0]);
    // The child is killed only on timeout or overflow; waitpid then reaps it in every case,
    // retrying when interrupted.
    if (killed) ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Output cut at maxBytes leaves error empty, so ok is true with the truncated text; a timeout
    // or a non-zero or abnormal exit fails.
    if (result.error.empty() && !killed && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
        result.error = command[0] + ": failed";
    result.ok = result.error.empty();
    return result;
}

}  // namespace tes::compiler
