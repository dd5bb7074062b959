// Paths between the Windows side and the Unix side of Wine.
#pragma once

#include <string>

namespace scriv::testing {

// Unix path of a Windows path (kernel32's wine_get_unix_file_name); a path that already starts
// with '/' is returned unchanged; "" when not on Wine or not convertible.
std::string UnixPath(const std::string& windowsPath);

// Windows path of a Unix path (wine_get_dos_file_name); "" when not convertible.
std::string DosPath(const std::string& unixPath);

// Environment variable, "" when unset.
std::string Env(const char* name);

// Unix folder for test output (screenshots, dumps): $SCRIV_OUT_DIR, else
// $SCRIV_BENCH_TREE/test-out, else the Unix path of the working directory's "test-out".
// Created when missing.
std::string OutDir();

// Windows path of a file in the folder of this process's executable (a DLL built beside the test).
std::wstring BesideExe(const std::wstring& file);

}  // namespace scriv::testing
