#pragma once
// The colour model the station's colour choices are judged in: sRGB to CIELAB (D65) and its polar
// form (hue, chroma, lightness), light and dark colours, and how far apart in lightness a text must
// be from its background to read well.
#include <optional>

#include "settings/IniUtils.h"

namespace tes::station {

struct labT {
    double l = 0;
    double a = 0;
    double b = 0;
};

// Hue in degrees [0, 360), chroma [0, maxChroma], lightness [0, 100].
struct hclT {
    double h = 0;
    double c = 0;
    double l = 0;
};

inline constexpr double maxChroma = 133.8076;

labT colorToLab(colorT color);
// None when the colour lies outside sRGB (a channel below 0 or above 1 after snapping values within
// 1e-6 of the ends).
std::optional<colorT> labToColor(const labT& lab);
hclT labToHcl(const labT& lab);
labT hclToLab(const hclT& hcl);
inline hclT colorToHcl(colorT color) { return labToHcl(colorToLab(color)); }
inline std::optional<colorT> hclToColor(const hclT& hcl) { return labToColor(hclToLab(hcl)); }
// Euclidean distance in CIELAB.
double labDistance(const labT& x, const labT& y);

// Light when it contrasts more with black than with white (WCAG 2.0 ratios).
bool isLightColor(colorT color);
// Black for a light colour, white for a dark one.
colorT contrastColorOf(colorT color);

// Lightness distance a text needs from its background: 40 for large text (cap height above 17
// pixels, or above 13 when bold), 50 otherwise.
int requiredLightnessDistance(int capHeightPixels, bool bold);

struct lightnessRangeT {
    double from = 0;
    double to = 100;
    bool operator==(const lightnessRangeT&) const = default;
};
// The lightness a colour may take against a partner of lightness partnerL: below it when the partner
// is light (above 50), above it otherwise; limited to [0, 100].
lightnessRangeT allowedLightness(double partnerL, int distance);

}  // namespace tes::station
