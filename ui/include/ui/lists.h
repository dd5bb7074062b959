// List box and combo box wrappers over existing child controls.
#pragma once

#include <windows.h>

#include <string>

namespace ui {

class ListBoxCtrl {
public:
    void Attach(HWND h) { hwnd_ = h; }
    HWND Hwnd() const { return hwnd_; }
    int AddString(const char* text);
    int InsertString(int index, const char* text);  // -1 appends
    int DeleteString(int index);                    // returns the remaining count
    void ResetContent();
    int GetCount() const;
    int GetCurSel() const;  // LB_ERR (-1) without selection
    void SetCurSel(int index);
    void* GetItemData(int index) const;
    void SetItemData(int index, void* data);
    std::string GetText(int index) const;
    int FindStringExact(int start, const char* text) const;  // case-insensitive; -1 if none
    int SelectString(int start, const char* prefix);         // case-insensitive prefix; -1 if none
    RECT GetItemRect(int index) const;

private:
    HWND hwnd_ = nullptr;
};

class ComboBoxCtrl {
public:
    void Attach(HWND h) { hwnd_ = h; }
    HWND Hwnd() const { return hwnd_; }
    int AddString(const char* text);
    void ResetContent();
    int GetCount() const;
    int GetCurSel() const;
    void SetCurSel(int index);

private:
    HWND hwnd_ = nullptr;
};

}  // namespace ui
