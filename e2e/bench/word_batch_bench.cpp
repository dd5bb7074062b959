// On-demand benchmark in the simulated Word: batches of 10, 100 and 640 strokes of 32 points
// drawn with the real pointer and converted by Lexink; prints the conversion's wall time, the
// host process's CPU time meanwhile and the number of host calls, then the idle loop's CPU share
// over 10 s (GetProcessTimes of the host process while Annotate waits for ink).
#include <windows.h>
#include <objbase.h>

#include <cstdio>
#include <string>
#include <vector>

#include "scriv/testing/xinput.h"
#include "word_fixture.h"

using namespace e2e;
namespace st = scriv::testing;

namespace {

double Now() {
    LARGE_INTEGER f, c;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&c);
    return 1000.0 * static_cast<double>(c.QuadPart) / static_cast<double>(f.QuadPart);
}

// Kernel plus user time of a process in milliseconds.
double CpuMs(HANDLE process) {
    FILETIME c, e, k, u;
    if (!GetProcessTimes(process, &c, &e, &k, &u)) return -1;
    auto ms = [](FILETIME t) {
        return static_cast<double>((static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 1e4;
    };
    return ms(k) + ms(u);
}

}  // namespace

int main() {
    OleInitialize(nullptr);
    int rc = 1;
    {
        Registration reg;
        WordSession w;
        if (!reg.ok() || !w.Start(L"11.0") || !w.StartInking()) {
            std::fprintf(stderr, "bench: the simulated Word or Lexink did not start\n");
            return 1;
        }
        HANDLE proc = OpenProcess(PROCESS_QUERY_INFORMATION | SYNCHRONIZE, FALSE, w.host.pid());
        w.ctl.put(L"Recording", Var(true));
        st::SetInputSettle(0);
        const POINT o = w.PaneOrigin();
        std::printf("%8s %8s %14s %16s %12s %12s\n", "strokes", "points", "convert ms", "host CPU ms", "host calls",
                    "draw s");
        std::wstring list = w.Property(L"UndoAnnotateInk");
        for (int n : {10, 100, 640}) {
            w.ctl.call(L"ClearCalls");
            const double t0 = Now();
            for (int k = 0; k < n; ++k) {
                // 32 points per stroke: a short slanted line, 20 columns by 16 rows of them.
                int x = o.x + 200 + (k % 20) * 24, y = o.y + 120 + ((k / 20) % 16) * 26;
                st::Drag(Line(x, y, x + 18, y + 20, 31));
            }
            const double drawn = Now();
            const double cpu0 = CpuMs(proc);
            int polls = 0;
            WaitFor([&] { ++polls; return w.Property(L"UndoAnnotateInk") != list; }, 60000);
            const double done = Now();
            const double cpu1 = CpuMs(proc);
            list = w.Property(L"UndoAnnotateInk");
            json calls = json::parse(w.ctl.call(L"Calls").value.toUtf8(), nullptr, false);
            // Each poll above is 4 recorded calls of this process, not of the add-in.
            const long hostCalls = calls.is_array() ? static_cast<long>(calls.size()) - 4L * (polls + 1) : -1;
            // The capture library hands the batch out 1000 ms after the last pen-up.
            std::printf("%8d %8d %14.0f %16.0f %12ld %12.1f\n", n, n * 32, done - drawn - 1000.0, cpu1 - cpu0,
                        hostCalls, (drawn - t0) / 1000.0);
            std::fflush(stdout);
            // Clear the page for the next batch.
            w.ctl.put(L"Flag", Var(false), {Var(L"bStart")});
            WaitFor([&] { return !w.Running(); }, 5000);
            w.ctl.call(L"CloseDocument");
            w.ctl.call(L"NewDocument");
            list = w.Property(L"UndoAnnotateInk");
            w.StartInking();
        }
        // The idle loop.
        hostsim_test::pumpFor(1000);
        const double c0 = CpuMs(proc), t0 = Now();
        Sleep(10000);
        const double c1 = CpuMs(proc), t1 = Now();
        std::printf("idle loop: host CPU %.0f ms over %.1f s = %.2f %% of one core\n", c1 - c0, (t1 - t0) / 1000,
                    100.0 * (c1 - c0) / (t1 - t0));
        w.StopInking();
        CloseHandle(proc);
        rc = 0;
    }
    OleUninitialize();
    return rc;
}
