/*
 * Keeps one loaded glossaryT per file name in a file list, shared among holders through a
 * reference count: open() reuses or loads an entry and release() drops one reference, freeing the
 * entry at zero. The settings read from the configuration and options become a poolSettingsT.
 * updateContext copies these into the glossaryContextT and the implicit-include paths that every
 * load and save passes to loadGlossary and saveGlossary. applySettings compares old and new
 * settings with changesWhatLoads to tell the caller whether a reloadAll is needed. Every load runs
 * under a busy scope that shows the wait cursor, and ui_ falls back to the built-in defaultPoolUiT
 * when the caller gives none.
 */
#include "glossary/pool/GlossaryPool.h"

#include <algorithm>

#include "glossary/GlossaryBackup.h"
#include "glossary/GlossaryParse_xglo.h"
#include "settings/ConfigMessages.h"

namespace tes {
namespace {

// The characters that can be markers or expanders.
constexpr std::string_view triggerCharacters = ",;.:!?[]<>{}()/|\\`'\"#$&*+=";

// The wait cursor for the duration of a load.
class busyScope {
public:
    // Sets busy on construction and clears it on destruction, so the cursor is restored however
    // the load returns; copying is deleted so each set is matched by exactly one clear.
    explicit busyScope(glossaryPoolUiT& ui) : ui_(ui) { ui_.setBusy(true); }
    ~busyScope() { ui_.setBusy(false); }
    busyScope(const busyScope&) = delete;
    busyScope& operator=(const busyScope&) = delete;

private:
    // A reference, so the UI object must outlive the scope; the pool's ui_ does for every load.
    glossaryPoolUiT& ui_;
};

// Returns the value when the option's range accepts it, else the default; a MinContinueLength
// outside its allowed range becomes continuationOptionsT's default length.
template <class Group>
int validOr(const optionT<Group, int>& option, int value, int defaultValue) {
    return option.inRange(value) ? value : defaultValue;
}

}  // namespace

void defaultPoolUiT::showError(const glossaryMessageT& message) {
    // Errors are shown through messageBoxText, while warnings below show only message.text.
    showConfigMessage(messageIconT::Error, message.caption, messageBoxText(message));
}

// The question is shown as an error box with no choice and answered No, so any question a load
// asks before the host connects its UI takes the No path.
bool defaultPoolUiT::askYesNo(const glossaryMessageT& message) {
    showConfigMessage(messageIconT::Error, message.caption, messageBoxText(message));
    return false;
}

void defaultPoolUiT::showWarning(const glossaryMessageT& message) {
    showConfigMessage(messageIconT::Warning, message.caption, message.text);
}

// Space, Enter or Tab expanding is enough on its own. Otherwise a trigger character must be in
// phraseExpandersKeys and in neither marker list: keys "." with word markers "." yield false, keys
// "!" with no markers yield true, and keys outside triggerCharacters never count.
bool phraseExpandersPresent(const expansionOptionsT& expansion) {
    if (expansion.spaceExpands || expansion.enterExpands || expansion.tabExpands) return true;
    const auto listed = [](const std::string& keys, char c) { return keys.find(c) != std::string::npos; };
    return std::any_of(triggerCharacters.begin(), triggerCharacters.end(), [&](char c) {
        return listed(expansion.phraseExpandersKeys, c) && !listed(expansion.wordMarkerKeys, c) &&
               !listed(expansion.phraseMarkersKeys, c);
    });
}

// Folders come from the configuration and everything else from the options; the two continuation
// counts are range-checked so that a bad option value cannot reach loading.
poolSettingsT poolSettingsFrom(const tessaryConfigT& config, const tessaryOptionsT& options) {
    poolSettingsT settings;
    settings.folders = glossaryFoldersT::of(config);
    settings.colors = {options.viewer.shellColor, options.viewer.includeColor, options.viewer.shieldColor,
                       options.viewer.primeColor};
    settings.suggestContinuations = options.continuations.suggestContinuations;
    // A default-constructed continuationOptionsT supplies the fallbacks for counts that fail their
    // range check.
    const continuationOptionsT defaults;
    settings.continuations.minWordsBeforeContinue = validOr(
        opt::MinWordsBeforeContinue, options.continuations.minWordsBeforeContinue, defaults.minWordsBeforeContinue);
    settings.continuations.minContinueLength =
        validOr(opt::MinContinueLength, options.continuations.minContinueLength, defaults.minContinueLength);
    settings.phraseExpanders = phraseExpandersPresent(options.expansion);
    settings.includePrime = options.usage.includePrime;
    return settings;
}

// Folders and colours are not compared, so a change of only those returns false and requests no
// reload, although updateContext still passes them to later loads and saves.
bool changesWhatLoads(const poolSettingsT& before, const poolSettingsT& after) {
    return before.includePrime != after.includePrime || before.phraseExpanders != after.phraseExpanders ||
           before.suggestContinuations != after.suggestContinuations ||
           before.continuations.minWordsBeforeContinue != after.continuations.minWordsBeforeContinue ||
           before.continuations.minContinueLength != after.continuations.minContinueLength;
}

std::string loadingText(const glossaryT& glossary) { return "Loading glossary " + glossary.displayName() + "..."; }

std::string reloadingText(const glossaryT& glossary) {
    return "Reloading glossary " + glossary.displayName() + "...";
}

// ---------------------------------------------------------------- GlossaryPool

GlossaryPool::GlossaryPool(const poolSettingsT& settings, glossaryPoolUiT* ui, glossaryTraceT* trace)
    : settings_(settings), ui_(ui != nullptr ? ui : &defaultUi_) {
    // context_ points into the pool itself (ui_, implicitIncludes_), so it is valid only while the
    // pool lives; the deleted copy operations keep a copy from sharing these pointers.
    context_.prompt = ui_;
    context_.implicitIncludes = &implicitIncludes_;
    context_.trace = trace;
    // Fills the settings-derived fields after the pointers are set, the same step applySettings
    // repeats.
    updateContext();
}

GlossaryPool::~GlossaryPool() = default;

// Loads read only context_ and implicitIncludes_, so this must run after every change of
// settings_; the three special-file paths are recomputed from the current folders each time.
void GlossaryPool::updateContext() {
    context_.userFolder = settings_.folders.userFolder;
    context_.colors = settings_.colors;
    context_.suggestContinuations = settings_.suggestContinuations;
    context_.continuations = settings_.continuations;
    implicitIncludes_.shieldsFile = specialGlossaryPath(specialGlossaryT::Shields, settings_.folders);
    implicitIncludes_.primeFile = specialGlossaryPath(specialGlossaryT::Prime, settings_.folders);
    implicitIncludes_.singlesShieldsFile = specialGlossaryPath(specialGlossaryT::SinglesShields, settings_.folders);
    implicitIncludes_.phraseExpanderConfigured = settings_.phraseExpanders;
    implicitIncludes_.includePrime = settings_.includePrime;
    implicitIncludes_.colors = settings_.colors;
}

// The comparison needs the old settings, so it runs before settings_ is overwritten;
// clearBackupSet then resets the record of files backed up this run.
bool GlossaryPool::applySettings(const poolSettingsT& settings) {
    const bool reloadNeeded = changesWhatLoads(settings_, settings);
    settings_ = settings;
    updateContext();
    clearBackupSet();
    return reloadNeeded;
}

bool GlossaryPool::load(glossaryT& glossary) {
    // The busy scope spans the whole load, including any questions the loader asks through the
    // prompt.
    const busyScope busy(*ui_);
    return loadGlossary(glossary, context_);
}

// An empty name yields null without touching the list. An open entry is reused, and any other file
// is loaded fresh; a new glossary that fails to load is destroyed by its unique_ptr and never
// enters the list.
glossaryT* GlossaryPool::open(std::string_view fileName) {
    if (fileName.empty()) return nullptr;
    if (const int index = glossaries_.indexOf(fileName); index >= 0) {
        glossaryT& glossary = *glossaries_.item(index);
        // A glossary whose last reload failed does not hold what its file holds: a new holder gets
        // the file's content or nothing.
        if (glossary.loadFailed() && !load(glossary)) return nullptr;
        // Each successful open adds exactly one reference, which the caller must give back with
        // release.
        ++glossary.refCount;
        return &glossary;
    }
    auto glossary = std::make_unique<glossaryT>(fileName);
    ui_->setStartupText(loadingText(*glossary));
    if (!load(*glossary)) return nullptr;
    glossary->refCount = 1;
    glossaryT* result = glossary.get();
    // result is taken before the unique_ptr moves into the list, so the returned pointer stays
    // valid while the list owns the object; the key is the glossary's own fileName.
    glossaries_.add(result->fileName, std::move(glossary));
    return result;
}

// A linear search by pointer identity, returning -1 for a pointer the pool does not hold.
int GlossaryPool::indexOf(const glossaryT* glossary) const {
    for (int i = 0; i < glossaries_.count(); ++i)
        if (glossaries_.item(i).get() == glossary) return i;
    return -1;
}

void GlossaryPool::release(glossaryT* glossary) {
    if (glossary == nullptr) return;
    const int index = indexOf(glossary);
    if (index < 0) return;
    // With refCount 2, the first release leaves 1 and the second removes the entry, destroying the
    // glossary; pointers the caller still holds are then invalid.
    if (--glossary->refCount <= 0) glossaries_.removeAt(index);
}

bool GlossaryPool::isOpen(std::string_view fileName) const { return glossaries_.contains(fileName); }

// Takes no reference, so the pointer is valid only until the last holder releases the glossary.
glossaryT* GlossaryPool::find(std::string_view fileName) const {
    const int index = glossaries_.indexOf(fileName);
    return index >= 0 ? glossaries_.item(index).get() : nullptr;
}

// The path comparison skips the file's own entry, so a glossary counts only when another open
// glossary lists the file in its hierarchy; an empty normalized name is never included.
bool GlossaryPool::isIncludedInOpenGlossary(std::string_view fileName) const {
    const std::string name = normalizePath(fileName);
    if (name.empty()) return false;
    for (const auto& entry : glossaries_)
        if (entry.path != name && entry.item->hierarchy.contains(name)) return true;
    return false;
}

// An index outside 0..count()-1 yields null instead of failing.
glossaryT* GlossaryPool::at(int index) const {
    if (index < 0 || index >= glossaries_.count()) return nullptr;
    return glossaries_.item(index).get();
}

// The same as a load: busy cursor and loadGlossary, but no start-up text.
bool GlossaryPool::reload(glossaryT& glossary) { return load(glossary); }

bool GlossaryPool::reload(std::string_view fileName) {
    glossaryT* glossary = find(fileName);
    // A file that is not open counts as success; find takes no reference, so the reload does not
    // change the count.
    return glossary == nullptr || reload(*glossary);
}

bool GlossaryPool::reloadAll() {
    bool allLoaded = true;
    for (int i = 0; i < glossaries_.count(); ++i) {
        glossaryT& glossary = *glossaries_.item(i);
        ui_->setStartupText(reloadingText(glossary));
        // reload is called before the && so that every glossary is reloaded even after an earlier
        // one failed; with the operands swapped, one failure would skip the rest.
        allLoaded = reload(glossary) && allLoaded;
    }
    return allLoaded;
}

bool GlossaryPool::reloadIncluders(std::string_view fileName) {
    const std::string name = normalizePath(fileName);
    bool allLoaded = true;
    for (int i = 0; i < glossaries_.count(); ++i) {
        glossaryT& glossary = *glossaries_.item(i);
        // The list's stored path is compared to the normalized name, skipping the file's own
        // glossary; the same evaluation order keeps later reloads running after a failure.
        if (glossaries_.path(i) != name && glossary.hierarchy.contains(name)) allLoaded = reload(glossary) && allLoaded;
    }
    return allLoaded;
}

saveResultT GlossaryPool::save(glossaryT& glossary) {
    saveResultT result = saveGlossary(glossary, context_);
    // The failure is shown once, as "Cannot Save Glossary" with the result's error text, and still
    // returned for the caller to act on.
    if (!result) ui_->showError({"Cannot Save Glossary", result.error, false});
    return result;
}

}  // namespace tes
