#include "host/core/HostWindows.h"

#include "host/tracking/TrackingHost.h"

namespace tes::host {

// No station on screen: the tracking's plain one.
station::stationSizeT HostWindows::stationSize() const { return tracking::basicTrackingHostT{}.stationSize(); }

}  // namespace tes::host
