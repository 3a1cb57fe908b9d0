#pragma once
// The per-user folders of the real desktop backends, private to the user (0700).
#include <filesystem>
#include <optional>
#include <string>

namespace tes::platform::posix {

// $XDG_RUNTIME_DIR/tessary, or /tmp/tessary-<uid> when the variable is unset or not absolute.
std::filesystem::path runtimeDirectory();
// $XDG_CONFIG_HOME/tessary, or $HOME/.config/tessary.
std::filesystem::path configDirectory();

// Creates the folder (and missing parents) with mode 0700, or checks an existing one: it must be a
// real directory (not a symbolic link) owned by this user; group and other access is removed.
// Returns false when the folder cannot be made private; *why, when given, then says what is wrong.
bool ensurePrivateDirectory(const std::filesystem::path& dir, std::string* why = nullptr);

}  // namespace tes::platform::posix
