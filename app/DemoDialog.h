// CDemoDialog: the program's main window, a modal dialog that plays the banner.
//
// The banner plays in a CAnimoraWnd on the placeholder control IDC_BANNER. The placeholder
// is a static control without SS_NOTIFY, so it is transparent to hit testing and the mouse
// messages over the banner reach this dialog: here the cursor turns into a hand over the
// banner and a click on it opens linkAddress through the shell. "About" opens the About box;
// "Exit", Esc and the close box end the dialog.
#pragma once

#include "animwnd/AnimoraWnd.h"
#include "app/resource.h"
#include "platform/atl/AtlKit.h"
#include "platform/win32/win32.h"

class CDemoDialog : public atlkit::CAxDialogImpl<CDemoDialog> {
public:
    enum { IDD = IDD_MAIN };

    // The makers' web page, opened by a click on the banner.
    static constexpr const char* linkAddress = "https://animora.example.org/";

    BEGIN_MSG_MAP(CDemoDialog)
    MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
    MESSAGE_HANDLER(WM_SETCURSOR, OnSetCursor)
    MESSAGE_HANDLER(WM_LBUTTONDOWN, OnLButtonDown)
    COMMAND_ID_HANDLER(IDOK, OnAbout)
    COMMAND_ID_HANDLER(IDCANCEL, OnCloseCommand)
    END_MSG_MAP()

    LRESULT OnInitDialog(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnSetCursor(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnLButtonDown(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnAbout(WORD notifyCode, WORD id, HWND control, BOOL& handled);
    LRESULT OnCloseCommand(WORD notifyCode, WORD id, HWND control, BOOL& handled);

    HCURSOR handCursor = nullptr;
    CAnimoraWnd banner;

private:
    // Whether the cursor is over the banner's window (left and top edges in, right and
    // bottom edges out). Never, while the banner has no window.
    bool CursorOverBanner() const;
};
