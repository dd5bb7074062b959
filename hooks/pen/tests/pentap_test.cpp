// Pentap.dll under Wine: exports, the shared slot table, and the hook's handling of the
// messages of the watched thread (the bench has no tablet: WT_PACKET messages carry nothing).
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <memory>
#include <vector>

#include "hook_protocol.h"
#define PENTAP_FLAG_SETTERS
#include "pentap.h"
#include "scriv/testing/pump.h"
#include "scriv/testing/window.h"
#include "wintab_defs.h"

namespace hp = scriv::hookproto;
using namespace scriv::testing;

namespace {

uint32_t H32(const void* h) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(h)); }

class PentapTest : public ::testing::Test {
protected:
    void SetUp() override {
        module_ = GetModuleHandleA("Pentap.dll");
        ASSERT_TRUE(module_);
        section_ = FindModuleSection(module_, ".shared");
        ASSERT_TRUE(section_.data);
        ResetSlots();
        for (const char* s : {hp::kMsgMove, hp::kMsgDown, hp::kMsgUp, hp::kMsgPenCursor})
            hookMsgs_.push_back(RegisterWindowMessageA(s));
        notify_.handler = [this](UINT msg, WPARAM, LPARAM, LRESULT*) {
            for (UINT m : hookMsgs_) sent_ += msg == m;
            return false;
        };
    }
    void TearDown() override {
        unhookPenHook(notify_.hwnd());
        ResetSlots();
    }
    hp::HookSlot* Slots() { return static_cast<hp::HookSlot*>(section_.data); }
    void ResetSlots() {
        for (int i = 0; i < hp::kHookSlots; ++i)
            if (Slots()[i].inUse) UnhookWindowsHookEx(reinterpret_cast<HHOOK>(uintptr_t(Slots()[i].hook)));
        std::memset(section_.data, 0, sizeof(hp::HookSlot) * hp::kHookSlots);
    }

    HMODULE module_ = nullptr;
    ModuleSection section_;
    std::vector<UINT> hookMsgs_;
    int sent_ = 0;
    RecordingWindow notify_;
    RecordingWindow target_{RECT{100, 100, 300, 300}, "Pentap target"};
    RecordingWindow other_{RECT{400, 100, 600, 300}, "Pentap other"};
};

TEST_F(PentapTest, ExportsAndSharedSection) {
    for (const char* name : {"hookPenHook", "unhookPenHook", "_Z9setPassOnP6HWND__b", "_Z11setAnywhereP6HWND__b"})
        EXPECT_TRUE(GetProcAddress(module_, name)) << name;
    EXPECT_FALSE(GetProcAddress(module_, "setPassOn")) << "the flag setters carry C++ names";
    EXPECT_TRUE(section_.characteristics & IMAGE_SCN_MEM_SHARED);
    EXPECT_TRUE(section_.characteristics & IMAGE_SCN_MEM_WRITE);
    EXPECT_GE(section_.size, sizeof(hp::HookSlot) * hp::kHookSlots);
}

TEST_F(PentapTest, SlotLifecycleAndGuards) {
    ASSERT_EQ(hookPenHook(notify_.hwnd(), target_.hwnd()), 1);
    hp::HookSlot& s = Slots()[0];
    EXPECT_EQ(s.inUse, 1u);
    EXPECT_NE(s.hook, 0u);
    EXPECT_EQ(s.notify, H32(notify_.hwnd()));
    EXPECT_EQ(s.target, H32(target_.hwnd()));
    EXPECT_EQ(s.passOn, 0u);
    EXPECT_EQ(s.anywhere, 0u);

    // The flags are stored from the Boolean's low byte; the raw word is what a caller pushes.
    using SetRaw = void(__cdecl*)(HWND, uint32_t);
    auto passOnRaw = reinterpret_cast<SetRaw>(reinterpret_cast<void*>(GetProcAddress(module_, "_Z9setPassOnP6HWND__b")));
    passOnRaw(notify_.hwnd(), 0x102);
    EXPECT_EQ(s.passOn, 1u);
    passOnRaw(notify_.hwnd(), 0x100);
    EXPECT_EQ(s.passOn, 0u);
    setAnywhere(notify_.hwnd(), true);
    EXPECT_EQ(s.anywhere, 1u);
    setPassOn(other_.hwnd(), true);
    setAnywhere(nullptr, false);
    EXPECT_EQ(s.passOn, 0u);
    EXPECT_EQ(s.anywhere, 1u);
    EXPECT_EQ(unhookPenHook(other_.hwnd()), 0);
    EXPECT_EQ(unhookPenHook(nullptr), 0);
    EXPECT_EQ(s.inUse, 1u);

    EXPECT_NE(unhookPenHook(notify_.hwnd()), 0);
    const hp::HookSlot zero{};
    EXPECT_EQ(std::memcmp(&s, &zero, sizeof s), 0);
    EXPECT_EQ(unhookPenHook(notify_.hwnd()), 0);
}

TEST_F(PentapTest, EleventhHookFails) {
    std::vector<std::unique_ptr<RecordingWindow>> notifies;
    for (int i = 0; i < hp::kHookSlots; ++i) {
        notifies.push_back(std::make_unique<RecordingWindow>());
        ASSERT_EQ(hookPenHook(notifies.back()->hwnd(), target_.hwnd()), 1) << i;
    }
    EXPECT_EQ(hookPenHook(notify_.hwnd(), target_.hwnd()), 0);
    EXPECT_EQ(unhookPenHook(notifies.back()->hwnd()), 0) << "no current slot after the failure";
    ResetSlots();
}

// Posted messages still reach their windows with the hook installed; WT_PACKET included (the
// target ignores it). Without a tablet nothing is sent.
TEST_F(PentapTest, PostedMessagesPassAndNothingIsSentWithoutATablet) {
    ASSERT_EQ(hookPenHook(notify_.hwnd(), target_.hwnd()), 1);
    const UINT kProbe = WM_APP + 7;
    struct Case {
        HWND to;
        UINT msg;
    } cases[] = {{target_.hwnd(), kProbe}, {target_.hwnd(), scriv::wintab::kWtPacket},
                 {other_.hwnd(), scriv::wintab::kWtPacket}, {other_.hwnd(), kProbe}};
    for (const Case& c : cases) PostMessageA(c.to, c.msg, 1, 0x1234);
    // A peek without removal first: the packet must still be there to be removed later.
    MSG m;
    EXPECT_TRUE(PeekMessageA(&m, target_.hwnd(), scriv::wintab::kWtPacket, scriv::wintab::kWtPacket, PM_NOREMOVE));
    PumpPending();
    EXPECT_EQ(target_.Count(kProbe), 1u);
    EXPECT_EQ(target_.Count(scriv::wintab::kWtPacket), 1u);
    EXPECT_EQ(other_.Count(kProbe), 1u);
    EXPECT_EQ(other_.Count(scriv::wintab::kWtPacket), 1u);
    EXPECT_EQ(sent_, 0);
}

}  // namespace
