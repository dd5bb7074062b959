// Packet mapping, the pen-end and pressure state, and the virtual-screen choice.
#include <gtest/gtest.h>

#include <vector>

#include "pen_rules.h"

using namespace scriv::pentap;

namespace {

struct Packet {
    uint32_t cursor, pressure;
    std::vector<PenEmit> expected;
};

void RunPackets(const std::vector<Packet>& packets, PenState state = {}) {
    for (size_t i = 0; i < packets.size(); ++i) {
        PenEmit out[2];
        int n = HandlePacket(state, packets[i].cursor, packets[i].pressure, out);
        std::vector<PenEmit> got(out, out + n);
        ASSERT_EQ(got.size(), packets[i].expected.size()) << "packet " << i;
        for (size_t k = 0; k < got.size(); ++k) {
            EXPECT_EQ(got[k].msg, packets[i].expected[k].msg) << "packet " << i << " message " << k;
            EXPECT_EQ(got[k].wParam, packets[i].expected[k].wParam) << "packet " << i << " message " << k;
        }
    }
}

constexpr PenEmit kTip{PenMessage::PenCursor, 1}, kEraser{PenMessage::PenCursor, 2};
constexpr PenEmit kHover{PenMessage::Move, 3}, kPressed{PenMessage::Move, 1};
constexpr PenEmit kDown{PenMessage::Down, 1}, kUp{PenMessage::Up, 1};

TEST(PenRulesTest, PressureCrossesTheTouchThreshold) {
    RunPackets({
        {1, 0, {kTip, kHover}},  // first packet: the tip message comes first
        {1, 20, {kDown}},
        {1, 25, {kPressed}},
        {1, 10, {kUp}},
        {1, 0, {kHover}},
        {1, 16, {kDown}},  // 16 touches, 15 does not
        {1, 15, {kUp}},
    });
}

TEST(PenRulesTest, EraserEndRepeatsAndTipIsSentOnce) {
    RunPackets({
        {2, 0, {kEraser, kHover}},
        {2, 30, {kEraser, kDown}},
        {5, 30, {kEraser, kPressed}},  // eraser of the second pen
        {1, 30, {kTip, kPressed}},
        {1, 30, {kPressed}},
        {4, 0, {kUp}},  // any other cursor is a tip
    });
}

TEST(PenRulesTest, InstallResetsPenDownOnly) {
    PenState s{1, 1};  // a stroke was under way, tip in use
    s.penDown = 0;     // what installing the hook does
    RunPackets({{1, 0, {kHover}}, {1, 20, {kDown}}}, s);
}

TEST(PenRulesTest, MapsTabletToVirtualScreen) {
    const TabletMapping single{1000, 800, {0, 0, 1280, 1024}};
    const TabletMapping dual{1000, 800, {-1280, -24, 2560, 1048}};
    const TabletMapping big{1 << 20, 1 << 20, {0, 0, 65535, 65535}};
    struct Case {
        TabletMapping m;
        int32_t x, y;
        bool kept;
        int32_t sx, sy;
    } cases[] = {
        {single, 0, 800, true, 0, 0},
        {single, 1000, 0, true, 1280, 1024},  // far corner: right and bottom edges
        {single, 500, 400, true, 640, 512},
        {single, 333, 1, true, 426, 1022},  // truncated
        {single, 1001, 0, false, 0, 0},
        {single, 0, 801, false, 0, 0},
        {single, -1, 10, false, 0, 0},
        {single, 10, -1, false, 0, 0},
        {dual, 0, 800, true, -1280, -24},
        {dual, 1, 799, true, -1278, -23},
        {big, 1 << 20, 0, true, 65535, 65535},  // no 32-bit overflow in between
        {TabletMapping{0, 800, {0, 0, 1280, 1024}}, 0, 0, false, 0, 0},  // extent 0: dropped
        {TabletMapping{1000, 0, {0, 0, 1280, 1024}}, 0, 0, false, 0, 0},
        {TabletMapping{}, 0, 0, false, 0, 0},  // no tablet read
    };
    for (const Case& c : cases) {
        int32_t sx = -7, sy = -7;
        bool kept = MapToScreen(c.m, c.x, c.y, &sx, &sy);
        EXPECT_EQ(kept, c.kept) << c.x << "," << c.y;
        if (kept && c.kept) {
            EXPECT_EQ(sx, c.sx) << c.x << "," << c.y;
            EXPECT_EQ(sy, c.sy) << c.x << "," << c.y;
        }
    }
}

int FakeMetric(int index) {
    switch (index) {
        case kSmCxScreen: return 1024;
        case kSmCyScreen: return 768;
        case kSmXVirtualScreen: return -1280;
        case kSmYVirtualScreen: return -10;
        case kSmCxVirtualScreen: return 2304;
        case kSmCyVirtualScreen: return 1034;
    }
    return 0;
}

TEST(PenRulesTest, VirtualScreenFallsBackToOneMonitor) {
    VirtualScreen multi = ChooseVirtualScreen(true, FakeMetric);
    EXPECT_EQ(multi.left, -1280);
    EXPECT_EQ(multi.top, -10);
    EXPECT_EQ(multi.width, 2304);
    EXPECT_EQ(multi.height, 1034);
    VirtualScreen single = ChooseVirtualScreen(false, FakeMetric);
    EXPECT_EQ(single.left, 0);
    EXPECT_EQ(single.top, 0);
    EXPECT_EQ(single.width, 1024);
    EXPECT_EQ(single.height, 768);
}

}  // namespace
