// A stand-in for the capture library's exports, built twice with different STUB_ID values, to
// see which file the add-in binds.
#include <windows.h>

extern "C" {
int WINAPI SetInkCapture(HWND, int command) { return STUB_ID * 100 + command; }
int WINAPI PollInkStatus(HWND) { return STUB_ID; }
void* WINAPI GetInkData(HWND) {
    static char header[8];
    return header;
}
int WINAPI InkProcessed(HWND) { return 1; }
}
