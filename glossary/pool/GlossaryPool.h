#pragma once
// The pool of open glossaries. Every glossary the program works with is opened once, through the
// pool, and shared: holders (the special glossaries, the active and the viewed glossary lists, and
// editing operations for as long as they run) each take one reference with open() and give it back
// with release(); at zero the glossary is freed. The pool also holds what loading needs from the
// settings (user folder, colours, continuations, the implicit shields and prime includes).
//
// One object for one file: names are normalized (full canonical path, symbolic links followed), so
// "./x.xglo", "dir/../x.xglo" and a link to the file all find the same open glossary. Paths compare
// case-sensitively, since two Linux files that differ in case are two files.
//
// A reload that fails or that the user aborts leaves the glossary with its previous content, marked
// loadFailed; such a glossary is never saved (the save is refused and reported) until a load of it
// succeeds. Opening a glossary whose last load failed tries the load again and, when it fails again,
// gives no reference, as for a glossary that cannot be loaded at all.
//
// Main thread only.
#include <memory>
#include <string>
#include <string_view>

#include "base/FileList.h"
#include "glossary/GlossaryDef.h"
#include "glossary/GlossaryEnv.h"
#include "glossary/GlossaryIO.h"
#include "glossary/pool/TesGloNames.h"
#include "settings/TesOptions.h"

namespace tes {

// What the pool and the glossary lists show the user. Load errors and their Yes/No questions come
// through the glossaryPromptT part; the rest are warning boxes, the progress text of the start-up
// window and the wait cursor. Tests script it; the host shows message boxes.
class glossaryPoolUiT : public glossaryPromptT {
public:
    // A warning box with an OK button ("Cannot Open Glossary").
    virtual void showWarning(const glossaryMessageT& message) = 0;
    // The start-up window: shown with a text, its text changed while it is visible, hidden.
    virtual void showStartupWindow(std::string_view text) { (void)text; }
    virtual void setStartupText(std::string_view text) { (void)text; }
    virtual void hideStartupWindow() {}
    // The wait cursor while a glossary loads.
    virtual void setBusy(bool busy) { (void)busy; }
};

// Until the host connects its own, messages go to the settings' message sink (standard error by
// default) and every question is answered No.
class defaultPoolUiT : public glossaryPoolUiT {
public:
    void showError(const glossaryMessageT& message) override;
    bool askYesNo(const glossaryMessageT& message) override;
    void showWarning(const glossaryMessageT& message) override;
};

// What loading a glossary depends on.
struct poolSettingsT {
    glossaryFoldersT folders;
    glossaryColorsT colors;                // section "Viewer"
    bool suggestContinuations = true;      // section "Continuations"
    clauseSettingsT continuations{2, 6};   // "Min Words before Continue", "Min Continue Length"
    bool phraseExpanders = false;          // at least one phrase expander key is configured
    bool includePrime = true;              // section "Usage", "Include prime"
};

// Any character got the phrase expander class: a character of "Phrase Expanders Keys" among the 26
// that can be expanders and not taken as a word or phrase marker, or Space, Enter or Tab expanding.
bool phraseExpandersPresent(const expansionOptionsT& expansion);

// The settings of the configuration and options read. Continuation counts outside the ranges the
// options allow read as their defaults.
poolSettingsT poolSettingsFrom(const tessaryConfigT& config, const tessaryOptionsT& options);

// Whether a change of settings changes what loading produces, so that open glossaries must be
// reloaded: "Include prime", the presence of phrase expanders, "Suggest Continuations" and its two
// counts. The user folder and colours do not count.
bool changesWhatLoads(const poolSettingsT& before, const poolSettingsT& after);

class GlossaryPool {
public:
    explicit GlossaryPool(const poolSettingsT& settings, glossaryPoolUiT* ui = nullptr, glossaryTraceT* trace = nullptr);
    GlossaryPool(const GlossaryPool&) = delete;
    GlossaryPool& operator=(const GlossaryPool&) = delete;
    // Frees what holders failed to release.
    ~GlossaryPool();

    // One more holder of the open glossary, or a new glossary loaded from the file (the start-up
    // window shows "Loading glossary NAME..."). Null when the file cannot be loaded (the reader has
    // told the user why).
    glossaryT* open(std::string_view fileName);
    // One holder less; at zero the glossary is freed. Null and glossaries not in the pool are ignored.
    void release(glossaryT* glossary);

    bool isOpen(std::string_view fileName) const;
    // The open glossary of that file, without taking a reference; null when not open.
    glossaryT* find(std::string_view fileName) const;
    // Some open glossary other than the file itself has the file in its hierarchy.
    bool isIncludedInOpenGlossary(std::string_view fileName) const;

    int count() const { return glossaries_.count(); }
    glossaryT* at(int index) const;

    // Reads the glossary's file again. On failure the glossary keeps its content and is marked
    // loadFailed (saving it is refused until a load succeeds).
    bool reload(glossaryT& glossary);
    // Reloads the glossary of that file when it is open (true when it is not open).
    bool reload(std::string_view fileName);
    // Every open glossary, the start-up window showing "Reloading glossary NAME..." for each. True
    // when all reloads succeeded.
    bool reloadAll();
    // Every open glossary whose hierarchy holds the file, except the file's own glossary: after a
    // change of a file that others include.
    bool reloadIncluders(std::string_view fileName);

    // Saves the glossary; a failure (a glossary whose last load failed included) is shown as an error
    // box and returned.
    saveResultT save(glossaryT& glossary);

    // Takes new settings for the loads that follow and forgets which files were backed up this run
    // (the settings were applied again). Returns whether open glossaries now load differently; the
    // caller then reloads them (reloadAll).
    bool applySettings(const poolSettingsT& settings);
    const poolSettingsT& settings() const { return settings_; }
    // What loads and saves of glossaries held by this pool use (also for editing operations that
    // save or create files).
    const glossaryContextT& context() const { return context_; }
    glossaryPoolUiT& ui() const { return *ui_; }

private:
    void updateContext();
    int indexOf(const glossaryT* glossary) const;
    bool load(glossaryT& glossary);

    fileListT<std::unique_ptr<glossaryT>> glossaries_;
    poolSettingsT settings_;
    standardImplicitIncludesT implicitIncludes_;
    glossaryContextT context_;
    defaultPoolUiT defaultUi_;
    glossaryPoolUiT* ui_;
};

// The progress texts of the start-up window.
std::string loadingText(const glossaryT& glossary);    // "Loading glossary NAME..."
std::string reloadingText(const glossaryT& glossary);  // "Reloading glossary NAME..."

}  // namespace tes
