/*
 * Resolves and compares file names with std::filesystem, turning program text into UTF-8 for the
 * file system and back again.
 */
#include "commands/ResolvedFile.h"

#include <filesystem>
#include <system_error>

#include "base/Text.h"

namespace tes::commands {

namespace fs = std::filesystem;

namespace {

// When weakly_canonical fails, the path is only normalised lexically, so "a/./b/../c" still
// becomes "a/c".
fs::path canonicalOrNormal(const fs::path& path) {
    std::error_code ec;
    fs::path canonical = fs::weakly_canonical(path, ec);
    return ec ? path.lexically_normal() : canonical;
}

}  // namespace

std::optional<std::string> resolveFileName(std::string_view userFolder, std::string_view name) {
    if (name.empty()) return std::nullopt;
    fs::path path(toUtf8(name));
    if (path.is_relative() && !userFolder.empty()) path = fs::path(toUtf8(userFolder)) / path;
    std::error_code ec;
    // An error while checking counts as not existing.
    if (!fs::exists(path, ec) || ec) return std::nullopt;
    return fromUtf8(canonicalOrNormal(path).string());
}

bool sameFile(std::string_view a, std::string_view b) {
    return canonicalOrNormal(fs::path(toUtf8(a))) == canonicalOrNormal(fs::path(toUtf8(b)));
}

}  // namespace tes::commands
