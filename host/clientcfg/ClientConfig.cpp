/*
 * Holds the configuration for the current client and focus windows, read from the user and
 * technical preference INI files. A read walks clientkeys::table for one part. It names a section
 * from the window identity and each key's scheme, loads each file at most once per read, and
 * decodes the stored value against a default from the defaults provider or the options; the
 * glossary path goes to its own string. Setters check the key's type, range and writability, write
 * through TSafeIniFile, update the cached value whether or not the write succeeded, and notify the
 * listener for announced keys. currentClientConfig creates one shared instance lazily.
 */
#include "host/clientcfg/ClientConfig.h"

#include <memory>

#include "base/FileList.h"
#include "settings/IniUtils.h"
#include "settings/TesConfig.h"

namespace tes {

// Without an active config every file name is empty, so reads fall back to defaults and writable
// refuses every write.
clientConfigFilesT clientConfigFilesFromActiveConfig() {
    if (!hasActiveConfig()) return {};
    const tessaryConfigT& config = activeConfig();
    return {config.userPreferencesFile, config.technicalPreferencesFile, config.userFolder};
}

// Reading both parts with empty identities fills every value with its default before any window is
// known.
clientConfigT::clientConfigT() {
    clearClient();
    clearFocus();
}

clientConfigT::clientConfigT(clientConfigFilesT files, defaultsProviderT defaults) {
    setUp(std::move(files), std::move(defaults));
}

// Files and defaults are stored before clearing, because clearing reads through them.
void clientConfigT::setUp(clientConfigFilesT files, defaultsProviderT defaults) {
    files_ = std::move(files);
    defaults_ = std::move(defaults);
    clearClient();
    clearFocus();
}

// A defaults provider, when set, takes precedence over the options' defaults.
clientConfigValuesT clientConfigT::defaults() const {
    return defaults_ ? defaults_() : options().defaultClientConfig;
}

const std::string& clientConfigT::fileOf(const clientKeyDefT& key) const {
    return key.file == prefFileT::UserPref ? files_.userPreferences : files_.technicalPreferences;
}

std::optional<std::string> clientConfigT::section(sectionSchemeT scheme) const {
    return clientSectionName(scheme, client_, focus_);
}

void clientConfigT::readPart(clientPartT part) {
    const clientConfigValuesT fallback = defaults();
    // Each file is read once per change of window, and only when a section of it can be named.
    std::optional<iniTextT> userPref;
    std::optional<iniTextT> techPref;
    // An empty file name yields an empty text, so every key of that file decodes its default.
    auto fileText = [&](const clientKeyDefT& key) -> const iniTextT& {
        std::optional<iniTextT>& text = key.file == prefFileT::UserPref ? userPref : techPref;
        if (!text) text = fileOf(key).empty() ? iniTextT() : loadIniText(fileOf(key));
        return *text;
    };

    for (const clientKeyDefT& key : clientkeys::table) {
        if (key.part != part) continue;
        const std::optional<std::string> sectionName = section(key.scheme);
        std::optional<std::string> stored;
        // With no section name, stored stays empty and the key takes its default.
        if (sectionName) stored = fileText(key).read(*sectionName, key.name);

        if (key.type == keyTypeT::Path) {
            // A stored path is resolved against the user folder; a missing one leaves the glossary
            // empty.
            glossary_ = stored ? resolveIniPath(*stored, files_.userFolder) : std::string();
            // The shared client context carries at most this much; a cut path would name another file.
            if (glossary_.size() > maxGlossaryPathLength) glossary_.clear();
            continue;
        }
        // Table order puts "StationAlignment" before "EnableDocking", whose default follows it.
        const int defaultValue = clientKeyDefault(key, fallback, docking_, stationAlignment());
        values_[keyIndex(key.id)] = decodeClientKeyValue(key, stored, defaultValue);
    }
}

void clientConfigT::readClientConfiguration(const windowIdentityT& client, const dockingDefaultT& docking) {
    client_ = client;
    docking_ = docking;
    readPart(clientPartT::Client);
}

void clientConfigT::readFocusConfiguration(const windowIdentityT& focus) {
    focus_ = focus;
    readPart(clientPartT::Focus);
}

// After the empty-identity read, UseTessary and EnableDocking are forced to 0, whatever the
// defaults say.
void clientConfigT::clearClient() {
    client_ = {};
    docking_ = {};
    readPart(clientPartT::Client);
    values_[keyIndex(clientKeyIdT::UseTessary)] = 0;
    values_[keyIndex(clientKeyIdT::EnableDocking)] = 0;
}

void clientConfigT::clearFocus() {
    focus_ = {};
    readPart(clientPartT::Focus);
}

clientConfigValuesT clientConfigT::stationValues() const {
    clientConfigValuesT values;
    values.useTessary = useTessary();
    values.stationAlignment = stationAlignment();
    values.nbStationLines = nbStationLines();
    values.stationTableOrder = stationTableOrder();
    values.wordTableVisible = wordTableVisibility();
    values.phraseTableVisible = phraseTableVisibility();
    values.glossaryTableVisible = glossaryTableVisibility();
    values.nbWordTableLines = nbWordTableLines();
    values.nbPhraseTableLines = nbPhraseTableLines();
    values.nbGlossaryTableLines = nbGlossaryTableLines();
    return values;
}

// Writing needs the key's file, a known client, a known focus for focus keys, and a section name
// from the key's scheme.
bool clientConfigT::writable(const clientKeyDefT& key) const {
    if (fileOf(key).empty()) return false;
    if (!hasClient()) return false;
    if (key.part == clientPartT::Focus && !hasFocus()) return false;
    return section(key.scheme).has_value();
}

// Only announced keys notify, and only when a listener is set; the listener learns which part
// changed.
void clientConfigT::changed(const clientKeyDefT& key) {
    if (key.announced && listener_) listener_(key.part);
}

bool clientConfigT::setFlag(clientKeyIdT id, bool value) {
    const clientKeyDefT& key = clientKeyDef(id);
    if (key.type != keyTypeT::Boolean && key.type != keyTypeT::TriState) return false;
    if (!writable(key)) return false;
    // writable has just confirmed that a section name exists, so dereferencing it is sound.
    const std::string sectionName = *section(key.scheme);
    const bool saved = key.type == keyTypeT::Boolean
                           ? TSafeIniFile::writeBoolean(fileOf(key), sectionName, key.name, value)
                           : TSafeIniFile::writeTriState(fileOf(key), sectionName, key.name, value);
    values_[keyIndex(id)] = value ? 1 : 0;
    changed(key);
    return saved;
}

bool clientConfigT::setInteger(clientKeyIdT id, int value) {
    const clientKeyDefT& key = clientKeyDef(id);
    if (key.type != keyTypeT::Integer) return false;
    // A value outside the key's range is refused before anything is written, leaving both the file
    // and the cache as they were.
    if (value < key.min || value > key.max) return false;
    if (!writable(key)) return false;
    const bool saved = TSafeIniFile::writeInteger(fileOf(key), *section(key.scheme), key.name, value);
    values_[keyIndex(id)] = value;
    changed(key);
    return saved;
}

bool clientConfigT::setGlossary(std::string_view path) {
    const clientKeyDefT& key = clientKeyDef(clientKeyIdT::Glossary);
    // An empty path stays empty, so the stored glossary is cleared; any other path is normalized
    // before the length check that reading also applies.
    const std::string full = path.empty() ? std::string() : normalizePath(path);
    if (full.size() > maxGlossaryPathLength) return false;
    if (!writable(key)) return false;
    const bool saved = TSafeIniFile::writePath(fileOf(key), *section(key.scheme), key.name, full, files_.userFolder);
    glossary_ = full;
    changed(key);
    return saved;
}

// Returns the first active glossary whose normalized path equals the stored one, skipping empty
// entries.
std::optional<std::size_t> clientConfigT::focusGlossaryIndex(const std::vector<std::string>& activeGlossaries) const {
    if (glossary_.empty()) return std::nullopt;
    for (std::size_t i = 0; i < activeGlossaries.size(); ++i)
        if (!activeGlossaries[i].empty() && normalizePath(activeGlossaries[i]) == glossary_) return i;
    return std::nullopt;
}

// Writes UseTessary = false into the section for the program's own executable only when that key
// is absent, so a value already there is kept. With no preference file or name it reports success
// without writing.
bool clientConfigT::disableOwnExecutable(std::string_view ownExecutableName) {
    if (files_.userPreferences.empty() || ownExecutableName.empty()) return true;
    const std::string sectionName = iniSectionName(ownExecutableName);
    constexpr std::string_view key = clientKeyDef(clientKeyIdT::UseTessary).name;
    if (TSafeIniFile::keyExists(files_.userPreferences, sectionName, key)) return true;
    return TSafeIniFile::writeBoolean(files_.userPreferences, sectionName, key, false);
}

namespace {
// A function-local static, created on first use.
std::unique_ptr<clientConfigT>& instance() {
    static std::unique_ptr<clientConfigT> config;
    return config;
}
}  // namespace

clientConfigT& currentClientConfig() {
    if (!instance()) instance() = std::make_unique<clientConfigT>();
    return *instance();
}

// Destroys the shared instance so the next currentClientConfig builds a fresh one.
void resetClientConfigForTests() { instance().reset(); }

}  // namespace tes
