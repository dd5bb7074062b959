#include "scriv/testing/screen.h"

#include "scriv/testing/paths.h"
#include "scriv/testing/pump.h"
#include "scriv/testing/xinput.h"

namespace scriv::testing {

COLORREF ScreenPixel(int x, int y) {
    HDC dc = GetDC(nullptr);
    if (!dc) return CLR_INVALID;
    COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(nullptr, dc);
    return c;
}

bool WaitForPixel(int x, int y, COLORREF color, DWORD timeoutMs) {
    return PumpUntil([&] { return ScreenPixel(x, y) == color; }, timeoutMs);
}

bool Screenshot(const std::string& path) {
    std::string unix = UnixPath(path);
    if (unix.empty()) return false;
    GdiFlush();
    if (XDriver::Instance().Command("shot " + unix).rfind("ok", 0) != 0) return false;
    std::string dos = DosPath(unix);
    return !dos.empty() && GetFileAttributesA(dos.c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace scriv::testing
