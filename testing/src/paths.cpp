#include "scriv/testing/paths.h"

#include <windows.h>

#include <vector>

namespace scriv::testing {

std::string Env(const char* name) {
    char buf[32768];
    DWORD n = GetEnvironmentVariableA(name, buf, sizeof buf);
    if (n == 0 || n >= sizeof buf) return {};
    return std::string(buf, n);
}

std::string UnixPath(const std::string& windowsPath) {
    if (!windowsPath.empty() && windowsPath[0] == '/') return windowsPath;
    using Fn = char*(CDECL*)(LPCWSTR);
    auto fn = reinterpret_cast<Fn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    if (!fn) return {};
    int n = MultiByteToWideChar(CP_ACP, 0, windowsPath.c_str(), -1, nullptr, 0);
    if (n <= 0) return {};
    std::vector<wchar_t> wide(static_cast<size_t>(n));
    MultiByteToWideChar(CP_ACP, 0, windowsPath.c_str(), -1, wide.data(), n);
    char* unix = fn(wide.data());
    if (!unix) return {};
    std::string out = unix;
    HeapFree(GetProcessHeap(), 0, unix);
    return out;
}

std::string DosPath(const std::string& unixPath) {
    using Fn = WCHAR*(CDECL*)(LPCSTR);
    auto fn = reinterpret_cast<Fn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_dos_file_name")));
    if (!fn) return {};
    WCHAR* dos = fn(unixPath.c_str());
    if (!dos) return {};
    int n = WideCharToMultiByte(CP_ACP, 0, dos, -1, nullptr, 0, nullptr, nullptr);
    std::string out;
    if (n > 1) {
        out.resize(static_cast<size_t>(n));
        WideCharToMultiByte(CP_ACP, 0, dos, -1, out.data(), n, nullptr, nullptr);
        out.resize(static_cast<size_t>(n - 1));
    }
    HeapFree(GetProcessHeap(), 0, dos);
    return out;
}

std::string OutDir() {
    std::string dir = Env("SCRIV_OUT_DIR");
    if (dir.empty()) {
        std::string tree = Env("SCRIV_BENCH_TREE");
        if (!tree.empty()) dir = tree + "/test-out";
    }
    if (dir.empty()) {
        char cwd[MAX_PATH];
        if (GetCurrentDirectoryA(MAX_PATH, cwd)) dir = UnixPath(std::string(cwd) + "\\test-out");
    }
    if (dir.empty()) return {};
    std::string dos = DosPath(dir);
    if (!dos.empty()) CreateDirectoryA(dos.c_str(), nullptr);
    return dir;
}

std::wstring BesideExe(const std::wstring& file) {
    wchar_t exe[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring p(exe, n);
    return p.substr(0, p.find_last_of(L"\\/") + 1) + file;
}

}  // namespace scriv::testing
