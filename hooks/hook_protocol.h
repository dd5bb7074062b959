// The hook message protocol shared by the hook libraries and the capture library.
// Portable: no windows.h.
#pragma once

#include <cstdint>

namespace scriv::hookproto {

inline constexpr const char kMsgMove[] = "UWM_MOUSEMOVE_MSG-7F5471CA-714A-40e8-B780-3A08DFBA8B24";
inline constexpr const char kMsgDown[] = "UWM_MOUSELBD_MSG-7F5471CA-714A-40e8-B780-3A08DFBA8B24";
inline constexpr const char kMsgUp[] = "UWM_MOUSELBU_MSG-7F5471CA-714A-40e8-B780-3A08DFBA8B24";
inline constexpr const char kMsgPenCursor[] = "UWM_PENCURSOR_MSG-7F5471CA-714A-40e8-B780-3A08DFBA8B24";

// wParam of the move message.
inline constexpr uint32_t kMoveMouseButtonHeld = 0;
inline constexpr uint32_t kMovePenPressed = 1;
inline constexpr uint32_t kMoveMouseButtonUp = 2;
inline constexpr uint32_t kMovePenHover = 3;
// wParam of the down and up messages.
inline constexpr uint32_t kButtonMouse = 0;
inline constexpr uint32_t kButtonPen = 1;
// wParam of the pen cursor message.
inline constexpr uint32_t kPenTip = 1;
inline constexpr uint32_t kPenEraser = 2;

// lParam: low 16 bits x, high 16 bits y, each the low 16 bits of the signed coordinate.
inline constexpr uint32_t PackPoint(int32_t x, int32_t y) {
    return (static_cast<uint32_t>(x) & 0xFFFFu) | ((static_cast<uint32_t>(y) & 0xFFFFu) << 16);
}
inline constexpr int32_t PointX(uint32_t lp) { return static_cast<int16_t>(lp & 0xFFFFu); }
inline constexpr int32_t PointY(uint32_t lp) { return static_cast<int16_t>((lp >> 16) & 0xFFFFu); }

// One hook installation, kept in a data section shared by every process that maps the library.
struct HookSlot {
    uint32_t inUse;
    uint32_t hook;    // HHOOK
    uint32_t notify;  // HWND receiving the messages
    uint32_t target;  // HWND whose input is captured
    uint32_t passOn;
    uint32_t anywhere;
};
static_assert(sizeof(HookSlot) == 24, "HookSlot is 24 bytes");
inline constexpr int kHookSlots = 10;

}  // namespace scriv::hookproto
