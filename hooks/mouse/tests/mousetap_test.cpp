// Mousetap.dll under Wine with real input injected at the X server over real windows.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "hook_protocol.h"
#include "mousetap.h"
#include "scriv/testing/pump.h"
#include "scriv/testing/window.h"
#include "scriv/testing/xinput.h"

namespace hp = scriv::hookproto;
using namespace scriv::testing;

namespace {

enum Kind { kMove, kDown, kUp };

struct HookMsg {
    Kind kind;
    WPARAM wParam;
    int x, y;
    bool operator==(const HookMsg&) const = default;
};

std::ostream& operator<<(std::ostream& os, const HookMsg& m) {
    static const char* names[] = {"move", "down", "up"};
    return os << names[m.kind] << "(" << m.wParam << ", " << m.x << ", " << m.y << ")";
}

const RECT kTargetClient{200, 150, 600, 450};
const RECT kOtherClient{700, 150, 1000, 450};
const RECT kChildClient{700, 550, 1000, 850};
constexpr char kChildTitle[] = "Mousetap other process";

uint32_t H32(const void* h) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(h)); }

// The exports with the Boolean as the raw 32-bit stack word the caller pushes.
using SetFlagRaw = void(__cdecl*)(HWND, uint32_t);

class MousetapTest : public ::testing::Test {
protected:
    void SetUp() override {
        module_ = GetModuleHandleA("Mousetap.dll");
        ASSERT_TRUE(module_);
        section_ = FindModuleSection(module_, ".shared");
        ASSERT_TRUE(section_.data) << "no .shared section";
        ResetSlots();
        msgMove_ = RegisterWindowMessageA(hp::kMsgMove);
        msgDown_ = RegisterWindowMessageA(hp::kMsgDown);
        msgUp_ = RegisterWindowMessageA(hp::kMsgUp);
        notify_.handler = [this](UINT msg, WPARAM w, LPARAM l, LRESULT* r) {
            Kind k;
            if (msg == msgMove_) k = kMove;
            else if (msg == msgDown_) k = kDown;
            else if (msg == msgUp_) k = kUp;
            else return false;
            received_.push_back({k, w, hp::PointX(static_cast<uint32_t>(l)), hp::PointY(static_cast<uint32_t>(l))});
            *r = 0;
            return true;
        };
        // A caption click would start Wine's modal move loop; the test only needs to see it.
        target_.handler = [](UINT msg, WPARAM, LPARAM, LRESULT* r) {
            if (msg != WM_NCLBUTTONDOWN) return false;
            *r = 0;
            return true;
        };
        PumpFor(100);
    }
    void TearDown() override {
        unhookMouseHook(notify_.hwnd());
        ResetSlots();
        ReleaseAllButtons();
    }

    hp::HookSlot* Slots() { return static_cast<hp::HookSlot*>(section_.data); }

    // Removes what earlier runs left in the shared table (hooks of this process included).
    void ResetSlots() {
        for (int i = 0; i < hp::kHookSlots; ++i) {
            if (Slots()[i].inUse) UnhookWindowsHookEx(reinterpret_cast<HHOOK>(uintptr_t(Slots()[i].hook)));
        }
        std::memset(section_.data, 0, sizeof(hp::HookSlot) * hp::kHookSlots);
    }

    void RequireDriver() {
        ASSERT_TRUE(XDriver::Instance().Available()) << XDriver::Instance().LastError();
        ASSERT_TRUE(ReleaseAllButtons());
    }
    // Injects and requires the pointer to follow, so a failure names the input, not the hook.
    void Move(int x, int y) {
        InputResult r = MoveTo(x, y);
        ASSERT_TRUE(r) << Describe(r);
    }
    void Down(Button b = Button::Left) {
        InputResult r = Press(b);
        ASSERT_TRUE(r) << Describe(r);
    }
    void Up(Button b = Button::Left) {
        InputResult r = Release(b);
        ASSERT_TRUE(r) << Describe(r);
    }
    void ClickAt(int x, int y, Button b = Button::Left) {
        Move(x, y);
        Down(b);
        Up(b);
    }
    // Waits for the window to see a message (pass-through cases).
    bool WaitFor(const RecordingWindow& w, UINT msg) {
        return PumpUntil([&] { return w.Count(msg) > 0; }, 2000);
    }
    static POINT ClientPoint(const RecordedMessage& m) {
        return POINT{static_cast<short>(LOWORD(m.lParam)), static_cast<short>(HIWORD(m.lParam))};
    }

    HMODULE module_ = nullptr;
    ModuleSection section_;
    UINT msgMove_ = 0, msgDown_ = 0, msgUp_ = 0;
    RecordingWindow notify_;
    RecordingWindow target_{kTargetClient, "Mousetap target", WS_OVERLAPPEDWINDOW | WS_VISIBLE};
    RecordingWindow other_{kOtherClient, "Mousetap other"};
    std::vector<HookMsg> received_;
};

