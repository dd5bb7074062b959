#include <gtest/gtest.h>

#include "settings/profile_record.h"
#include "tools/placement.h"

namespace scriv {
namespace {

TEST(Placement, PlaceNearWindow) {
    const Rect m{0, 0, 1280, 1024};
    struct Case {
        const char* what;
        Rect anchor;
        int w, h;
        Point want;
    };
    const Case cases[] = {
        {"below the anchor", {100, 100, 300, 130}, 200, 150, {100, 130}},
        {"anchor above the monitor: below it", {100, -20, 300, 10}, 200, 150, {100, 10}},
        {"anchor left of the monitor", {-50, 100, 150, 130}, 200, 150, {0, 130}},
        {"right edge", {1200, 100, 1400, 130}, 200, 150, {1080, 130}},
        {"bottom of the screen: above", {100, 990, 300, 1020}, 200, 150, {100, 840}},
        {"exactly touching the bottom is not below", {100, 844, 300, 874}, 200, 150, {100, 694}},
        {"fits neither: centred", {100, 400, 300, 430}, 200, 700, {100, 162}},
        {"taller than the monitor: not above its top", {100, 400, 300, 430}, 200, 1100, {100, 0}},
        {"just fits below (strictly)", {100, 100, 300, 130}, 200, 893, {100, 130}},
        {"above needs strictly more room", {100, 100, 300, 200}, 200, 100, {100, 200}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.want, PlaceNearWindow(c.anchor, c.w, c.h, m)) << c.what;
}

TEST(Placement, AtCreation) {
    const Rect vs{0, 0, 1280, 1024};
    const int w = 300;
    struct Case {
        const char* what;
        int left, top;
        bool reset;
        bool absent;
    };
    const Case cases[] = {
        {"PosXY absent reads -1,-1: accepted", -1, -1, false, true},
        {"setup default", 200, 200, false, false},
        {"left at the right edge: outside", 1280, 100, true, false},
        {"25 pixels visible at the left edge", -(w - 25), 100, false, false},
        {"exactly panel width - 20 left", -(w - 20), 100, false, false},
        {"one more to the left", -(w - 19), 100, true, false},
        {"10 above the top", 100, -10, false, false},
        {"30 above the top", 100, -30, true, false},
        {"bottom edge", 100, 1024, true, false},
    };
    for (const Case& c : cases) {
        const int stored = c.absent ? -1 : static_cast<int>(PackPosXY(c.left, c.top));
        const CreationPlace p = PlaceAtCreation(stored, vs, w);
        EXPECT_EQ(c.reset, p.reset) << c.what;
        EXPECT_EQ(c.reset ? 0 : c.left, p.left) << c.what;
        EXPECT_EQ(c.reset ? 0 : c.top, p.top) << c.what;
    }
}

}  // namespace
}  // namespace scriv
