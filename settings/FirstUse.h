#pragma once
// The first-use copy: the user folder is filled from the shipped data folder with the files it is
// missing. An existing file is never replaced, so the user's own settings and glossaries survive
// every update of the program.
#include <string>
#include <string_view>
#include <vector>

#include "settings/TesConfig.h"

namespace tes {

struct copyReportT {
    int copied = 0;                     // files created in the destination
    int kept = 0;                       // files the destination already had
    std::vector<std::string> failures;  // "path: reason", one per file or folder that failed
};

// Copies every file below source that destination lacks (folders created as needed) and makes sure
// the four sub-folders "Glossary", "Settings", "Configs" and "Temp" exist. True when nothing failed.
bool copyMissingFiles(std::string_view source, std::string_view destination, copyReportT& report);

// Fills the user folder the switches name ("/user=", "/settings=", else the default folder) from the
// environment's data folder, so that a new or partial folder starts with the shipped settings and
// glossaries. Failures are shown, with why in words: "Copy Missing Files Failed" when the folder
// existed, "Prepare for First Use Failed" when it was being created; false then.
bool prepareForFirstUse(const commandLineT& switches, const configEnvironmentT& environment);
bool prepareForFirstUse(const commandLineT& switches);

}  // namespace tes
