// The test support itself, on the real Wine bench: injected input, windows, message boxes,
// screen pixels, screenshots and registry fixtures.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>

#include "scriv/testing/modal.h"
#include "scriv/testing/paths.h"
#include "scriv/testing/pump.h"
#include "scriv/testing/registry.h"
#include "scriv/testing/screen.h"
#include "scriv/testing/window.h"
#include "scriv/testing/xinput.h"

using namespace scriv::testing;

namespace {

const RECT kClient{200, 150, 600, 450};

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(XDriver::Instance().Available()) << XDriver::Instance().LastError();
        ASSERT_TRUE(ReleaseAllButtons());
    }
};

TEST_F(InputTest, MovesThePointerExactly) {
    RecordingWindow win(kClient);
    const POINT points[] = {{10, 10}, {640, 512}, {1279, 1023}, {0, 0}, {201, 151}, {599, 449}, {333, 222}};
    for (POINT p : points) {
        InputResult r = MoveTo(p.x, p.y);
        ASSERT_TRUE(r) << Describe(r);
        EXPECT_EQ(r.cursor.x, p.x);
        EXPECT_EQ(r.cursor.y, p.y);
        int x = -1, y = -1;
        unsigned mask = 0;
        std::string reply = XDriver::Instance().Command("pos");
        ASSERT_EQ(std::sscanf(reply.c_str(), "ok %d %d %u", &x, &y, &mask), 3) << reply;
        EXPECT_EQ(x, p.x);
        EXPECT_EQ(y, p.y);
    }
}

TEST_F(InputTest, ClicksReachTheWindowAtTheClientPoint) {
    RecordingWindow win(kClient);
    ASSERT_TRUE(win.hwnd());
    PumpFor(100);
    struct Case {
        POINT screen;
        Button button;
        UINT down, up;
    } cases[] = {
        {{300, 250}, Button::Left, WM_LBUTTONDOWN, WM_LBUTTONUP},
        {{201, 449}, Button::Left, WM_LBUTTONDOWN, WM_LBUTTONUP},
        {{550, 160}, Button::Right, WM_RBUTTONDOWN, WM_RBUTTONUP},
    };
    for (const Case& c : cases) {
        win.Clear();
        InputResult r = Click(c.screen.x, c.screen.y, c.button);
        ASSERT_TRUE(r) << Describe(r);
        ASSERT_TRUE(PumpUntil([&] { return win.Count(c.up) == 1; })) << "no button-up message";
        auto msgs = win.Of({c.down, c.up});
        ASSERT_EQ(msgs.size(), 2u);
        EXPECT_EQ(msgs[0].msg, c.down);
        EXPECT_EQ(msgs[1].msg, c.up);
        POINT client = ToClient(win.hwnd(), c.screen);
        for (const RecordedMessage& m : msgs) {
            EXPECT_EQ(static_cast<short>(LOWORD(m.lParam)), client.x);
            EXPECT_EQ(static_cast<short>(HIWORD(m.lParam)), client.y);
        }
        EXPECT_EQ(client.x, c.screen.x - kClient.left);
    }
}

TEST_F(InputTest, DragDeliversEveryPointWithTheButtonHeld) {
    RecordingWindow win(kClient);
    PumpFor(100);
    std::vector<POINT> path = {{250, 200}, {260, 205}, {275, 215}, {300, 240}, {320, 260}};
    InputResult r = Drag(path);
    ASSERT_TRUE(r) << Describe(r);
    ASSERT_TRUE(PumpUntil([&] { return win.Count(WM_LBUTTONUP) == 1; }));
    std::vector<POINT> moves;
    for (const RecordedMessage& m : win.Of({WM_MOUSEMOVE}))
        if (m.wParam & MK_LBUTTON)
            moves.push_back(POINT{static_cast<short>(LOWORD(m.lParam)) + kClient.left,
                                  static_cast<short>(HIWORD(m.lParam)) + kClient.top});
    ASSERT_EQ(moves.size(), path.size() - 1);
    for (size_t i = 1; i < path.size(); ++i) {
        EXPECT_EQ(moves[i - 1].x, path[i].x) << i;
        EXPECT_EQ(moves[i - 1].y, path[i].y) << i;
    }
}

TEST_F(InputTest, KeysReachTheFocusedWindow) {
    RecordingWindow win(kClient);
    ASSERT_TRUE(Click(300, 300));  // activates and focuses the window
    win.Clear();
    ASSERT_TRUE(TapKey("Escape"));
    ASSERT_TRUE(PumpUntil([&] { return win.Count(WM_KEYUP) > 0; }));
    auto keys = win.Of({WM_KEYDOWN, WM_KEYUP});
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].msg, static_cast<UINT>(WM_KEYDOWN));
    EXPECT_EQ(keys[0].wParam, static_cast<WPARAM>(VK_ESCAPE));
    EXPECT_EQ(keys[1].wParam, static_cast<WPARAM>(VK_ESCAPE));
    EXPECT_FALSE(TapKey("NoSuchKeysym"));
}

