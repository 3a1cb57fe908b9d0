/*
 * Converts glossaries of the previous version, together with every glossary they include, into
 * this version's format. The constructor reads the previous settings file for the program folder,
 * the singles file and the glossary directory. When that settings file lies inside a Wine prefix,
 * the Windows paths it names are mapped into that prefix. convert drains a queue of files. For
 * each file, convertOne queues included glossaries not yet handled, rewrites every include to its
 * converted name, and saves the glossary at convertedGlossaryName. An existing file there is
 * backed up first, or kept if the user refuses. At the end, the converted source is copied to the
 * requested target when the two differ.
 */
#include "tools/import/Tes7_importer.h"

#include <filesystem>

#include "base/FileList.h"
#include "base/Text.h"
#include "glossary/FileIO.h"
#include "glossary/GlossaryBackup.h"
#include "glossary/GlossaryIO.h"
#include "settings/IniText.h"
#include "tools/import/OldGloReader.h"

namespace tes::import {

namespace {

// The path below the folder, or nothing when it does not lie inside it.
std::optional<std::string> relativeTo(const std::string& path, const std::string& folder) {
    // The folder must be followed by '/', so "/a/bc" does not count as lying inside "/a/b". The
    // folder itself, or the folder plus a slash, gives nothing. Example: "/old/Glossary/x.glo"
    // inside "/old" gives "Glossary/x.glo".
    if (folder.empty() || path.size() <= folder.size() + 1 || !path.starts_with(folder) || path[folder.size()] != '/')
        return std::nullopt;
    return path.substr(folder.size() + 1);
}

void makeFolderOf(const std::string& file) {
    std::error_code ignored;
    // Any error is ignored here; the save that follows reports its own result.
    std::filesystem::create_directories(std::filesystem::path(toUtf8(file)).parent_path(), ignored);
}

}  // namespace

std::string convertedGlossaryName(const std::string& oldFile, const std::string& oldProgramFolder,
                                  const std::string& userFolder) {
    const std::string file = normalizePath(oldFile);
    // An empty program folder is passed as an empty string, which relativeTo rejects, so every
    // file goes under Conversion.
    if (const auto relative = relativeTo(file, oldProgramFolder.empty() ? std::string() : normalizePath(oldProgramFolder)))
        return withExtension(normalizePath(userFolder + "/" + *relative), ".xglo");
    // A path as written on Windows keeps its drive or server in the name.
    std::string rest = oldFile;
    // Example: "C:\Lists\med.glo" becomes "C:/Lists/med.glo", then "C/Lists/med.glo", then
    // "/C/Lists/med.glo", and is saved at userFolder/Glossary/Conversion/C/Lists/med.xglo.
    // "\\srv\share\a.glo" becomes "__srv/share/a.glo".
    for (char& c : rest)
        if (c == '\\') c = '/';
    if (rest.size() > 1 && rest[1] == ':')
        rest = std::string(1, rest[0]) + rest.substr(2);
    else if (rest.starts_with("//"))
        rest = "__" + rest.substr(2);
    else
        rest = file;
    // This guarantees a slash between "Conversion" and the rest.
    if (!rest.starts_with('/')) rest.insert(0, "/");
    return withExtension(normalizePath(userFolder + "/Glossary/Conversion" + rest), ".xglo");
}

std::string winePath(std::string_view windowsPath, const std::string& winePrefix) {
    std::string path(windowsPath);
    for (char& c : path)
        if (c == '\\') c = '/';
    if (path.size() > 1 && path[1] == ':') {
        // Wine names its drive folders in lower case. Example: "D:\Data\x.glo" with prefix "/p"
        // gives "/p/drive_d/Data/x.glo". A path without a drive letter only has its backslashes
        // turned into slashes.
        const char drive = static_cast<char>(std::tolower(static_cast<unsigned char>(path[0])));
        path = winePrefix + "/drive_" + drive + path.substr(2);
    }
    return normalizePath(path);
}

std::string previousVersionPath(std::string_view written, const std::string& settingsFile) {
    if (written.empty()) return {};
    // A settings file in a Wine prefix's Windows folder names paths inside that prefix.
    const std::size_t drive = settingsFile.find("/drive_c/");
    if (drive == std::string::npos) return normalizePath(written);
    return winePath(written, settingsFile.substr(0, drive));
}

tes7ConverterT::tes7ConverterT(const importEnvironmentT& environment) : foreignConverterT(environment) {
    // With no settings file, or one that cannot be read, the three fields stay empty until
    // setProgramFolder or setSinglesFile fill them.
    if (env_.previousSettingsFile.empty()) return;
    const fileReadT file = readWholeFile(env_.previousSettingsFile);
    if (file.status != readStatusT::Ok) return;
    const iniTextT ini(file.bytes);
    const auto local = [&](const std::string& path) { return previousVersionPath(path, env_.previousSettingsFile); };
    programFolder_ = local(ini.read("Directories", "Program Directory").value_or(""));
    singlesFile_ = local(ini.read("Active Glossaries", "Singles").value_or(""));
    glossaryDirectory_ = local(ini.read("Directories", "Glossary Directory").value_or(""));
}

std::string tes7ConverterT::convertedName(const std::string& oldFile) const {
    return convertedGlossaryName(oldFile, programFolder_, env_.glossary.userFolder);
}

glossaryTypeT tes7ConverterT::typeOf(const std::string& file) const {
    if (!singlesFile_.empty() && normalizePath(singlesFile_) == file) return glossaryTypeT::SINGLES_GLOSSARY_TYPE;
    if (!programFolder_.empty()) {
        // The special glossaries are recognised only by name inside the program folder's Glossary
        // subfolder, ignoring ASCII case. Every other file is typed as an ordinary glossary.
        const std::string specials = programFolder_ + "/Glossary/";
        if (equalsIgnoringAsciiCase(file, specials + "picklist.glo")) return glossaryTypeT::PICK_GLOSSARY_TYPE;
        if (equalsIgnoringAsciiCase(file, specials + "shorts.glo")) return glossaryTypeT::SHIELD_GLOSSARY_TYPE;
        if (equalsIgnoringAsciiCase(file, specials + "typocorrect.glo")) return glossaryTypeT::TYPO_GLOSSARY_TYPE;
    }
    return glossaryTypeT::W_N_P_GLOSSARY_TYPE;
}

bool tes7ConverterT::convertOne(const std::string& file, std::set<std::string>& queue, const std::set<std::string>& done,
                                importReportT& report) {
    if (env_.converting) env_.converting(file);
    glossaryT glossary(file);
    glossary.setType(typeOf(file));
    readOldGlossary(glossary, file, singlesFile_, env_.glossary.colors);
    // Only the hierarchy feeds the queue. The file itself, files already done, and files whose
    // converted name already exists are skipped. This stops include cycles and leaves earlier
    // conversions alone. Because the queue is a set, a file included twice is queued once.
    for (int i = 0; i < glossary.hierarchy.count(); ++i) {
        const std::string& included = glossary.hierarchy.path(i);
        if (included != file && !done.contains(included) && !fileExists(convertedName(included))) queue.insert(included);
    }
    // Every name becomes its converted name.
    const auto renamed = [this](const includeListT& list) {
        includeListT out;
        for (int i = 0; i < list.count(); ++i) {
            const includeInfoT& info = list.item(i);
            out.add(convertedName(list.path(i)), info.level, info.isShield, info.isPrime, info.color);
        }
        return out;
    };
    glossary.includes = renamed(glossary.includes);
    glossary.hierarchy = renamed(glossary.hierarchy);
    // The file name is replaced after reading, so the save writes to the converted location.
    glossary.fileName = normalizePath(convertedName(file));

    const std::string& target = glossary.fileName;
    if (fileExists(target)) {
        // A glossary of that name is the user's own work: replaced only when the user agrees, and kept.
        if (env_.confirmReplace && !env_.confirmReplace(target)) {
            report.kept.push_back(target);
            return true;
        }
        if (const std::string error = backupWithSnapshot(target); !error.empty()) {
            warn(error);
            report.error = error;
            return false;
        }
    }
    makeFolderOf(target);
    if (const saveResultT saved = saveGlossary(glossary, env_.glossary); !saved) {
        warn(saved.error);
        report.error = saved.error;
        return false;
    }
    // Nothing is merged, so every entry read is also counted as added.
    report.entriesRead += glossary.entryCount();
    report.entriesAdded += glossary.entryCount();
    report.written.push_back(target);
    return true;
}

importReportT tes7ConverterT::convert(const std::string& source, const std::string& target) {
    sourcePath_ = source;
    importReportT report;
    report.statusText = statusText();
    report.source = source;
    report.target = target;
    // Since the queue is a std::set, files are handled in lexicographic order, not in the order
    // they were found.
    std::set<std::string> queue{normalizePath(source)};
    std::set<std::string> done;
    while (!queue.empty()) {
        const std::string file = *queue.begin();
        // The first failure ends the whole conversion. Files written before it stay written, and
        // report.ok stays false.
        if (!convertOne(file, queue, done, report)) return report;
        // The file is erased only after convertOne returns. done then keeps it from being queued
        // again by a later include.
        queue.erase(file);
        done.insert(file);
    }
    const std::string converted = convertedName(source);
    // If the requested target differs from the converted source, it receives a copy of it. An
    // existing target is backed up before the copy.
    if (normalizePath(target) != converted && fileExists(converted)) {
        std::string error = fileExists(target) ? backupWithSnapshot(target) : std::string();
        if (error.empty()) error = copyFileAtomically(converted, target);
        if (!error.empty()) {
            warn(error);
            report.error = error;
            return report;
        }
    }
    report.ok = true;
    return report;
}

std::unique_ptr<foreignConverterT> makeTes7Converter(const importEnvironmentT& env) {
    return std::make_unique<tes7ConverterT>(env);
}

}  // namespace tes::import
