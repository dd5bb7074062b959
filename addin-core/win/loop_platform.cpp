#include "loop_platform.h"

#include <windows.h>

#include "host_window.h"

namespace inkcore {

namespace {
HWND H(WindowHandle w) { return reinterpret_cast<HWND>(w); }
WindowHandle W(HWND h) { return reinterpret_cast<WindowHandle>(h); }
}  // namespace

WindowHandle Win32LoopPlatform::FocusWindow() { return W(GetFocus()); }
void Win32LoopPlatform::SetFocusWindow(WindowHandle window) { SetFocus(H(window)); }
WindowHandle Win32LoopPlatform::TopWindowOf(WindowHandle window) { return W(inkcore::TopWindowOf(H(window))); }
void Win32LoopPlatform::ClearPreviousWindowProcUnlessInstalled() {
    inkcore::ClearPreviousWindowProcUnlessInstalled();
}
void Win32LoopPlatform::SetCaptureWindow(WindowHandle window) { HostWindow().CaptureWindow = H(window); }
void Win32LoopPlatform::Subclass(WindowHandle top) { SubclassHostWindow(H(top)); }
void Win32LoopPlatform::Unsubclass(WindowHandle top) { UnsubclassHostWindow(H(top)); }

ScreenPoint Win32LoopPlatform::ScreenToClient(WindowHandle window, ScreenPoint p) {
    POINT pt{p.x, p.y};
    ::ScreenToClient(H(window), &pt);
    return {pt.x, pt.y};
}

void Win32LoopPlatform::PostMouse(WindowHandle window, uint32_t message, uint32_t wParam, uint32_t lParam) {
    PostMessageA(H(window), message, wParam, static_cast<LPARAM>(lParam));
}

void Win32LoopPlatform::PumpMessages() {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
}

void Win32LoopPlatform::Sleep(int ms) { ::Sleep(static_cast<DWORD>(ms)); }

}  // namespace inkcore
