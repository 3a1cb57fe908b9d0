/*
 * Bundles the pool with the special, active and viewed lists and the handler, all built on the one
 * pool. start opens them under a start-up window, stop closes them, and applySettings decides how
 * much to reload.
 */
#include "glossary/pool/TesGlossaries.h"

namespace tes {

tesGlossariesT::tesGlossariesT(const poolSettingsT& settings, glossaryPoolUiT* ui, glossaryTraceT* trace,
                               glossaryHandlerHostT* host)
    : pool(settings, ui, trace), special(pool), active(pool), viewed(pool), handler(active, host) {}

void tesGlossariesT::start() {
    glossaryPoolUiT& ui = pool.ui();
    ui.showStartupWindow("Starting Tessary Pro...");
    // The special glossaries are opened first, so the shields and prime files are loaded before
    // the lists that include them; the active list is saved straight after loading.
    special.openAll();
    active.loadFromSettings();
    active.saveToSettings();
    viewed.loadFromSettings();
    ui.hideStartupWindow();
}

void tesGlossariesT::stop() {
    special.closeAll();
    active.closeAll();
    viewed.closeAll();
}

// A settings change that alters loading reloads every glossary and returns All. Otherwise a
// singles display change reloads only the singles glossary when it is open, and returns Singles
// even when it is not.
reloadScopeT tesGlossariesT::applySettings(const poolSettingsT& settings, bool displaySinglesChanged) {
    if (pool.applySettings(settings)) {
        glossaryPoolUiT& ui = pool.ui();
        ui.showStartupWindow("Reloading all glossaries...");
        pool.reloadAll();
        ui.hideStartupWindow();
        return reloadScopeT::All;
    }
    if (displaySinglesChanged) {
        if (glossaryT* singles = special.singles()) pool.reload(*singles);
        return reloadScopeT::Singles;
    }
    return reloadScopeT::None;
}

}  // namespace tes
