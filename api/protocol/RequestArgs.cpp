/*
 * Fills the entry-operation arguments from a parsed request, using the same defaults as
 * EntryRequestArgs.
 */
#include "api/protocol/RequestArgs.h"

#include "api/protocol/TesFacade.h"

namespace tes {

EntryRequestArgs readEntryArgs(const ParsedRequest& r, std::string_view userFolder) {
    EntryRequestArgs args;
    args.poolMaintenance = r.flag(facade::poolMaintenance, true);
    args.fileMaintenance = r.flag(facade::fileMaintenance, true);
    // Missing file names stay empty; relative ones are resolved against the user folder.
    args.filename = r.fileName(facade::filename, userFolder);
    args.targetFilename = r.fileName(facade::targetFilename, userFolder);
    args.moveToTop = r.flag(facade::moveToTop, false);
    // A missing or malformed direction gives 3.
    args.moveDirection = r.integer(facade::moveDirection, 3);
    args.entry = {r.text(facade::shortForm), r.text(facade::longForm), r.text(facade::displayForm)};
    args.newEntry = {r.text(facade::newShortForm), r.text(facade::newLongForm), r.text(facade::newDisplayForm)};
    return args;
}

}  // namespace tes
