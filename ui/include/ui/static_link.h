// A static text control made a hyperlink: underlined, in link colours, with a hand cursor,
// opening its target through the shell when clicked.
#pragma once

#include <windows.h>

#include <string>

namespace ui {

class CStaticLink {
public:
    static constexpr COLORREF kUnvisited = 0xFF0000;  // blue
    static constexpr COLORREF kVisited = 0x800080;    // purple

    // Opens a target with the shell's "open" verb.
    struct Navigator {
        // The ShellExecute result (above 32 on success); 0 for an empty target.
        INT_PTR Navigate(const std::string& target) const;
    };

    // An empty target: the string resource numbered like the control, else its own text.
    explicit CStaticLink(std::string target = {}, bool deleteOnDestroy = false)
        : target_(std::move(target)), deleteOnDestroy_(deleteOnDestroy) {}
    ~CStaticLink();
    CStaticLink(const CStaticLink&) = delete;
    CStaticLink& operator=(const CStaticLink&) = delete;

    // Subclasses the existing static control `id` of `parent`.
    bool SubclassDlgItem(UINT id, HWND parent);
    bool Subclass(HWND control);
    HWND Hwnd() const { return hwnd_; }

    void SetTarget(std::string target) { target_ = std::move(target); }
    const std::string& Target() const { return target_; }
    COLORREF Color() const { return color_; }

    // The parent's WM_CTLCOLORSTATIC for this control: the brush to return, or null when the
    // control is not a text static and the message keeps its default handling.
    HBRUSH OnCtlColor(HDC dc);

    // The process's hand cursor (loaded on first use; null when none could be loaded).
    static HCURSOR HandCursor();

private:
    static LRESULT CALLBACK Proc(HWND h, UINT msg, WPARAM wp, LPARAM lp);
    void OnClick();
    bool IsTextStatic() const;
    void UseUnderlinedFont();

    std::string target_;
    COLORREF color_ = kUnvisited;
    HFONT font_ = nullptr;  // underlined copy of the control's font
    bool deleteOnDestroy_;
    Navigator navigator_;
    HWND hwnd_ = nullptr;
    WNDPROC oldProc_ = nullptr;
};

}  // namespace ui
