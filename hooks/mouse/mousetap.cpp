// Mousetap.dll: the system-wide mouse hook. Left-button and move events aimed at the target
// window become the registered hook messages, sent to the notification window (the ink window),
// and are discarded unless pass-on is set.
//
// The slot table lives in a section shared by every process that maps this library; the current
// slot index is per process (0 in processes that did not install a hook).
#include <windows.h>

#include "hook_slots.h"
#include "mouse_rules.h"

namespace hp = scriv::hookproto;
namespace mt = scriv::mousetap;

hp::HookSlot g_slots[hp::kHookSlots] __attribute__((section(".shared"), shared)) = {
    {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}};

namespace {

HINSTANCE g_instance = nullptr;
UINT g_msgMove = 0;
UINT g_msgDown = 0;
UINT g_msgUp = 0;
int g_current = 0;

inline uint32_t Handle32(const void* h) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(h)); }
inline HHOOK AsHook(uint32_t v) { return reinterpret_cast<HHOOK>(static_cast<uintptr_t>(v)); }
inline HWND AsWindow(uint32_t v) { return reinterpret_cast<HWND>(static_cast<uintptr_t>(v)); }

bool PrimaryButtonHeld() {
    int vk = GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON;
    return (GetAsyncKeyState(vk) & 0x8000) != 0;
}

LRESULT CALLBACK MouseProc(int code, WPARAM wParam, LPARAM lParam) {
    const bool haveSlot = g_current >= 0 && g_current < hp::kHookSlots;
    HHOOK hook = haveSlot ? AsHook(g_slots[g_current].hook) : nullptr;
    if (code != HC_ACTION) return CallNextHookEx(hook, code, wParam, lParam);
    const UINT message = static_cast<UINT>(wParam);
    if (!haveSlot ||
        (message != WM_MOUSEMOVE && message != WM_LBUTTONDOWN && message != WM_LBUTTONUP))
        return CallNextHookEx(hook, 0, wParam, lParam);

    const auto* mhs = reinterpret_cast<const MOUSEHOOKSTRUCT*>(lParam);
    const hp::HookSlot slot = g_slots[g_current];
    const bool held = message == WM_MOUSEMOVE && PrimaryButtonHeld();
    const mt::MouseAction action = mt::DecideMouse(slot, message, Handle32(mhs->hwnd), held);
    if (action.send == mt::HookMessage::None) return CallNextHookEx(hook, 0, wParam, lParam);

    const UINT msg = action.send == mt::HookMessage::Move   ? g_msgMove
                     : action.send == mt::HookMessage::Down ? g_msgDown
                                                            : g_msgUp;
    SendMessageA(AsWindow(slot.notify), msg, action.wParam,
                 static_cast<LPARAM>(hp::PackPoint(mhs->pt.x, mhs->pt.y)));
    if (!action.discard) return CallNextHookEx(hook, 0, wParam, lParam);
    return 1;
}

}  // namespace

// Exports (caller pops, undecorated: see mousetap.def). A Boolean arrives as a 32-bit stack
// word of which only the low byte counts.
extern "C" {

int __cdecl hookMouseHook(HWND notify, HWND target) {
    const int slot = hp::FindFreeSlot(g_slots);
    g_current = slot;
    if (slot == hp::kNoSlot) return 0;
    HHOOK hook = SetWindowsHookExA(WH_MOUSE, MouseProc, g_instance, 0);
    if (!hook) return 0;
    hp::FillSlot(g_slots[slot], Handle32(hook), Handle32(notify), Handle32(target));
    return 1;
}

int __cdecl unhookMouseHook(HWND notify) {
    hp::HookSlot* slot = hp::OwnedSlot(g_slots, g_current, Handle32(notify));
    if (!slot) return 0;
    const BOOL ok = UnhookWindowsHookEx(AsHook(slot->hook));
    if (ok) hp::ClearSlot(*slot);
    return ok;
}

void __cdecl setPassOn(HWND notify, uint32_t on) {
    if (hp::HookSlot* slot = hp::OwnedSlot(g_slots, g_current, Handle32(notify)))
        slot->passOn = hp::StoredFlag(on);
}

void __cdecl setAnywhere(HWND notify, uint32_t on) {
    if (hp::HookSlot* slot = hp::OwnedSlot(g_slots, g_current, Handle32(notify)))
        slot->anywhere = hp::StoredFlag(on);
}

}  // extern "C"

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        g_instance = instance;
        DisableThreadLibraryCalls(instance);
        g_msgMove = RegisterWindowMessageA(hp::kMsgMove);
        g_msgDown = RegisterWindowMessageA(hp::kMsgDown);
        g_msgUp = RegisterWindowMessageA(hp::kMsgUp);
    }
    return TRUE;
}
