#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "cursor_pixels.h"

namespace scriv {
namespace {

struct Images {
    std::array<uint8_t, kCursorBitsBytes> color{}, mask{};
    // Pixel (i, j) with j counted from the bottom, as 0x00BBGGRR.
    static uint32_t At(const std::array<uint8_t, kCursorBitsBytes>& bits, int i, int j) {
        const uint8_t* p = bits.data() + (j * kCursorSize + i) * 3;
        return p[2] | (p[1] << 8) | (p[0] << 16);
    }
    uint32_t Color(int i, int j) const { return At(color, i, j); }
    uint32_t Mask(int i, int j) const { return At(mask, i, j); }
    int Count(uint32_t maskValue, uint32_t colorValue) const {
        int n = 0;
        for (int j = 0; j < kCursorSize; ++j)
            for (int i = 0; i < kCursorSize; ++i)
                n += Mask(i, j) == maskValue && Color(i, j) == colorValue;
        return n;
    }
};

Images Build(uint32_t color, uint8_t width, uint8_t opacity) {
    InkStyle s;
    s.InkColor = color;
    s.InkWidth = width;
    s.InkOpacity = opacity;
    Images im;
    im.color.fill(0x5A);
    im.mask.fill(0x5A);
    FillCursorPixels(s, im.color.data(), im.mask.data());
    return im;
}

constexpr uint32_t kBlack = 0, kWhite = 0xFFFFFF;

TEST(CursorPixels, WidthOneDrawsADiscOfRadiusOne) {
    // Red pen, width 1: taken as 2, r = 1: the centre inside, its 8 neighbours the rim.
    const Images im = Build(0x0000FF, 1, 255);
    EXPECT_EQ(im.Mask(12, 14), kBlack);
    EXPECT_EQ(im.Color(12, 14), 0x0000FFu);
    const uint32_t light = (2 * 255 / 3 + 85) | (85 << 8) | (85 << 16);
    for (auto [i, j] : {std::pair{11, 14}, {13, 14}, {12, 13}, {12, 15}, {11, 13}, {13, 15}}) {
        EXPECT_EQ(im.Mask(i, j), kBlack) << i << "," << j;
        EXPECT_EQ(im.Color(i, j), light) << i << "," << j;
    }
    EXPECT_EQ(im.Count(kBlack, 0x0000FF), 1);
    EXPECT_EQ(im.Count(kBlack, light), 8);
    EXPECT_EQ(im.Count(kWhite, kBlack), 32 * 32 - 9) << "the rest shows the screen";
    EXPECT_EQ(im.Mask(12, 12), kWhite);
}

TEST(CursorPixels, WideRimIsGreyAndCentreRowIsFromTheBottom) {
    const Images im = Build(0x00FF00, 20, 255);  // r = 10, rim up to 10.5
    EXPECT_EQ(im.Color(12, 14), 0x00FF00u);
    EXPECT_EQ(im.Color(22, 14), 0xCDCDCDu) << "d = 100: rim";
    EXPECT_EQ(im.Mask(22, 14), kBlack);
    EXPECT_EQ(im.Color(21, 14), 0x00FF00u) << "d = 81: inside";
    EXPECT_EQ(im.Mask(23, 14), kWhite) << "d = 121: outside";
    EXPECT_EQ(im.Color(12, 24), 0xCDCDCDu);
    EXPECT_EQ(im.Mask(12, 4), kBlack);
    EXPECT_EQ(im.Mask(12, 3), kWhite);
}

TEST(CursorPixels, HighlighterInvertsInsideAndRimsInItsColour) {
    const Images im = Build(0x00FFFF, 8, 128);  // yellow; r = 4
    EXPECT_EQ(im.Mask(12, 14), kWhite);
    EXPECT_EQ(im.Color(12, 14), 0xFF0000u) << "inverse of yellow is blue";
    EXPECT_EQ(im.Mask(16, 14), kBlack) << "d = 16: rim";
    EXPECT_EQ(im.Color(16, 14), 0x00FFFFu);
    // A narrow highlighter's rim keeps its colour too (no lightening).
    const Images thin = Build(0x00FFFF, 4, 100);
    EXPECT_EQ(thin.Color(14, 14), 0x00FFFFu);
    EXPECT_EQ(thin.Mask(14, 14), kBlack);
    // A narrow pen's rim is lightened.
    const Images pen = Build(0x3060C0, 4, 129);
    EXPECT_EQ(pen.Color(14, 14), (2 * 0xC0 / 3 + 85) | ((2 * 0x60 / 3 + 85) << 8) |
                                     ((2 * 0x30 / 3 + 85) << 16));
}

}  // namespace
}  // namespace scriv
