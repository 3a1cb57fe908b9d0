// Choosing the icon of a window from what it lists in _NET_WM_ICON.
#include <gtest/gtest.h>

#include <vector>

#include "platform/x11/NetWmIcon.h"

namespace tes::platform::x11 {
namespace {

// Icons of these sides, each pixel holding its icon's side (to tell them apart).
std::vector<unsigned long> icons(std::initializer_list<unsigned long> sides) {
    std::vector<unsigned long> data;
    for (unsigned long side : sides) {
        data.push_back(side);
        data.push_back(side);
        data.insert(data.end(), side * side, 0xFF000000u | side);
    }
    return data;
}

TEST(NetWmIcon, PicksTheSmallestIconAtLeastTheSizeElseTheLargest) {
    const struct {
        std::vector<unsigned long> data;
        int size;
        int picked;  // 0: none
    } cases[] = {
        {icons({16, 32, 48}), 24, 32},
        {icons({48, 16, 32}), 32, 32},
        {icons({16, 22}), 32, 22},
        {icons({64}), 16, 64},
        {{}, 16, 0},
        {{16, 16, 1, 2, 3}, 16, 0},                 // cut short: no whole icon
        {{0, 16}, 16, 0},                           // no width
        {{5000, 5000, 1}, 16, 0},                   // absurd sides
    };
    for (const auto& c : cases) {
        const std::optional<WindowIcon> icon = pickNetWmIcon(c.data, c.size);
        if (c.picked == 0) {
            EXPECT_FALSE(icon.has_value()) << c.data.size();
            continue;
        }
        ASSERT_TRUE(icon.has_value()) << c.picked;
        EXPECT_EQ(icon->width, c.picked);
        EXPECT_EQ(icon->height, c.picked);
        ASSERT_EQ(icon->argb.size(), static_cast<std::size_t>(c.picked * c.picked));
        EXPECT_EQ(icon->argb.front(), 0xFF000000u | static_cast<unsigned>(c.picked));
    }
    // A whole icon before a cut one is still offered.
    std::vector<unsigned long> cut = icons({16});
    cut.insert(cut.end(), {32, 32, 1});
    ASSERT_TRUE(pickNetWmIcon(cut, 32).has_value());
    EXPECT_EQ(pickNetWmIcon(cut, 32)->width, 16);
}

}  // namespace
}  // namespace tes::platform::x11