TEST_F(InputTest, ScreenPixelReadsBackWhatWasDrawn) {
    RecordingWindow win(kClient);
    PumpFor(100);
    ASSERT_TRUE(WaitForPixel(400, 300, RGB(255, 255, 255))) << std::hex << ScreenPixel(400, 300);
    HDC dc = GetDC(nullptr);
    HBRUSH brush = CreateSolidBrush(RGB(200, 30, 60));
    RECT r{390, 290, 410, 310};
    FillRect(dc, &r, brush);
    DeleteObject(brush);
    ReleaseDC(nullptr, dc);
    EXPECT_TRUE(WaitForPixel(400, 300, RGB(200, 30, 60))) << std::hex << ScreenPixel(400, 300);
    EXPECT_EQ(ScreenPixel(389, 300), RGB(255, 255, 255));
    EXPECT_EQ(ScreenPixel(410, 300), RGB(255, 255, 255));

    std::string png = OutDir() + "/scriv_testing_pixel.png";
    ASSERT_TRUE(Screenshot(png)) << XDriver::Instance().LastError();
    FILE* f = std::fopen(DosPath(png).c_str(), "rb");
    ASSERT_NE(f, nullptr);
    unsigned char sig[8] = {};
    EXPECT_EQ(std::fread(sig, 1, 8, f), 8u);
    std::fclose(f);
    EXPECT_EQ(sig[0], 0x89);
    EXPECT_EQ(sig[1], 'P');
    EXPECT_EQ(sig[2], 'N');
    EXPECT_EQ(sig[3], 'G');
    InvalidateRect(nullptr, nullptr, FALSE);
}

TEST(ModalAnswererTest, RecordsAndAnswersMessageBoxes) {
    RecordingWindow owner(kClient, "owner");
    ModalAnswerer answerer;
    answerer.Queue(IDNO);
    int first = MessageBoxA(owner.hwnd(), "Delete the profile?", "Confirm Delete",
                            MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION);
    int second = MessageBoxA(owner.hwnd(), "Action not available.", "Korvel Scrivlet", MB_OK);
    answerer.Queue(IDRETRY);
    int third = MessageBoxA(nullptr, "Try again?", "No owner", MB_RETRYCANCEL);
    EXPECT_EQ(first, IDNO);
    EXPECT_EQ(second, IDOK);
    EXPECT_EQ(third, IDRETRY);
    ASSERT_EQ(answerer.Seen().size(), 3u);
    const ModalRecord& a = answerer.Seen()[0];
    EXPECT_EQ(a.caption, "Confirm Delete");
    EXPECT_EQ(a.text, "Delete the profile?");
    EXPECT_EQ(a.ButtonTexts(), "Yes|No");
    EXPECT_EQ(a.defaultId, IDNO);
    EXPECT_TRUE(a.messageBox);
    EXPECT_TRUE(a.queued);
    const ModalRecord& b = answerer.Seen()[1];
    EXPECT_EQ(b.caption, "Korvel Scrivlet");
    EXPECT_EQ(b.ButtonTexts(), "OK");
    EXPECT_FALSE(b.queued);
    EXPECT_EQ(b.answer, IDOK);
    EXPECT_EQ(answerer.Seen()[2].ButtonTexts(), "Retry|Cancel");
    EXPECT_EQ(answerer.Pending(), 0u);
}

