// The simulated Wintab32.dll under Wine, bound by ordinal as the capture library and the pen hook
// bind it: the default context, packets only for enabled contexts, the requested packet layout,
// CXO_MESSAGES, and the record of the calls. Runs through with-wintab-sim.sh.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>

#include "scriv/testing/pump.h"
#include "scriv/testing/window.h"
#include "wintab_sim.h"

namespace st = scriv::testing;
namespace ws = scriv::wintabsim;

namespace {

// Entry points fetched at run time, so the test links no Wintab import library. Each pointer stays
// null until Bind fills it, and SetUp stops the test if one is still null.
struct Wintab {
    UINT(WINAPI* info)(UINT, UINT, LPVOID) = nullptr;
    HANDLE(WINAPI* open)(HWND, ws::LogContextA*, BOOL) = nullptr;
    BOOL(WINAPI* close)(HANDLE) = nullptr;
    BOOL(WINAPI* packet)(HANDLE, UINT, LPVOID) = nullptr;
    BOOL(WINAPI* enable)(HANDLE, BOOL) = nullptr;
    // F is deduced from the field passed in, so the compiler can't notice an ordinal paired with
    // the wrong field. MAKEINTRESOURCEA puts the number where GetProcAddress expects a name, and
    // an ordinal that isn't exported leaves f null.
    template <typename F>
    void Bind(HMODULE m, F& f, WORD ordinal) {
        f = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(m, MAKEINTRESOURCEA(ordinal))));
    }
};

// The simulator's contexts and record are shared between processes, so each test resets them
// before and after its body. TearDown runs before the members are destroyed, so contexts are
// closed while their window still exists.
class WintabSimTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sim.Load()) << "run through wintab-sim/with-wintab-sim.sh";
        // Windows matches a plain name against modules already loaded, so this must follow
        // sim.Load(). The handle comparison then shows that no other Wintab32.dll was picked up.
        HMODULE m = LoadLibraryA("Wintab32.dll");
        ASSERT_EQ(m, sim.Module()) << "the loaded simulator answers the plain name";
        wt.Bind(m, wt.info, 20);
        wt.Bind(m, wt.open, 21);
        wt.Bind(m, wt.close, 22);
        wt.Bind(m, wt.packet, 24);
        wt.Bind(m, wt.enable, 40);
        ASSERT_TRUE(wt.info && wt.open && wt.close && wt.packet && wt.enable);
        sim.Reset();
        sim.SetTablet(12800, 10240);
    }
    void TearDown() override { sim.Reset(); }

    // The capture library's context on `window`.
    HANDLE OpenCaptureContext(HWND window, uint32_t options = ws::kCxoMessages, BOOL enable = FALSE) {
        ws::LogContextA lc{};
        // Starting from the default context keeps the tablet's extents and the message base. Only
        // the options, packet fields and mode are changed below.
        EXPECT_EQ(wt.info(ws::kWtiDefContext, 0, &lc), sizeof lc);
        lc.lcOptions |= options;
        // Selects cursor, buttons, x, y, normal pressure and orientation. Orientation takes three
        // words, so a packet is 8 words or 32 bytes; mode 0x40 makes the buttons field report
        // changes rather than state.
        lc.lcPktData = 0x15E0;
        lc.lcPktMode = 0x40;
        return wt.open(window, &lc, enable);
    }

    ws::WintabSim sim;
    Wintab wt;
    st::RecordingWindow win{RECT{100, 100, 300, 300}, "tablet window"};
};

TEST_F(WintabSimTest, DefaultContextHasTheTabletExtent) {
    // With a null buffer the call only reports the size needed.
    EXPECT_EQ(wt.info(ws::kWtiDefContext, 0, nullptr), sizeof(ws::LogContextA));
    ws::LogContextA lc{};
    ASSERT_EQ(wt.info(ws::kWtiDefContext, 0, &lc), sizeof lc);
    EXPECT_EQ(lc.lcInExtX, 12800);
    EXPECT_EQ(lc.lcInExtY, 10240);
    EXPECT_EQ(lc.lcOutExtX, 12800);
    EXPECT_EQ(lc.lcMsgBase, ws::kWtDefBase);
    EXPECT_EQ(lc.lcOptions & ws::kCxoMessages, 0u);
    ASSERT_EQ(wt.info(ws::kWtiDefSysCtx, 0, &lc), sizeof lc);
    EXPECT_EQ(lc.lcOptions & ws::kCxoSystem, ws::kCxoSystem);
    EXPECT_EQ(wt.info(ws::kWtiDefContext, 5, &lc), 0u) << "single fields are not answered";
    char id[64] = "";
    EXPECT_GT(wt.info(ws::kWtiInterface, ws::kIfcWintabId, id), 0u);
    EXPECT_STREQ(id, "Scrivlet tablet simulator");
}

