#include "panel/about.h"

#include <shellapi.h>

#include <string>

#include "panel/control_panel.h"
#include "panel/resource_ids.h"
#include "settings/registry.h"

namespace scriv {

CDlgAbout::~CDlgAbout() {
    if (logo_) DeleteObject(logo_);
}

INT_PTR CDlgAbout::Run() { return DoModal(ui::ThisModule(), IDD_ABOUT, panel_); }

BOOL CDlgAbout::OnInitDialog() {
    if (!logo_)
        logo_ = static_cast<HBITMAP>(LoadImageA(ui::ThisModule(), MAKEINTRESOURCEA(IDB_ABOUT_LOGO),
                                                IMAGE_BITMAP, 0, 0, LR_LOADTRANSPARENT));
    webLink_.SetTarget({});  // the control's own text, the web address
    webLink_.SubclassDlgItem(IDC_ABOUT_WEB, Hwnd());
    mailLink_.SetTarget(std::string("mailto:") + SCRIV_SUPPORT_ADDRESS);
    mailLink_.SubclassDlgItem(IDC_ABOUT_MAIL, Hwnd());
    if (panel_) PlaceDialogNearWindow(panel_, Hwnd());
    return TRUE;
}

// The logo at the frame's top-left corner, its white pixels transparent.
void CDlgAbout::Paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(Hwnd(), &ps);
    BITMAP bm{};
    if (logo_ && GetObjectA(logo_, sizeof bm, &bm)) {
        RECT f{};
        GetWindowRect(GetDlgItem(Hwnd(), IDC_ABOUT_LOGO), &f);
        MapWindowPoints(nullptr, Hwnd(), reinterpret_cast<POINT*>(&f), 2);
        const int w = bm.bmWidth, h = bm.bmHeight;
        HDC src = CreateCompatibleDC(dc);
        HDC maskDc = CreateCompatibleDC(dc);
        HDC work = CreateCompatibleDC(dc);
        HBITMAP mask = CreateBitmap(w, h, 1, 1, nullptr);
        HBITMAP copy = CreateCompatibleBitmap(dc, w, h);
        HGDIOBJ oldSrc = SelectObject(src, logo_);
        HGDIOBJ oldMask = SelectObject(maskDc, mask);
        HGDIOBJ oldWork = SelectObject(work, copy);
        // Mask: 1 where the logo is white.
        SetBkColor(src, RGB(255, 255, 255));
        BitBlt(maskDc, 0, 0, w, h, src, 0, 0, SRCCOPY);
        // A copy of the logo with its white cleared (the loaded bitmap stays as it is).
        BitBlt(work, 0, 0, w, h, src, 0, 0, SRCCOPY);
        SetBkColor(work, RGB(255, 255, 255));
        SetTextColor(work, RGB(0, 0, 0));
        BitBlt(work, 0, 0, w, h, maskDc, 0, 0, 0x00220326);  // DSna
        // Destination AND mask, then OR the cleared logo.
        SetBkColor(dc, RGB(255, 255, 255));
        SetTextColor(dc, RGB(0, 0, 0));
        BitBlt(dc, f.left, f.top, w, h, maskDc, 0, 0, SRCAND);
        BitBlt(dc, f.left, f.top, w, h, work, 0, 0, SRCPAINT);
        SelectObject(src, oldSrc);
        SelectObject(maskDc, oldMask);
        SelectObject(work, oldWork);
        DeleteObject(mask);
        DeleteObject(copy);
        DeleteDC(src);
        DeleteDC(maskDc);
        DeleteDC(work);
    }
    EndPaint(Hwnd(), &ps);
}

void CDlgAbout::StartUserGuide() {
    std::string path;
    ReadUserString(kProductKey, kValueInstallPath, &path);  // "Default" when missing
    const std::string file = path + "\\Guidestart.exe";
    SHELLEXECUTEINFOA sei{};
    sei.cbSize = sizeof sei;
    sei.fMask = SEE_MASK_FLAG_NO_UI;  // no error box from the shell either
    sei.lpVerb = "open";
    sei.lpFile = file.c_str();
    sei.lpParameters = "/install";
    sei.nShow = SW_SHOWNORMAL;
    ShellExecuteExA(&sei);
}

bool CDlgAbout::OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
    switch (msg) {
        case WM_PAINT:
            Paint();
            *result = 0;
            return true;
        case WM_CTLCOLORSTATIC: {
            HWND control = reinterpret_cast<HWND>(lp);
            HDC dc = reinterpret_cast<HDC>(wp);
            HBRUSH brush = nullptr;
            if (control == webLink_.Hwnd()) brush = webLink_.OnCtlColor(dc);
            if (control == mailLink_.Hwnd()) brush = mailLink_.OnCtlColor(dc);
            if (!brush) return false;
            *result = reinterpret_cast<LRESULT>(brush);
            return true;
        }
        case WM_COMMAND:
            switch (LOWORD(wp)) {
                case IDC_ABOUT_GUIDE:
                    StartUserGuide();  // a failure to start it is not reported
                    EndDialog(IDOK);
                    break;
                case IDOK:
                case IDCANCEL:
                    EndDialog(LOWORD(wp));
                    break;
                default:
                    return false;
            }
            *result = 0;
            return true;
        default:
            return false;
    }
}

}  // namespace scriv
