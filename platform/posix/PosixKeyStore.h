#pragma once
// The per-user key store as a small text file (one "name=value" line per value, with \\, \n, \r and
// \= escaped), shared by the programs of this system. Every read sees the file as it is now; every
// write rewrites it atomically under a lock, so that two programs writing at once lose nothing.
#include <filesystem>

#include "platform/KeyStore.h"

namespace tes::platform::posix {

class PosixKeyStore final : public KeyStore {
public:
    // The store in configDirectory() (file "keystore").
    PosixKeyStore();
    explicit PosixKeyStore(std::filesystem::path file);

    std::optional<std::string> read(const std::string& name) const override;
    bool write(const std::string& name, const std::string& value) override;

    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
};

}  // namespace tes::platform::posix
