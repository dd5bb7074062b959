// Screen probes: pixels of the screen device context and PNG screenshots.
#pragma once

#include <windows.h>

#include <string>

namespace scriv::testing {

// GetPixel on GetDC(NULL); CLR_INVALID when unreadable.
COLORREF ScreenPixel(int x, int y);

// Pumps until the screen pixel at (x, y) is `color`.
bool WaitForPixel(int x, int y, COLORREF color, DWORD timeoutMs = 2000);

// PNG of the whole X screen, through the X driver (ImageMagick import). `path` is a Unix path
// or a Windows path (converted with UnixPath). Returns false when no file was written.
bool Screenshot(const std::string& path);

}  // namespace scriv::testing
