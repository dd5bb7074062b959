#include "ui/controls.h"

#include <commdlg.h>

namespace ui {

void InitCommonControlsOnce() {
    static const bool done = [] {
        INITCOMMONCONTROLSEX icc{sizeof icc, ICC_BAR_CLASSES | ICC_WIN95_CLASSES};
        return InitCommonControlsEx(&icc) != FALSE;
    }();
    (void)done;
}

bool ToolBarCtrl::Create(DWORD style, HWND parent, UINT id) {
    InitCommonControlsOnce();
    hwnd_ = CreateWindowExA(0, TOOLBARCLASSNAMEA, "", style, 0, 0, 0, 0, parent,
                            reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)),
                            reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(parent, GWLP_HINSTANCE)),
                            nullptr);
    if (!hwnd_) return false;
    SendMessageA(hwnd_, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    return true;
}

int ToolBarCtrl::AddBitmap(HINSTANCE inst, UINT bitmapId, int count) {
    TBADDBITMAP ab{inst, bitmapId};
    return static_cast<int>(
        SendMessageA(hwnd_, TB_ADDBITMAP, count, reinterpret_cast<LPARAM>(&ab)));
}

int ToolBarCtrl::AddString(const char* text) {
    // The list form: strings separated by NULs, ended by a second NUL.
    char buf[256] = {};
    lstrcpynA(buf, text, sizeof buf - 1);
    return static_cast<int>(SendMessageA(hwnd_, TB_ADDSTRINGA, 0, reinterpret_cast<LPARAM>(buf)));
}

bool ToolBarCtrl::AddButton(const TBBUTTON& b) {
    return SendMessageA(hwnd_, TB_ADDBUTTONSA, 1, reinterpret_cast<LPARAM>(&b)) != 0;
}

void ToolBarCtrl::SetBitmapSize(int cx, int cy) {
    SendMessageA(hwnd_, TB_SETBITMAPSIZE, 0, MAKELPARAM(cx, cy));
}

void ToolBarCtrl::SetExtendedStyle(DWORD ex) { SendMessageA(hwnd_, TB_SETEXTENDEDSTYLE, 0, ex); }
void ToolBarCtrl::AutoSize() { SendMessageA(hwnd_, TB_AUTOSIZE, 0, 0); }

void ToolBarCtrl::CheckButton(int id, bool check) {
    SendMessageA(hwnd_, TB_CHECKBUTTON, id, MAKELPARAM(check ? TRUE : FALSE, 0));
}

bool ToolBarCtrl::IsButtonChecked(int id) const {
    return SendMessageA(hwnd_, TB_ISBUTTONCHECKED, id, 0) != 0;
}

void ToolBarCtrl::EnableButton(int id, bool enable) {
    SendMessageA(hwnd_, TB_ENABLEBUTTON, id, MAKELPARAM(enable ? TRUE : FALSE, 0));
}

bool ToolBarCtrl::IsButtonEnabled(int id) const {
    return SendMessageA(hwnd_, TB_ISBUTTONENABLED, id, 0) != 0;
}

int ToolBarCtrl::GetButtonImage(int id) const {
    TBBUTTONINFOA bi{};
    bi.cbSize = sizeof bi;
    bi.dwMask = TBIF_IMAGE;
    if (SendMessageA(hwnd_, TB_GETBUTTONINFOA, id, reinterpret_cast<LPARAM>(&bi)) < 0) return -1;
    return bi.iImage;
}

void ToolBarCtrl::SetButtonImage(int id, int image) {
    TBBUTTONINFOA bi{};
    bi.cbSize = sizeof bi;
    bi.dwMask = TBIF_IMAGE;
    SendMessageA(hwnd_, TB_GETBUTTONINFOA, id, reinterpret_cast<LPARAM>(&bi));
    bi.iImage = image;
    SendMessageA(hwnd_, TB_SETBUTTONINFOA, id, reinterpret_cast<LPARAM>(&bi));
}

RECT ToolBarCtrl::GetButtonRect(int id) const {
    RECT r{};
    SendMessageA(hwnd_, TB_GETRECT, id, reinterpret_cast<LPARAM>(&r));
    return r;
}

int ToolBarCtrl::ButtonCount() const {
    return static_cast<int>(SendMessageA(hwnd_, TB_BUTTONCOUNT, 0, 0));
}

void TrackbarCtrl::SetRange(int lo, int hi) {
    SendMessageA(hwnd_, TBM_SETRANGE, TRUE, MAKELPARAM(lo, hi));
}
void TrackbarCtrl::SetPos(int pos) { SendMessageA(hwnd_, TBM_SETPOS, TRUE, pos); }
int TrackbarCtrl::GetPos() const { return static_cast<int>(SendMessageA(hwnd_, TBM_GETPOS, 0, 0)); }

namespace {

struct ColorHookData {
    const std::function<void(HWND)>* onInit;
};

constexpr UINT kColorPlaced = WM_APP + 0x5C1;
const char kColorProp[] = "ScrivColorHook";

// The chooser finishes its own layout after the hook's WM_INITDIALOG, so the caller's
// initialisation runs from a message posted there, once the dialog is complete.
UINT_PTR CALLBACK ColorHook(HWND dlg, UINT msg, WPARAM, LPARAM lp) {
    if (msg == WM_INITDIALOG) {
        const auto* cc = reinterpret_cast<const CHOOSECOLORA*>(lp);
        SetPropA(dlg, kColorProp, reinterpret_cast<HANDLE>(cc->lCustData));
        PostMessageA(dlg, kColorPlaced, 0, 0);
        return TRUE;
    }
    if (msg == kColorPlaced) {
        const auto* data = reinterpret_cast<const ColorHookData*>(GetPropA(dlg, kColorProp));
        if (data && data->onInit && *data->onInit) (*data->onInit)(dlg);
        return TRUE;
    }
    if (msg == WM_DESTROY) RemovePropA(dlg, kColorProp);
    return FALSE;
}

}  // namespace

bool RunColorChooser(HWND parent, COLORREF initial, DWORD flags, COLORREF* color,
                     const std::function<void(HWND)>& onInit) {
    static COLORREF custom[16] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
                                  0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
                                  0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
    ColorHookData data{&onInit};
    CHOOSECOLORA cc{};
    cc.lStructSize = sizeof cc;
    cc.hwndOwner = parent;
    cc.rgbResult = initial;
    cc.lpCustColors = custom;
    cc.Flags = flags | CC_RGBINIT | CC_ENABLEHOOK;
    cc.lCustData = reinterpret_cast<LPARAM>(&data);
    cc.lpfnHook = &ColorHook;
    if (!ChooseColorA(&cc)) return false;
    *color = cc.rgbResult;
    return true;
}

}  // namespace ui
