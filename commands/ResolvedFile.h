#pragma once
// File names written in commands: relative ones are taken from the user folder, then made canonical;
// the name must exist. Names are program text; the file system is asked in UTF-8.
#include <optional>
#include <string>
#include <string_view>

namespace tes::commands {

// The canonical name of an existing file or folder, or nothing when it does not exist.
std::optional<std::string> resolveFileName(std::string_view userFolder, std::string_view name);

// Two names of the same file (canonical forms compared; case matters on Linux).
bool sameFile(std::string_view a, std::string_view b);

inline constexpr std::string_view kCannotFindFile = "Cannot find file: ";

}  // namespace tes::commands
