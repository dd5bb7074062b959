#include "ui/lists.h"

#include <vector>

namespace ui {

int ListBoxCtrl::AddString(const char* text) {
    return static_cast<int>(SendMessageA(hwnd_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
}
int ListBoxCtrl::InsertString(int index, const char* text) {
    return static_cast<int>(
        SendMessageA(hwnd_, LB_INSERTSTRING, index, reinterpret_cast<LPARAM>(text)));
}
int ListBoxCtrl::DeleteString(int index) {
    return static_cast<int>(SendMessageA(hwnd_, LB_DELETESTRING, index, 0));
}
void ListBoxCtrl::ResetContent() { SendMessageA(hwnd_, LB_RESETCONTENT, 0, 0); }
int ListBoxCtrl::GetCount() const {
    return static_cast<int>(SendMessageA(hwnd_, LB_GETCOUNT, 0, 0));
}
int ListBoxCtrl::GetCurSel() const {
    return static_cast<int>(SendMessageA(hwnd_, LB_GETCURSEL, 0, 0));
}
void ListBoxCtrl::SetCurSel(int index) { SendMessageA(hwnd_, LB_SETCURSEL, index, 0); }
void* ListBoxCtrl::GetItemData(int index) const {
    const LRESULT r = SendMessageA(hwnd_, LB_GETITEMDATA, index, 0);
    return r == LB_ERR ? nullptr : reinterpret_cast<void*>(r);
}
void ListBoxCtrl::SetItemData(int index, void* data) {
    SendMessageA(hwnd_, LB_SETITEMDATA, index, reinterpret_cast<LPARAM>(data));
}
std::string ListBoxCtrl::GetText(int index) const {
    const LRESULT len = SendMessageA(hwnd_, LB_GETTEXTLEN, index, 0);
    if (len == LB_ERR) return {};
    std::vector<char> buf(static_cast<size_t>(len) + 1, '\0');
    SendMessageA(hwnd_, LB_GETTEXT, index, reinterpret_cast<LPARAM>(buf.data()));
    return buf.data();
}
int ListBoxCtrl::FindStringExact(int start, const char* text) const {
    return static_cast<int>(
        SendMessageA(hwnd_, LB_FINDSTRINGEXACT, start, reinterpret_cast<LPARAM>(text)));
}
int ListBoxCtrl::SelectString(int start, const char* prefix) {
    return static_cast<int>(
        SendMessageA(hwnd_, LB_SELECTSTRING, start, reinterpret_cast<LPARAM>(prefix)));
}
RECT ListBoxCtrl::GetItemRect(int index) const {
    RECT r{};
    SendMessageA(hwnd_, LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&r));
    return r;
}

int ComboBoxCtrl::AddString(const char* text) {
    return static_cast<int>(SendMessageA(hwnd_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
}
void ComboBoxCtrl::ResetContent() { SendMessageA(hwnd_, CB_RESETCONTENT, 0, 0); }
int ComboBoxCtrl::GetCount() const {
    return static_cast<int>(SendMessageA(hwnd_, CB_GETCOUNT, 0, 0));
}
int ComboBoxCtrl::GetCurSel() const {
    return static_cast<int>(SendMessageA(hwnd_, CB_GETCURSEL, 0, 0));
}
void ComboBoxCtrl::SetCurSel(int index) { SendMessageA(hwnd_, CB_SETCURSEL, index, 0); }

}  // namespace ui
