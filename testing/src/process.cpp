#include "scriv/testing/process.h"

namespace scriv::testing {

DWORD RunProcess(std::wstring commandLine, DWORD timeoutMs) {
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return kNotStarted;
    WaitForSingleObject(pi.hProcess, timeoutMs);
    DWORD code = kNotStarted;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return code;
}

DWORD Regsvr32(const std::wstring& args) { return RunProcess(L"regsvr32.exe /s " + args, 60000); }

}  // namespace scriv::testing
