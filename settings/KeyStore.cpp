/*
 * Names, selects and reads or writes the two per-user values that tell other programs where the
 * active user folder and main settings file are; a process-wide pointer overrides the platform's
 * per-user store until it is reset with null.
 */
#include "settings/KeyStore.h"

#include <string_view>

#include "platform/KeyStore.h"

#ifndef TES_VERSION_MAJOR
#define TES_VERSION_MAJOR "0"
#endif

namespace tes {
namespace {

// "v%s_..." with the major version digit.
std::string versionedName(std::string_view suffix) {
    std::string name = "v";
    // Only the first character counts: with the default "0", the folder value is named
    // "v0_user_foldername".
    name += TES_VERSION_MAJOR[0];
    name += suffix;
    return name;
}

platform::KeyStore*& chosenStore() {
    static platform::KeyStore* store = nullptr;
    return store;
}

}  // namespace

std::string productMajorVersion() { return std::string(1, TES_VERSION_MAJOR[0]); }

std::string userFolderValueName() { return versionedName("_user_foldername"); }

std::string iniFileValueName() { return versionedName("_ini_filename"); }

void setConfigKeyStore(platform::KeyStore* store) { chosenStore() = store; }

platform::KeyStore& configKeyStore() {
    if (chosenStore()) return *chosenStore();
    return platform::userKeyStore();
}

bool registerConfig(platform::KeyStore& store, const std::string& userFolder, const std::string& iniFile) {
    // Both writes are made before the results are combined, so a failed first write does not skip
    // the second.
    const bool folderWritten = store.write(userFolderValueName(), userFolder);
    const bool fileWritten = store.write(iniFileValueName(), iniFile);
    return folderWritten && fileWritten;
}

registeredConfigT readRegisteredConfig(const platform::KeyStore& store) {
    return registeredConfigT{store.read(userFolderValueName()).value_or(""), store.read(iniFileValueName()).value_or("")};
}

}  // namespace tes
