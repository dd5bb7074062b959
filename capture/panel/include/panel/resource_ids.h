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

// Profile dialog.
#define IDD_PROFILES 106
#define IDC_PROFILE_LIST 12086
#define IDC_PROFILE_EDIT 12081
#define IDC_PROFILE_ADD 12059
#define IDC_PROFILE_REMOVE 12060
#define IDC_PROFILE_COPY 12061
#define IDC_PROFILE_ACTIVE 12092
#define IDC_PROFILE_APPLY 12062

// About box.
#define IDD_ABOUT 12052
#define IDB_ABOUT_LOGO 12054
#define IDC_ABOUT_LOGO 12122
#define IDC_ABOUT_WEB 12117
#define IDC_ABOUT_MAIL 12118
#define IDC_ABOUT_GUIDE 12116
#define SCRIV_WEB_ADDRESS "http://www.korvel.com"
#define SCRIV_SUPPORT_ADDRESS "support@korvel.com"
