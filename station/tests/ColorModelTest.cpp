// The colour model: conversions against known CIELAB values, round trips, light and dark, and the
// lightness distance rule.
#include <gtest/gtest.h>

#include "settings/TesOptions.h"
#include "station/ColorModel.h"

namespace tes::station {
namespace {

// Tests the colour model: conversions to CIELAB against known values and back, round trips through
// HCL, and empty results for colours outside sRGB. They also cover hue in degrees, light and dark
// with the contrast colour, the required lightness distance by size and boldness, the allowed
// lightness range against a partner colour, and Euclidean distance in Lab. Known values are
// matched within 0.05, while round trips must give back exactly the same colour.
struct labCase {
    colorT color;
    double l, a, b;
};

class LabTest : public ::testing::TestWithParam<labCase> {};

TEST_P(LabTest, KnownValues) {
    const labCase& c = GetParam();
    const labT lab = colorToLab(c.color);
    EXPECT_NEAR(lab.l, c.l, 0.05);
    EXPECT_NEAR(lab.a, c.a, 0.05);
    EXPECT_NEAR(lab.b, c.b, 0.05);
    // Back to the same colour.
    const auto back = labToColor(lab);
    ASSERT_TRUE(back.has_value());
    // Equality, not nearness: the conversion back must restore the exact 24-bit colour.
    EXPECT_EQ(*back, c.color);
}

INSTANTIATE_TEST_SUITE_P(Colors, LabTest,
                         ::testing::Values(labCase{0x000000, 0, 0, 0}, labCase{0xFFFFFF, 100, 0, 0},
                                           labCase{rgbColor(255, 0, 0), 53.24, 80.09, 67.20},
                                           labCase{rgbColor(0, 255, 0), 87.73, -86.18, 83.18},
                                           labCase{rgbColor(0, 0, 255), 32.30, 79.19, -107.86},
                                           labCase{rgbColor(128, 128, 128), 53.59, 0, 0}));

TEST(ColorModelTest, EveryGreyAndSomeColoursSurviveTheRoundTripThroughHcl) {
    // v steps by 5 from 0 to 255, which is 52 values, each tried with a grey and two colour ramps.
    for (unsigned v = 0; v < 256; v += 5) {
        for (const colorT c : {rgbColor(v, v, v), rgbColor(v, 255 - v, 40), rgbColor(200, v, 255 - v)}) {
            const auto back = hclToColor(colorToHcl(c));
            ASSERT_TRUE(back.has_value()) << std::hex << c;
            EXPECT_EQ(*back, c) << std::hex << c;
        }
    }
}

TEST(ColorModelTest, ColoursOutsideSrgbHaveNoResult) {
    EXPECT_FALSE(hclToColor({0, 120, 95}).has_value());
    EXPECT_FALSE(labToColor({100, 0, 80}).has_value());
    // Each of these is outside sRGB, so the result is empty rather than a nearby colour.
    EXPECT_FALSE(hclToColor({0, 0, 110}).has_value());
}

TEST(ColorModelTest, HueIsInDegreesFromZeroTo360) {
    const hclT blue = colorToHcl(rgbColor(0, 0, 255));
    // Lab blue has a = 79.19 and b = −107.86; its angle, −53.71°, is moved into range by adding
    // 360, giving 306.29, and the chroma is sqrt(79.19² + 107.86²) ≈ 133.81.
    EXPECT_NEAR(blue.h, 306.29, 0.05);
    EXPECT_NEAR(blue.c, 133.81, 0.05);
    EXPECT_GE(colorToHcl(rgbColor(255, 0, 0)).h, 0);
}

TEST(ColorModelTest, LightAndDarkAndTheirContrastColour) {
    struct {
        colorT color;
        bool light;
    } cases[] = {{colorWhite, true}, {colorBlack, false}, {rgbColor(0xD5, 0xE3, 0xFB), true},
                 {rgbColor(0x0D, 0x4A, 0x79), false}, {rgbColor(255, 255, 0), true}, {rgbColor(0, 0, 255), false},
                 // Middle grey contrasts slightly more with black.
                 {rgbColor(128, 128, 128), true}, {rgbColor(100, 100, 100), false}};
    for (const auto& c : cases) {
        EXPECT_EQ(isLightColor(c.color), c.light) << std::hex << c.color;
        EXPECT_EQ(contrastColorOf(c.color), c.light ? colorBlack : colorWhite) << std::hex << c.color;
    }
}

TEST(ColorModelTest, LightnessDistanceByCapHeightAndBold) {
    // Regular text needs 50 up to 17 and 40 from 18; bold text switches to 40 from 14.
    EXPECT_EQ(requiredLightnessDistance(11, false), 50);
    EXPECT_EQ(requiredLightnessDistance(17, false), 50);
    EXPECT_EQ(requiredLightnessDistance(18, false), 40);
    EXPECT_EQ(requiredLightnessDistance(13, true), 50);
    EXPECT_EQ(requiredLightnessDistance(14, true), 40);
}

TEST(ColorModelTest, AllowedLightnessAgainstThePartner) {
    // A 12-point regular text against a background of lightness 80: 0 to 30.
    EXPECT_EQ(allowedLightness(80, 50), (lightnessRangeT{0, 30}));
    EXPECT_EQ(allowedLightness(20, 50), (lightnessRangeT{70, 100}));
    // For a partner of 50 and a distance of 40, both 0–10 and 90–100 would be far enough, and the
    // upper range is the one returned.
    EXPECT_EQ(allowedLightness(50, 40), (lightnessRangeT{90, 100}));
    // Never outside the model's range.
    EXPECT_EQ(allowedLightness(55, 60), (lightnessRangeT{0, 0}));
    EXPECT_EQ(allowedLightness(45, 60), (lightnessRangeT{100, 100}));
}

TEST(ColorModelTest, DistanceIsEuclideanInLab) {
    EXPECT_NEAR(labDistance(colorToLab(colorBlack), colorToLab(colorWhite)), 100, 1e-3);
    // The differences are (3, 4, 0), so the distance is 5.
    EXPECT_DOUBLE_EQ(labDistance({1, 2, 3}, {4, 6, 3}), 5);
}

}  // namespace
}  // namespace tes::station
