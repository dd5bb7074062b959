#include "ui/property_sheet.h"

#include "ui/controls.h"

namespace ui {
namespace {
thread_local CPropertySheet* g_creating = nullptr;  // the sheet inside PropertySheetA
}

PROPSHEETPAGEA CPropertyPage::Descriptor(HINSTANCE inst) {
    inst_ = inst;
    PROPSHEETPAGEA p{};
    p.dwSize = sizeof p;
    p.dwFlags = title_.empty() ? 0 : PSP_USETITLE;
    p.hInstance = inst;
    p.pszTemplate = MAKEINTRESOURCEA(templateId_);
    p.pszTitle = title_.empty() ? nullptr : title_.c_str();
    p.pfnDlgProc = &CPropertyPage::PageProc;
    p.lParam = reinterpret_cast<LPARAM>(this);
    return p;
}

INT_PTR CALLBACK CPropertyPage::PageProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_INITDIALOG) {
        const auto* psp = reinterpret_cast<const PROPSHEETPAGEA*>(lp);
        return Proc(hwnd, msg, wp, psp->lParam);
    }
    return Proc(hwnd, msg, wp, lp);
}

bool CPropertyPage::OnMessage(UINT msg, WPARAM, LPARAM lp, LRESULT* result) {
    if (msg == WM_NOTIFY && reinterpret_cast<NMHDR*>(lp)->code == PSN_SETACTIVE) {
        OnSetActive();
        *result = 0;
        return true;
    }
    return false;
}

CPropertySheet::~CPropertySheet() { Destroy(); }

int CALLBACK CPropertySheet::Callback(HWND hwnd, UINT msg, LPARAM) {
    if (msg == PSCB_INITIALIZED && g_creating) {
        g_creating->hwnd_ = hwnd;
        if (g_creating->onInitialized) g_creating->onInitialized(hwnd);
    }
    return 0;
}

INT_PTR CPropertySheet::Run(HINSTANCE inst, bool modeless) {
    InitCommonControlsOnce();
    std::vector<PROPSHEETPAGEA> descs;
    for (CPropertyPage* p : pages_) descs.push_back(p->Descriptor(inst));
    PROPSHEETHEADERA h{};
    h.dwSize = sizeof h;
    h.dwFlags =
        PSH_PROPSHEETPAGE | PSH_USECALLBACK | PSH_NOAPPLYNOW | (modeless ? PSH_MODELESS : 0);
    h.hwndParent = parent_;
    h.hInstance = inst;
    h.pszCaption = caption_.c_str();
    h.nPages = static_cast<UINT>(descs.size());
    h.ppsp = descs.data();
    h.pfnCallback = &CPropertySheet::Callback;
    CPropertySheet* outer = g_creating;
    g_creating = this;
    const INT_PTR r = PropertySheetA(&h);
    g_creating = outer;
    if (modeless)
        hwnd_ = reinterpret_cast<HWND>(r);
    else
        hwnd_ = nullptr;
    return r;
}

HWND CPropertySheet::CreateModeless(HINSTANCE inst) {
    if (hwnd_) return nullptr;
    const INT_PTR r = Run(inst, true);
    return r > 0 ? reinterpret_cast<HWND>(r) : nullptr;
}

INT_PTR CPropertySheet::DoModal(HINSTANCE inst) { return Run(inst, false); }

void CPropertySheet::SetActivePage(int index) {
    if (hwnd_) SendMessageA(hwnd_, PSM_SETCURSEL, index, 0);
}

void CPropertySheet::Destroy() {
    if (hwnd_ && IsWindow(hwnd_)) DestroyWindow(hwnd_);
    hwnd_ = nullptr;
}

}  // namespace ui
