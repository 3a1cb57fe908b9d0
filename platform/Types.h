#pragma once
// Identifiers shared by the platform interfaces. Values are plain numbers because the program
// carries them in messages, in the shared client context (32-bit fields) and in trace events.
#include <cstdint>

namespace tes::platform {

using WindowId = std::uint32_t;   // 0: no window
using ThreadId = std::uint32_t;   // 0: no thread
using ProcessId = std::uint32_t;  // 0: no process

inline constexpr WindowId kNoWindow = 0;

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool empty() const { return right <= left || bottom <= top; }
    bool intersects(const Rect& o) const {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
    bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace tes::platform
