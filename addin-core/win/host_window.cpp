#include "host_window.h"

#include "window_rules.h"

namespace inkcore {

HostWindowState& HostWindow() {
    static HostWindowState state;
    return state;
}

void SubclassHostWindow(HWND window) {
    HostWindowState& s = HostWindow();
    s.HostTopWindow = window;
    s.ActivationState = kJustInstalled;
    s.PreviousWindowProc = reinterpret_cast<WNDPROC>(
        SetWindowLongA(window, GWL_WNDPROC, reinterpret_cast<LONG>(&HostWindowProc)));
}

void UnsubclassHostWindow(HWND window) {
    HostWindowState& s = HostWindow();
    if (!s.PreviousWindowProc) return;
    SetWindowLongA(window, GWL_WNDPROC, reinterpret_cast<LONG>(s.PreviousWindowProc));
    s.PreviousWindowProc = nullptr;
}

LRESULT CALLBACK HostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    HostWindowState& s = HostWindow();
    if (window == s.HostTopWindow) {
        ActivationEvent e = ClassifyActivation(message, static_cast<uint32_t>(wParam), s.WatchSize);
        if (e != ActivationEvent::None) {
            int command = 0;
            s.ActivationState = NextActivationState(s.ActivationState, e, &command);
            if (command != 0 && s.Capture) {
                s.Capture->SetInkCapture(reinterpret_cast<WindowHandle>(s.CaptureWindow), command);
            }
        }
    }
    WNDPROC previous = s.PreviousWindowProc;
    if (!previous) return DefWindowProcA(window, message, wParam, lParam);
    return CallWindowProcA(previous, window, message, wParam, lParam);
}

bool HostWindowProcInstalled() {
    HostWindowState& s = HostWindow();
    return s.PreviousWindowProc && s.HostTopWindow && IsWindow(s.HostTopWindow) &&
           GetWindowLongA(s.HostTopWindow, GWL_WNDPROC) == reinterpret_cast<LONG>(&HostWindowProc);
}

void ClearPreviousWindowProcUnlessInstalled() {
    if (!HostWindowProcInstalled()) HostWindow().PreviousWindowProc = nullptr;
}

HWND TopWindowOf(HWND window) {
    HWND top = window;
    for (HWND p = GetParent(top); p; p = GetParent(top)) top = p;
    return top;
}

HWND PromptOwner() {
    if (HWND top = HostWindow().HostTopWindow) return top;
    if (HWND focus = GetFocus()) return TopWindowOf(focus);
    return GetActiveWindow();
}

void PumpPendingMessages() {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
}

}  // namespace inkcore
