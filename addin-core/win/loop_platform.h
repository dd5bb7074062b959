// The Win32 calls of the annotation loop.
#pragma once

#include "annotate_loop.h"

namespace inkcore {

class Win32LoopPlatform : public LoopPlatform {
public:
    WindowHandle FocusWindow() override;
    void SetFocusWindow(WindowHandle window) override;
    WindowHandle TopWindowOf(WindowHandle window) override;
    void ClearPreviousWindowProcUnlessInstalled() override;
    void SetCaptureWindow(WindowHandle window) override;
    void Subclass(WindowHandle top) override;
    void Unsubclass(WindowHandle top) override;
    ScreenPoint ScreenToClient(WindowHandle window, ScreenPoint p) override;
    void PostMouse(WindowHandle window, uint32_t message, uint32_t wParam, uint32_t lParam) override;
    // Dispatches everything in the thread's queue and returns.
    void PumpMessages() override;
    void Sleep(int ms) override;
};

}  // namespace inkcore
