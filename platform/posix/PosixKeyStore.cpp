/*
 * Keeps named string values for the user in one text file, one escaped "name=value" line each.
 * read loads and scans the whole file on every call, matching names after folding ASCII letters to
 * lower case. write takes an exclusive flock on a sibling ".lock" file and reloads the file. It
 * then updates or appends the entry, writes everything to a ".tmp" file, fsyncs it and renames it
 * over the store. userKeyStore hands out one function-local static instance built on first use.
 */
#include "platform/posix/PosixKeyStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include "platform/posix/PrivateDir.h"

namespace tes::platform::posix {
namespace {

// The store holds a few paths; a larger file is not ours to trust in full.
constexpr std::size_t kMaxFileSize = 1 << 20;

using Entries = std::vector<std::pair<std::string, std::string>>;

// Only ASCII letters are folded; bytes of multi-byte UTF-8 characters pass unchanged, so "Ä" and
// "ä" are different names.
std::string lowerAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// Escapes the characters that would split a line or move its separator; "a=b" becomes "a\=b",
// which parseLine reads back as one name.
std::string escape(std::string_view s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '=': out += "\\="; break;
            default: out.push_back(c);
        }
    }
    return out;
}

// Splits one line at its first unescaped "=" and unescapes both halves; false for a line that is
// not an entry.
bool parseLine(std::string_view line, std::string& name, std::string& value) {
    name.clear();
    value.clear();
    std::string* target = &name;
    bool seenSeparator = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        // A backslash as the last character is kept literally; after a backslash any character but
        // n or r stands for itself, so "\=" and "\\" decode to "=" and "\".
        if (c == '\\' && i + 1 < line.size()) {
            const char e = line[++i];
            target->push_back(e == 'n' ? '\n' : e == 'r' ? '\r' : e);
        } else if (c == '=' && !seenSeparator) {
            seenSeparator = true;
            target = &value;
        } else {
            target->push_back(c);
        }
    }
    // Lines without "=", blank lines and lines with an empty name such as "=x" are skipped.
    return seenSeparator && !name.empty();
}

Entries load(const std::filesystem::path& file) {
    Entries entries;
    std::ifstream in(file, std::ios::binary);
    if (!in) return entries;
    std::string content(kMaxFileSize, '\0');
    in.read(content.data(), static_cast<std::streamsize>(content.size()));
    // gcount trims the buffer to the bytes actually read, at most kMaxFileSize.
    content.resize(static_cast<std::size_t>(in.gcount()));
    std::size_t start = 0;
    while (start < content.size()) {
        std::size_t end = content.find('\n', start);
        if (end == std::string::npos) end = content.size();
        std::string name, value;
        if (parseLine(std::string_view(content).substr(start, end - start), name, value)) {
            // A name seen again overwrites the earlier entry's value but keeps its place and first
            // spelling, so the last line for a name wins.
            const std::string key = lowerAscii(name);
            bool replaced = false;
            for (auto& e : entries) {
                if (lowerAscii(e.first) == key) {
                    e.second = value;
                    replaced = true;
                }
            }
            if (!replaced) entries.emplace_back(std::move(name), std::move(value));
        }
        start = end + 1;
    }
    return entries;
}

// Holds an exclusive lock on the store's lock file for one scope.
class FileLock {
public:
    explicit FileLock(const std::filesystem::path& path)
        : fd_(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600)) {
        // On a failed flock the descriptor is closed, so held() reports false and write gives up.
        if (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~FileLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool held() const { return fd_ >= 0; }

private:
    int fd_;
};

// Loops because write may store fewer bytes than asked; an interrupted call is retried.
bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

PosixKeyStore::PosixKeyStore() : PosixKeyStore(configDirectory() / "keystore") {}

PosixKeyStore::PosixKeyStore(std::filesystem::path file) : file_(std::move(file)) {}

std::optional<std::string> PosixKeyStore::read(const std::string& name) const {
    const std::string key = lowerAscii(name);
    for (const auto& [n, v] : load(file_)) {
        if (lowerAscii(n) == key) return v;
    }
    return std::nullopt;
}

bool PosixKeyStore::write(const std::string& name, const std::string& value) {
    // An empty name could never be read back, since parseLine rejects it.
    if (name.empty()) return false;
    if (!ensurePrivateDirectory(file_.parent_path())) return false;
    // A separate lock file is needed because rename replaces the store's file, and a lock on the
    // replaced file would not be seen by the next writer.
    FileLock lock(file_.string() + ".lock");
    if (!lock.held()) return false;

    // Reloading under the lock picks up values other programs wrote since, so they are kept.
    Entries entries = load(file_);
    const std::string key = lowerAscii(name);
    bool found = false;
    for (auto& e : entries) {
        if (lowerAscii(e.first) == key) {
            e.second = value;
            found = true;
        }
    }
    if (!found) entries.emplace_back(name, value);

    std::string content;
    for (const auto& [n, v] : entries) content += escape(n) + "=" + escape(v) + "\n";

    const std::string temp = file_.string() + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    // fsync before rename makes the renamed file hold the written data after a crash.
    const bool written = writeAll(fd, content) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    // On any failure the temporary file is removed and the previous store stays as it was.
    if (!written || !closed || ::rename(temp.c_str(), file_.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace tes::platform::posix

namespace tes::platform {

KeyStore& userKeyStore() {
    static posix::PosixKeyStore store;
    return store;
}

}  // namespace tes::platform
