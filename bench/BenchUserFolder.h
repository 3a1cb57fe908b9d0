/*
 * Creates a unique temporary folder, optionally fills it with the source tree's data folder, and
 * adds the standard subfolders and settings files. It then makes the configuration computed from
 * the folder the active one. The destructor resets that configuration and deletes the folder.
 * Copying is disabled, so a single object owns the folder.
 */
#pragma once
// A temporary user folder for a benchmark, the active configuration while it lives: empty, or a copy
// of the shipped data folder.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/testing/SourceTree.h"
#include "glossary/pool/GlossaryPool.h"
#include "settings/TesConfig.h"

namespace tes::bench {

class benchUserFolder {
public:
    explicit benchUserFolder(bool shippedData) {
        namespace fs = std::filesystem;
        std::string pattern = (fs::temp_directory_path() / "tes-bench-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, so pattern becomes the created path; failure
        // aborts.
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        // canonical removes symbolic links and relative parts from the temporary path before it
        // feeds the configuration.
        path_ = fs::canonical(pattern).string();
        if (shippedData) fs::copy(testing::sourceTree() / "data", path_, fs::copy_options::recursive);
        for (const char* sub : {"Glossary", "Settings", "Configs", "Temp"}) fs::create_directories(path_ + "/" + sub);
        config_ = computeConfig({path_, "", "", false}, configEnvironmentT{});
        // Opening in append mode creates each file empty if it is missing and leaves copied
        // content intact.
        for (const std::string& f : {config_.mainSettingsFile, config_.userPreferencesFile, config_.technicalPreferencesFile})
            std::ofstream(f, std::ios::app);
        setActiveConfig(config_);
    }
    ~benchUserFolder() {
        resetConfigForTests();
        // The error_code overload keeps remove_all from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    benchUserFolder(const benchUserFolder&) = delete;
    benchUserFolder& operator=(const benchUserFolder&) = delete;

    const std::string& path() const { return path_; }
    poolSettingsT settings() const { return poolSettingsFrom(config_, tessaryOptionsT{}); }

private:
    std::string path_;
    tessaryConfigT config_;
};

}  // namespace tes::bench
