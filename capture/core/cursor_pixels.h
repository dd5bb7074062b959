// The pixels of the ink tool cursor: a disc of the pen's width around the hot spot.
// Portable: no windows.h.
#pragma once

#include <cstdint>

#include "capture/ink_tools.h"

namespace scriv {

inline constexpr int kCursorSize = 32;
inline constexpr int kCursorHotX = 12;
inline constexpr int kCursorHotY = 14;  // counted from the top
// Bytes of one 32 x 32 bitmap of 24-bit pixels (rows of 96 bytes need no padding).
inline constexpr int kCursorBitsBytes = kCursorSize * kCursorSize * 3;

// Fills the colour and mask images of the cursor for `style`. Both are 24-bit bottom-up
// pixel arrays (row 0 is the bottom row), blue, green, red per pixel. In the mask, white lets
// the screen show through and black takes the colour image's pixel.
void FillCursorPixels(const InkStyle& style, uint8_t* colorBits, uint8_t* maskBits);

}  // namespace scriv
