#include "platform/sim/SimStores.h"

#include <cerrno>

namespace tes::platform::sim {
namespace {

class SimBlock final : public SharedMemory {
public:
    SimBlock(std::shared_ptr<std::vector<std::byte>> bytes, bool created)
        : bytes_(std::move(bytes)), created_(created) {}
    std::span<std::byte> bytes() override { return {bytes_->data(), bytes_->size()}; }
    bool created() const override { return created_; }

private:
    std::shared_ptr<std::vector<std::byte>> bytes_;
    bool created_;
};

class SimLock final : public InstanceLock {
public:
    SimLock(std::shared_ptr<std::set<std::string>> locks, std::string name)
        : locks_(std::move(locks)), name_(std::move(name)) {}
    ~SimLock() override { locks_->erase(name_); }
    SimLock(const SimLock&) = delete;
    SimLock& operator=(const SimLock&) = delete;

private:
    std::shared_ptr<std::set<std::string>> locks_;
    std::string name_;
};

std::string lowerAscii(std::string s) {
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return s;
}

}  // namespace

SharedMemoryResult SimSharedObjects::openSharedMemory(const std::string& name, std::size_t size) {
    SharedMemoryResult result;
    if (failNext_) {
        failNext_ = false;
        result.failedCall = "shm_open";
        result.errorCode = EACCES;
        return result;
    }
    auto it = blocks_.find(name);
    if (auto existing = it == blocks_.end() ? nullptr : it->second.lock()) {
        if (existing->size() != size) {
            result.failedCall = "fstat";
            result.errorCode = EINVAL;
            return result;
        }
        result.memory = std::make_unique<SimBlock>(existing, false);
        return result;
    }
    auto bytes = std::make_shared<std::vector<std::byte>>(size);
    blocks_[name] = bytes;
    result.memory = std::make_unique<SimBlock>(bytes, true);
    return result;
}

std::unique_ptr<InstanceLock> SimSharedObjects::tryLockInstance(const std::string& name) {
    if (!locks_->insert(name).second) return nullptr;
    return std::make_unique<SimLock>(locks_, name);
}

std::optional<std::string> SimKeyStore::read(const std::string& name) const {
    auto it = values_.find(lowerAscii(name));
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

bool SimKeyStore::write(const std::string& name, const std::string& value) {
    if (failWrites_) return false;
    values_[lowerAscii(name)] = value;
    return true;
}

}  // namespace tes::platform::sim
