// Thin wrappers of the common controls used by the capture library's windows.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <functional>

namespace ui {

// Registers the comctl32 classes (toolbar, trackbar, tooltips) once per process.
void InitCommonControlsOnce();

// A comctl32 toolbar; the window is a child of its owner and dies with it.
class ToolBarCtrl {
public:
    HWND Hwnd() const { return hwnd_; }
    bool Create(DWORD style, HWND parent, UINT id);
    void SetBitmapSize(int cx, int cy);
    int AddBitmap(HINSTANCE inst, UINT bitmapId, int count);
    int AddString(const char* text);  // one string; returns its index
    bool AddButton(const TBBUTTON& b);
    void SetExtendedStyle(DWORD ex);
    void AutoSize();
    void CheckButton(int id, bool check);
    bool IsButtonChecked(int id) const;
    void EnableButton(int id, bool enable);
    bool IsButtonEnabled(int id) const;
    int GetButtonImage(int id) const;
    void SetButtonImage(int id, int image);
    RECT GetButtonRect(int id) const;  // toolbar client coordinates
    int ButtonCount() const;

protected:
    HWND hwnd_ = nullptr;
};

// A trackbar (slider) control bound to an existing child window.
class TrackbarCtrl {
public:
    void Attach(HWND h) { hwnd_ = h; }
    HWND Hwnd() const { return hwnd_; }
    void SetRange(int lo, int hi);
    void SetPos(int pos);
    int GetPos() const;

private:
    HWND hwnd_ = nullptr;
};

// A menu handle destroyed with the object.
class MenuHandle {
public:
    MenuHandle() = default;
    explicit MenuHandle(HMENU h) : h_(h) {}
    ~MenuHandle() { Reset(); }
    MenuHandle(const MenuHandle&) = delete;
    MenuHandle& operator=(const MenuHandle&) = delete;
    HMENU get() const { return h_; }
    void Reset(HMENU h = nullptr) {
        if (h_) DestroyMenu(h_);
        h_ = h;
    }
    HMENU Release() {
        HMENU h = h_;
        h_ = nullptr;
        return h;
    }

private:
    HMENU h_ = nullptr;
};

// The standard colour chooser, owned by `parent`. `onInit` runs when the dialog initialises
// (to place it). Returns true on OK with the chosen colour in *color.
bool RunColorChooser(HWND parent, COLORREF initial, DWORD flags, COLORREF* color,
                     const std::function<void(HWND)>& onInit);

}  // namespace ui
