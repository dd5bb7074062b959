#include "cursor_pixels.h"

namespace scriv {
namespace {

void Put(uint8_t* bits, int i, int j, uint32_t rgb) {
    uint8_t* px = bits + (j * kCursorSize + i) * 3;
    px[0] = static_cast<uint8_t>(rgb >> 16);  // blue
    px[1] = static_cast<uint8_t>(rgb >> 8);   // green
    px[2] = static_cast<uint8_t>(rgb);        // red
}

uint32_t Channels(int r, int g, int b) {
    return static_cast<uint32_t>(r) | (static_cast<uint32_t>(g) << 8) |
           (static_cast<uint32_t>(b) << 16);
}

}  // namespace

void FillCursorPixels(const InkStyle& style, uint8_t* colorBits, uint8_t* maskBits) {
    constexpr uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF, kGreyRim = 0xCDCDCD;
    const int w = style.InkWidth < 2 ? 2 : style.InkWidth;
    const double r = w / 2.0;
    const double inner = r * r;
    const double outer = (r + 0.5) * (r + 0.5);
    const uint32_t c = style.InkColor & 0xFFFFFF;
    const int cr = c & 0xFF, cg = (c >> 8) & 0xFF, cb = (c >> 16) & 0xFF;
    const uint32_t inverse = Channels(255 - cr, 255 - cg, 255 - cb);
    const uint32_t light = Channels(2 * cr / 3 + 85, 2 * cg / 3 + 85, 2 * cb / 3 + 85);
    const bool highlighter = IsHighlighter(style.InkOpacity);

    for (int j = 0; j < kCursorSize; ++j) {
        for (int i = 0; i < kCursorSize; ++i) {
            const int d = (i - kCursorHotX) * (i - kCursorHotX) +
                          (j - kCursorHotY) * (j - kCursorHotY);
            uint32_t mask = kWhite, color = kBlack;
            if (d < inner) {
                mask = highlighter ? kWhite : kBlack;
                color = highlighter ? inverse : c;
            } else if (d < outer) {
                mask = kBlack;
                if (highlighter)
                    color = c;
                else
                    color = w <= 6 ? light : kGreyRim;
            }
            Put(maskBits, i, j, mask);
            Put(colorBits, i, j, color);
        }
    }
}

}  // namespace scriv
