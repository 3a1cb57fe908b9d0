/*
 * Fills a user folder from the shipped data folder without replacing anything already there, then
 * makes sure the standard sub-folders exist. copyMissingFiles walks the source tree, creating
 * folders and copying each regular file with copyFileNoReplace. It counts copies, kept files and
 * failures in the caller's report. prepareForFirstUse takes the destination from the computed
 * configuration and turns a failed copy into one message listing every failure.
 */
#include "settings/FirstUse.h"

#include <filesystem>
#include <system_error>

#include "base/AtomicFile.h"
#include "base/Text.h"
#include "settings/ConfigMessages.h"

namespace tes {
namespace {

namespace fs = std::filesystem;

constexpr const char* standardFolders[] = {"Glossary", "Settings", "Configs", "Temp"};

void addFailure(copyReportT& report, const fs::path& path, const std::string& reason) {
    report.failures.push_back(fromUtf8(path.string()) + ": " + reason);
}

bool ensureFolder(const fs::path& folder, copyReportT& report) {
    std::error_code ec;
    // An existing folder returns at once. create_directories reports an error when the path exists
    // but is not a folder.
    if (fs::is_directory(folder, ec)) return true;
    fs::create_directories(folder, ec);
    if (ec) {
        addFailure(report, folder, ec.message());
        return false;
    }
    return true;
}

}  // namespace

bool copyMissingFiles(std::string_view source, std::string_view destination, copyReportT& report) {
    const fs::path from(toUtf8(source));
    const fs::path to(toUtf8(destination));
    // Success is judged only by failures added during this call, so a report carried over from an
    // earlier call does not count against it.
    const std::size_t failuresBefore = report.failures.size();
    // Without a destination nothing else can be done, so the standard folders are not attempted.
    if (!ensureFolder(to, report)) return false;

    std::error_code ec;
    if (!fs::is_directory(from, ec)) {
        addFailure(report, from, "no such folder");
    } else {
        // A destination inside the source (a user folder chosen inside the data folder) is not
        // copied into itself again and again.
        const fs::path destinationItself = fs::weakly_canonical(to, ec);
        fs::recursive_directory_iterator it(from, fs::directory_options::skip_permission_denied, ec);
        if (ec) addFailure(report, from, ec.message());
        for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            const fs::path relative = it->path().lexically_relative(from);
            const fs::path target = to / relative;
            std::error_code typeError;
            // Entries that are neither folders nor regular files, or whose type cannot be read,
            // are passed over without a failure.
            if (it->is_directory(typeError)) {
                std::error_code same;
                // disable_recursion_pending keeps the walk out of this folder. If equivalent
                // reports an error, the folder counts as different and is copied as usual.
                if (fs::equivalent(it->path(), destinationItself, same)) {
                    it.disable_recursion_pending();
                    continue;
                }
                ensureFolder(target, report);
            } else if (it->is_regular_file(typeError)) {
                std::string error;
                switch (copyFileNoReplace(fromUtf8(it->path().string()), fromUtf8(target.string()), &error)) {
                case copyResultT::Copied: ++report.copied; break;
                case copyResultT::AlreadyExists: ++report.kept; break;
                case copyResultT::Failed: addFailure(report, target, error); break;
                }
            }
        }
        // An error from increment ends the loop and is recorded here.
        if (ec) addFailure(report, from, ec.message());
    }
    for (const char* name : standardFolders) ensureFolder(to / name, report);
    return report.failures.size() == failuresBefore;
}

bool prepareForFirstUse(const commandLineT& switches, const configEnvironmentT& environment) {
    const std::string destination = computeConfig(switches, environment).userFolder;
    std::error_code ec;
    // This is taken before the copy can create the folder, and it decides which of the two
    // messages is shown.
    const bool existed = fs::is_directory(fs::path(toUtf8(destination)), ec);
    copyReportT report;
    if (copyMissingFiles(environment.dataFolder, destination, report)) return true;

    std::string details;
    for (const std::string& failure : report.failures) details += "\r\n" + failure;
    if (existed) {
        showConfigMessage(messageIconT::Error, "Copy Missing Files Failed",
                          "Failed to copy missing files\r\n\r\n        " + environment.dataFolder + "\r\nto:\r\n        " +
                              destination + "\r\n" + details);
    } else {
        showConfigMessage(messageIconT::Error, "Prepare for First Use Failed",
                          "Failed to copy Tessary user folder\r\n\r\n        " + environment.dataFolder +
                              "\r\nto:\r\n        " + destination + "\r\n" + details);
    }
    return false;
}

bool prepareForFirstUse(const commandLineT& switches) { return prepareForFirstUse(switches, configEnvironment()); }

}  // namespace tes
