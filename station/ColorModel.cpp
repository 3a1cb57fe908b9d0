/*
 * Converts packed colours to CIELAB and back through linear sRGB and XYZ, and layers the polar
 * hue-chroma-lightness form on Lab, so colours can be compared by Lab distance and lightness. The
 * return path refuses Lab values outside the sRGB cube rather than clipping them. The lightness
 * helpers turn a text size into the gap it needs, and that gap into the range a colour may take
 * beside a partner.
 */
#include "station/ColorModel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "settings/TesOptions.h"

namespace tes::station {
namespace {

// Sums of the XYZ matrix rows for r = g = b = 1, so white divides to exactly 1 on each axis and
// gives L 100 with a and b 0.
constexpr double whiteX = 0.95047;
constexpr double whiteY = 1.0000001;
constexpr double whiteZ = 1.08883;
// Threshold and linear segment that labF and labFInverse use for small values instead of the cube
// root and cube.
constexpr double epsilon = 0.008856451679035631;
constexpr double slope = 7.787037037037037;
constexpr double offset = 16.0 / 116.0;

// Values at or below the sRGB knee are scaled linearly; others take the gamma power.
double toLinear(unsigned channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double fromLinear(double c) { return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055; }

double labF(double t) { return t > epsilon ? std::cbrt(t) : slope * t + offset; }
double labFInverse(double f) {
    const double cube = f * f * f;
    return cube > epsilon ? cube : (f - offset) / slope;
}

}  // namespace

// Red is the low byte and blue bits 16 to 23. Example: black gives x = y = z = 0, so each labF
// returns offset and L = 116 * 16/116 - 16 = 0, with a = b = 0.
labT colorToLab(colorT color) {
    const double r = toLinear(color & 0xFF);
    const double g = toLinear((color >> 8) & 0xFF);
    const double b = toLinear((color >> 16) & 0xFF);
    const double x = 0.4124564 * r + 0.3575761 * g + 0.1804375 * b;
    const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double z = 0.0193339 * r + 0.1191920 * g + 0.9503041 * b;
    const double fx = labF(x / whiteX);
    const double fy = labF(y / whiteY);
    const double fz = labF(z / whiteZ);
    return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

std::optional<colorT> labToColor(const labT& lab) {
    const double fy = (lab.l + 16.0) / 116.0;
    const double fx = fy + lab.a / 500.0;
    const double fz = fy - lab.b / 200.0;
    const double x = labFInverse(fx) * whiteX;
    const double y = labFInverse(fy) * whiteY;
    const double z = labFInverse(fz) * whiteZ;
    double rgb[3] = {
        3.2404542 * x - 1.5371385 * y - 0.4985314 * z,
        -0.9692660 * x + 1.8760108 * y + 0.0415560 * z,
        0.0556434 * x - 0.2040259 * y + 1.0572252 * z,
    };
    // Channels are checked one by one, so one out-of-gamut channel rejects the whole colour. The
    // clamp only absorbs rounding in fromLinear.
    colorT out = 0;
    for (int i = 0; i < 3; ++i) {
        double c = rgb[i];
        if (std::abs(c) < 1e-6) c = 0;
        if (std::abs(c - 1) < 1e-6) c = 1;
        if (!(c >= 0 && c <= 1)) return std::nullopt;  // also refuses NaN
        const long v = std::lround(std::clamp(fromLinear(c), 0.0, 1.0) * 255.0);
        out |= static_cast<colorT>(v) << (8 * i);
    }
    return out;
}

hclT labToHcl(const labT& lab) {
    double h = std::atan2(lab.b, lab.a) * 180.0 / std::numbers::pi;
    // atan2 gives (-180, 180]. Adding 360 to a tiny negative such as -1e-14 rounds to exactly
    // 360.0, which the next check folds to 0.
    if (h < 0) h += 360.0;
    if (h >= 360.0) h -= 360.0;
    return {h, std::hypot(lab.a, lab.b), lab.l};
}

labT hclToLab(const hclT& hcl) {
    const double radians = hcl.h * std::numbers::pi / 180.0;
    return {hcl.l, hcl.c * std::cos(radians), hcl.c * std::sin(radians)};
}

double labDistance(const labT& x, const labT& y) {
    const double dl = x.l - y.l;
    const double da = x.a - y.a;
    const double db = x.b - y.b;
    return std::sqrt(dl * dl + da * da + db * db);
}

bool isLightColor(colorT color) { return contrastColor(color) == colorBlack; }

colorT contrastColorOf(colorT color) { return contrastColor(color); }

// Example: a cap height of 15 counts as large only when bold (40), else 50; 18 is large either
// way.
int requiredLightnessDistance(int capHeightPixels, bool bold) {
    const bool large = capHeightPixels > 17 || (bold && capHeightPixels > 13);
    return large ? 40 : 50;
}

// Example: partner 70 with distance 50 gives {0, 20}, and partner 30 gives {80, 100}. A partner of
// exactly 50 takes the upper branch: 50 + 50 = 100 gives {100, 100}.
lightnessRangeT allowedLightness(double partnerL, int distance) {
    lightnessRangeT range = partnerL > 50 ? lightnessRangeT{0, partnerL - distance} : lightnessRangeT{partnerL + distance, 100};
    range.from = std::clamp(range.from, 0.0, 100.0);
    range.to = std::clamp(range.to, 0.0, 100.0);
    return range;
}

}  // namespace tes::station
