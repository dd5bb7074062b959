#include "panel/control_panel.h"
#include "panel/resource_ids.h"

namespace scriv {

bool CDlgWidth::Run() {
    ui::InitCommonControlsOnce();
    return DoModal(ui::ThisModule(), IDD_WIDTH, anchor_) == IDOK;
}

BOOL CDlgWidth::OnInitDialog() {
    if (anchor_) PlaceDialogNearWindow(anchor_, Hwnd());
    slider_.Attach(GetDlgItem(Hwnd(), IDC_WIDTH_SLIDER));
    slider_.SetRange(0, 9);
    if (width_ <= 0) width_ = 1;
    if (width_ > 18) width_ = 18;
    slider_.SetPos(width_ / 2);
    return TRUE;
}

void CDlgWidth::Paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(Hwnd(), &ps);
    HWND frame = GetDlgItem(Hwnd(), IDC_WIDTH_PREVIEW);
    RECT r{};
    GetClientRect(frame, &r);
    MapWindowPoints(frame, Hwnd(), reinterpret_cast<POINT*>(&r), 2);
    const int centre = (r.top + r.bottom) / 2;
    r.top = centre - width_ / 2;
    r.bottom = r.top + width_;
    r.left += 5;
    r.right -= 5;
    HBRUSH brush = CreateSolidBrush(0x000000);
    HPEN pen = CreatePen(PS_SOLID, 1, 0x000000);
    HGDIOBJ oldBrush = SelectObject(dc, brush), oldPen = SelectObject(dc, pen);
    Rectangle(dc, r.left, r.top, r.right, r.bottom);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(brush);
    DeleteObject(pen);
    EndPaint(Hwnd(), &ps);
}

bool CDlgWidth::OnMessage(UINT msg, WPARAM wp, LPARAM, LRESULT* result) {
    switch (msg) {
        case WM_HSCROLL: {
            const int pos = slider_.GetPos();
            width_ = pos == 0 ? 1 : 2 * pos;
            InvalidateRect(Hwnd(), nullptr, TRUE);
            *result = 0;
            return true;
        }
        case WM_PAINT:
            Paint();
            *result = 0;
            return true;
        case WM_COMMAND:
            if (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL) {
                EndDialog(LOWORD(wp));
                *result = 0;
                return true;
            }
            return false;
        default:
            return false;
    }
}

bool CDlgColorSelection::Run() {
    COLORREF chosen = color_;
    const HWND anchor = anchor_;
    if (!ui::RunColorChooser(anchor, color_, flags_, &chosen, [anchor](HWND dlg) {
            if (anchor) PlaceDialogNearWindow(anchor, dlg);
        }))
        return false;
    color_ = chosen;
    return true;
}

}  // namespace scriv
