/*
 * Makes backup copies of glossary files before they change. A ".bak" copy is made at most once per
 * normalized name until clearBackupSet runs, and backupWithSnapshot also makes a ".~xglo" copy on
 * every call. The set of backed-up names is a function-local static shared by all callers. Copies
 * go through copyFileAtomically with the current time as their last-write time.
 */
#include "glossary/GlossaryBackup.h"

#include <ctime>
#include <unordered_set>

#include "base/FileList.h"
#include "glossary/FileIO.h"

namespace tes {
namespace {

// Holds the normalized names of files already backed up. It is created on first use.
std::unordered_set<std::string>& backedUp() {
    static std::unordered_set<std::string> files;
    return files;
}

// A copy dated now, as private as its source.
std::string copyFile(const std::string& from, const std::string& to) {
    if (std::string error = copyFileAtomically(from, to, std::time(nullptr)); !error.empty())
        return "Cannot copy " + from + " to " + to + ": " + error;
    return {};
}

}  // namespace

// Examples: "a/b.glo" gives "a/b.bak". "a.d/b" has its dot before the slash, so it gives
// "a.d/b.bak". "dir/.x" and ".x" start their last part with a dot (with no slash, npos + 1 wraps
// to 0), so the extension is appended: "dir/.x.bak".
std::string withExtension(const std::string& fileName, const std::string& extension) {
    const auto slash = fileName.find_last_of('/');
    const auto dot = fileName.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot == slash + 1)
        return fileName + extension;
    return fileName.substr(0, dot) + extension;
}

std::string backupOnce(const std::string& fileName) {
    const std::string name = normalizePath(fileName);
    // A missing file needs no backup. The name is recorded only after a successful copy, so a
    // failed backup is tried again on the next call.
    if (backedUp().contains(name) || !fileExists(name)) return {};
    if (std::string error = copyFile(name, withExtension(name, ".bak")); !error.empty()) return error;
    backedUp().insert(name);
    return {};
}

std::string backupWithSnapshot(const std::string& fileName) {
    if (std::string error = backupOnce(fileName); !error.empty()) return error;
    const std::string name = normalizePath(fileName);
    // Unlike the ".bak" copy, the snapshot is overwritten on every call.
    if (!fileExists(name)) return {};
    return copyFile(name, withExtension(name, ".~xglo"));
}

void clearBackupSet() { backedUp().clear(); }

}  // namespace tes
