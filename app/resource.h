// Resource ids shared by the program's resource script (res/ATLAnimoraDemo.rc) and its code.
// Plain #defines only, so that both resource compilers and both platforms' C++ read it.
#pragma once

// Dialogs.
#define IDD_MAIN 101
#define IDD_ABOUT 102

// Animated pictures, of resource type "GIF".
#define IDR_BANNER_GIF 103
#define IDR_TITLE_GIF 104
#define IDR_CREDIT_GIF 105

// The program's icon and the cursor shown over the banner's link.
#define IDI_APP 101
#define IDC_LINK_CURSOR 106

// Controls.
#define IDC_BANNER 1000
#define IDC_CREDIT_PICTURE 1001
#define IDC_TITLE_PICTURE 1002
