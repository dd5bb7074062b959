#include "pen_rules.h"

#include "hook_protocol.h"

namespace scriv::pentap {

bool MapToScreen(const TabletMapping& m, int32_t x, int32_t y, int32_t* sx, int32_t* sy) {
    if (m.extX <= 0 || m.extY <= 0) return false;
    if (x < 0 || x > m.extX || y < 0 || y > m.extY) return false;
    // Wide intermediates: a large extent times a large screen must not overflow.
    *sx = static_cast<int32_t>(int64_t{x} * m.screen.width / m.extX + m.screen.left);
    *sy = static_cast<int32_t>(int64_t{m.extY - y} * m.screen.height / m.extY + m.screen.top);
    return true;
}

int HandlePacket(PenState& state, uint32_t cursor, uint32_t pressure, PenEmit out[2]) {
    int n = 0;
    if (cursor == kEraserCursor1 || cursor == kEraserCursor2) {
        out[n++] = {PenMessage::PenCursor, hookproto::kPenEraser};
        state.lastEnd = 2;
    } else if (state.lastEnd != 1) {
        out[n++] = {PenMessage::PenCursor, hookproto::kPenTip};
        state.lastEnd = 1;
    }
    if (pressure >= kTouchPressure) {
        if (state.penDown == 0) {
            out[n++] = {PenMessage::Down, hookproto::kButtonPen};
            state.penDown = 1;
        } else {
            out[n++] = {PenMessage::Move, hookproto::kMovePenPressed};
        }
    } else if (state.penDown == 1) {
        out[n++] = {PenMessage::Up, hookproto::kButtonPen};
        state.penDown = 0;
    } else {
        out[n++] = {PenMessage::Move, hookproto::kMovePenHover};
    }
    return n;
}

VirtualScreen ChooseVirtualScreen(bool multiMonitorApis, int (*metric)(int)) {
    VirtualScreen s;
    if (multiMonitorApis) {
        s.left = metric(kSmXVirtualScreen);
        s.top = metric(kSmYVirtualScreen);
        s.width = metric(kSmCxVirtualScreen);
        s.height = metric(kSmCyVirtualScreen);
    } else {
        s.width = metric(kSmCxScreen);
        s.height = metric(kSmCyScreen);
    }
    return s;
}

}  // namespace scriv::pentap
