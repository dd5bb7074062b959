// What an add-in's COM server must show: identities, names and the dual interface's methods in
// table order. Each add-in's server test defines kAddin.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <vector>

struct AddinParam {
    const char* name;
    VARTYPE pointee;  // the by-reference parameter's element type
};

struct AddinMethod {
    const char* name;
    MEMBERID id;
    std::vector<AddinParam> params;
};

struct AddinIdentity {
    const wchar_t* dll;
    const wchar_t* clsid;
    const wchar_t* iid;
    const wchar_t* libid;
    const wchar_t* progId;
    const char* className;
    const char* interfaceName;
    const char* helpString;
    std::vector<AddinMethod> methods;  // UndoScratchErase last
};

extern const AddinIdentity kAddin;
