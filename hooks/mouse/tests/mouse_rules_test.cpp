// The mouse hook's decision table and the slot table operations.
#include <gtest/gtest.h>

#include "hook_slots.h"
#include "mouse_rules.h"

namespace hp = scriv::hookproto;
using namespace scriv::mousetap;

namespace {

constexpr uint32_t kTarget = 0x100, kOther = 0x200;
constexpr uint32_t kWmRButtonDown = 0x0204, kWmNcLButtonDown = 0x00A1, kWmMouseWheel = 0x020A;

TEST(MouseRulesTest, DecisionTable) {
    struct Case {
        uint32_t passOn, anywhere, message, window;
        bool held;
        HookMessage send;
        uint32_t wParam;
        bool discard;
    } cases[] = {
        {0, 0, kWmMouseMove, kTarget, true, HookMessage::Move, 0, true},
        {0, 0, kWmMouseMove, kTarget, false, HookMessage::Move, 2, true},
        {0, 0, kWmLButtonDown, kTarget, true, HookMessage::Down, 0, true},
        {0, 0, kWmLButtonUp, kTarget, false, HookMessage::Up, 0, true},
        {1, 0, kWmLButtonDown, kTarget, true, HookMessage::Down, 0, false},
        {0, 0, kWmLButtonDown, kOther, true, HookMessage::None, 0, false},
        {0, 0, kWmMouseMove, kOther, true, HookMessage::None, 0, false},
        {0, 1, kWmLButtonDown, kOther, true, HookMessage::Down, 0, true},
        {1, 1, kWmMouseMove, kOther, false, HookMessage::Move, 2, false},
        {0, 1, kWmRButtonDown, kTarget, true, HookMessage::None, 0, false},
        {0, 1, kWmNcLButtonDown, kTarget, true, HookMessage::None, 0, false},
        {0, 1, kWmMouseWheel, kTarget, false, HookMessage::None, 0, false},
    };
    for (const Case& c : cases) {
        hp::HookSlot slot{1, 0x55, 0x77, kTarget, c.passOn, c.anywhere};
        MouseAction a = DecideMouse(slot, c.message, c.window, c.held);
        SCOPED_TRACE(testing::Message() << "message " << std::hex << c.message << " window " << c.window
                                        << " passOn " << c.passOn << " anywhere " << c.anywhere);
        EXPECT_EQ(a.send, c.send);
        EXPECT_EQ(a.wParam, c.wParam);
        EXPECT_EQ(a.discard, c.discard);
    }
}

TEST(HookSlotsTest, FreeSlotsFlagsAndOwnership) {
    hp::HookSlot slots[hp::kHookSlots] = {};
    EXPECT_EQ(hp::FindFreeSlot(slots), 0);
    for (int i = 0; i < hp::kHookSlots; ++i) hp::FillSlot(slots[i], 1, 0x10, 0x20);
    EXPECT_EQ(hp::FindFreeSlot(slots), hp::kNoSlot);
    hp::ClearSlot(slots[6]);
    EXPECT_EQ(hp::FindFreeSlot(slots), 6);

    EXPECT_EQ(hp::StoredFlag(0x100), 0u);
    EXPECT_EQ(hp::StoredFlag(0x1FF), 1u);
    EXPECT_EQ(hp::StoredFlag(2), 1u);
    EXPECT_EQ(hp::StoredFlag(0), 0u);

    EXPECT_EQ(hp::OwnedSlot(slots, 3, 0x10), &slots[3]);
    EXPECT_EQ(hp::OwnedSlot(slots, 3, 0x11), nullptr);
    EXPECT_EQ(hp::OwnedSlot(slots, 6, 0), nullptr) << "a cleared slot is not named by a null window";
    EXPECT_EQ(hp::OwnedSlot(slots, hp::kNoSlot, 0x10), nullptr);
}

TEST(HookProtocolTest, PointsRoundTripAsSigned16Bit) {
    const int32_t pts[][2] = {{0, 0}, {1279, 1023}, {-1, -1}, {-1280, 5}, {32767, -32768}};
    for (auto& p : pts) {
        uint32_t lp = hp::PackPoint(p[0], p[1]);
        EXPECT_EQ(hp::PointX(lp), p[0]);
        EXPECT_EQ(hp::PointY(lp), p[1]);
    }
    EXPECT_EQ(hp::PackPoint(-1, 2), 0x0002FFFFu);
}

}  // namespace
