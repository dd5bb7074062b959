#include "panel/list_rename.h"

#include <string>

#include "settings/profile_record.h"

namespace scriv {

void ListRename::Begin(HWND owner, const ui::ListBoxCtrl& list, int extraHeight, bool selectAll) {
    const int sel = list.GetCurSel();
    if (sel < 0) return;
    RECT r = list.GetItemRect(sel);
    MapWindowPoints(list.Hwnd(), owner, reinterpret_cast<POINT*>(&r), 2);
    r.bottom += extraHeight;
    SetWindowPos(edit_, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_SHOWWINDOW);
    active_ = true;
    index_ = sel;
    SetFocus(edit_);
    const std::string text = list.GetText(sel);
    SetWindowTextA(edit_, text.c_str());
    SendMessageA(edit_, EM_LIMITTEXT, kMaxProfileName, 0);
    const int len = static_cast<int>(text.size());
    SendMessageA(edit_, EM_SETSEL, selectAll ? 0 : len, len);
}

bool ListRename::End() {
    if (!active_) return false;
    active_ = false;
    ShowWindow(edit_, SW_HIDE);
    return true;
}

void ListRename::Resume() {
    active_ = true;
    ShowWindow(edit_, SW_SHOWNA);
    SetFocus(edit_);
}

}  // namespace scriv
