#include <cstring>

#include "panel/control_panel.h"
#include "panel/resource_ids.h"

namespace scriv {
namespace {

// A GDI object selected into a DC for the scope, then deselected and deleted.
class Selected {
public:
    Selected(HDC dc, HGDIOBJ obj) : dc_(dc), obj_(obj), old_(SelectObject(dc, obj)) {}
    ~Selected() {
        SelectObject(dc_, old_);
        DeleteObject(obj_);
    }
    Selected(const Selected&) = delete;
    Selected& operator=(const Selected&) = delete;

private:
    HDC dc_;
    HGDIOBJ obj_, old_;
};

void FillSolid(HDC dc, const Rect& r, COLORREF c) {
    RECT rr{r.left, r.top, r.right, r.bottom};
    HBRUSH b = CreateSolidBrush(c);
    FillRect(dc, &rr, b);
    DeleteObject(b);
}

HICON LoadMenuIcon(UINT id) {
    return static_cast<HICON>(
        LoadImageA(ui::ThisModule(), MAKEINTRESOURCEA(id), IMAGE_ICON, 0, 0, 0));
}

}  // namespace

CToolMenu::CToolMenu() : menu_(CreatePopupMenu()) {}

CToolMenu::~CToolMenu() {
    if (menu_) DestroyMenu(menu_);
    if (rectIcon_) DestroyIcon(rectIcon_);
    if (lassoIcon_) DestroyIcon(lassoIcon_);
}

void CToolMenu::RemoveAll() {
    for (int n = GetMenuItemCount(menu_); n > 0; --n) DeleteMenu(menu_, n - 1, MF_BYPOSITION);
}

void CToolMenu::Measure(MEASUREITEMSTRUCT& mi) const {
    const Size s = MeasureToolItem(reinterpret_cast<const ToolItem*>(mi.itemData));
    mi.itemWidth = static_cast<UINT>(s.cx);
    mi.itemHeight = static_cast<UINT>(s.cy);
}

void CToolMenu::Draw(const DRAWITEMSTRUCT& di) {
    const auto* e = reinterpret_cast<const ToolItem*>(di.itemData);
    if (!e) return;  // separators draw nothing
    HDC dc = di.hDC;
    const Rect r{di.rcItem.left, di.rcItem.top, di.rcItem.right, di.rcItem.bottom};
    const bool greyed = (di.itemState & (ODS_GRAYED | ODS_DISABLED)) != 0;
    const bool selected = (di.itemState & ODS_SELECTED) != 0;
    const bool fullOrSelect = (di.itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) != 0;
    const ItemDrawPlan p = PlanToolItemDraw(*e, r, greyed, selected, fullOrSelect);

    FillSolid(dc, p.fill, kMenuBackground);
    FillSolid(dc, p.gutter, kMenuGutter);
    if (p.frame) {
        RECT fr{p.frameRect.left, p.frameRect.top, p.frameRect.right, p.frameRect.bottom};
        HBRUSH red = CreateSolidBrush(kMenuFrame);
        FrameRect(dc, &fr, red);
        DeleteObject(red);
    }
    switch (p.sample) {
        case Sample::RectIcon:
        case Sample::LassoIcon: {
            const bool isRect = p.sample == Sample::RectIcon;
            HICON& icon = isRect ? rectIcon_ : lassoIcon_;
            if (!icon) icon = LoadMenuIcon(isRect ? IDI_ERASE_RECT : IDI_ERASE_LASSO);
            if (icon) DrawIconEx(dc, p.iconX, p.iconY, icon, 0, 0, 0, nullptr, DI_NORMAL);
            break;
        }
        case Sample::Bar: {
            Selected pen(dc, CreatePen(PS_SOLID, 1, p.barColor));
            Selected brush(dc, CreateSolidBrush(p.barColor));
            Rectangle(dc, p.bar.left, p.bar.top, p.bar.right, p.bar.bottom);
            break;
        }
        case Sample::None:
            break;
    }
    // The system hands a selected entry the highlight text colour, which the mask-pen
    // selection below would wipe out; entries keep the menu text colour instead.
    const COLORREF oldText =
        SetTextColor(dc, p.greyText ? kMenuGreyText : GetSysColor(COLOR_MENUTEXT));
    const int oldBk = SetBkMode(dc, TRANSPARENT);
    TextOutA(dc, p.textX, p.textY, e->name, static_cast<int>(strnlen(e->name, sizeof e->name)));
    SetBkMode(dc, oldBk);
    SetTextColor(dc, oldText);
    if (p.selection) {
        const int oldRop = SetROP2(dc, R2_MASKPEN);
        Selected pen(dc, CreatePen(PS_SOLID, 1, kSelectionPen));
        Selected brush(dc, CreateSolidBrush(kSelectionBrush));
        Rectangle(dc, p.selectionRect.left, p.selectionRect.top, p.selectionRect.right,
                  p.selectionRect.bottom);
        SetROP2(dc, oldRop);
    }
}

}  // namespace scriv
