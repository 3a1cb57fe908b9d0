#include "platform/x11/NetWmIcon.h"

namespace tes::platform::x11 {

std::optional<WindowIcon> pickNetWmIcon(std::span<const unsigned long> data, int size) {
    constexpr unsigned long kMaxSide = 1024;
    std::span<const unsigned long> best;
    unsigned long bestWidth = 0, bestHeight = 0;
    auto better = [size](unsigned long height, unsigned long than) {
        const auto wanted = static_cast<unsigned long>(size);
        if (than == 0) return true;
        if (height >= wanted) return than < wanted || height < than;
        return than < wanted && height > than;
    };
    for (std::size_t at = 0; at + 2 <= data.size();) {
        const unsigned long width = data[at] & 0xFFFFFFFFu, height = data[at + 1] & 0xFFFFFFFFu;
        if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) break;
        const std::size_t pixels = width * height;
        if (data.size() - at - 2 < pixels) break;  // a cut property: what is whole so far
        if (better(height, bestHeight)) {
            best = data.subspan(at + 2, pixels);
            bestWidth = width;
            bestHeight = height;
        }
        at += 2 + pixels;
    }
    if (best.empty()) return std::nullopt;
    WindowIcon icon{static_cast<int>(bestWidth), static_cast<int>(bestHeight), {}};
    icon.argb.reserve(best.size());
    for (unsigned long pixel : best) icon.argb.push_back(static_cast<std::uint32_t>(pixel & 0xFFFFFFFFu));
    return icon;
}

}  // namespace tes::platform::x11