TEST_F(MousetapTest, SharedTableSlotLifecycleAndGuards) {
    EXPECT_TRUE(section_.characteristics & IMAGE_SCN_MEM_SHARED);
    EXPECT_TRUE(section_.characteristics & IMAGE_SCN_MEM_WRITE);
    EXPECT_GE(section_.size, sizeof(hp::HookSlot) * hp::kHookSlots);
    EXPECT_THAT(ExportNames(module_),
                ::testing::ElementsAre("hookMouseHook", "setAnywhere", "setPassOn", "unhookMouseHook"));
    auto setPassOnRaw = reinterpret_cast<SetFlagRaw>(reinterpret_cast<void*>(GetProcAddress(module_, "setPassOn")));
    auto setAnywhereRaw = reinterpret_cast<SetFlagRaw>(reinterpret_cast<void*>(GetProcAddress(module_, "setAnywhere")));

    const HWND notify = notify_.hwnd(), target = target_.hwnd(), other = other_.hwnd();
    ASSERT_EQ(hookMouseHook(notify, target), 1);
    hp::HookSlot& s = Slots()[0];
    EXPECT_EQ(s.inUse, 1u);
    EXPECT_NE(s.hook, 0u);
    EXPECT_EQ(s.notify, H32(notify));
    EXPECT_EQ(s.target, H32(target));
    EXPECT_EQ(s.passOn, 0u);
    EXPECT_EQ(s.anywhere, 0u);

    struct { uint32_t raw, stored; } flags[] = {{1, 1}, {0x100, 0}, {0xFFFFFF02, 1}, {0, 0}, {0x80, 1}};
    for (auto f : flags) {
        setPassOnRaw(notify, f.raw);
        EXPECT_EQ(s.passOn, f.stored) << std::hex << f.raw;
        setAnywhereRaw(notify, f.raw);
        EXPECT_EQ(s.anywhere, f.stored) << std::hex << f.raw;
    }
    // Another window, or none, changes nothing and removes nothing.
    const hp::HookSlot before = s;
    for (HWND wrong : {other, target, HWND(nullptr)}) {
        setPassOn(wrong, true);
        setAnywhere(wrong, true);
        EXPECT_EQ(unhookMouseHook(wrong), 0);
    }
    EXPECT_EQ(std::memcmp(&s, &before, sizeof s), 0);

    EXPECT_NE(unhookMouseHook(notify), 0);
    const hp::HookSlot zero{};
    EXPECT_EQ(std::memcmp(&s, &zero, sizeof s), 0) << "unhook clears all six fields";
    EXPECT_EQ(unhookMouseHook(notify), 0) << "the cleared slot no longer names the window";

    // A new installation starts with both flags off.
    ASSERT_EQ(hookMouseHook(notify, other), 1);
    EXPECT_EQ(Slots()[0].target, H32(other));
    EXPECT_EQ(Slots()[0].passOn, 0u);
    EXPECT_EQ(Slots()[0].anywhere, 0u);
}

TEST_F(MousetapTest, EleventhHookFailsWhileTenAreInstalled) {
    std::vector<RecordingWindow*> notifies;
    for (int i = 0; i < hp::kHookSlots; ++i) {
        notifies.push_back(new RecordingWindow());
        ASSERT_EQ(hookMouseHook(notifies.back()->hwnd(), target_.hwnd()), 1) << i;
        EXPECT_EQ(Slots()[i].notify, H32(notifies.back()->hwnd()));
    }
    EXPECT_EQ(hookMouseHook(notify_.hwnd(), target_.hwnd()), 0);
    // No current slot now: the last installation cannot be addressed any more.
    setPassOn(notifies.back()->hwnd(), true);
    EXPECT_EQ(unhookMouseHook(notifies.back()->hwnd()), 0);
    for (int i = 0; i < hp::kHookSlots; ++i) {
        EXPECT_EQ(Slots()[i].inUse, 1u);
        EXPECT_EQ(Slots()[i].passOn, 0u);
    }
    // One slot freed (the table reset clears it) makes the next installation succeed there.
    UnhookWindowsHookEx(reinterpret_cast<HHOOK>(uintptr_t(Slots()[4].hook)));
    std::memset(&Slots()[4], 0, sizeof(hp::HookSlot));
    EXPECT_EQ(hookMouseHook(notify_.hwnd(), target_.hwnd()), 1);
    EXPECT_EQ(Slots()[4].notify, H32(notify_.hwnd()));
    EXPECT_NE(unhookMouseHook(notify_.hwnd()), 0);
    EXPECT_EQ(Slots()[4].inUse, 0u);
    ResetSlots();
    for (RecordingWindow* w : notifies) delete w;
}

