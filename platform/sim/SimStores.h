#pragma once
// In-memory shared objects and key store of the simulated desktop. Several "processes" of one test
// share them by name, as processes of one user share the real ones.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/KeyStore.h"
#include "platform/SharedObjects.h"

namespace tes::platform::sim {

class SimSharedObjects final : public SharedObjects {
public:
    SharedMemoryResult openSharedMemory(const std::string& name, std::size_t size) override;
    std::unique_ptr<InstanceLock> tryLockInstance(const std::string& name) override;

    void failNextSharedMemory(bool fail) { failNext_ = fail; }
    bool isLocked(const std::string& name) const { return locks_->count(name) != 0; }

private:
    // A block lives while a handle to it is open, as a named mapping does.
    std::map<std::string, std::weak_ptr<std::vector<std::byte>>> blocks_;
    std::shared_ptr<std::set<std::string>> locks_ = std::make_shared<std::set<std::string>>();
    bool failNext_ = false;
};

class SimKeyStore final : public KeyStore {
public:
    std::optional<std::string> read(const std::string& name) const override;
    bool write(const std::string& name, const std::string& value) override;

    void failWrites(bool fail) { failWrites_ = fail; }

private:
    std::map<std::string, std::string> values_;  // by lower-case name
    bool failWrites_ = false;
};

}  // namespace tes::platform::sim
