/*
 * Maps blocks of shared memory from files in one private folder, and takes per-name instance locks
 * with flock. openSharedMemory either creates a file exclusively and sizes it, or opens an
 * existing one and checks it before mapping. The mapping is owned by a PosixBlock, whose
 * destructor unmaps it and, for the creator, removes the file. tryLockInstance keeps a locked
 * descriptor alive inside a FlockLock until that lock is destroyed. Both calls first make sure the
 * folder exists and is private.
 */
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

// Owns one mapping; the stat taken when the file was opened identifies that exact file for the
// destructor.
class PosixBlock final : public SharedMemory {
public:
    PosixBlock(void* data, std::size_t size, bool created, std::filesystem::path file, struct stat identity)
        : data_(data), size_(size), created_(created), file_(std::move(file)), identity_(identity) {}
    ~PosixBlock() override {
        ::munmap(data_, size_);
        // Only the creator removes the file, and only while it is still the one it made.
        struct stat now {};
        // If the name now points at a different file (another device or inode), for example one
        // made after this one was removed and recreated, that file is left in place.
        if (created_ && ::lstat(file_.c_str(), &now) == 0 && now.st_dev == identity_.st_dev &&
            now.st_ino == identity_.st_ino)
            ::unlink(file_.c_str());
    }
    PosixBlock(const PosixBlock&) = delete;
    PosixBlock& operator=(const PosixBlock&) = delete;

    std::span<std::byte> bytes() override { return {static_cast<std::byte*>(data_), size_}; }
    bool created() const override { return created_; }

private:
    void* data_;
    std::size_t size_;
    bool created_;
    std::filesystem::path file_;
    struct stat identity_;
};

// Holds the descriptor that carries the flock; closing it in the destructor releases the lock,
// while the lock file itself stays on disk.
class FlockLock final : public InstanceLock {
public:
    explicit FlockLock(int fd) : fd_(fd) {}
    ~FlockLock() override { ::close(fd_); }
    FlockLock(const FlockLock&) = delete;
    FlockLock& operator=(const FlockLock&) = delete;

private:
    int fd_;
};

// Builds a result with no memory, naming the call that failed and its errno value.
SharedMemoryResult failure(const char* call, int error) {
    SharedMemoryResult r;
    r.failedCall = call;
    r.errorCode = error;
    return r;
}

}  // namespace

PosixSharedObjects::PosixSharedObjects() : PosixSharedObjects(instanceDirectory()) {}

PosixSharedObjects::PosixSharedObjects(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::filesystem::path PosixSharedObjects::sharedMemoryPath(const std::string& name) const {
    return folder_ / safePathComponent(name);
}

SharedMemoryResult PosixSharedObjects::openSharedMemory(const std::string& name, std::size_t size) {
    // A zero size is refused up front, so no empty mapping is ever attempted.
    if (size == 0) return failure("open", EINVAL);
    if (!ensurePrivateDirectory(folder_)) return failure("mkdir", EACCES);
    const std::filesystem::path file = sharedMemoryPath(name);
    // Create it, or open the existing one; retry when it vanishes in between.
    for (int attempt = 0; attempt < 3; ++attempt) {
        bool created = true;
        // O_EXCL lets only one of two processes opening the same name create it, so the created
        // flag is decided by the kernel. O_NOFOLLOW makes a symbolic link at the name fail instead
        // of being followed.
        int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST) {
            created = false;
            fd = ::open(file.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
            // ENOENT here means the file existed at the first open but was removed before the
            // second, as when its creator went away; the loop then tries again, up to three times
            // in all.
            if (fd < 0 && errno == ENOENT) continue;
        }
        if (fd < 0) return failure("open", errno);

        struct stat st {};
        if (::fstat(fd, &st) != 0) {
            const int error = errno;
            ::close(fd);
            return failure("fstat", error);
        }
        if (created) {
            // ftruncate grows the new empty file to size bytes, which read as zero; on failure the
            // half-made file is removed so the name is free again.
            if (::ftruncate(fd, static_cast<off_t>(size)) != 0) {
                const int error = errno;
                ::close(fd);
                ::unlink(file.c_str());
                return failure("ftruncate", error);
            }
        } else {
            // Another user's block, one others can reach, or one of another size is not ours.
            if (!S_ISREG(st.st_mode) || st.st_uid != ::getuid() || (st.st_mode & 077) != 0) {
                ::close(fd);
                return failure("fstat", EACCES);
            }
            // An opener must ask for exactly the creator's size: asking for 64 bytes of a
            // 3188-byte block fails with EINVAL.
            if (static_cast<std::size_t>(st.st_size) != size) {
                ::close(fd);
                return failure("fstat", EINVAL);
            }
        }
        void* data = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        // errno is saved before close, which may overwrite it.
        const int mapError = errno;
        ::close(fd);
        if (data == MAP_FAILED) {
            if (created) ::unlink(file.c_str());
            return failure("mmap", mapError);
        }
        SharedMemoryResult result;
        result.memory = std::make_unique<PosixBlock>(data, size, created, file, st);
        return result;
    }
    // Reached only when all three attempts saw the file vanish between the two opens.
    return failure("open", ENOENT);
}

std::unique_ptr<InstanceLock> PosixSharedObjects::tryLockInstance(const std::string& name) {
    if (!ensurePrivateDirectory(folder_)) return nullptr;
    const std::filesystem::path path = folder_ / (safePathComponent(name) + ".lock");
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return nullptr;
    // LOCK_NB makes the call fail at once when the lock is held, even by another descriptor in
    // this same process; the descriptor is then closed and no lock is returned.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<FlockLock>(fd);
}

}  // namespace tes::platform::posix
