/*
 * Holds one pool reference per special glossary in a fixed array indexed by the enum. openAll and
 * reopen release a slot's old reference before opening its file again, and closeAll empties every
 * slot in the close order.
 */
#include "glossary/pool/TesPermGlo.h"

#include "glossary/FileIO.h"

namespace tes {

std::string specialGlossariesT::path(specialGlossaryT special) const {
    return specialGlossaryPath(special, pool_.settings().folders);
}

glossaryT* specialGlossariesT::reopen(specialGlossaryT special) {
    glossaryT*& slot = glossaries_[index(special)];
    pool_.release(slot);
    slot = nullptr;
    const std::string file = path(special);
    // The existence test keeps an absent file away from the pool's open, so that slot simply stays
    // null.
    if (fileExists(file)) slot = pool_.open(file);
    return slot;
}

void specialGlossariesT::openAll() {
    for (const specialGlossaryT special : specialOpenOrder) reopen(special);
}

void specialGlossariesT::closeAll() {
    for (const specialGlossaryT special : specialCloseOrder) {
        glossaryT*& slot = glossaries_[index(special)];
        pool_.release(slot);
        slot = nullptr;
    }
}

}  // namespace tes
