// The optional tablet interface "Wintab32.dll": presence test, bound entry points by ordinal,
// and the digitizing context opened on the target window.
#pragma once

#include <windows.h>

namespace scriv {

class Tablet {
public:
    // Whether "Wintab32.dll" can be loaded; tested once per process.
    static bool Present();

    // Opens the context (disabled) on `window`; the handle stays null on failure.
    void Open(HWND window);
    // WTEnable(false), then WTClose; drops the handle.
    void Close();
    // WTEnable on the open context; nothing without one.
    void Enable(bool enable);
    bool IsOpen() const { return context_ != nullptr; }

private:
    void* context_ = nullptr;  // HCTX
};

}  // namespace scriv
