/*
 * Builds the path and value names of a per-user INI key store, and reads and writes its two
 * values. Each value name embeds the first character of the build's major version, so a build with
 * "12" gives "v1_user_foldername". A write loads the current file, sets both values in the fixed
 * section and replaces the file atomically. A missing file starts empty, but an unreadable one
 * stops the write. A read yields nothing when the home folder, the file or the value is absent.
 */
#include "host/config/KeyStore.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

#include "base/Text.h"
#include "host/config/AtomicFile.h"
#include "host/config/IniText.h"

#ifndef TES_VERSION_MAJOR
#define TES_VERSION_MAJOR "0"
#endif

namespace tes {

// substr(0, 1) keeps only the first character, so "12" and "1" both give "1".
std::string productMajorVersion() { return std::string(TES_VERSION_MAJOR).substr(0, 1); }

std::string userFolderValueName() { return "v" + productMajorVersion() + "_user_foldername"; }

std::string iniFileValueName() { return "v" + productMajorVersion() + "_ini_filename"; }

std::string keyStoreFile(std::string_view configHome) {
    std::string file(configHome);
    // A slash is added only when one is missing, so "/home/u/.config" and "/home/u/.config/" give
    // the same path.
    if (!file.empty() && file.back() != '/') file += '/';
    return file + "tessary/keystore.ini";
}

bool writeKeyStoreValues(std::string_view configHome, std::string_view userFolder, std::string_view iniFile) {
    if (configHome.empty()) return false;
    namespace fs = std::filesystem;
    const std::string file = keyStoreFile(configHome);
    const fs::path folder = fs::path(toUtf8(file)).parent_path();
    std::error_code ec;
    // The folder is made private (0700) only when this call creates it; an existing folder keeps
    // its mode, and the chmod result is not checked.
    if (!fs::is_directory(folder, ec)) {
        fs::create_directories(folder, ec);
        if (ec) return false;
        ::chmod(folder.c_str(), 0700);
    }
    std::string error;
    std::optional<std::string> bytes = readWholeFile(file, &error);
    // A missing file returns nothing with an empty error, so only a real read failure stops the
    // write, which keeps an unreadable file from being overwritten by an INI holding just these
    // two values.
    if (!bytes && !error.empty()) return false;
    iniTextT ini(bytes ? std::move(*bytes) : std::string());
    ini.write(keyStoreSection, userFolderValueName(), userFolder);
    ini.write(keyStoreSection, iniFileValueName(), iniFile);
    return writeFileAtomically(file, ini.bytes());
}

std::optional<std::string> readKeyStoreValue(std::string_view configHome, std::string_view name) {
    if (configHome.empty()) return std::nullopt;
    std::optional<std::string> bytes = readWholeFile(keyStoreFile(configHome));
    if (!bytes) return std::nullopt;
    return iniTextT(std::move(*bytes)).read(keyStoreSection, name);
}

}  // namespace tes
