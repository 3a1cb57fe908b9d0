#include "host/tracking/TrackingHost.h"

namespace tes::tracking {

station::stationSizeT basicTrackingHostT::stationSize() const {
    station::stationSizeT size;
    size.minWidth = 200;
    size.maxWidth = 4000;
    size.minHeight = 20;
    size.maxHeight = 2000;
    size.lines = 5;
    // A 20-pixel caption bar and 20 pixels per line.
    size.heightForLines = [](int lines) { return 20 + 20 * lines; };
    return size;
}

}  // namespace tes::tracking
