#include "platform/posix/PosixSharedObjects.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix/PrivateDir.h"

namespace tes::platform::posix {
namespace {

// Names become single path components: anything but letters, digits, '.', '-' and '_' turns to '_'.
std::string safeComponent(std::string_view name) {
    std::string out;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                        c == '-' || c == '_';
        out.push_back(ok ? c : '_');
    }
    if (out.empty() || out == "." || out == "..") out = "_" + out;
    return out;
}

class PosixBlock final : public SharedMemory {
public:
    PosixBlock(void* data, std::size_t size, bool created, std::string name)
        : data_(data), size_(size), created_(created), name_(std::move(name)) {}
    ~PosixBlock() override {
        ::munmap(data_, size_);
        if (created_) ::shm_unlink(name_.c_str());
    }
    PosixBlock(const PosixBlock&) = delete;
    PosixBlock& operator=(const PosixBlock&) = delete;

    std::span<std::byte> bytes() override { return {static_cast<std::byte*>(data_), size_}; }
    bool created() const override { return created_; }

private:
    void* data_;
    std::size_t size_;
    bool created_;
    std::string name_;
};

class FlockLock final : public InstanceLock {
public:
    explicit FlockLock(int fd) : fd_(fd) {}
    ~FlockLock() override { ::close(fd_); }
    FlockLock(const FlockLock&) = delete;
    FlockLock& operator=(const FlockLock&) = delete;

private:
    int fd_;
};

SharedMemoryResult failure(const char* call, int error) {
    SharedMemoryResult r;
    r.failedCall = call;
    r.errorCode = error;
    return r;
}

}  // namespace

PosixSharedObjects::PosixSharedObjects()
    : PosixSharedObjects(runtimeDirectory(), "/tessary-" + std::to_string(::getuid()) + "-") {}

PosixSharedObjects::PosixSharedObjects(std::filesystem::path lockDirectory, std::string shmPrefix)
    : lockDirectory_(std::move(lockDirectory)), shmPrefix_(std::move(shmPrefix)) {}

std::string PosixSharedObjects::sharedMemoryName(const std::string& name) const {
    return shmPrefix_ + safeComponent(name);
}

SharedMemoryResult PosixSharedObjects::openSharedMemory(const std::string& name, std::size_t size) {
    if (size == 0) return failure("shm_open", EINVAL);
    const std::string shmName = sharedMemoryName(name);
    // Create it, or open the existing one; retry when it vanishes in between.
    for (int attempt = 0; attempt < 3; ++attempt) {
        bool created = true;
        int fd = ::shm_open(shmName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST) {
            created = false;
            fd = ::shm_open(shmName.c_str(), O_RDWR | O_CLOEXEC, 0);
            if (fd < 0 && errno == ENOENT) continue;
        }
        if (fd < 0) return failure("shm_open", errno);

        if (created) {
            if (::ftruncate(fd, static_cast<off_t>(size)) != 0) {
                const int error = errno;
                ::close(fd);
                ::shm_unlink(shmName.c_str());
                return failure("ftruncate", error);
            }
        } else {
            // Another user's block, one others can reach, or one of another size is not ours.
            struct stat st {};
            if (::fstat(fd, &st) != 0) {
                const int error = errno;
                ::close(fd);
                return failure("fstat", error);
            }
            if (st.st_uid != ::getuid() || (st.st_mode & 077) != 0) {
                ::close(fd);
                return failure("fstat", EACCES);
            }
            if (static_cast<std::size_t>(st.st_size) != size) {
                ::close(fd);
                return failure("fstat", EINVAL);
            }
        }
        void* data = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        const int mapError = errno;
        ::close(fd);
        if (data == MAP_FAILED) {
            if (created) ::shm_unlink(shmName.c_str());
            return failure("mmap", mapError);
        }
        SharedMemoryResult result;
        result.memory = std::make_unique<PosixBlock>(data, size, created, shmName);
        return result;
    }
    return failure("shm_open", ENOENT);
}

std::unique_ptr<InstanceLock> PosixSharedObjects::tryLockInstance(const std::string& name) {
    if (!ensurePrivateDirectory(lockDirectory_)) return nullptr;
    const std::filesystem::path path = lockDirectory_ / (safeComponent(name) + ".lock");
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return nullptr;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<FlockLock>(fd);
}

}  // namespace tes::platform::posix
