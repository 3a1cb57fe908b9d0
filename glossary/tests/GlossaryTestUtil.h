#pragma once
// Temporary folders, files and a prompt whose answers a test scripts.
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "glossary/GlossaryEnv.h"
#include "glossary/GlossaryTime.h"

namespace tes::testing {

class tempFolder {
public:
    tempFolder() {
        // mkdtemp rewrites the trailing XXXXXX inside this buffer, which is why the path is taken
        // from pattern afterwards; without a directory no test can run, hence abort.
        std::string pattern = (std::filesystem::temp_directory_path() / "tes-glossary-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        path_ = pattern;
    }
    ~tempFolder() {
        // The error_code overload keeps the destructor from throwing; a failed removal is ignored.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // Copying is disabled so that two objects never remove the same directory.
    tempFolder(const tempFolder&) = delete;
    tempFolder& operator=(const tempFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

inline void writeFile(const std::string& path, const std::string& bytes) {
    // trunc drops any earlier contents, and binary mode keeps the CR LF pairs unchanged.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void setLastWrite(const std::string& path, std::time_t t) {
    // UTIME_NOW sets the access time to now; the second entry sets the modification time to t with
    // zero nanoseconds.
    const struct timespec times[2] = {{0, UTIME_NOW}, {t, 0}};
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

inline std::time_t lastWrite(const std::string& path) {
    // Zero-initialised, so when stat fails the function returns 0.
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mtime;
}

// The lines of a glossary file around a body, CR LF after each.
inline std::string xgloText(const std::string& type, const std::string& stamp, const std::vector<std::string>& body) {
    std::string out = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?>\r\n\r\n<glossary type=\"" +
                      type + "\" timestamp=\"" + stamp + "\" >\r\n\r\n";
    for (const std::string& line : body) out += line + "\r\n";
    out += "\r\n</glossary>\r\n";
    return out;
}

// Records every message and answers questions from a script (No once the script is used up).
class scriptedPrompt : public glossaryPromptT {
public:
    std::vector<glossaryMessageT> messages;
    std::deque<bool> answers;
    bool answerAll = false;  // answer every question Yes

    void showError(const glossaryMessageT& message) override { messages.push_back(message); }
    bool askYesNo(const glossaryMessageT& message) override {
        messages.push_back(message);
        // answerAll takes precedence, and any queued answers stay unconsumed.
        if (answerAll) return true;
        if (answers.empty()) return false;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::vector<std::string> captions() const {
        std::vector<std::string> out;
        for (const auto& m : messages) out.push_back(m.caption);
        return out;
    }
};

class recordingTrace : public glossaryTraceT {
public:
    std::vector<int> slots;
    void chrono(int slot, long long) override { slots.push_back(slot); }
};

}  // namespace tes::testing
