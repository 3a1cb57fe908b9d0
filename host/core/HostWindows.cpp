#include "host/core/HostWindows.h"

namespace tes::host {

tracking::stationSizeT HostWindows::stationSize() const {
    // No station on screen: a plain one of a 20-pixel caption bar and 20 pixels a line.
    tracking::stationSizeT size;
    size.minWidth = 200;
    size.maxWidth = 4000;
    size.minHeight = 20;
    size.maxHeight = 2000;
    size.lines = 5;
    size.heightForLines = [](int lines) { return 20 + 20 * lines; };
    return size;
}

}  // namespace tes::host
