#include "wintab.h"

#include <cstdint>

namespace scriv {
namespace {

// The fields of Wintab's LOGCONTEXTA, in its layout.
struct LogContextA {
    char lcName[40];
    UINT lcOptions, lcStatus, lcLocks, lcMsgBase, lcDevice, lcPktRate;
    DWORD lcPktData, lcPktMode, lcMoveMask, lcBtnDnMask, lcBtnUpMask;
    LONG lcInOrgX, lcInOrgY, lcInOrgZ, lcInExtX, lcInExtY, lcInExtZ;
    LONG lcOutOrgX, lcOutOrgY, lcOutOrgZ, lcOutExtX, lcOutExtY, lcOutExtZ;
    DWORD lcSensX, lcSensY, lcSensZ;
    BOOL lcSysMode;
    int lcSysOrgX, lcSysOrgY, lcSysExtX, lcSysExtY;
    DWORD lcSysSensX, lcSysSensY;
};
static_assert(sizeof(LogContextA) == 172, "LOGCONTEXTA layout");

constexpr UINT kWtiDefContext = 3;
constexpr UINT kCxoMessages = 0x0004;
constexpr DWORD kPacketData = 0x15E0;  // cursor, buttons, x, y, normal pressure, orientation
constexpr DWORD kPacketMode = 0x0040;  // buttons relative

using WTInfoAFn = UINT(WINAPI*)(UINT, UINT, void*);
using WTOpenAFn = void*(WINAPI*)(HWND, LogContextA*, BOOL);
using WTCloseFn = BOOL(WINAPI*)(void*);
using WTEnableFn = BOOL(WINAPI*)(void*, BOOL);

HMODULE WintabModule() {
    static HMODULE module = [] {
        UINT old = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
        HMODULE m = LoadLibraryA("Wintab32.dll");
        SetErrorMode(old);
        return m;
    }();
    return module;
}

template <typename Fn>
Fn Ordinal(WORD ordinal) {
    HMODULE m = WintabModule();
    if (!m) return nullptr;
    return reinterpret_cast<Fn>(
        reinterpret_cast<void*>(GetProcAddress(m, MAKEINTRESOURCEA(ordinal))));
}

UINT WTInfoA(UINT category, UINT index, void* out) {
    static WTInfoAFn fn = Ordinal<WTInfoAFn>(20);
    return fn ? fn(category, index, out) : 0;
}
void* WTOpenA(HWND window, LogContextA* ctx, BOOL enable) {
    static WTOpenAFn fn = Ordinal<WTOpenAFn>(21);
    return fn ? fn(window, ctx, enable) : nullptr;
}
BOOL WTClose(void* ctx) {
    static WTCloseFn fn = Ordinal<WTCloseFn>(22);
    return fn ? fn(ctx) : FALSE;
}
BOOL WTEnable(void* ctx, BOOL enable) {
    static WTEnableFn fn = Ordinal<WTEnableFn>(40);
    return fn ? fn(ctx, enable) : FALSE;
}

}  // namespace

bool Tablet::Present() {
    static const bool present = [] {
        HMODULE m = LoadLibraryA("Wintab32.dll");
        if (!m) return false;
        FreeLibrary(m);
        return true;
    }();
    return present;
}

void Tablet::Open(HWND window) {
    LogContextA ctx{};
    WTInfoA(kWtiDefContext, 0, &ctx);
    ctx.lcOptions |= kCxoMessages;
    ctx.lcPktData = kPacketData;
    ctx.lcPktMode = kPacketMode;
    context_ = WTOpenA(window, &ctx, FALSE);
}

void Tablet::Close() {
    if (!context_) return;
    WTEnable(context_, FALSE);
    WTClose(context_);
    context_ = nullptr;
}

void Tablet::Enable(bool enable) {
    if (context_) WTEnable(context_, enable ? TRUE : FALSE);
}

}  // namespace scriv
