#pragma once
// The few questions the client library asks the X server: is this a window, and which top-level
// window has a title containing some text. libxcb is loaded when first needed, so that the library
// links nothing beyond the C and C++ runtimes and still works where no X is installed.
#include <cstdint>
#include <optional>
#include <string_view>

namespace tes::x11 {

// nullopt when no X display can be reached.
std::optional<bool> isWindow(std::uint64_t window);

// The first top-level window, topmost first, with a non-empty title containing the UTF-8 text
// (case-sensitive). Windows the window manager lists are taken in its stacking order; without a
// window manager, the mapped children of the root window. nullopt when none, or no display.
std::optional<std::uint32_t> findWindowByTitle(std::string_view utf8Part);

}  // namespace tes::x11
