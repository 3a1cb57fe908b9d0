#pragma once
// The two values that stand in for the registry key "Software\Halvorn Software\Tessary": where the
// active user folder and main settings file are. tessary writes them each time it applies a
// configuration; TesGenDates reads them. They live in the platform's per-user key store.
#include <string>

#include "platform/KeyStore.h"

namespace tes {

// The major version digit the program was built with, which is part of the value names.
std::string productMajorVersion();
std::string userFolderValueName();  // "v%s_user_foldername"
std::string iniFileValueName();     // "v%s_ini_filename"

// The store the configuration is published in: the platform's per-user store (a file in
// $XDG_CONFIG_HOME/tessary) unless another is set. Null restores the default.
void setConfigKeyStore(platform::KeyStore* store);
platform::KeyStore& configKeyStore();

// Failures are silent (false): the values only help other programs find the settings.
bool registerConfig(platform::KeyStore& store, const std::string& userFolder, const std::string& iniFile);

struct registeredConfigT {
    std::string userFolder;  // empty when unknown
    std::string iniFile;
};
registeredConfigT readRegisteredConfig(const platform::KeyStore& store);

}  // namespace tes
