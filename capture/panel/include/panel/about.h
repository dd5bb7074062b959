// The About box (template 12052): logo, title, web and support links, "User Guide...".
#pragma once

#include <windows.h>

#include "ui/dialog.h"
#include "ui/static_link.h"

namespace scriv {

class CDlgAbout : public ui::CDialog {
public:
    explicit CDlgAbout(HWND panel) : panel_(panel), mailLink_() {}
    ~CDlgAbout() override;
    INT_PTR Run();

protected:
    BOOL OnInitDialog() override;
    bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override;

private:
    void Paint();
    void StartUserGuide();

    HBITMAP logo_ = nullptr;
    HWND panel_;
    ui::CStaticLink webLink_;
    ui::CStaticLink mailLink_;
};

}  // namespace scriv
