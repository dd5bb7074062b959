// The simulated tablet's packets: field order and size, relative fields, button changes and the
// mapping from the input to the output area.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "packet_layout.h"

namespace ws = scriv::wintabsim;

namespace {

ws::LogContextA Context(uint32_t data, uint32_t mode) {
    ws::LogContextA c{};
    c.lcPktData = data;
    c.lcPktMode = mode;
    c.lcInExtX = c.lcOutExtX = 1000;
    c.lcInExtY = c.lcOutExtY = 800;
    return c;
}

std::vector<uint32_t> Words(const ws::LogContextA& c, const ws::SimPacket& p, const ws::SimPacket* prev,
                            uint32_t serial = 9) {
    uint8_t bytes[ws::kMaxPacketBytes];
    const size_t n = ws::FormatPacket(c, 0x5C70, serial, p, prev, bytes);
    EXPECT_EQ(n, ws::PacketSize(c.lcPktData));
    std::vector<uint32_t> w(n / 4);
    std::memcpy(w.data(), bytes, n);
    return w;
}

ws::SimPacket Pen(int32_t x, int32_t y, uint32_t pressure, uint32_t cursor = 1, uint32_t buttons = 0) {
    ws::SimPacket p;
    p.cursor = cursor;
    p.x = x;
    p.y = y;
    p.normalPressure = pressure;
    p.buttons = buttons;
    p.azimuth = 900;
    p.altitude = 450;
    p.twist = 7;
    return p;
}

// The capture library's packet: cursor, buttons (relative), x, y, pressure, orientation.
TEST(PacketLayout, CaptureLibraryPacket) {
    const ws::LogContextA c = Context(0x15E0, 0x40);
    EXPECT_EQ(ws::PacketSize(0x15E0), 32u);
    const ws::SimPacket a = Pen(250, 600, 20, 1, 0x1), b = Pen(251, 599, 30, 1, 0x1), d = Pen(251, 599, 0, 2, 0x0);
    EXPECT_EQ(Words(c, a, nullptr), (std::vector<uint32_t>{1, 0 | (ws::kTbnDown << 16), 250, 600, 20, 900, 450, 7}));
    EXPECT_EQ(Words(c, b, &a), (std::vector<uint32_t>{1, 0, 251, 599, 30, 900, 450, 7})) << "no button change";
    EXPECT_EQ(Words(c, d, &b), (std::vector<uint32_t>{2, 0 | (ws::kTbnUp << 16), 251, 599, 0, 900, 450, 7}));
    const ws::SimPacket e = Pen(0, 0, 0, 1, 0x4);
    EXPECT_EQ(Words(c, e, &d)[1], 2u | (ws::kTbnDown << 16)) << "button number of the changed bit";
}

TEST(PacketLayout, EveryFieldInOrderAndRelativeMode) {
    ws::LogContextA c = Context(0x3FFF, 0);
    EXPECT_EQ(ws::PacketSize(0x3FFF), 72u);
    ws::SimPacket a = Pen(10, 20, 5);
    a.status = 3;
    a.time = 1234;
    a.z = 4;
    a.tangentPressure = 6;
    a.pitch = 1, a.roll = 2, a.yaw = 3;
    const std::vector<uint32_t> all = Words(c, a, nullptr);
    const uint32_t changedAll = 0x3FFF & ~ws::kPkChanged;
    EXPECT_EQ(all, (std::vector<uint32_t>{0x5C70, 3, 1234, changedAll, 9, 1, 0, 10, 20, 4, 5, 6, 900, 450, 7, 1, 2, 3}));

    // Relative x, y and pressure: differences from the previous packet; changed: what moved.
    c.lcPktData = ws::kPkChanged | ws::kPkX | ws::kPkY | ws::kPkNormalPressure;
    c.lcPktMode = ws::kPkX | ws::kPkY | ws::kPkNormalPressure;
    const ws::SimPacket p = Pen(100, 50, 40), q = Pen(90, 50, 45);
    EXPECT_EQ(Words(c, q, &p), (std::vector<uint32_t>{ws::kPkX | ws::kPkNormalPressure, static_cast<uint32_t>(-10), 0, 5}));
    EXPECT_EQ(Words(c, p, nullptr), (std::vector<uint32_t>{c.lcPktData & ~ws::kPkChanged, 100, 50, 40}))
        << "the first packet is relative to zero";
}

TEST(PacketLayout, OutputAreaMapping) {
    struct Case {
        int32_t v, inOrg, inExt, outOrg, outExt, want;
    } cases[] = {
        {500, 0, 1000, 0, 1000, 500},    // identity (the default context)
        {500, 0, 1000, 0, 100, 50},      // scaled down
        {1000, 0, 1000, 10, 200, 210},   // far end, with an output origin
        {250, 0, 1000, 0, -100, 75},     // negative extent: axis turned over
        {1001, 0, 1000, 0, 1000, 1001},  // beyond the area: not clipped
        {300, 100, 1000, 0, 1000, 200},  // input origin
        {77, 0, 0, 0, 500, 77},          // no input extent: unchanged
    };
    for (const Case& k : cases)
        EXPECT_EQ(ws::MapAxis(k.v, k.inOrg, k.inExt, k.outOrg, k.outExt), k.want) << k.v << " " << k.outExt;
    ws::LogContextA c = Context(ws::kPkX | ws::kPkY, 0);
    c.lcOutExtX = 100;
    c.lcOutExtY = -80;
    EXPECT_EQ(Words(c, Pen(1000, 800, 0), nullptr), (std::vector<uint32_t>{100, 0}));
}

}  // namespace
