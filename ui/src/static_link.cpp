#include "ui/static_link.h"

#include <shellapi.h>

#include <vector>

#include "ui/dialog.h"

namespace ui {
namespace {
const char kSelfProp[] = "ui.CStaticLink";

HCURSOR LoadHandCursor() {
    // The help viewer's hand, copied so that the file can be released; else the system's hand.
    char dir[MAX_PATH];
    const UINT n = GetWindowsDirectoryA(dir, MAX_PATH);
    if (n > 0 && n < MAX_PATH - 16) {
        std::string path = std::string(dir) + "\\winhlp32.exe";
        if (HMODULE m = LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE)) {
            HCURSOR copy = nullptr;
            if (HCURSOR c = LoadCursorA(m, MAKEINTRESOURCEA(106))) copy = CopyCursor(c);
            FreeLibrary(m);
            if (copy) return copy;
        }
    }
    return LoadCursorA(nullptr, MAKEINTRESOURCEA(32649));  // IDC_HAND
}
}  // namespace

INT_PTR CStaticLink::Navigator::Navigate(const std::string& target) const {
    if (target.empty()) return 0;
    // The shell's own error box is suppressed: a failure is answered by a beep.
    SHELLEXECUTEINFOA sei{};
    sei.cbSize = sizeof sei;
    sei.fMask = SEE_MASK_FLAG_NO_UI;
    sei.lpVerb = "open";
    sei.lpFile = target.c_str();
    sei.nShow = SW_SHOWNORMAL;
    ShellExecuteExA(&sei);
    return reinterpret_cast<INT_PTR>(sei.hInstApp);
}

HCURSOR CStaticLink::HandCursor() {
    static bool tried = false;
    static HCURSOR hand = nullptr;
    if (!tried) {
        tried = true;  // a failure is not tried again
        hand = LoadHandCursor();
    }
    return hand;
}

CStaticLink::~CStaticLink() {
    if (hwnd_ && IsWindow(hwnd_)) {
        SetWindowLongPtrA(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(oldProc_));
        RemovePropA(hwnd_, kSelfProp);
    }
    if (font_) DeleteObject(font_);
}

bool CStaticLink::SubclassDlgItem(UINT id, HWND parent) {
    return Subclass(GetDlgItem(parent, static_cast<int>(id)));
}

bool CStaticLink::Subclass(HWND control) {
    if (!control || hwnd_) return false;
    hwnd_ = control;
    SetPropA(control, kSelfProp, this);
    oldProc_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CStaticLink::Proc)));
    UseUnderlinedFont();
    return oldProc_ != nullptr;
}

bool CStaticLink::IsTextStatic() const {
    const LONG type = GetWindowLongA(hwnd_, GWL_STYLE) & SS_TYPEMASK;
    return type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT;
}

void CStaticLink::UseUnderlinedFont() {
    if (font_ || !IsTextStatic()) return;
    HFONT base = reinterpret_cast<HFONT>(SendMessageA(hwnd_, WM_GETFONT, 0, 0));
    if (!base) base = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    LOGFONTA lf{};
    if (!GetObjectA(base, sizeof lf, &lf)) return;
    lf.lfUnderline = TRUE;
    font_ = CreateFontIndirectA(&lf);
    // Also the control's own font: a static may select its font after asking for colours.
    if (font_) SendMessageA(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
}

HBRUSH CStaticLink::OnCtlColor(HDC dc) {
    if (!IsTextStatic()) return nullptr;
    UseUnderlinedFont();
    if (font_) SelectObject(dc, font_);
    SetTextColor(dc, color_);
    SetBkMode(dc, TRANSPARENT);
    return static_cast<HBRUSH>(GetStockObject(HOLLOW_BRUSH));
}

void CStaticLink::OnClick() {
    std::string target = target_;
    if (target.empty()) {
        char buf[512] = {};
        const int id = GetDlgCtrlID(hwnd_);
        if (LoadStringA(ThisModule(), static_cast<UINT>(id), buf, sizeof buf) > 0) {
            target = buf;
        } else {
            const int len = GetWindowTextLengthA(hwnd_);
            std::vector<char> text(static_cast<size_t>(len) + 1, '\0');
            GetWindowTextA(hwnd_, text.data(), len + 1);
            target = text.data();
        }
    }
    if (target.empty()) return;
    if (navigator_.Navigate(target) <= 32) {
        MessageBeep(0);
    } else {
        color_ = kVisited;
        InvalidateRect(hwnd_, nullptr, TRUE);
    }
}

LRESULT CALLBACK CStaticLink::Proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    auto* self = static_cast<CStaticLink*>(GetPropA(h, kSelfProp));
    if (!self) return DefWindowProcA(h, msg, wp, lp);
    const WNDPROC old = self->oldProc_;
    switch (msg) {
        case WM_NCHITTEST:
            return HTCLIENT;  // statics are transparent to the mouse otherwise
        case WM_LBUTTONDOWN:
            self->OnClick();
            return 0;
        case WM_SETCURSOR:
            if (HCURSOR hand = HandCursor()) {
                SetCursor(hand);
                return TRUE;
            }
            break;
        case WM_NCDESTROY: {
            SetWindowLongPtrA(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
            RemovePropA(h, kSelfProp);
            self->hwnd_ = nullptr;
            const LRESULT r = CallWindowProcA(old, h, msg, wp, lp);
            if (self->deleteOnDestroy_) delete self;
            return r;
        }
        default:
            break;
    }
    return CallWindowProcA(old, h, msg, wp, lp);
}

}  // namespace ui
