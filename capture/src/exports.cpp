// The five exports: Windows standard calling convention, undecorated names (inklayer.def).
#include <windows.h>

#include "capture_app.h"

using scriv::App;

extern "C" {

int WINAPI SetInkCapture(HWND window, int command) {
    try {
        return App().SetInkCapture(window, command);
    } catch (...) {
        return 0;
    }
}

int WINAPI PollInkStatus(HWND window) {
    try {
        return App().PollInkStatus(window);
    } catch (...) {
        return scriv::kStatusNotCapturing;
    }
}

scriv::InkBatch* WINAPI GetInkData(HWND window) {
    try {
        return App().GetInkData(window);
    } catch (...) {
        return nullptr;
    }
}

void WINAPI GetInkDataString(HWND window, char* buffer) {
    try {
        App().GetInkDataString(window, buffer);
    } catch (...) {
    }
}

int WINAPI InkProcessed(HWND window) {
    try {
        return App().InkProcessed(window);
    } catch (...) {
        return 0;
    }
}

#if SCRIV_INKLAYER_TEST
// Test build only: set and read the tool state as the control panel would, and read back the cursor.
void WINAPI InkTestSetTools(const scriv::ToolAttributes* tools) {
    if (auto* ink = App().Ink(); ink && tools) {
        ink->Tools() = *tools;
        ink->SetToolCursor(true);
    }
}
void WINAPI InkTestGetTools(scriv::ToolAttributes* tools) {
    if (auto* ink = App().Ink(); ink && tools) *tools = ink->Tools();
}
HCURSOR WINAPI InkTestCursor() { return App().Ink() ? App().Ink()->Cursor() : nullptr; }
HWND WINAPI InkTestWindow() { return App().Ink() ? App().Ink()->Hwnd() : nullptr; }
#endif
}
