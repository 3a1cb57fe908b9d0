/*
 * Moves a previous-version installation into the current one. run checks the old Glossary and
 * Settings folders, reads the old settings, converts the special glossaries and then every .glo
 * file under Glossary, Exchange and Library, and only then backs up and rewrites the main
 * settings, glossary lists, markers, hotkeys and client preferences. Every conversion goes through
 * convert, which records each old file once and collects the files written; backUp copies each
 * existing file once into a timestamped backup folder before migration replaces it, and doubles as
 * the importer's replace question. The report built in report_ lists converted, written, backed-up
 * and kept files.
 */
#include "tools/migration/Migration.h"

#include <ctime>
#include <filesystem>
#include <algorithm>

#include "base/FileList.h"
#include "base/Text.h"
#include "glossary/FileIO.h"
#include "glossary/GlossaryIO.h"
#include "glossary/GlossaryParse_xglo.h"
#include "settings/IniUtils.h"
#include "settings/TesOptions.h"
#include "tools/import/Tes7_importer.h"

namespace tes::migration {

namespace fs = std::filesystem;

namespace {

// Old keys copied unchanged under a new section and key.
struct keyCopyT {
    const char* oldSection;
    const char* oldKey;
    const char* newSection;
    const char* newKey;
};
// copySettings applies these rows in order; an old key that is missing or empty leaves the new key
// as it is.
constexpr keyCopyT plainCopies[] = {
    {"Advisory", "Advisory Font Name", "Station", "Station Font Name"},
    {"Advisory", "Advisory Font Size", "Station", "Station Font Size"},
    {"Advisory", "Advisory Font Style", "Station", "Station Font Style"},
    {"Layout", "Horizontal Advisories glossary width", "Station", "Glossary Table width"},
    {"Layout", "Horizontal Advisories word percent", "Station", "Word vs Phrase Table Width Ratio"},
    {"Advisory", "Word Numbers", "Station", "Show Word Number Column"},
    {"Advisory", "Phrase Numbers", "Station", "Show Phrase Number Column"},
    {"Advisory", "Phrase Sorting", "Advice", "Sort Phrases by Short Length"},
    {"Advisory", "Phrase Alphabetization", "Advice", "Sort Phrases by Alphabetic Short"},
    {"Advisory", "Singles Lines", "Advice", "Nb Single Lines"},
    {"Advisory", "Advisory Word Letters", "Advice", "Minimum Letters for Word Suggestion"},
    {"Preferences", "Display Singles in Phrase Advisory", "Advice", "Display Singles in Phrase Table"},
    {"Spacing", "Auto Capitals", "Capitalization", "Auto Capitals"},
    {"Spacing", "Caps after enter", "Capitalization", "Caps after enter"},
    {"Spacing", "Caps after tab", "Capitalization", "Caps after tab"},
    {"Spacing", "Caps after colon", "Capitalization", "Caps after colon"},
    {"Usage", "Continue Phrases", "Continuations", "Suggest Continuations"},
    {"Usage", "Min Words before Continue", "Continuations", "Min Words before Continue"},
    {"Usage", "Min Continue Length", "Continuations", "Min Continue Length"},
    {"Usage", "Refine Continuations Upon Initial", "Continuations", "Refine Continuations Upon Initial"},
    {"Usage", "Use Tes globally", "Default Client Config", "Use Tessary"},
    {"Directories", "Launch Program Directory", "Directories", "Launch Program Directory"},
    {"Directories", "Launch File Directory", "Directories", "Launch File Directory"},
    {"Directories", "Launch Browse Folder Directory", "Directories", "Launch Browse Folder Directory"},
    {"Layout", "LowerLayoutX", "Layout", "TessaryX"},
    {"Layout", "LowerLayoutY", "Layout", "TessaryY"},
    {"Layout", "LowerLayoutW", "Layout", "TessaryW"},
    {"Layout", "LowerLayoutH", "Layout", "TessaryH"},
    {"Tools", "History KeysTyped", "Productivity", "History KeysTyped"},
    {"Tools", "History Characters", "Productivity", "History Characters"},
    {"Tools", "History Date", "Productivity", "History Date"},
    {"Glossary Compile", "Hyphens Separate Words", "Short Forms", "Hyphens Separate Words"},
    {"Spacing", "Auto Spaces", "Spacing", "Auto Spaces"},
    {"Spacing", "Spaces after dot", "Spacing", "Spaces after dot"},
    {"Spacing", "Spaces after comma", "Spacing", "Spaces after comma"},
    {"Spacing", "Spaces after colon", "Spacing", "Spaces after colon"},
    {"Spacing", "Spaces after semi", "Spacing", "Spaces after semi"},
    {"Spacing", "Spaces after question", "Spacing", "Spaces after question"},
    {"Spacing", "Spaces after exclam", "Spacing", "Spaces after exclam"},
    {"Elements", "Tips du Jour", "Tips", "Tips du Jour"},
    {"Elements", "Last Tip", "Tips", "Last Tip"},
    {"Usage", "Tes On Top", "Usage", "Tes On Top"},
    {"Usage", "Correct typos", "Usage", "Correct typos"},
    {"Elements", "Viewer Preview Visible", "Viewer", "Viewer Preview Visible"},
    {"Layout", "Viewer Preview height", "Viewer", "Viewer Preview height"},
    {"Markers", "Space for Phrases", "Expansion", "Space expands"},
    {"Markers", "Enter for Phrases", "Expansion", "Enter expands"},
    {"Markers", "Tab for Phrases", "Expansion", "Tab expands"},
};

// The window places kept under their own names.
constexpr const char* placedWindows[] = {"Viewer", "EditGlo", "EditMove", "EditIncludes"};

// An empty old value counts as missing, so it never overwrites a current setting.
std::optional<std::string> readText(const iniTextT& ini, std::string_view section, std::string_view key) {
    std::optional<std::string> value = ini.read(section, key);
    if (value && value->empty()) return std::nullopt;
    return value;
}

// "1", "Y" or "y" at the start: true; "0", "N" or "n": false; else the default.
bool oldBoolean(const iniTextT& ini, std::string_view section, std::string_view key, bool defaultValue) {
    // Only the first character is checked: "yes" gives true, "No" gives false, and "true" gives
    // the default since 't' matches neither set.
    const std::string value = ini.read(section, key).value_or("");
    if (value.empty()) return defaultValue;
    if (value[0] == '1' || value[0] == 'Y' || value[0] == 'y') return true;
    if (value[0] == '0' || value[0] == 'N' || value[0] == 'n') return false;
    return defaultValue;
}

int oldInteger(const iniTextT& ini, std::string_view section, std::string_view key, int defaultValue) {
    // A missing or unparsable value gives the default.
    return parseIniInteger(ini.read(section, key).value_or("")).value_or(defaultValue);
}

// Returns the 1-based position among the six orders, e.g. "WPG" gives 3; an empty or unknown text
// gives 1.
int tableOrder(std::string_view text) {
    static constexpr std::string_view orders[] = {"PWG", "PGW", "WPG", "WGP", "GPW", "GWP"};
    for (std::size_t i = 0; i < std::size(orders); ++i)
        if (text == orders[i]) return static_cast<int>(i) + 1;
    return 1;
}

// The extension is lower-cased first, so "x.GLO" also counts.
bool isGloFile(const fs::path& path) {
    std::string extension = path.extension().string();
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".glo";
}

}  // namespace

// Lists the outcome line, then converted, written, backed-up and kept files, one per line in that
// order.
std::string reportText(const migrationReportT& r) {
    std::string out = r.ok ? "Migration completed\n" : "Migration not completed\n";
    for (const std::string& f : r.converted) out += "converted: " + f + "\n";
    for (const std::string& f : r.written) out += "written: " + f + "\n";
    for (const auto& [file, copy] : r.backedUp) out += "backed up: " + file + " -> " + copy + "\n";
    for (const std::string& f : r.kept) out += "kept unchanged: " + f + "\n";
    return out;
}

migrationT::migrationT(migrationInputT input, tessaryConfigT config, glossaryContextT context,
                       import::importPromptT* prompt, std::function<void(const std::string&)> progress)
    : input_(std::move(input)), config_(std::move(config)), context_(std::move(context)), prompt_(prompt),
      progress_(std::move(progress)) {
    // Normalized once here, since later steps build paths by appending to the old folder and
    // compare the results.
    input_.oldFolder = normalizePath(input_.oldFolder);
}

// Maps a path stored in the old settings through previousVersionPath, using the old settings file.
std::string migrationT::localPath(const std::string& written) const {
    return import::previousVersionPath(written, input_.oldSettingsFile);
}

// The stamp is local time as year-month-day, a space and hours, minutes and seconds without
// separators; localtime_r is the POSIX thread-safe form.
std::string migrationT::backupFolderName(const std::string& userFolder, std::time_t moment) {
    std::tm local{};
    localtime_r(&moment, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H%M%S", &local);
    return userFolder + "/Migration backup " + stamp;
}

bool migrationT::backUp(const std::string& file) {
    // A file that does not exist needs no copy, and true lets the caller go on and write it.
    if (!fileExists(file)) return true;
    // A file already backed up is not copied again: a second copy would capture the migrated
    // version over the user's own.
    for (const auto& [done, copy] : report_.backedUp)
        if (done == file) return true;  // the first copy holds the user's own version
    const std::string& user = config_.userFolder;
    // Inside the user folder the copy keeps its relative path, e.g. user "/u" and
    // "/u/Glossary/a.xglo" give "Glossary/a.xglo"; elsewhere the first character is dropped, so
    // "/x/b" nests as "x/b".
    const std::string relative = file.starts_with(user + "/") ? file.substr(user.size() + 1) : file.substr(1);
    const std::string copy = report_.backupFolder + "/" + relative;
    std::error_code ignored;
    // A folder that cannot be made shows up as a copy failure below.
    fs::create_directories(fs::path(toUtf8(copy)).parent_path(), ignored);
    // On failure the file is listed as kept and false tells the caller not to overwrite it.
    if (const std::string error = copyFileAtomically(file, copy); !error.empty()) {
        report_.kept.push_back(file);
        return false;
    }
    report_.backedUp.emplace_back(file, copy);
    return true;
}

// A new converter is set up on each call with the old folder and singles file; the target name is
// worked out first so a repeated call returns the same name without converting again.
std::string migrationT::convert(const std::string& oldFile) {
    import::importEnvironmentT env;
    env.glossary = context_;
    env.prompt = prompt_;
    // Any existing target is replaced only after backUp has copied it; when the copy fails the
    // converter is told not to replace it.
    env.confirmReplace = [this](const std::string& file) { return backUp(file); };
    import::tes7ConverterT converter(env);
    converter.setProgramFolder(input_.oldFolder);
    converter.setSinglesFile(singles_);
    const std::string target = converter.convertedName(oldFile);
    if (std::find(report_.converted.begin(), report_.converted.end(), oldFile) != report_.converted.end()) return target;
    report_.converted.push_back(oldFile);
    // Progress is reported only for a file's first conversion.
    if (progress_) progress_(oldFile);
    const import::importReportT result = converter.convert(oldFile, target);
    // The converter's written list may hold included glossaries besides the target, and all are
    // collected.
    report_.written.insert(report_.written.end(), result.written.begin(), result.written.end());
    return target;
}

void migrationT::convertFolder(const std::string& folder) {
    std::error_code error;
    std::vector<std::string> files;
    // Walking stops at the first error, keeping the files found so far.
    for (fs::recursive_directory_iterator it(toUtf8(folder), error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file() && isGloFile(it->path())) files.push_back(normalizePath(fromUtf8(it->path().string())));
    // Sorted so files convert in a fixed order; those already converted earlier are returned early
    // by convert.
    std::sort(files.begin(), files.end());
    for (const std::string& file : files) convert(file);
}

void migrationT::migrateSpecialGlossaries() {
    const std::string oldGlossaries = input_.oldFolder + "/Glossary/";
    // Each special is converted under its usual name and then moved to its fixed name in the
    // glossary folder; the singles entry is empty when the old settings name none.
    const std::pair<std::string, const char*> specials[] = {{oldGlossaries + "picklist.glo", "#Picks.xglo"},
                                                            {oldGlossaries + "shorts.glo", "#Shields.xglo"},
                                                            {singles_, "#Singles.xglo"},
                                                            {oldGlossaries + "typocorrect.glo", "#Typos.xglo"}};
    for (const auto& [oldFile, special] : specials) {
        if (oldFile.empty() || !fileExists(oldFile)) continue;
        const std::string converted = convert(oldFile);
        const std::string target = config_.glossaryFolder + "/" + special;
        // Skipped when conversion produced no file or the existing special could not be backed up,
        // so the user's copy is never lost.
        if (!fileExists(converted) || !backUp(target)) continue;
        std::error_code error;
        // If the rename fails the converted file stays under its converted name and the special is
        // not listed as written.
        fs::rename(toUtf8(converted), toUtf8(target), error);
        if (!error) report_.written.push_back(target);
    }
}

void migrationT::copySettings(const iniTextT& old, iniTextT& ini) {
    for (const keyCopyT& c : plainCopies)
        if (const auto value = readText(old, c.oldSection, c.oldKey)) ini.write(c.newSection, c.newKey, *value);
    for (const char* window : placedWindows) {
        // Each kept window has its four placement keys, e.g. ViewerX, copied under the same names.
        for (const char* edge : {"X", "Y", "W", "H"}) {
            const std::string key = std::string(window) + edge;
            if (const auto value = readText(old, "Layout", key)) ini.write("Layout", key, *value);
        }
    }
    // Row colours, each with its contrast colour for the short-form letters.
    const int even = oldInteger(old, "Advisory", "Advisory Color", -1);
    // The odd row defaults to the even colour, so one old colour covers both rows; -1 means unset
    // and writes nothing.
    const int odd = oldInteger(old, "Advisory", "Advisory Odd Row Color", even);
    const auto rowColor = [&](int color, const char* row, const char* key) {
        if (color < 0) return;
        writeColor(ini, "Station", key, static_cast<colorT>(color));
        const colorT contrast = contrastColor(static_cast<colorT>(color));
        writeColor(ini, "Station", std::string("Skipped Short Chars Color ") + row, contrast);
        writeColor(ini, "Station", std::string("Remaining Short Chars Color ") + row, contrast);
    };
    rowColor(even, "Even Row", "Expansion Even Row Color");
    rowColor(odd, "Odd Row", "Expansion Odd Row Color");
    if (const int highlight = oldInteger(old, "Advisory", "Highlight Color", -1); highlight >= 0)
        writeColor(ini, "Station", "Expansion Highlight Color", static_cast<colorT>(highlight));
    // The old phrase units are doubled: the default 32 gives a width of 64.
    writeInteger(ini, "Station", "Expansion Short Column width", 2 * oldInteger(old, "Advisory", "Phrase units", 32));

    // The station layout of every client that has none of its own.
    const char* client = "Default Client Config";
    writeInteger(ini, client, "Station alignment", oldInteger(old, "Layout", "Advisories alignment", 2));
    writeInteger(ini, client, "Station table order", tableOrder(old.read("Layout", "Advisories order").value_or("")));
    writeBoolean(ini, client, "Word table visibility", oldBoolean(old, "Elements", "Words Visible", true));
    writeBoolean(ini, client, "Phrase table visibility", oldBoolean(old, "Elements", "Phrases Visible", true));
    writeBoolean(ini, client, "Glossary table visibility", oldBoolean(old, "Elements", "Glossary Visible", true));
    writeInteger(ini, client, "Nb station Lines", oldInteger(old, "Advisory", "Advisory Lines", 6));
    writeInteger(ini, client, "Nb word table Lines", oldInteger(old, "Advisory", "SA Word Lines", 6));
    writeInteger(ini, client, "Nb phrase table Lines", oldInteger(old, "Advisory", "SA Phrase Lines", 6));
    writeInteger(ini, client, "Nb glossary table Lines", oldInteger(old, "Advisory", "SA Glossary Lines", 6));

    writePath(ini, "Directories", "Glossary Directory", config_.glossaryFolder, config_.userFolder);
    // Search terms are read from SearchTerm0 upward and stop at the first missing number, so a gap
    // ends the list.
    for (int n = 0;; ++n) {
        const auto term = old.read("Search History", "SearchTerm" + std::to_string(n));
        if (!term) break;
        ini.write("Recent Search Terms", "Term" + std::to_string(n), *term);
    }
}

void migrationT::migrateGlossaryLists(const iniTextT& old, iniTextT& ini) {
    const auto list = [&](const char* oldSection, const std::string& oldPrefix, const char* newSection) {
        // The new section is emptied first so no stale entries stay behind.
        ini.eraseSection(newSection);
        int written = 0;
        for (int n = 0;; ++n) {
            const auto file = old.read(oldSection, oldPrefix + std::to_string(n));
            if (!file) break;
            const std::string path = localPath(*file);
            if (!fileExists(path)) continue;
            // Only files that exist are written, and written counts them, so numbering stays
            // dense: old 0, 1, 2 with 1 missing become Glossary0 and Glossary1.
            writePath(ini, newSection, "Glossary" + std::to_string(written++), convert(path), config_.userFolder);
        }
    };
    list("Active Glossaries", "ActiveGlossary", "Active Glossaries");
    if (const auto current = readText(old, "Active Glossaries", "Current"); current && fileExists(localPath(*current)))
        writePath(ini, "Active Glossaries", "Current", convert(localPath(*current)), config_.userFolder);
    list("File History", "Glossary Open", "Recent Active Glossaries");
    list("File History", "Transfer to Glossary", "Recent Expansion Glossary Targets");
}

void migrationT::migrateMarkers(const iniTextT& old, iniTextT& ini) {
    // Each character of the old markers string belongs to the alphabet character at the same
    // place: W marks words, P phrases and X expanders; other letters set nothing. The default
    // gives word markers "[]" and phrase marker ";".
    static constexpr std::string_view alphabet = "[]<>/\\;:,.*+=`!#$&|{}()'\"?";
    const std::string markers = old.read("Markers", "Markers").value_or("WWUUUUPUUUUUUUUUUUUUUUUUUU");
    std::string word, phrase, expander;
    // min keeps a string shorter or longer than the alphabet within bounds.
    for (std::size_t i = 0; i < std::min(markers.size(), alphabet.size()); ++i) {
        if (markers[i] == 'W') word += alphabet[i];
        if (markers[i] == 'P') phrase += alphabet[i];
        if (markers[i] == 'X') expander += alphabet[i];
    }
    ini.write("Expansion", "Word Marker Keys", word);
    ini.write("Expansion", "Phrase Markers Keys", phrase);
    ini.write("Expansion", "Phrase Expanders Keys", expander);
}

void migrationT::migrateHotkeys(const iniTextT& old) {
    const std::string file = config_.glossaryFolder + "/#Hotkeys.xglo";
    glossaryT hotkeys(file);
    glossaryContextT context = context_;
    // The hotkeys glossary is loaded with no prompt in the context.
    context.prompt = nullptr;
    // When the file is missing or fails to load, a new hotkey glossary is started that includes
    // itself at level 0.
    if (!fileExists(file) || !loadGlossary(hotkeys, context)) {
        hotkeys.clear();
        hotkeys.setType(glossaryTypeT::HOTKEY_GLOSSARY_TYPE);
        hotkeys.includes.add(hotkeys.fileName, 0, false, false, context_.colors.shell);
        hotkeys.addToHierarchy(hotkeys.fileName, 0, false, false, context_.colors.shell);
    }
    // An include is added at level 1 only when wanted and absent, and removed only when present
    // and unwanted, so calling set again adds no duplicate.
    const auto set = [&](const char* name, bool include) {
        const std::string path = normalizePath(config_.glossaryFolder + "/#Hotkeys/" + name);
        const int index = hotkeys.includes.indexOf(path);
        if (include && index < 0) hotkeys.includes.add(path, 1, false, false, context_.colors.include);
        if (!include && index >= 0) hotkeys.includes.deleteAt(index);
        // The entries already merged from an excluded file stay out of the file written: only the
        // glossary's own entries are saved.
    };
    set("reset_typing_context_with_shift_space.xglo", oldBoolean(old, "Special Keys", "Shift Space", true));
    set("function_keys_reset_typing_context.xglo", oldBoolean(old, "Special Keys", "Function Keys reset Advisories", false));
    // Choice 1 turns on only the shifted variant, 2 turns both off, and any other value, including
    // the default 0, keeps only the plain one.
    const auto pair = [&](const char* key, const char* plain, const char* shifted) {
        const int choice = oldInteger(old, "Special Keys", key, 0);
        set(plain, choice != 1 && choice != 2);
        set(shifted, choice == 1);
    };
    pair("Change Glossary Key", "switch_glossary_with_control_digit.xglo", "switch_glossary_with_control_shift_digit.xglo");
    pair("Focus Key Usage", "switch_focus_with_control_slash.xglo", "switch_focus_with_control_shift_slash.xglo");
    // When the backup fails the hotkeys file is left untouched and not saved.
    if (!backUp(file)) return;
    if (saveGlossary(hotkeys, context_)) report_.written.push_back(file);
}

void migrationT::migrateClientPreferences() {
    const std::string oldPreferences = input_.oldFolder + "/Settings/userPref.ini";
    // Nothing happens unless old preferences exist and the current preferences file is backed up.
    if (!fileExists(oldPreferences) || !backUp(config_.userPreferencesFile)) return;
    iniTextT prefs = loadIniText(oldPreferences);
    static constexpr std::pair<const char*, const char*> renamed[] = {
        {"AutomaticDocking", "EnableDocking"},         {"AdvisoryAlignment", "StationAlignment"},
        {"AdvisoryOrder", "StationTableOrder"},        {"WordAdvisoryVisibility", "WordTableVisibility"},
        {"PhraseAdvisoryVisibility", "PhraseTableVisibility"}, {"GlossaryAdvisoryVisibility", "GlossaryTableVisibility"},
        {"HorNbAdvisoryLines", "NbStationLines"},      {"VerNbWordAdvisoryLines", "NbWordTableLines"},
        {"VerNbPhraseAdvisoryLines", "NbPhraseTableLines"}, {"VerNbGlossaryAdvisoryLines", "NbGlossaryTableLines"}};
    for (const std::string& section : prefs.sectionNames()) {
        // Every section has its old keys renamed: the value moves to the new key and the old key
        // is removed.
        for (const auto& [from, to] : renamed) {
            if (const auto value = prefs.read(section, from)) {
                prefs.write(section, to, *value);
                prefs.deleteKey(section, from);
            }
        }
        if (const auto glossary = readText(prefs, section, "Glossary")) {
            // A path not starting with a slash or backslash and holding no colon is relative to
            // the old folder; readText drops empty values, so front() always has a character.
            const bool relative = glossary->front() != '/' && glossary->front() != '\\' && glossary->find(':') == std::string::npos;
            const std::string path = relative ? normalizePath(input_.oldFolder + "/" + *glossary) : localPath(*glossary);
            if (fileExists(path)) writePath(prefs, section, "Glossary", convert(path), config_.userFolder);
        }
    }
    // The converted old preferences are saved over the current preferences file, whose copy backUp
    // has kept.
    saveIniText(config_.userPreferencesFile, prefs);
}

migrationReportT migrationT::run() {
    // The report is reset and a new backup folder named, so each run starts its own record.
    report_ = {};
    report_.backupFolder = backupFolderName(config_.userFolder, std::time(nullptr));
    const auto warn = [this](const char* caption, const std::string& text) {
        if (prompt_ != nullptr) prompt_->warning(caption, text);
        return report_;
    };
    const std::string oldGlossaries = input_.oldFolder + "/Glossary";
    if (!fs::is_directory(toUtf8(oldGlossaries))) return warn(missingGlossaryFolderCaption, oldGlossaries);
    if (!fs::is_directory(toUtf8(input_.oldFolder + "/Settings")))
        return warn(missingSettingsFolderCaption, input_.oldFolder + "/Settings");
    const iniTextT old = loadIniText(input_.oldSettingsFile);
    // singles_ must be set before any conversion, since convert hands it to every converter.
    singles_ = localPath(old.read("Active Glossaries", "Singles").value_or(""));

    // Specials go first: their old files are then in report_.converted, so convertFolder does not
    // convert them again next to the renamed specials.
    migrateSpecialGlossaries();
    convertFolder(oldGlossaries);
    for (const char* extra : {"Exchange", "Library"}) convertFolder(input_.oldFolder + "/" + extra);

    // The settings are changed in one save, after their copy is kept.
    if (!backUp(config_.mainSettingsFile)) return report_;
    iniTextT ini = loadIniText(config_.mainSettingsFile);
    copySettings(old, ini);
    migrateGlossaryLists(old, ini);
    migrateMarkers(old, ini);
    // Hotkeys and client preferences save their own files; only the main settings wait for the
    // single save below.
    migrateHotkeys(old);
    migrateClientPreferences();
    writeBoolean(ini, "Migration", "Migrated", true);
    ini.write("Migration", "Migrated Tessary ini file", input_.oldSettingsFile);
    ini.write("Migration", "Migrated user folder", input_.oldFolder);
    ini.write("Migration", "Migrated glossary folder", oldGlossaries);
    ini.write("Migration", "Migrated settings folder", input_.oldFolder + "/Settings");
    ini.write("Migration", "Migrated singles file", singles_);
    // Success reflects only the final save of the main settings.
    report_.ok = saveIniText(config_.mainSettingsFile, ini);
    return report_;
}

}  // namespace tes::migration
