// On-demand benchmark in the simulated Word: batches of 10, 100 and 640 strokes of 32 points
// drawn with the real pointer and converted by Lexink (run through TimedLexink.dll, which times
// every host call); prints each batch's time from screen updating off to on, the part inside
// host calls, the add-in's own part, the host calls and the host process's CPU time, then the
// idle loop's CPU share over 10 s (GetProcessTimes of the host process while Annotate waits).
#include <windows.h>
#include <objbase.h>
#include <shlwapi.h>

#include <cstdio>
#include <string>
#include <vector>

#include "scriv/testing/xinput.h"
#include "timed_block.h"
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

bool SetKey(const std::wstring& key, const wchar_t* name, const std::wstring& value) {
    HKEY k;
    if (RegCreateKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &k, nullptr) != ERROR_SUCCESS)
        return false;
    LONG r = RegSetValueExW(k, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                            static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(k);
    return r == ERROR_SUCCESS;
}

// TimedLexink's class in the bench prefix, for the benchmark's duration.
struct TimedRegistration {
    bool ok = false;
    TimedRegistration() {
        std::wstring clsid = std::wstring(L"CLSID\\") + kTimedClsid;
        ok = SetKey(std::wstring(kTimedProgId) + L"\\CLSID", nullptr, kTimedClsid) &&
             SetKey(clsid + L"\\InprocServer32", nullptr, hostsim_test::exeDir() + L"\\TimedLexink.dll") &&
             SetKey(clsid + L"\\InprocServer32", L"ThreadingModel", L"Apartment");
    }
    ~TimedRegistration() {
        SHDeleteKeyW(HKEY_CLASSES_ROOT, kTimedProgId);
        SHDeleteKeyW(HKEY_CLASSES_ROOT, (std::wstring(L"CLSID\\") + kTimedClsid).c_str());
    }
};

}  // namespace

int main() {
    OleInitialize(nullptr);
    int rc = 1;
    {
        Registration reg;
        TimedRegistration timed;
        WordSession w;
        if (!reg.ok() || !timed.ok || !w.Start(L"11.0") ||
            w.ctl.put(L"MacroProgId", Var(kTimedProgId)) != S_OK || !w.StartInking()) {
            std::fprintf(stderr, "bench: the simulated Word or Lexink did not start\n");
            return 1;
        }
        HANDLE proc = OpenProcess(PROCESS_QUERY_INFORMATION | SYNCHRONIZE, FALSE, w.host.pid());
        HANDLE mapping = OpenFileMappingW(FILE_MAP_READ, FALSE, kTimedBlockName);
        const TimedBlock* block =
            mapping ? static_cast<const TimedBlock*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, sizeof(TimedBlock)))
                    : nullptr;
        if (!block) {
            std::fprintf(stderr, "bench: TimedLexink's figures are not reachable\n");
            return 1;
        }
        st::SetInputSettle(0);
        const POINT o = w.PaneOrigin();
        std::printf("%8s %8s %10s %12s %12s %11s %13s %8s\n", "strokes", "points", "batch ms", "in host ms",
                    "add-in ms", "host calls", "host CPU ms", "draw s");
        for (int n : {10, 100, 640}) {
            const long before = block->batches;
            const double t0 = Now();
            for (int k = 0; k < n; ++k) {
                // 32 points per stroke: a short slanted line, 20 columns by 16 rows of them.
                int x = o.x + 200 + (k % 20) * 24, y = o.y + 120 + ((k / 20) % 16) * 26;
                st::Drag(Line(x, y, x + 18, y + 20, 31));
            }
            const double drawn = Now();
            const double cpu0 = CpuMs(proc);
            const bool converted = WaitFor([&] { return block->batches != before; }, 120000);
            const double cpu1 = CpuMs(proc);
            if (!converted) {
                std::printf("%8d %8d  no batch converted\n", n, n * 32);
                continue;
            }
            const double total = block->totalUs / 1000.0, host = block->hostUs / 1000.0;
            std::printf("%8d %8d %10.1f %12.1f %12.1f %11lld %13.0f %8.1f\n", n, n * 32, total, host, total - host,
                        block->hostCalls, cpu1 - cpu0, (drawn - t0) / 1000.0);
            std::fflush(stdout);
            // Clear the page for the next batch.
            w.ctl.put(L"Flag", Var(false), {Var(L"bStart")});
            WaitFor([&] { return !w.Running(); }, 5000);
            w.ctl.call(L"CloseDocument");
            w.ctl.call(L"NewDocument");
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
        UnmapViewOfFile(block);
        CloseHandle(mapping);
        CloseHandle(proc);
        rc = 0;
    }
    OleUninitialize();
    return rc;
}
