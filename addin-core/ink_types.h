// Plain value types shared by the add-in core's portable logic.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace inkcore {

// A point in the host's drawing units (points), single precision as the host receives them.
struct PointF {
    float x = 0;
    float y = 0;
    bool operator==(const PointF&) const = default;
};

// A point in screen pixels as the capture library stores it.
struct ScreenPoint {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const ScreenPoint&) const = default;
};

// Win32-style rectangle, right and bottom exclusive, used by the erase hit test.
struct IntRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    bool operator==(const IntRect&) const = default;
};

using PointList = std::vector<PointF>;

}  // namespace inkcore
