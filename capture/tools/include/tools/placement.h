// Where the control panel and its dialogs open. Portable.
#pragma once

#include "tools/menu_model.h"

namespace scriv {

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

// Top-left corner for a w x h dialog opened from `anchor` on monitor `monitor`.
Point PlaceNearWindow(const Rect& anchor, int w, int h, const Rect& monitor);

// The panel's position at creation from the stored PosXY value: outside the virtual screen
// widened by (panelWidth - 20) to the left and 10 upwards, it becomes (0, 0) and must be stored.
struct CreationPlace {
    int left = 0;
    int top = 0;
    bool reset = false;  // write PosXY = 0
};
CreationPlace PlaceAtCreation(int posXY, const Rect& virtualScreen, int panelWidth);

}  // namespace scriv
