// The ink window side of the panel's Wine tests: a real hidden window owning the panel, on its
// own UI thread so the test thread can drive the mouse while the panel's menus and dialogs run
// their loops.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <thread>

#include "panel/control_panel.h"

namespace scriv::paneltest {

inline constexpr UINT WM_RUN = WM_APP + 7;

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

class InkSide : public InkWindowLink {
public:
    ToolAttributes tools;
    int status = 1;
    bool exitPending = false;
    int cursorRebuilds = 0;
    CDlgControlPanel* panel = nullptr;
    HWND owner = nullptr;

    InkSide() {
        thread_ = std::thread([this] { Main(); });
        while (!ready_) Sleep(5);
    }
    ~InkSide() {
        Run([this] {
            delete panel;
            panel = nullptr;
            DestroyWindow(owner);
        });
        PostThreadMessageA(threadId_, WM_QUIT, 0, 0);
        thread_.join();
    }
    // Runs f on the panel's thread and waits for it.
    void Run(const std::function<void()>& f) {
        SendMessageA(owner, WM_RUN, 0, reinterpret_cast<LPARAM>(&f));
    }
    DWORD ThreadId() const { return threadId_; }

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

private:
    static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
        if (m == WM_RUN) {
            (*reinterpret_cast<const std::function<void()>*>(l))();
            return 0;
        }
        return DefWindowProcA(h, m, w, l);
    }
    void Main() {
        threadId_ = GetCurrentThreadId();
        WNDCLASSA wc{};
        wc.lpfnWndProc = &Proc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "ScrivPanelTestInk";
        RegisterClassA(&wc);
        owner = CreateWindowExA(0, wc.lpszClassName, "ink", WS_POPUP, 0, 0, 10, 10, nullptr,
                                nullptr, wc.hInstance, nullptr);
        MSG msg;
        PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
        ready_ = true;
        while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
            if (panel && panel->Hwnd() && IsDialogMessageA(panel->Hwnd(), &msg)) continue;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    std::thread thread_;
    DWORD threadId_ = 0;
    std::atomic<bool> ready_{false};
};

}  // namespace scriv::paneltest
