// Screen pixels to host drawing units, measured anew for every batch.
#pragma once

#include <cstdint>

#include "ink_batch.h"
#include "ink_types.h"

namespace inkcore {

// host = (screen - pivot) * scale + offset, per axis. The three calibrations give:
//   scribble (relative):   pivot = reference point, offset = the line's first vertex;
//   reference shape (absolute): pivot = the shape's screen left/top, offset 0;
//   slide: pivot = the slide origin in pixels, offset 0.
struct Mapping {
    float scaleX = 0, scaleY = 0;
    float pivotX = 0, pivotY = 0;
    float offsetX = 0, offsetY = 0;

    PointF Map(ScreenPoint p) const;
};

// Scribble: the host drew a line for a drag from ref to ref + (10, 10) pixels; first and last
// are its first and last vertices.
Mapping ScribbleMapping(ScreenPoint ref, PointF first, PointF last);

// Reference shape: a polyline from (0, 0) to (pageW, pageH) points covers the screen rectangle
// (left, top, width, height). A zero width or height leaves that axis' scale as in `previous`
// (the division fails and is skipped, as every failed step is).
Mapping ReferenceShapeMapping(float pageW, float pageH, int32_t left, int32_t top, int32_t width,
                              int32_t height, const Mapping& previous);

// Slide: the slide (slideW x slideH points) lies at originX/Y with widthPx x heightPx pixels.
Mapping SlideMapping(float slideW, float slideH, int32_t originX, int32_t originY,
                     int32_t widthPx, int32_t heightPx, const Mapping& previous);

// Slide position on the screen without a points-to-pixels query: the slide is centred in the
// client area (screen rectangle clientLeft/Top, clientW x clientH pixels) at zoom percent.
// tppX/Y: twips per pixel of the screen.
struct SlideOnScreen {
    int32_t originX = 0, originY = 0, widthPx = 0, heightPx = 0;
};
SlideOnScreen MeasureSlideFromWindow(int32_t clientLeft, int32_t clientTop, int32_t clientW,
                                     int32_t clientH, int32_t tppX, int32_t tppY, int32_t zoom,
                                     float slideW, float slideH);

// The point list of stroke i: its points 1 .. n-2 mapped (the start and end markers are not
// ink). Fewer than 3 points give an empty list.
PointList StrokePointList(const ImportedBatch& batch, size_t i, const Mapping& m);

// Round half to even, as the host's integer conversions do.
int32_t RoundHalfEven(double v);

// Retries of the scribble calibration. The line is looked for after each drag; a host that
// never draws it would stall the loop (it does not poll the capture library meanwhile), so
// after kMaxScribbleAttempts drags 200 ms apart (about 2 s) the batch is dropped (acknowledged
// without making ink) and annotation mode ends, as when restarting the capture fails.
inline constexpr int kMaxScribbleAttempts = 11;
inline constexpr int kScribbleRetryDelayMs = 200;

}  // namespace inkcore