TEST_F(MousetapTest, StrokeOverTargetIsSentAndTakenAway) {
    RequireDriver();
    Move(300, 300);
    ASSERT_EQ(hookMouseHook(notify_.hwnd(), target_.hwnd()), 1);
    target_.Clear();
    Move(310, 305);
    Down();
    Move(320, 310);
    Move(335, 322);
    Move(599, 449);
    Up();
    Move(201, 151);
    const std::vector<HookMsg> expected = {
        {kMove, 2, 310, 305}, {kDown, 0, 310, 305}, {kMove, 0, 320, 310}, {kMove, 0, 335, 322},
        {kMove, 0, 599, 449}, {kUp, 0, 599, 449},   {kMove, 2, 201, 151},
    };
    EXPECT_EQ(received_, expected);
    EXPECT_EQ(target_.Count(WM_LBUTTONDOWN), 0u);
    EXPECT_EQ(target_.Count(WM_LBUTTONUP), 0u);
    EXPECT_EQ(target_.Count(WM_MOUSEMOVE), 0u);
}

TEST_F(MousetapTest, PassOnLetsTheClickThroughAndStillSendsIt) {
    RequireDriver();
    Move(300, 300);
    ASSERT_EQ(hookMouseHook(notify_.hwnd(), target_.hwnd()), 1);
    setPassOn(other_.hwnd(), true);  // not the notification window: still discarded
    ClickAt(400, 200);
    EXPECT_EQ(target_.Count(WM_LBUTTONDOWN), 0u);

    setPassOn(notify_.hwnd(), true);
    target_.Clear();
    received_.clear();
    ClickAt(450, 260);
    ASSERT_TRUE(WaitFor(target_, WM_LBUTTONUP));
    auto clicks = target_.Of({WM_LBUTTONDOWN, WM_LBUTTONUP});
    ASSERT_EQ(clicks.size(), 2u);
    POINT client = ToClient(target_.hwnd(), POINT{450, 260});
    for (const RecordedMessage& m : clicks) {
        EXPECT_EQ(ClientPoint(m).x, client.x);
        EXPECT_EQ(ClientPoint(m).y, client.y);
    }
    const std::vector<HookMsg> expected = {{kMove, 2, 450, 260}, {kDown, 0, 450, 260}, {kUp, 0, 450, 260}};
    EXPECT_EQ(received_, expected);

    setPassOn(notify_.hwnd(), false);
    target_.Clear();
    ClickAt(460, 270);
    EXPECT_EQ(target_.Count(WM_LBUTTONDOWN), 0u) << "pass-on off again";
}

TEST_F(MousetapTest, AnywhereDecidesAboutOtherWindows) {
    RequireDriver();
    Move(800, 300);
    ASSERT_EQ(hookMouseHook(notify_.hwnd(), target_.hwnd()), 1);
    other_.Clear();
    ClickAt(810, 310);
    ASSERT_TRUE(WaitFor(other_, WM_LBUTTONUP));
    EXPECT_EQ(other_.Count(WM_LBUTTONDOWN), 1u);
    EXPECT_TRUE(received_.empty()) << received_.size() << " messages sent for another window";

    setAnywhere(other_.hwnd(), true);  // not the notification window: no effect
    ClickAt(820, 320);
    EXPECT_TRUE(received_.empty());

    setAnywhere(notify_.hwnd(), true);
    other_.Clear();
    ClickAt(830, 330);
    const std::vector<HookMsg> expected = {{kMove, 2, 830, 330}, {kDown, 0, 830, 330}, {kUp, 0, 830, 330}};
    EXPECT_EQ(received_, expected);
    EXPECT_EQ(other_.Count(WM_LBUTTONDOWN), 0u) << "pass-on is off: taken away from any window";
    EXPECT_EQ(other_.Count(WM_LBUTTONUP), 0u);
}

TEST_F(MousetapTest, NonClientAndRightButtonPassUntouched) {
    RequireDriver();
    RECT wr;
    GetWindowRect(target_.hwnd(), &wr);
    const int captionY = (wr.top + kTargetClient.top) / 2;
    Move(300, 300);
    ASSERT_EQ(hookMouseHook(notify_.hwnd(), target_.hwnd()), 1);
    ClickAt(400, captionY);
    ASSERT_TRUE(WaitFor(target_, WM_NCLBUTTONDOWN));
    EXPECT_TRUE(received_.empty()) << "caption click sent " << received_.size() << " messages";

    Move(420, 300);
    received_.clear();
    target_.Clear();
    Down(Button::Right);
    Up(Button::Right);
    ASSERT_TRUE(WaitFor(target_, WM_RBUTTONUP));
    EXPECT_EQ(target_.Count(WM_RBUTTONDOWN), 1u);
    for (const HookMsg& m : received_) EXPECT_EQ(m.kind, kMove) << m;
}

