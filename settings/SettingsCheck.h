#pragma once
// The settings files are read as if every key were missing when they cannot be used: a file that
// cannot be read, or one with text but no section in it (garbage: another file copied over it, a
// broken disk block). Such a file is not taken silently: the user is told which file and what
// is used instead.
//   - garbage: the file is kept under a free name "<file>.bad" and a copy of the shipped file takes
//     its place (the program starts with the shipped glossaries and settings);
//   - unreadable, or garbage that cannot be put aside: the program's default values, the file left
//     as it is.
#include <string>
#include <string_view>

#include "settings/TesConfig.h"

namespace tes {

enum class settingsFileStateT { Usable, Unreadable, Garbage };
// why: for an unreadable file, the reason in words. A missing or empty file is usable (defaults).
settingsFileStateT settingsFileState(std::string_view path, std::string* why = nullptr);

// Checks the main settings file and the two preference files of the configuration against their
// shipped copies in the data folder, replacing and telling as above. False when one could not be used
// as it was.
bool checkSettingsFiles(const tessaryConfigT& config, std::string_view dataFolder);

}  // namespace tes
