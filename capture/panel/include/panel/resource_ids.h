// Resource and control numbers of the control panel and its width dialog (also read by windres).
#pragma once

#define IDD_CONTROL_PANEL 12002
#define IDB_PANEL_TOOLBAR 12005
#define IDC_PANEL_TOOLBAR 12005
#define IDD_WIDTH 12058
#define IDI_ERASE_RECT 12061
#define IDI_ERASE_LASSO 12062
#define IDC_WIDTH_SLIDER 12029
#define IDC_WIDTH_PREVIEW 12112
