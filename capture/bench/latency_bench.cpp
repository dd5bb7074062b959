// Under Wine: time from a move injected at the X server to the first pixel of its segment on
// the screen, through the real mouse hook and the ink window. Prints median and p99.
// Run on a bench display: . TREE/wine-bench.env; wine TREE/bin/inklayer_latency_bench.exe [moves]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "capture/ink_tools.h"
#include "scriv/testing/pump.h"
#include "scriv/testing/window.h"
#include "scriv/testing/xinput.h"

namespace st = scriv::testing;

int main(int argc, char** argv) {
    const int moves = argc > 1 ? std::max(10, std::atoi(argv[1])) : 300;
    if (!st::XDriver::Instance().Available()) {
        std::printf("no X driver: %s\n", st::XDriver::Instance().LastError().c_str());
        return 2;
    }
    HMODULE dll = LoadLibraryA("InklayerTest.dll");
    if (!dll) {
        std::printf("InklayerTest.dll not loaded\n");
        return 2;
    }
    auto setCapture = reinterpret_cast<int(WINAPI*)(HWND, int)>(
        reinterpret_cast<void*>(GetProcAddress(dll, "SetInkCapture")));
    auto setTools = reinterpret_cast<void(WINAPI*)(const scriv::ToolAttributes*)>(
        reinterpret_cast<void*>(GetProcAddress(dll, "InkTestSetTools")));
    if (!setCapture || !setTools) return 2;

    st::RecordingWindow target(RECT{100, 100, 1100, 900}, "latency target");
    st::PumpFor(100);
    scriv::ToolAttributes tools;
    tools.style.InkColor = RGB(255, 0, 0);
    tools.style.InkWidth = 3;
    setTools(&tools);
    if (setCapture(target.hwnd(), 1) != 1) return 2;
    setCapture(target.hwnd(), 6);

    st::ReleaseAllButtons();
    int x = 150, y = 150;
    st::MoveTo(x, y);
    st::Press();
    st::MoveTo(x + 1, y);  // the first move only starts the stroke
    x += 1;

    LARGE_INTEGER freq;
    QueryPerformanceFrequency(&freq);
    std::vector<double> us;
    int lost = 0;
    HDC screen = GetDC(nullptr);
    for (int i = 0; i < moves; ++i) {
        int nx = x + 8, ny = y;
        if (nx > 1050) {  // next row: a short diagonal, then on
            nx = 150;
            ny = y + 10;
        }
        const int mx = (x + nx) / 2, my = (y + ny) / 2;
        const std::string cmd = "move " + std::to_string(nx) + " " + std::to_string(ny);
        LARGE_INTEGER t0, t1;
        QueryPerformanceCounter(&t0);
        st::XDriver::Instance().Command(cmd);
        bool seen = false;
        for (;;) {
            st::PumpPending();
            if (GetPixel(screen, mx, my) == RGB(255, 0, 0)) {
                seen = true;
                break;
            }
            QueryPerformanceCounter(&t1);
            if ((t1.QuadPart - t0.QuadPart) > freq.QuadPart) break;
        }
        QueryPerformanceCounter(&t1);
        if (seen)
            us.push_back(1e6 * static_cast<double>(t1.QuadPart - t0.QuadPart) / freq.QuadPart);
        else
            ++lost;
        x = nx;
        y = ny;
    }
    ReleaseDC(nullptr, screen);
    st::Release();
    setCapture(target.hwnd(), 2);
    std::sort(us.begin(), us.end());
    if (us.empty()) {
        std::printf("no segment seen (%d moves)\n", moves);
        return 1;
    }
    const double median = us[us.size() / 2];
    const double p99 = us[std::min(us.size() - 1, us.size() * 99 / 100)];
    std::printf("injected move -> first segment pixel on the screen (%zu moves, %d not seen)\n",
                us.size(), lost);
    std::printf("median %.0f us, p99 %.0f us, max %.0f us\n", median, p99, us.back());
    FreeLibrary(dll);
    return 0;
}
