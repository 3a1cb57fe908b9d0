#pragma once
// The per-user folders of the real desktop backends, private to the user (0700).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tes::platform::posix {

// $XDG_RUNTIME_DIR/tessary, or /tmp/tessary-<uid> when the variable is unset or not absolute.
std::filesystem::path runtimeDirectory();
// The folder of this user's shared objects and single-instance lock for one X display. It is found
// from the user id alone, never from the environment, so that every process of the user agrees on it
// however it was started: /run/user/<uid>/tessary when the system keeps that folder for the user,
// else a folder in the home folder of the user's account (a place no other user can create things
// in). One subfolder per display (":0" and ":0.0" are one display).
std::filesystem::path instanceDirectory(std::string_view display);
// The same for the display named by $DISPLAY.
std::filesystem::path instanceDirectory();
// The folder's name for a display: host and display number, without the screen.
std::string displayKey(std::string_view display);

// $XDG_CONFIG_HOME/tessary, or $HOME/.config/tessary.
std::filesystem::path configDirectory();

// Creates the folder (and missing parents) with mode 0700, or checks an existing one: it must be a
// real directory (not a symbolic link) owned by this user; group and other access is removed.
// Returns false when the folder cannot be made private; *why, when given, then says what is wrong.
bool ensurePrivateDirectory(const std::filesystem::path& dir, std::string* why = nullptr);

// The name as a single path component: anything but letters, digits, '.', '-' and '_' turns to '_'.
std::string safePathComponent(std::string_view name);

}  // namespace tes::platform::posix
