#pragma once
// The per-user store of named string values that the programs of this system share (where the
// user's data folder and settings file are).
#include <optional>
#include <string>

namespace tes::platform {

class KeyStore {
public:
    virtual ~KeyStore() = default;
    // Names compare without case.
    virtual std::optional<std::string> read(const std::string& name) const = 0;
    // False when the value could not be stored; the old value then stays.
    virtual bool write(const std::string& name, const std::string& value) = 0;
};

// This user's store on this system, made by the backend the program is linked with; it lives until
// the program ends.
KeyStore& userKeyStore();

}  // namespace tes::platform
