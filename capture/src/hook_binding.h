// The hook libraries as the capture library calls them. Mousetap is linked when its target is
// built here (SCRIV_LINK_MOUSETAP), Pentap likewise (SCRIV_LINK_PENTAP); otherwise each is bound
// by name from its DLL on first use, and a missing library or entry point is a failed call.
#pragma once

#include <windows.h>

namespace scriv {

int HookMouse(HWND notify, HWND target);
int UnhookMouse(HWND notify);
void SetPassOn(HWND notify, bool on);
void SetAnywhere(HWND notify, bool on);
int HookPen(HWND notify, HWND target);
int UnhookPen(HWND notify);

}  // namespace scriv
