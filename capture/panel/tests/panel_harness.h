// The ink window side of the panel's Wine tests: a real hidden window owning the panel, on its
// own UI thread so the test thread can drive the mouse while the panel's menus and dialogs run
// their loops.
#pragma once

#include <windows.h>

#include "panel/control_panel.h"
#include "ui_thread.h"

namespace scriv::paneltest {

inline HKEY CreateKey(const char* path) {
    HKEY h = nullptr;
    RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr);
    return h;
}

inline int StoredDword(const char* name) {
    int v;
    ReadUserDword(kProductKey, name, &v);
    return v;
}

// Run, Post and ThreadId are the UI thread's; `owner` is its window.
class InkSide : public InkWindowLink, public UiThread {
public:
    ToolAttributes tools;
    int status = 1;
    bool exitPending = false;
    int cursorRebuilds = 0;
    CDlgControlPanel* panel = nullptr;
    HWND owner = nullptr;

    InkSide() {
        Start([this] { owner = Window(); }, [this](MSG& msg) {
            return panel && panel->Hwnd() && IsDialogMessageA(panel->Hwnd(), &msg);
        });
    }
    ~InkSide() {
        Run([this] {
            delete panel;
            panel = nullptr;
        });
        Stop();
    }

    // What the ink window does at its initialisation.
    void CreatePanel() {
        Run([this] {
            panel = new CDlgControlPanel(*this);
            ASSERT_TRUE(panel->Create(owner));
            panel->PlaceAtCreation();
            tools = ToolAttributes{};
            panel->ApplyCurrentTool();
        });
    }
    void DestroyPanel() {
        Run([this] {
            delete panel;
            panel = nullptr;
        });
    }
    HWND PanelHwnd() {
        HWND h = nullptr;
        Run([&] { h = panel ? panel->Hwnd() : nullptr; });
        return h;
    }
    void Command(int id) { SendMessageA(PanelHwnd(), WM_COMMAND, MAKEWPARAM(id, 0), 0); }
    ToolAttributes Tools() const {
        ToolAttributes t;
        const_cast<InkSide*>(this)->Run([&] { t = tools; });
        return t;
    }

    // InkWindowLink
    ToolAttributes& Tools() override { return tools; }
    void SetToolCursor(bool rebuild) override { cursorRebuilds += rebuild; }
    int CaptureStatus() const override { return status; }
    void SetExitPending() override { exitPending = true; }
    void SetStatusEnded() override { status = 8; }
    void MovePanelToStoredPosition() override {
        if (panel) panel->MoveToStoredPosition();
    }
};

}  // namespace scriv::paneltest
