/*
 * Handles the main dialog's messages. Initialisation loads the icon and the link cursor and starts
 * the banner; the two mouse handlers then share one test of the cursor against the banner's
 * window. That test reads the window's rectangle afresh on each message, so no copy of its
 * position has to be kept up to date.
 */
#include "app/DemoDialog.h"

#include "app/AboutDialog.h"

LRESULT CDemoDialog::OnInitDialog(UINT, WPARAM, LPARAM, BOOL&)
{
    HINSTANCE resources = atlkit::Module().GetResourceInstance();
    HICON icon = ::LoadIconA(resources, MAKEINTRESOURCEA(IDI_APP));
    if (icon) ::SendMessageA(m_hWnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));

    CenterWindow();
    handCursor = ::LoadCursorA(resources, MAKEINTRESOURCEA(IDC_LINK_CURSOR));

    HWND placeholder = GetDlgItem(IDC_BANNER);
    // Without the placeholder the banner gets no window, so CursorOverBanner answers false and the
    // dialog runs on without a link.
    if (!placeholder) return 1;
    banner.AttachToControl(placeholder);
    if (banner.LoadFromResource(MAKEINTRESOURCEA(IDR_BANNER_GIF), "GIF")) banner.StartAnimation();
    return 1;
}

bool CDemoDialog::CursorOverBanner() const
{
    if (!banner.m_hWnd) return false;
    RECT area;
    POINT cursor;
    if (!::GetWindowRect(banner.m_hWnd, &area) || !::GetCursorPos(&cursor)) return false;
    return ::PtInRect(&area, cursor) != FALSE;
}

LRESULT CDemoDialog::OnSetCursor(UINT, WPARAM, LPARAM, BOOL& handled)
{
    if (!CursorOverBanner()) {
        // FALSE passes the message on to the default handling, which picks the cursor outside the
        // banner.
        handled = FALSE;
        return 0;
    }
    if (handCursor) ::SetCursor(handCursor);
    return 0;
}

LRESULT CDemoDialog::OnLButtonDown(UINT, WPARAM, LPARAM, BOOL&)
{
    if (CursorOverBanner()) ::ShellExecuteA(m_hWnd, "open", linkAddress, "", nullptr, SW_HIDE);
    return 0;
}

LRESULT CDemoDialog::OnAbout(WORD, WORD, HWND, BOOL&)
{
    CAboutDialog about;
    about.DoModal(::GetActiveWindow());
    return 0;
}

LRESULT CDemoDialog::OnCloseCommand(WORD, WORD id, HWND, BOOL&)
{
    EndDialog(id);
    return 0;
}
