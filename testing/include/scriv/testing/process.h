// Programs a test starts and waits for: regsvr32, a server's own registration run.
#pragma once

#include <windows.h>

#include <string>

namespace scriv::testing {

inline constexpr DWORD kNotStarted = 0xFFFFFFFF;

// Starts commandLine (CreateProcessW, inheriting nothing) and waits up to timeoutMs for it to end:
// its exit code, STILL_ACTIVE when it is still running, kNotStarted when it could not start.
DWORD RunProcess(std::wstring commandLine, DWORD timeoutMs);

// "regsvr32.exe /s " + args, 60 s at most: 0 when the server registered (or, with /u, unregistered).
DWORD Regsvr32(const std::wstring& args);

}  // namespace scriv::testing
