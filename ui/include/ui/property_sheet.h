// Property sheets and their pages over resource templates.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "ui/dialog.h"

namespace ui {

// One page; its window exists once the sheet has shown it. Derived pages override
// OnInitDialog, OnMessage and OnSetActive.
class CPropertyPage : public CDialog {
public:
    explicit CPropertyPage(UINT templateId, std::string title = {})
        : templateId_(templateId), title_(std::move(title)) {}
    PROPSHEETPAGEA Descriptor(HINSTANCE inst);

protected:
    // PSN_SETACTIVE: the page becomes the visible one.
    virtual void OnSetActive() {}
    bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override;

private:
    static INT_PTR CALLBACK PageProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    UINT templateId_;
    std::string title_;
};

class CPropertySheet {
public:
    CPropertySheet(std::string caption, HWND parent)
        : caption_(std::move(caption)), parent_(parent) {}
    virtual ~CPropertySheet();
    CPropertySheet(const CPropertySheet&) = delete;
    CPropertySheet& operator=(const CPropertySheet&) = delete;

    void AddPage(CPropertyPage* page) { pages_.push_back(page); }
    // Creates the sheet without a modal loop of its own; null when it was not made.
    HWND CreateModeless(HINSTANCE inst);
    // Runs the sheet modally; the PropertySheet result.
    INT_PTR DoModal(HINSTANCE inst);
    void SetActivePage(int index);
    void Destroy();
    HWND Hwnd() const { return hwnd_; }

    // Runs when the sheet window exists, before its pages are shown.
    std::function<void(HWND)> onInitialized;

private:
    static int CALLBACK Callback(HWND hwnd, UINT msg, LPARAM lp);
    INT_PTR Run(HINSTANCE inst, bool modeless);
    std::string caption_;
    HWND parent_;
    std::vector<CPropertyPage*> pages_;
    HWND hwnd_ = nullptr;
};

}  // namespace ui
