// CAboutDialog: the About box, which plays the title and credit pictures.
//
// Each picture plays in its own CAnimoraWnd on a placeholder control. The pictures are no
// links: the dialog handles no mouse or cursor messages. "OK", Enter, Esc and the close box
// close it.
#pragma once

#include "animwnd/AnimoraWnd.h"
#include "app/resource.h"
#include "platform/atl/AtlKit.h"
#include "platform/win32/win32.h"

class CAboutDialog : public atlkit::CAxDialogImpl<CAboutDialog> {
public:
    enum { IDD = IDD_ABOUT };

    BEGIN_MSG_MAP(CAboutDialog)
    MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
    COMMAND_ID_HANDLER(IDOK, OnCloseCommand)
    COMMAND_ID_HANDLER(IDCANCEL, OnCloseCommand)
    END_MSG_MAP()

    LRESULT OnInitDialog(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnCloseCommand(WORD notifyCode, WORD id, HWND control, BOOL& handled);

    CAnimoraWnd titlePicture;
    CAnimoraWnd creditPicture;

private:
    // Attaches the picture to the control, loads the resource and starts it; a missing
    // control or resource leaves only this picture out.
    void Play(CAnimoraWnd& picture, int controlId, int resourceId);
};
