#pragma once
// The work areas of the screens, the primary first, for the stored window placements.
#include <vector>

#include "settings/WindowPlacement.h"

namespace tes::host {

std::vector<rectT> screenWorkAreas();

}  // namespace tes::host
