#pragma once
// One running copy per user. The first copy holds a lock file (flock: it dies with the process, so a
// crashed run never blocks the next start) and listens on a private socket; a later copy finds the
// lock held, asks the first one to come to the front through that socket, and ends.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

class QSocketNotifier;

namespace tes::host {

class SingleInstance {
public:
    enum class Outcome { First, OtherRunning, Failed };

    // folder: the private per-user folder (created 0700 when missing).
    explicit SingleInstance(std::filesystem::path folder);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Takes the lock. OtherRunning: another copy holds it, and has been asked to come to the front.
    Outcome acquire();
    // After Failed: what is wrong with the folder or its lock file, in words.
    const std::string& failure() const { return failure_; }
    const std::filesystem::path& folder() const { return folder_; }

    // Starts answering later copies (needs the Qt event loop): onActivate runs on the main thread
    // for each request from a process of this user.
    bool listen(std::function<void()> onActivate);

private:
    void acceptPending();

    std::filesystem::path folder_;
    std::string failure_;
    int lockFd_ = -1;
    int listenFd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::function<void()> onActivate_;
};

}  // namespace tes::host
