/*
 * Both actions return at once unless the core is running; each reads the glossaries through the
 * core, shows a dialog and passes only a confirmed result to the glossary handler. saveCurrentAs
 * needs a current glossary in the active list. reorganize stores the form's geometry under one
 * settings key whether or not the user confirmed, so the form reopens where it was left.
 */
#include "host/gui/ActiveListDialogs.h"

#include "glossary/gui/ReorganizeListForm.h"
#include "host/core/HostCore.h"
#include "host/gui/ScreenAreas.h"
#include "settings/WindowPlacement.h"

namespace tes::host {

namespace {

// Settings key under which the reorganize form's position and size are read and written.
constexpr std::string_view reorganizePlacement = "ReorganizeGlossaryList";

}  // namespace

void ActiveListDialogs::saveCurrentAs() {
    if (!core_.running()) return;
    tesGlossariesT& glossaries = core_.glossaries();
    const activeGlossaryListT& active = glossaries.active;
    // A negative index means the active list has no current glossary, so there is nothing to save.
    if (active.currentIndex() < 0) return;
    const std::string current = active.path(active.currentIndex());
    const std::string title = "Save active glossary  - " + glossaryDisplayName(current) + " -  As:";
    // The dialog starts on the current file and is restricted to the W_N_P glossary type; an empty
    // optional means the user cancelled.
    const std::optional<std::string> chosen =
        saveGlossaryDialog(files_, glossaries.pool, glossaryTypeT::W_N_P_GLOSSARY_TYPE, title, current);
    if (chosen) glossaries.handler.saveCurrentAs(*chosen);
}

void ActiveListDialogs::reorganize() {
    if (!core_.running()) return;
    tesGlossariesT& glossaries = core_.glossaries();
    const gui::chooseFilesT choose = [this](const std::string& title, glossaryTypeT type) {
        return openGlossaryDialog(files_, type, title, {}, true);
    };
    gui::ReorganizeListForm form(glossaries.active.files(), glossaries.active.currentIndex(), choose, owner_);
    const windowPlacementT place = readWindowPlacement(reorganizePlacement, 360, 220, 560, 320, screenWorkAreas());
    form.setGeometry(place.x, place.y, place.w, place.h);
    // Tests set runReorganize to answer the form themselves; otherwise exec() runs it modally and
    // only Accepted counts as confirmed.
    const bool confirmed = runReorganize ? runReorganize(form) : form.exec() == QDialog::Accepted;
    const QRect r = form.geometry();
    writeWindowPlacement(reorganizePlacement, {r.x(), r.y(), r.width(), r.height()});
    if (confirmed) glossaries.handler.reorganize(form.files());
}

}  // namespace tes::host