TEST_F(WintabSimTest, PacketsOnlyWhileEnabledInTheRequestedLayout) {
    HANDLE ctx = OpenCaptureContext(win.hwnd());
    ASSERT_NE(ctx, nullptr);
    ws::LogContextA opened{};
    ASSERT_TRUE(sim.Context(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(ctx)), &opened));
    EXPECT_EQ(opened.lcPktData, 0x15E0u);

    EXPECT_EQ(sim.Pen(100, 200, 30), 0u) << "opened disabled";
    st::PumpPending();
    EXPECT_EQ(win.Count(ws::kWtDefBase), 0u);

    ASSERT_TRUE(wt.enable(ctx, TRUE));
    ws::SimPacket p;
    p.cursor = 2;
    p.buttons = 1;
    p.x = 100;
    p.y = 200;
    p.normalPressure = 30;
    // A negative angle checks that the sign survives: -5 must come back as the word 0xFFFFFFFB.
    p.azimuth = -5;
    const UINT serial = sim.Pen(p);
    ASSERT_NE(serial, 0u);
    MSG m{};
    // PeekMessageA takes the message straight from the queue without dispatching it, so the window
    // procedure never sees it.
    ASSERT_TRUE(PeekMessageA(&m, win.hwnd(), ws::kWtDefBase, ws::kWtDefBase, PM_REMOVE)) << "posted to the window";
    EXPECT_EQ(m.wParam, serial);
    EXPECT_EQ(reinterpret_cast<HANDLE>(m.lParam), ctx);
    // One word more than the packet holds; the ninth must still be zero after the read, which
    // shows nothing was written past 32 bytes.
    uint32_t words[9] = {};
    ASSERT_TRUE(wt.packet(ctx, serial, words));
    // Second word: the low half is the button number, 0 for bit 0, and the high half says it went
    // down, as buttons changed from 0 to 1.
    const uint32_t want[9] = {2, 0 | (ws::kTbnDown << 16), 100, 200, 30, static_cast<uint32_t>(-5), 0, 0, 0};
    EXPECT_EQ(std::memcmp(words, want, sizeof want), 0) << "32 bytes in the requested order, nothing beyond";
    EXPECT_FALSE(wt.packet(ctx, serial, words)) << "a packet is read once";

    // Reading a packet drops the older ones of the context.
    const UINT s1 = sim.Pen(1, 1, 0), s2 = sim.Pen(2, 2, 0);
    // The newer packet has to be read first, since that read is what discards s1.
    EXPECT_TRUE(wt.packet(ctx, s2, words));
    EXPECT_FALSE(wt.packet(ctx, s1, words));

    ASSERT_TRUE(wt.enable(ctx, FALSE));
    EXPECT_EQ(sim.Pen(3, 3, 30), 0u);
    ASSERT_TRUE(wt.close(ctx));
    EXPECT_FALSE(wt.enable(ctx, TRUE)) << "closed";
    EXPECT_FALSE(wt.close(ctx));
    HANDLE again = OpenCaptureContext(win.hwnd());
    EXPECT_NE(again, ctx) << "a reopened context has a new handle";
    EXPECT_FALSE(wt.enable(ctx, TRUE)) << "the old handle stays closed";
    st::PumpPending();
    // A trailing ! marks a failed call and drop a pen report that no enabled context took. The
    // three posts are serial, s1 and s2; wt.info and wt.packet calls leave no entry.
    EXPECT_EQ(ws::WintabSim::Calls(sim.Events()),
              "open1 drop on1 post1 post1 post1 off1 drop close1 on1! close1! open2 on1!");
}

