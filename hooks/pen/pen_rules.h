// The pen hook's packet handling: tablet-to-screen mapping and the pen-end and pressure state.
// Portable: no windows.h.
#pragma once

#include <cstdint>

namespace scriv::pentap {

// Touch threshold of the normal pressure.
inline constexpr uint32_t kTouchPressure = 16;

// Wintab cursor numbers of the eraser ends of the first and second pen.
inline constexpr uint32_t kEraserCursor1 = 2;
inline constexpr uint32_t kEraserCursor2 = 5;

// The packet the capture library's context asks for: PK_CURSOR | PK_BUTTONS | PK_X | PK_Y |
// PK_NORMAL_PRESSURE | PK_ORIENTATION, in Wintab's field order.
struct PenPacket {
    uint32_t cursor;
    uint32_t buttons;
    int32_t x;
    int32_t y;
    uint32_t normalPressure;
    int32_t azimuth;
    int32_t altitude;
    int32_t twist;
};
static_assert(sizeof(PenPacket) == 32, "PenPacket is 32 bytes");

struct VirtualScreen {
    int32_t left = 0, top = 0, width = 0, height = 0;
};

struct TabletMapping {
    int32_t extX = 0, extY = 0;  // lcInExtX, lcInExtY of the default context
    VirtualScreen screen;
};

// Screen point of a tablet point; false (drop the packet) when it lies outside 0..extent on
// either axis or an extent is 0. Tablet y grows upwards, screen y downwards.
bool MapToScreen(const TabletMapping& m, int32_t x, int32_t y, int32_t* sx, int32_t* sy);

enum class PenMessage { Move, Down, Up, PenCursor };

struct PenEmit {
    PenMessage msg;
    uint32_t wParam;
};

// Per-process pen state (not shared between processes).
struct PenState {
    uint32_t penDown = 0;  // 1 between a down and its up
    uint32_t lastEnd = 0;  // 1 tip, 2 eraser, 0 before the first packet
};

// The messages one mapped packet produces, in order (at most two: a pen-cursor message, then a
// move, down or up). Returns the count written to `out`.
int HandlePacket(PenState& state, uint32_t cursor, uint32_t pressure, PenEmit out[2]);

// The virtual screen from the multi-monitor metrics when USER32 has the whole multi-monitor
// interface, else the single-monitor answers (origin 0, SM_CXSCREEN x SM_CYSCREEN).
// `metric` is GetSystemMetrics.
VirtualScreen ChooseVirtualScreen(bool multiMonitorApis, int (*metric)(int));

inline constexpr int kSmCxScreen = 0;
inline constexpr int kSmCyScreen = 1;
inline constexpr int kSmXVirtualScreen = 76;
inline constexpr int kSmYVirtualScreen = 77;
inline constexpr int kSmCxVirtualScreen = 78;
inline constexpr int kSmCyVirtualScreen = 79;

}  // namespace scriv::pentap
