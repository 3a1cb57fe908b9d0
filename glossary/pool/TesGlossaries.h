#pragma once
// The glossary side of the running program, owned by the host: the pool with the special glossaries,
// the active and the viewed glossary lists and the operations on the active list. start() and stop()
// are called when the main window starts and stops the engine.
#include "glossary/pool/GlossaryHandler.h"
#include "glossary/pool/GlossaryPool.h"
#include "glossary/pool/TesLists.h"
#include "glossary/pool/TesPermGlo.h"
#include "glossary/pool/ViewerGlossaryList.h"

namespace tes {

enum class reloadScopeT { None, Singles, All };

class tesGlossariesT {
public:
    tesGlossariesT(const poolSettingsT& settings, glossaryPoolUiT* ui = nullptr, glossaryTraceT* trace = nullptr,
                   glossaryHandlerHostT* host = nullptr);
    tesGlossariesT(const tesGlossariesT&) = delete;
    tesGlossariesT& operator=(const tesGlossariesT&) = delete;
    ~tesGlossariesT() { stop(); }

    // Shows the start-up window ("Starting Tessary Pro..."), opens the special glossaries, loads the
    // active list and saves it back (so that files that could not be opened leave the settings),
    // loads the viewed list and hides the window.
    void start();
    // Closes the special glossaries, the active and the viewed glossaries.
    void stop();

    // New settings (options confirmed, "Include prime" switched, settings re-applied). When they
    // change what loading produces, every open glossary is reloaded under "Reloading all
    // glossaries..."; otherwise, when "Display Singles in Phrase Table" changed, only the singles
    // glossary is.
    reloadScopeT applySettings(const poolSettingsT& settings, bool displaySinglesChanged = false);

    // Declared first: the holders below release into it when they go.
    GlossaryPool pool;
    specialGlossariesT special;
    activeGlossaryListT active;
    viewedGlossaryListT viewed;
    glossaryHandlerT handler;
};

}  // namespace tes
