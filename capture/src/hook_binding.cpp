#include "hook_binding.h"

#if SCRIV_LINK_MOUSETAP
#include "mousetap.h"
#endif

namespace scriv {
namespace {

// Caller-pops entry points of a hook library, resolved once by name.
using HookFn = int(__cdecl*)(HWND, HWND);
using UnhookFn = int(__cdecl*)(HWND);
using FlagFn = void(__cdecl*)(HWND, bool);

FARPROC Bind(const char* dll, const char* name) {
    HMODULE m = GetModuleHandleA(dll);
    if (!m) m = LoadLibraryA(dll);  // kept loaded: hooks point into it
    return m ? GetProcAddress(m, name) : nullptr;
}

template <typename Fn>
Fn Entry(const char* dll, const char* name) {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(Bind(dll, name)));
}

}  // namespace

#if SCRIV_LINK_MOUSETAP
int HookMouse(HWND notify, HWND target) { return hookMouseHook(notify, target); }
int UnhookMouse(HWND notify) { return unhookMouseHook(notify); }
void SetPassOn(HWND notify, bool on) { setPassOn(notify, on); }
void SetAnywhere(HWND notify, bool on) { setAnywhere(notify, on); }
#else
int HookMouse(HWND notify, HWND target) {
    static HookFn fn = Entry<HookFn>("Mousetap.dll", "hookMouseHook");
    return fn ? fn(notify, target) : 0;
}
int UnhookMouse(HWND notify) {
    static UnhookFn fn = Entry<UnhookFn>("Mousetap.dll", "unhookMouseHook");
    return fn ? fn(notify) : 0;
}
void SetPassOn(HWND notify, bool on) {
    static FlagFn fn = Entry<FlagFn>("Mousetap.dll", "setPassOn");
    if (fn) fn(notify, on);
}
void SetAnywhere(HWND notify, bool on) {
    static FlagFn fn = Entry<FlagFn>("Mousetap.dll", "setAnywhere");
    if (fn) fn(notify, on);
}
#endif

#if SCRIV_LINK_PENTAP
extern "C" int __cdecl hookPenHook(HWND notify, HWND target);
extern "C" int __cdecl unhookPenHook(HWND notify);
int HookPen(HWND notify, HWND target) { return hookPenHook(notify, target); }
int UnhookPen(HWND notify) { return unhookPenHook(notify); }
#else
int HookPen(HWND notify, HWND target) {
    static HookFn fn = Entry<HookFn>("Pentap.dll", "hookPenHook");
    return fn ? fn(notify, target) : 0;
}
int UnhookPen(HWND notify) {
    static UnhookFn fn = Entry<UnhookFn>("Pentap.dll", "unhookPenHook");
    return fn ? fn(notify) : 0;
}
#endif

}  // namespace scriv
