#include "tools/placement.h"

#include <algorithm>

#include "settings/profile_record.h"

namespace scriv {

Point PlaceNearWindow(const Rect& a, int w, int h, const Rect& m) {
    Point p;
    if (a.left < m.left)
        p.x = m.left;
    else if (a.left + w > m.right)
        p.x = m.right - w;
    else
        p.x = a.left;

    if (a.top < m.top)
        p.y = a.bottom;
    else if (a.bottom + h < m.bottom)
        p.y = a.bottom;
    else if (a.top - h > m.top)
        p.y = a.top - h;
    else
        p.y = std::max(m.top, m.top + (m.bottom - h - m.top) / 2);
    return p;
}

CreationPlace PlaceAtCreation(int posXY, const Rect& vs, int panelWidth) {
    CreationPlace c;
    UnpackPosXY(posXY, c.left, c.top);
    const Rect area{vs.left - (panelWidth - 20), vs.top - 10, vs.right, vs.bottom};
    const bool inside =
        c.left >= area.left && c.left < area.right && c.top >= area.top && c.top < area.bottom;
    if (!inside) c = CreationPlace{0, 0, true};
    return c;
}

}  // namespace scriv
