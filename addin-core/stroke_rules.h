// Per-stroke decisions of shape building: weight, dots, smoothing, transparency, arrowheads.
#pragma once

#include <cstdint>
#include <optional>

#include "ink_types.h"

namespace inkcore {

// Word and PowerPoint widen a dot by 0.4 / 0.3 points; Excel by 1 point in the stroke's own
// direction.
enum class DotStyle { Standard, Excel };

// L = width * 75 / zoom points; nullopt when the zoom is not a usable divisor.
std::optional<double> LineWeight(unsigned width, int zoom);

// T = max(1, L / 2), single precision.
float DotTolerance(double weight);

struct DotResult {
    bool dot = false;
    bool wide = false;  // a dot whose weight is above 3 points: drawn half as thick, oval begin
};

// Dot handling of a mapped point list (before smoothing). Changes points in place.
DotResult ApplyDotHandling(PointList& points, double weight, DotStyle style);

// The five-tap filter, in place, on points 4 .. m-3 (1-based); fewer than 7 points stay.
void SmoothFiveTap(PointList& points);

// (255 - a) / 255.
double TransparencyOf(uint8_t opacity);

// A stroke record is drawn as a highlighter when its opacity is 128 or less.
inline bool IsHighlighter(uint8_t opacity) { return opacity <= 128; }

// Arrowhead values of the host's object model.
inline constexpr int kArrowheadNone = 1;
inline constexpr int kArrowheadOval = 6;
inline constexpr int kArrowheadShort = 1;
inline constexpr int kArrowheadNarrow = 1;

}  // namespace inkcore
