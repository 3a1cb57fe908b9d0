#pragma once
// Objects shared with other processes of the same user: named shared memory (the shared client
// context) and the single-instance lock. Both are private to the user.
#include <cstddef>
#include <memory>
#include <span>
#include <string>

namespace tes::platform {

class SharedMemory {
public:
    virtual ~SharedMemory() = default;
    virtual std::span<std::byte> bytes() = 0;
    // True when this call created the block (its creator initialises it).
    virtual bool created() const = 0;
};

struct SharedMemoryResult {
    std::unique_ptr<SharedMemory> memory;  // null on failure
    std::string failedCall;                // on failure: the call that failed
    int errorCode = 0;                     // on failure: the system error
};

// Held for as long as the object lives; released also when the process dies.
class InstanceLock {
public:
    virtual ~InstanceLock() = default;
};

class SharedObjects {
public:
    virtual ~SharedObjects() = default;

    // Opens the named block, creating it zero-filled when it does not exist. An existing block of
    // another size, or one another user could reach, is refused.
    virtual SharedMemoryResult openSharedMemory(const std::string& name, std::size_t size) = 0;
    // Null when another process already holds the named lock.
    virtual std::unique_ptr<InstanceLock> tryLockInstance(const std::string& name) = 0;
};

}  // namespace tes::platform
