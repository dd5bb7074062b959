// The rename field laid over a list box row (the profile dialog, the settings sheet's pages).
// It ends once the click that took its focus away is over, so that no message box opens while
// the clicked control holds the mouse.
#pragma once

#include <windows.h>

#include "ui/lists.h"

namespace scriv {

class ListRename {
public:
    static constexpr UINT kMsgEnd = WM_APP + 1;  // posted to the field's owner
    static constexpr UINT_PTR kTimerEnd = 1;

    void Attach(HWND edit) { edit_ = edit; }
    HWND Edit() const { return edit_; }
    bool Active() const { return active_; }
    int Index() const { return index_; }  // the row the rename began on

    // Lays the field over the selected row of `list` (a child of `owner`), `extraHeight` pixels
    // taller, and gives it the row's text, all selected or with the caret at its end.
    void Begin(HWND owner, const ui::ListBoxCtrl& list, int extraHeight, bool selectAll);
    // Hides the field; false when no rename was open.
    bool End();
    // Forgets an open rename and leaves the field as it is (its dialog is closing).
    void Drop() { active_ = false; }
    // Shows the field again, with the focus, for another try.
    void Resume();
    // The field lost the focus: its end comes once the click that took it is over.
    static void PostEnd(HWND owner) { PostMessageA(owner, kMsgEnd, 0, 0); }

    // kMsgEnd and its timer; true when `msg` was one of them. `end` ends the rename when it is
    // still open and the focus is elsewhere (a rename begun since, by Add or Copy, goes on).
    template <typename End>
    bool OnMessage(HWND owner, UINT msg, WPARAM wp, LRESULT* result, End end) {
        if (msg == kMsgEnd) {
            if (GetKeyState(VK_LBUTTON) < 0)
                SetTimer(owner, kTimerEnd, 20, nullptr);  // still inside the click
            else if (active_ && GetFocus() != edit_)
                end();
        } else if (msg == WM_TIMER && wp == kTimerEnd) {
            KillTimer(owner, kTimerEnd);
            PostEnd(owner);
        } else {
            return false;
        }
        *result = 0;
        return true;
    }

private:
    HWND edit_ = nullptr;
    bool active_ = false;
    int index_ = -1;
};

}  // namespace scriv