// A modal dialog from an in-memory template: the answerer fills its edit control and presses OK.
TEST(ModalAnswererTest, AnswersAModalDialogAndLeavesModelessOnesAlone) {
    RecordingWindow owner(kClient, "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    alignas(4) static const WORD tmpl[] = {
        // DLGTEMPLATE: style, exstyle (2 words), 3 items, x, y, cx, cy, no menu, class, title
        LOWORD(DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT),
        HIWORD(DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT), 0, 0, 3, 10, 10, 150, 60,
        0, 0, 'N', 'a', 'm', 'e', 0, 8, 'T', 'a', 'h', 'o', 'm', 'a', 0,
        // static
        LOWORD(WS_CHILD | WS_VISIBLE), HIWORD(WS_CHILD | WS_VISIBLE), 0, 0, 5, 5, 100, 10, 100, 0xFFFF,
        0x0082, 'P', 'r', 'o', 'f', 'i', 'l', 'e', ':', 0, 0, 0 /* align */,
        // edit
        LOWORD(WS_CHILD | WS_VISIBLE | WS_BORDER), HIWORD(WS_CHILD | WS_VISIBLE | WS_BORDER), 0, 0, 5, 18,
        100, 12, 101, 0xFFFF, 0x0081, 0, 0, 0 /* align */,
        // OK button
        LOWORD(WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON), HIWORD(WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON),
        0, 0, 50, 40, 40, 14, IDOK, 0xFFFF, 0x0080, 'O', 'K', 0, 0};
    static std::string typed;
    struct Proc {
        static INT_PTR CALLBACK Dlg(HWND h, UINT m, WPARAM w, LPARAM) {
            if (m == WM_INITDIALOG) return TRUE;
            if (m == WM_COMMAND && LOWORD(w) == IDOK) {
                char buf[64] = {};
                GetDlgItemTextA(h, 101, buf, sizeof buf);
                typed = buf;
                EndDialog(h, 42);
                return TRUE;
            }
            return FALSE;
        }
        static INT_PTR CALLBACK Modeless(HWND, UINT m, WPARAM, LPARAM) { return m == WM_INITDIALOG; }
    };
    HWND modeless = CreateDialogIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(tmpl),
                                               owner.hwnd(), Proc::Modeless, 0);
    ASSERT_TRUE(modeless);
    ShowWindow(modeless, SW_SHOW);

    ModalAnswerer answerer;
    PumpFor(200);
    EXPECT_TRUE(answerer.Seen().empty()) << "a modeless dialog was answered";
    answerer.Queue(IDOK, [](HWND dlg) { SetDlgItemTextA(dlg, 101, "Work"); });
    INT_PTR rc = DialogBoxIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(tmpl), owner.hwnd(),
                                         Proc::Dlg, 0);
    EXPECT_EQ(rc, 42);
    EXPECT_EQ(typed, "Work");
    ASSERT_EQ(answerer.Seen().size(), 1u);
    EXPECT_EQ(answerer.Seen()[0].caption, "Name");
    EXPECT_EQ(answerer.Seen()[0].text, "Profile:");
    EXPECT_EQ(answerer.Seen()[0].ButtonTexts(), "OK");
    EXPECT_FALSE(answerer.Seen()[0].messageBox);
    EXPECT_TRUE(IsWindow(modeless));
    DestroyWindow(modeless);
}

TEST(RegistryFixtureTest, RestoresTheSavedTreeExactly) {
    const std::string root = "Software\\Korvel Software\\ScrivTestingFixture";
    DeleteHkcuTree(root);
    ASSERT_TRUE(SetHkcuDword(root, "PosXY", 0x00640032));
    ASSERT_TRUE(SetHkcuString(root, "Name", "Default"));
    ASSERT_TRUE(SetHkcuBinary(root + "\\Profiles", "Work", {1, 2, 3, 0, 255}));
    {
        ScopedHkcuKey clean(root);
        EXPECT_FALSE(HkcuKeyExists(root));
        ASSERT_TRUE(SetHkcuDword(root, "PosXY", 7));
        ASSERT_TRUE(SetHkcuString(root + "\\Other", "X", "y"));
    }
    EXPECT_EQ(GetHkcuDword(root, "PosXY"), 0x00640032u);
    EXPECT_EQ(GetHkcuString(root, "Name"), "Default");
    EXPECT_EQ(GetHkcuBinary(root + "\\Profiles", "Work"), (std::vector<unsigned char>{1, 2, 3, 0, 255}));
    EXPECT_FALSE(HkcuKeyExists(root + "\\Other"));
    EXPECT_EQ(GetHkcuString(root, "PosXY"), std::nullopt) << "wrong type reads as missing";

    ASSERT_TRUE(DeleteHkcuTree(root));
    {
        ScopedHkcuKey absent(root);
        ASSERT_TRUE(SetHkcuDword(root, "PosXY", 1));
    }
    EXPECT_FALSE(HkcuKeyExists(root)) << "a key that did not exist is removed again";
}

TEST(PathsTest, ConvertsBetweenWindowsAndUnixPaths) {
    std::string unix = UnixPath("C:\\windows");
    ASSERT_FALSE(unix.empty());
    EXPECT_TRUE(unix.ends_with("/drive_c/windows") || unix.ends_with("/c:/windows")) << unix;
    EXPECT_EQ(UnixPath("/tmp/x.png"), "/tmp/x.png");
    std::string dos = DosPath(unix);
    EXPECT_TRUE(dos == "C:\\windows" || dos == "c:\\windows") << dos;
}

}  // namespace