TEST_F(WintabSimTest, MessagesOnlyWithCxoMessagesAndToTheTopContext) {
    st::RecordingWindow other{RECT{400, 100, 600, 300}, "other tablet window"};
    HANDLE quiet = OpenCaptureContext(win.hwnd(), 0, TRUE);
    ASSERT_NE(quiet, nullptr);
    const UINT s = sim.Pen(5, 5, 20);
    ASSERT_NE(s, 0u);
    // A message that must not arrive can't be waited for, so the queue is pumped for a fixed time
    // before counting.
    st::PumpFor(50);
    EXPECT_EQ(win.Count(ws::kWtDefBase), 0u) << "no CXO_MESSAGES: queued without a message";
    uint32_t words[8] = {};
    EXPECT_TRUE(wt.packet(quiet, s, words));
    EXPECT_EQ(words[2], 5u);

    HANDLE top = OpenCaptureContext(other.hwnd(), ws::kCxoMessages, TRUE);
    ASSERT_NE(top, nullptr);
    // Without a context argument the report goes to the context opened last, here top, though
    // quiet is enabled too.
    ASSERT_NE(sim.Pen(6, 6, 20), 0u);
    ASSERT_NE(sim.Pen(7, 7, 20, 1, quiet), 0u) << "addressed to a context";
    // The failed open gets no context number, hence the bare open! in the record.
    EXPECT_EQ(wt.open(nullptr, nullptr, FALSE), nullptr);
    EXPECT_TRUE(st::PumpUntil([&] { return other.Count(ws::kWtDefBase) == 1; }));
    EXPECT_EQ(win.Count(ws::kWtDefBase), 0u);
    // The + marks a context opened already enabled; queue stands for a packet stored without a
    // message, post for one that was also announced.
    EXPECT_EQ(ws::WintabSim::Calls(sim.Events()), "open1+ queue1 open2+ post2 queue1 open!");
}

// Another process scripts the pen (WintabSimScript.exe): the shared data carries the packet to
// this process's context, and that process's exit leaves this process's context open.
TEST_F(WintabSimTest, AnotherProcessScriptsThePen) {
    HANDLE ctx = OpenCaptureContext(win.hwnd(), ws::kCxoMessages, TRUE);
    ASSERT_NE(ctx, nullptr);
    char exe[MAX_PATH];
    // WintabSimScript.exe is looked for in the directory of the loaded simulator, whatever the
    // current directory is.
    GetModuleFileNameA(sim.Module(), exe, MAX_PATH);
    std::string cmd = exe;
    // The quotes keep a path with spaces in one piece, because CreateProcessA gets no application
    // name and parses the program from this string.
    cmd = "\"" + cmd.substr(0, cmd.find_last_of("\\/") + 1) + "WintabSimScript.exe\" pen 640 480 25 2";
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    ASSERT_TRUE(CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        << cmd << " error " << GetLastError();
    ASSERT_EQ(WaitForSingleObject(pi.hProcess, 20000), WAIT_OBJECT_0);
    DWORD serial = 0;
    // The script returns the packet's serial as its exit code, so 0 means the report was dropped.
    GetExitCodeProcess(pi.hProcess, &serial);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    ASSERT_NE(serial, 0u) << "the other process found this process's enabled context";
    MSG m{};
    ASSERT_TRUE(PeekMessageA(&m, win.hwnd(), ws::kWtDefBase, ws::kWtDefBase, PM_REMOVE)) << "posted before it ended";
    EXPECT_EQ(m.wParam, serial);
    uint32_t words[8] = {};
    ASSERT_TRUE(wt.packet(ctx, static_cast<UINT>(m.wParam), words));
    EXPECT_EQ(words[0], 2u);
    EXPECT_EQ(words[2], 640u);
    EXPECT_EQ(words[4], 25u);
    EXPECT_TRUE(wt.enable(ctx, FALSE)) << "still open after the other process ended";
    const std::vector<ws::SimEvent> ev = sim.Events();
    ASSERT_EQ(ev.size(), 3u);
    // Event 1 is the pen report, and it carries the id of the process that sent it, not of the one
    // owning the context.
    EXPECT_NE(ev[1].process, GetCurrentProcessId());
    EXPECT_EQ(ws::WintabSim::Calls(ev), "open1+ post1 off1");
}

}  // namespace
