// The dialog framework and its control wrappers against the real user32 and comctl32.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include "scriv/testing/modal.h"
#include "scriv/testing/pump.h"
#include "scriv/testing/window.h"
#include "ui/controls.h"
#include "ui/dialog.h"
#include "ui/lists.h"
#include "ui/property_sheet.h"

namespace {

namespace st = scriv::testing;

class ListsDialog : public ui::CDialog {
public:
    ui::ListBoxCtrl list;
    ui::ComboBoxCtrl combo;
    ui::TrackbarCtrl slider;
    int destroyed = 0;

protected:
    BOOL OnInitDialog() override {
        list.Attach(GetDlgItem(Hwnd(), 10));
        combo.Attach(GetDlgItem(Hwnd(), 11));
        slider.Attach(GetDlgItem(Hwnd(), 12));
        return TRUE;
    }
    bool OnMessage(UINT msg, WPARAM wp, LPARAM, LRESULT* result) override {
        if (msg == WM_COMMAND && (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL) && IsModal()) {
            EndDialog(LOWORD(wp) == IDOK ? 77 : 78);
            *result = 0;
            return true;
        }
        return false;
    }
    void OnDestroy() override { ++destroyed; }
};

TEST(Framework, ListBoxComboAndTrackbarWrappers) {
    ui::InitCommonControlsOnce();
    ListsDialog d;
    ASSERT_TRUE(d.CreateModeless(GetModuleHandleA(nullptr), 100, nullptr));
    ASSERT_NE(nullptr, d.Hwnd());
    int tag1 = 1, tag2 = 2;
    EXPECT_EQ(0, d.list.AddString("Default"));
    EXPECT_EQ(1, d.list.AddString("Work"));
    EXPECT_EQ(1, d.list.InsertString(1, "Copy of Default"));
    d.list.SetItemData(0, &tag1);
    d.list.SetItemData(2, &tag2);
    EXPECT_EQ(3, d.list.GetCount());
    EXPECT_EQ("Work", d.list.GetText(2));
    EXPECT_EQ(&tag2, d.list.GetItemData(2));
    EXPECT_EQ(-1, d.list.GetCurSel());
    EXPECT_EQ(2, d.list.FindStringExact(-1, "WORK"));
    EXPECT_EQ(-1, d.list.FindStringExact(-1, "Wor"));
    EXPECT_EQ(1, d.list.SelectString(-1, "copy"));
    EXPECT_EQ(1, d.list.GetCurSel());
    const RECT r1 = d.list.GetItemRect(1);
    EXPECT_GT(r1.bottom, r1.top);
    EXPECT_EQ(2, d.list.DeleteString(1));
    EXPECT_EQ(&tag2, d.list.GetItemData(1)) << "item data moves with its row";
    EXPECT_EQ(nullptr, d.list.GetItemData(5));

    d.combo.AddString("Ball");
    d.combo.AddString("Rectangle");
    EXPECT_EQ(2, d.combo.GetCount());
    d.combo.SetCurSel(1);
    EXPECT_EQ(1, d.combo.GetCurSel());
    d.combo.ResetContent();
    EXPECT_EQ(0, d.combo.GetCount());

    d.slider.SetRange(3, 9);
    d.slider.SetPos(1);
    EXPECT_EQ(3, d.slider.GetPos()) << "clamped to the range";
    d.slider.SetPos(7);
    EXPECT_EQ(7, d.slider.GetPos());

    d.Destroy();
    EXPECT_EQ(nullptr, d.Hwnd());
    EXPECT_EQ(1, d.destroyed);
}

TEST(Framework, ModalDialogEndsWithItsResult) {
    st::RecordingWindow owner;
    st::ModalAnswerer answerer;
    answerer.Queue(IDOK);
    answerer.Queue(IDCANCEL);
    ListsDialog d;
    EXPECT_EQ(77, d.DoModal(GetModuleHandleA(nullptr), 100, owner.hwnd()));
    EXPECT_EQ(nullptr, d.Hwnd());
    EXPECT_EQ(78, d.DoModal(GetModuleHandleA(nullptr), 100, owner.hwnd()));
    ASSERT_EQ(2u, answerer.Seen().size());
    EXPECT_EQ("Framework", answerer.Seen()[0].caption);
    EXPECT_EQ(-1, d.DoModal(GetModuleHandleA(nullptr), 999, nullptr)) << "missing template";
}

class Page : public ui::CPropertyPage {
public:
    using CPropertyPage::CPropertyPage;
    int inits = 0, activations = 0;

protected:
    BOOL OnInitDialog() override {
        ++inits;
        return TRUE;
    }
    void OnSetActive() override { ++activations; }
};

TEST(Framework, ModelessPropertySheetCreatesPagesWhenActivated) {
    Page first(101), second(102, "Renamed");
    ui::CPropertySheet sheet("Toolbar Settings", nullptr);
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    HWND seen = nullptr;
    sheet.onInitialized = [&](HWND h) { seen = h; };
    HWND h = sheet.CreateModeless(GetModuleHandleA(nullptr));
    ASSERT_NE(nullptr, h);
    EXPECT_EQ(h, seen);
    char caption[64] = {};
    GetWindowTextA(h, caption, sizeof caption);
    EXPECT_STREQ("Toolbar Settings", caption);
    st::PumpFor(50);
    EXPECT_EQ(1, first.inits);
    EXPECT_EQ(1, first.activations);
    EXPECT_EQ(0, second.inits) << "a page's window is made when it is first shown";
    sheet.SetActivePage(1);
    st::PumpFor(50);
    EXPECT_EQ(1, second.inits);
    EXPECT_EQ(1, second.activations);
    EXPECT_NE(nullptr, second.Hwnd());
    HWND tab = reinterpret_cast<HWND>(SendMessageA(h, PSM_GETTABCONTROL, 0, 0));
    TCITEMA item{};
    char text[32] = {};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    SendMessageA(tab, TCM_GETITEMA, 1, reinterpret_cast<LPARAM>(&item));
    EXPECT_STREQ("Renamed", text);
    sheet.SetActivePage(0);
    st::PumpFor(50);
    EXPECT_EQ(2, first.activations);
    EXPECT_EQ(1, first.inits);
    sheet.Destroy();
    EXPECT_EQ(nullptr, first.Hwnd());
    EXPECT_EQ(nullptr, second.Hwnd());
}

TEST(Framework, ModalPropertySheetAnswered) {
    st::RecordingWindow owner;
    st::ModalAnswerer answerer;
    answerer.SetFilter([](HWND h) {
        char c[64] = {};
        GetWindowTextA(h, c, sizeof c);
        return lstrcmpA(c, "Modal Sheet") == 0;
    });
    answerer.Queue(IDOK);
    Page first(101);
    ui::CPropertySheet sheet("Modal Sheet", owner.hwnd());
    sheet.AddPage(&first);
    EXPECT_GT(sheet.DoModal(GetModuleHandleA(nullptr)), 0);
    EXPECT_EQ(1, first.inits);
    EXPECT_EQ(1u, answerer.Seen().size());
}

}  // namespace
