#include "ink_mapping.h"

#include <cmath>

namespace inkcore {

PointF Mapping::Map(ScreenPoint p) const {
    double x = (static_cast<double>(p.x) - pivotX) * scaleX + offsetX;
    double y = (static_cast<double>(p.y) - pivotY) * scaleY + offsetY;
    return {static_cast<float>(x), static_cast<float>(y)};
}

Mapping ScribbleMapping(ScreenPoint ref, PointF first, PointF last) {
    Mapping m;
    m.scaleX = (last.x - first.x) / 10.0f;
    m.scaleY = (last.y - first.y) / 10.0f;
    m.pivotX = static_cast<float>(ref.x);
    m.pivotY = static_cast<float>(ref.y);
    m.offsetX = first.x;
    m.offsetY = first.y;
    return m;
}

Mapping ReferenceShapeMapping(float pageW, float pageH, int32_t left, int32_t top, int32_t width,
                              int32_t height, const Mapping& previous) {
    Mapping m = previous;
    if (width != 0) m.scaleX = pageW / static_cast<float>(width);
    if (height != 0) m.scaleY = pageH / static_cast<float>(height);
    m.pivotX = static_cast<float>(left);
    m.pivotY = static_cast<float>(top);
    m.offsetX = 0;
    m.offsetY = 0;
    return m;
}

Mapping SlideMapping(float slideW, float slideH, int32_t originX, int32_t originY,
                     int32_t widthPx, int32_t heightPx, const Mapping& previous) {
    return ReferenceShapeMapping(slideW, slideH, originX, originY, widthPx, heightPx, previous);
}

int32_t RoundHalfEven(double v) {
    if (!(v > -2147483648.5 && v < 2147483647.5)) return v > 0 ? 2147483647 : (-2147483647 - 1);
    double r = std::nearbyint(v);  // the default rounding mode rounds halves to even
    return static_cast<int32_t>(r);
}

SlideOnScreen MeasureSlideFromWindow(int32_t clientLeft, int32_t clientTop, int32_t clientW,
                                     int32_t clientH, int32_t tppX, int32_t tppY, int32_t zoom,
                                     float slideW, float slideH) {
    SlideOnScreen s;
    if (tppX == 0 || tppY == 0 || zoom == 0) return s;
    double cwPt = RoundHalfEven(static_cast<double>(tppX) * clientW / 20.0 * 100.0 / zoom);
    double chPt = RoundHalfEven(static_cast<double>(tppY) * clientH / 20.0 * 100.0 / zoom);
    double marginX = (cwPt - slideW) / 2.0;
    double marginY = (chPt - slideH) / 2.0;
    auto toPx = [zoom](double p, int32_t tpp) {
        return RoundHalfEven(p * 20.0 / tpp * zoom / 100.0);
    };
    s.originX = clientLeft + toPx(marginX, tppX);
    s.originY = clientTop + toPx(marginY, tppY);
    s.widthPx = toPx(slideW, tppX) - toPx(0, tppX);
    s.heightPx = toPx(slideH, tppY) - toPx(0, tppY);
    return s;
}

PointList StrokePointList(const ImportedBatch& batch, size_t i, const Mapping& m) {
    PointList out;
    if (i >= batch.strokes.size()) return out;
    int32_t n = batch.strokes[i].PointCount();
    if (n < 3) return out;
    size_t off = batch.offsets[i];
    out.reserve(static_cast<size_t>(n - 2));
    for (int32_t k = 1; k <= n - 2; ++k) out.push_back(m.Map(batch.points[off + k]));
    return out;
}

}  // namespace inkcore
