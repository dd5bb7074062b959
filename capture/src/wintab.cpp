#include "wintab.h"

#include <cstdint>

#include "hooks/pen/wintab_defs.h"

namespace scriv {
namespace {

namespace wt = wintab;
using wt::LogContextA;

// Cursor, buttons, x, y, normal pressure, orientation; the buttons relative.
constexpr DWORD kPacketData = wt::kPkCursor | wt::kPkButtons | wt::kPkX | wt::kPkY |
                              wt::kPkNormalPressure | wt::kPkOrientation;
constexpr DWORD kPacketMode = wt::kPkButtons;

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
    static WTInfoAFn fn = Ordinal<WTInfoAFn>(wt::kOrdWTInfoA);
    return fn ? fn(category, index, out) : 0;
}
void* WTOpenA(HWND window, LogContextA* ctx, BOOL enable) {
    static WTOpenAFn fn = Ordinal<WTOpenAFn>(wt::kOrdWTOpenA);
    return fn ? fn(window, ctx, enable) : nullptr;
}
BOOL WTClose(void* ctx) {
    static WTCloseFn fn = Ordinal<WTCloseFn>(wt::kOrdWTClose);
    return fn ? fn(ctx) : FALSE;
}
BOOL WTEnable(void* ctx, BOOL enable) {
    static WTEnableFn fn = Ordinal<WTEnableFn>(wt::kOrdWTEnable);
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
    WTInfoA(wt::kWtiDefContext, 0, &ctx);
    ctx.lcOptions |= wt::kCxoMessages;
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
