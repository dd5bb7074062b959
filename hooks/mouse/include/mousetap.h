// Mousetap.dll: the system-wide mouse hook of the capture library.
//
// hookMouseHook(notify, target) installs a WH_MOUSE hook for all threads; moves and left-button
// events over `target` (over any window with anywhere on) are sent to `notify` as the hook
// messages of hook_protocol.h, and discarded unless pass-on is on. Both flags start off.
#pragma once

#include <windows.h>

#define MOUSETAP_API __declspec(dllimport)

extern "C" {
// 1 installed, 0 failed (all ten slots in use, or the system refused the hook).
MOUSETAP_API int __cdecl hookMouseHook(HWND notify, HWND target);
// The result of UnhookWindowsHookEx, or 0 when `notify` is null or not the current slot's.
MOUSETAP_API int __cdecl unhookMouseHook(HWND notify);
// Set the current slot's flag when `notify` is its notification window.
MOUSETAP_API void __cdecl setPassOn(HWND notify, bool on);
MOUSETAP_API void __cdecl setAnywhere(HWND notify, bool on);
}