TEST_F(MousetapTest, UnhookGivesTheInputBack) {
    RequireDriver();
    Move(300, 300);
    ASSERT_EQ(hookMouseHook(notify_.hwnd(), target_.hwnd()), 1);
    ASSERT_NE(unhookMouseHook(notify_.hwnd()), 0);
    target_.Clear();
    ClickAt(350, 350);
    ASSERT_TRUE(WaitFor(target_, WM_LBUTTONUP));
    EXPECT_EQ(target_.Count(WM_LBUTTONDOWN), 1u);
    EXPECT_TRUE(received_.empty());
}

// A window of another process: its thread runs the hook procedure there, which reads slot 0 of
// the shared table and sends to the notification window across processes.
class ChildProcess {
public:
    ChildProcess() {
        char exe[MAX_PATH];
        GetModuleFileNameA(nullptr, exe, MAX_PATH);
        std::string cmd = std::string("\"") + exe + "\" --child-window";
        STARTUPINFOA si{};
        si.cb = sizeof si;
        if (CreateProcessA(exe, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi_)) {
            CloseHandle(pi_.hThread);
            PumpUntil([this] { return (window_ = FindWindowA(nullptr, kChildTitle)) != nullptr; }, 10000);
        }
    }
    ~ChildProcess() {
        if (!pi_.hProcess) return;
        if (window_) PostMessageA(window_, WM_CLOSE, 0, 0);
        if (WaitForSingleObject(pi_.hProcess, 5000) != WAIT_OBJECT_0) TerminateProcess(pi_.hProcess, 1);
        CloseHandle(pi_.hProcess);
    }
    HWND window() const { return window_; }

private:
    PROCESS_INFORMATION pi_{};
    HWND window_ = nullptr;
};

int RunChildWindow() {
    RecordingWindow w(kChildClient, kChildTitle);
    w.handler = [](UINT msg, WPARAM, LPARAM, LRESULT*) {
        if (msg == WM_DESTROY) PostQuitMessage(0);
        return false;
    };
    const DWORD start = GetTickCount();
    MSG m;
    while (GetTickCount() - start < 60000) {  // never outlives a crashed parent for long
        if (MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT) == WAIT_TIMEOUT) continue;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            if (m.message == WM_QUIT) return 0;
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
    }
    return 0;
}

TEST_F(MousetapTest, AnotherProcessSeesTheSharedTable) {
    RequireDriver();
    ChildProcess child;
    ASSERT_TRUE(child.window()) << "the child process did not show its window";
    Move(800, 600);
    ASSERT_EQ(hookMouseHook(notify_.hwnd(), target_.hwnd()), 1);
    ASSERT_EQ(Slots()[0].notify, H32(notify_.hwnd()));
    ClickAt(810, 610);
    PumpFor(200);
    EXPECT_TRUE(received_.empty()) << "anywhere off: nothing for another process's window";

    setAnywhere(notify_.hwnd(), true);
    ClickAt(820, 620);
    ASSERT_TRUE(PumpUntil([&] { return received_.size() >= 3; }, 3000));
    const std::vector<HookMsg> expected = {{kMove, 2, 820, 620}, {kDown, 0, 820, 620}, {kUp, 0, 820, 620}};
    EXPECT_EQ(received_, expected);
    unhookMouseHook(notify_.hwnd());
}

// With swapped buttons the physical right button is the primary one: a move while it is held
// carries wParam 0, a move while only the physical left one is held wParam 2. (Wine 8 turns the
// swapped hardware buttons into mismatched down/up messages, so only the moves are compared.)
TEST_F(MousetapTest, SwappedButtonsMakeThePhysicalRightButtonPrimary) {
    RequireDriver();
    struct Restore {
        BOOL was = SwapMouseButton(TRUE);
        ~Restore() { SwapMouseButton(was); }
    } restore;
    ASSERT_NE(GetSystemMetrics(SM_SWAPBUTTON), 0);
    Move(300, 300);
    ASSERT_EQ(hookMouseHook(notify_.hwnd(), target_.hwnd()), 1);
    setPassOn(notify_.hwnd(), true);
    Down(Button::Right);
    Move(320, 310);
    Up(Button::Right);
    Move(325, 315);
    Down(Button::Left);
    Move(330, 320);
    Up(Button::Left);
    std::vector<HookMsg> moves;
    for (const HookMsg& m : received_)
        if (m.kind == kMove) moves.push_back(m);
    const std::vector<HookMsg> expected = {{kMove, 0, 320, 310}, {kMove, 2, 325, 315}, {kMove, 2, 330, 320}};
    EXPECT_EQ(moves, expected);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--child-window") return RunChildWindow();
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
