#pragma once
// The icons a window lists in _NET_WM_ICON (width, height, then width × height ARGB pixels, repeated)
// and the one to show at a given size.
#include <optional>
#include <span>

#include "platform/Windows.h"

namespace tes::platform::x11 {

// The smallest icon at least `size` pixels high, else the largest; nothing when the data holds no
// whole icon. Items beyond 32 bits (Xlib hands them as longs) are cut to their low 32 bits.
std::optional<WindowIcon> pickNetWmIcon(std::span<const unsigned long> data, int size);

}  // namespace tes::platform::x11
