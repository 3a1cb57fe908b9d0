#pragma once
// Shared objects of the real desktop: POSIX shared memory and flock-based instance locks, both
// private to the user (mode 0600). A lock dies with its process, so a crash never blocks a restart.
#include <filesystem>
#include <string>

#include "platform/SharedObjects.h"

namespace tes::platform::posix {

class PosixSharedObjects final : public SharedObjects {
public:
    // Locks live in runtimeDirectory(); shared memory names start with "/tessary-<uid>-".
    PosixSharedObjects();
    PosixSharedObjects(std::filesystem::path lockDirectory, std::string shmPrefix);

    // The block is removed when the object that created it is destroyed; openers keep their mapping.
    SharedMemoryResult openSharedMemory(const std::string& name, std::size_t size) override;
    std::unique_ptr<InstanceLock> tryLockInstance(const std::string& name) override;

    // The system-wide name of a block (for other processes that open it by hand).
    std::string sharedMemoryName(const std::string& name) const;

private:
    std::filesystem::path lockDirectory_;
    std::string shmPrefix_;
};

}  // namespace tes::platform::posix
