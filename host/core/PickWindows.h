#pragma once
// The windows a PickWindow list offers: the visible top-level windows with a title, sorted by title
// without regard to case, leaving out the desktop's own windows (the desktop, panels, docks) and the
// program's own.
#include <vector>

#include "engine/resolve/ResolutionSources.h"
#include "platform/Windows.h"

namespace tes::host {

std::vector<engine::pickWindowT> pickableWindows(const platform::Windows& windows);

}  // namespace tes::host
