#include "stroke_rules.h"

#include <cmath>

namespace inkcore {

std::optional<double> LineWeight(unsigned width, int zoom) {
    if (zoom <= 0) return std::nullopt;
    return static_cast<double>(width) * 75.0 / zoom;
}

float DotTolerance(double weight) {
    float half = static_cast<float>(weight / 2.0);
    return half > 1.0f ? half : 1.0f;
}

DotResult ApplyDotHandling(PointList& p, double weight, DotStyle style) {
    DotResult r;
    if (p.empty()) return r;
    const bool heavy = weight > 3.0;
    if (p.size() == 1) {
        const float d = style == DotStyle::Excel ? 1.0f : 0.4f;
        PointF c = p[0];
        p = {{c.x - d, c.y}, {c.x + d, c.y}};
        r.dot = true;
        r.wide = heavy;
        return r;
    }
    const float t = DotTolerance(weight);
    const float t15 = 1.5f * t;
    bool moved = false;
    for (size_t k = 1; k < p.size() && !moved; ++k) {
        float dx = std::fabs(p[k].x - p[0].x);
        float dy = std::fabs(p[k].y - p[0].y);
        moved = (dx > t && dy > t) || (dx > t15 && dy < t) || (dy > t15 && dx < t);
    }
    if (moved) return r;
    r.dot = true;
    r.wide = heavy;
    if (style == DotStyle::Excel) {
        float diff = p.back().x - p.front().x;
        float s = diff < 0 ? -1.0f : 1.0f;
        p.front().x -= s;
        p.back().x += s;
    } else {
        p.front().x -= 0.3f;
        p.back().x += 0.3f;
    }
    return r;
}

void SmoothFiveTap(PointList& p) {
    const size_t m = p.size();
    if (m < 7) return;
    for (size_t j = 3; j + 3 < m; ++j) {
        p[j].x = static_cast<float>(0.1 * p[j - 2].x + 0.225 * p[j - 1].x + 0.35 * p[j].x +
                                    0.225 * p[j + 1].x + 0.1 * p[j + 2].x);
        p[j].y = static_cast<float>(0.1 * p[j - 2].y + 0.225 * p[j - 1].y + 0.35 * p[j].y +
                                    0.225 * p[j + 1].y + 0.1 * p[j + 2].y);
    }
}

double TransparencyOf(uint8_t opacity) { return (255.0 - opacity) / 255.0; }

}  // namespace inkcore
