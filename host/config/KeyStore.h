#pragma once
// The per-user key store that stands in for the registry key "Software\Halvorn Software\Tessary":
// a small INI file in the folder "tessary" of the user's configuration folder ($XDG_CONFIG_HOME,
// else ~/.config), the folder private to the user. tessary writes the active user folder and main
// settings file there each time it applies a configuration; TesGenDates reads them.
#include <optional>
#include <string>
#include <string_view>

namespace tes {

inline constexpr std::string_view keyStoreSection = "Software\\Halvorn Software\\Tessary";

// The major version digit the program was built with, which is part of the value names.
std::string productMajorVersion();
std::string userFolderValueName();  // "v%s_user_foldername"
std::string iniFileValueName();     // "v%s_ini_filename"

std::string keyStoreFile(std::string_view configHome);
// Failures are silent (false): the key store only helps other programs find the settings.
bool writeKeyStoreValues(std::string_view configHome, std::string_view userFolder, std::string_view iniFile);
std::optional<std::string> readKeyStoreValue(std::string_view configHome, std::string_view name);

}  // namespace tes
