/*
 * Shows two GIF resources in placeholder controls as the dialog opens, and ends it with the
 * closing command's identifier.
 */
#include "app/AboutDialog.h"

LRESULT CAboutDialog::OnInitDialog(UINT, WPARAM, LPARAM, BOOL&)
{
    CenterWindow();
    Play(creditPicture, IDC_CREDIT_PICTURE, IDR_CREDIT_GIF);
    Play(titlePicture, IDC_TITLE_PICTURE, IDR_TITLE_GIF);
    return 1;
}

void CAboutDialog::Play(CAnimoraWnd& picture, int controlId, int resourceId)
{
    HWND placeholder = GetDlgItem(controlId);
    if (!placeholder) return;
    // Attached before loading, because the load resizes this window and builds its surface from
    // the window's DC.
    picture.AttachToControl(placeholder);
    if (picture.LoadFromResource(MAKEINTRESOURCEA(resourceId), "GIF")) picture.StartAnimation();
}

LRESULT CAboutDialog::OnCloseCommand(WORD, WORD id, HWND, BOOL&)
{
    EndDialog(id);
    return 0;
}
