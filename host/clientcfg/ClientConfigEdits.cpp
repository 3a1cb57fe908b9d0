/*
 * Makes the configurator's edits undoable. Each setter first records the key's stored text (file,
 * section, key) from disk, then calls the clientConfigT setter. restore() groups the records by
 * file and edits each file once. Other keys in those files are left alone. backUpPreferenceFiles
 * makes ".old" copies next to the two preference files.
 */
#include "host/clientcfg/ClientConfigEdits.h"

#include <algorithm>

#include "base/AtomicFile.h"
#include "settings/IniUtils.h"

namespace tes {
namespace {

const std::string& fileOf(const clientConfigT& config, const clientKeyDefT& key) {
    return key.file == prefFileT::UserPref ? config.files().userPreferences : config.files().technicalPreferences;
}

// "UserPref.ini" becomes "UserPref.old" in the same folder.
std::string oldCopyName(const std::string& file) {
    // A dot counts as the extension only if it comes after the last '/'. For example,
    // "/a.b/UserPref" becomes "/a.b/UserPref.old", not "/a.old".
    const std::size_t slash = file.rfind('/');
    const std::size_t dot = file.rfind('.');
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? file.substr(0, dot) : file) + ".old";
}

}  // namespace

void clientConfigEditsT::remember(clientKeyIdT id) {
    const clientKeyDefT& key = clientKeyDef(id);
    const std::optional<std::string> section = config_.section(id);
    const std::string& file = fileOf(config_, key);
    // These are the same conditions under which the setter refuses, so no record is made.
    if (!section || file.empty()) return;  // the setter refuses: nothing is written
    const auto same = [&](const storedKeyT& stored) {
        return stored.file == file && stored.section == *section && stored.key == key.name;
    };
    // Only the first text is kept, so later writes to the same key during the dialog cannot hide
    // the value from before it opened.
    if (std::any_of(remembered_.begin(), remembered_.end(), same)) return;
    remembered_.push_back({file, *section, std::string(key.name), loadIniText(file).read(*section, key.name)});
}

bool clientConfigEditsT::setFlag(clientKeyIdT key, bool value) {
    // The record must be taken before the setter writes, or it would hold the new value. If the
    // setter refuses, the file is unchanged and restoring writes back the same text.
    remember(key);
    return config_.setFlag(key, value);
}

bool clientConfigEditsT::setInteger(clientKeyIdT key, int value) {
    remember(key);
    return config_.setInteger(key, value);
}

bool clientConfigEditsT::restore() {
    bool saved = true;
    std::vector<std::string> files;
    // Collects each file once, in first-seen order, so restore() saves each file a single time.
    for (const storedKeyT& stored : remembered_)
        if (std::find(files.begin(), files.end(), stored.file) == files.end()) files.push_back(stored.file);
    for (const std::string& file : files) {
        // editIniFile is called before "&& saved", so later files are still restored after an
        // earlier save fails.
        saved = editIniFile(file, [&](iniTextT& ini) {
            for (const storedKeyT& stored : remembered_) {
                if (stored.file != file) continue;
                if (stored.text) ini.write(stored.section, stored.key, *stored.text);
                else ini.deleteKey(stored.section, stored.key);
            }
        }) && saved;
    }
    // Records are dropped even when a save failed.
    remembered_.clear();
    return saved;
}

void backUpPreferenceFiles(const clientConfigFilesT& files) {
    for (const std::string* file : {&files.userPreferences, &files.technicalPreferences}) {
        if (file->empty()) continue;
        copyFileAtomically(*file, oldCopyName(*file));
    }
}

}  // namespace tes
