#pragma once
// Shared objects of the real desktop: blocks of shared memory (files mapped from a private folder)
// and flock-based instance locks, both private to the user (mode 0600). They live in a folder only
// the user can create things in, so another user can neither read them nor take their names first.
// A lock dies with its process, so a crash never blocks a restart.
#include <filesystem>
#include <string>

#include "platform/SharedObjects.h"

namespace tes::platform::posix {

class PosixSharedObjects final : public SharedObjects {
public:
    // In instanceDirectory(): one set per user and display.
    PosixSharedObjects();
    // In the folder (created private when missing).
    explicit PosixSharedObjects(std::filesystem::path folder);

    // The block is removed when the object that created it is destroyed; openers keep their mapping.
    SharedMemoryResult openSharedMemory(const std::string& name, std::size_t size) override;
    std::unique_ptr<InstanceLock> tryLockInstance(const std::string& name) override;

    // The file of a block (for other processes that map it by hand).
    std::filesystem::path sharedMemoryPath(const std::string& name) const;

private:
    std::filesystem::path folder_;
};

}  // namespace tes::platform::posix
