// The dialog manager's lookups and keyboard: GetDlgItem, GetDlgCtrlID, SendDlgItemMessageA,
// IsChild, GetNextDlgTabItem, MapDialogRect, GetDialogBaseUnits and IsDialogMessageA.
//
// IsDialogMessageA takes every message meant for the dialog or one of its controls and
// handles the dialog keys itself, unless the control with the focus asks for them
// (WM_GETDLGCODE):
// - Tab and Shift+Tab move the focus to the next or previous tab stop;
// - Enter clicks the push button with the focus, else the default push button (DM_GETDEFID),
//   else sends IDOK; a disabled button takes no click;
// - Esc sends IDCANCEL (with the IDCANCEL control, if there is one and it is enabled).
// The commands go to the dialog as WM_COMMAND with BN_CLICKED, as a click would send them.
// Every other message is translated and dispatched as the program's own loop would do.
#include "platform/core/Trace.h"
#include "platform/win32/WinKernel.h"
#include "platform/gdi/LogicalDpi.h"
#include "platform/user/model/CallFailure.h"
#include "platform/user/model/DialogManager.h"
#include "platform/user/model/UserLock.h"
#include "platform/user/model/WindowTree.h"

#include <vector>

using namespace plat::user;

namespace {

bool IsTabStop(HWND control)
{
    const LONG style = GetWindowLongA(control, GWL_STYLE);
    return (style & WS_TABSTOP) && (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

void SendCommand(HWND dialog, int id, HWND control)
{
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(control));
}

// Enter: the focused push button, the default one, or IDOK.
void PressEnter(HWND dialog, HWND focus, LRESULT focusCode)
{
    int id = IDOK;
    if (focus && (focusCode & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
        id = GetDlgCtrlID(focus);
    } else if (LRESULT defId = SendMessageA(dialog, DM_GETDEFID, 0, 0); HIWORD(defId) == DC_HASDEFID) {
        id = LOWORD(defId);
    }
    HWND button = GetDlgItem(dialog, id);
    if (button && !IsWindowEnabled(button)) {
        plat::trace::Line(plat::trace::Channel::Dialog, "dialog %p: Enter: button %d is disabled, no command",
                          static_cast<void*>(dialog), id);
        return;
    }
    plat::trace::Line(plat::trace::Channel::Dialog, "dialog %p: Enter: command %d", static_cast<void*>(dialog), id);
    SendCommand(dialog, id, button);
}

void PressEscape(HWND dialog)
{
    HWND cancel = GetDlgItem(dialog, IDCANCEL);
    if (cancel && !IsWindowEnabled(cancel)) {
        plat::trace::Line(plat::trace::Channel::Dialog, "dialog %p: Esc: IDCANCEL is disabled, no command",
                          static_cast<void*>(dialog));
        return;
    }
    plat::trace::Line(plat::trace::Channel::Dialog, "dialog %p: Esc: command IDCANCEL", static_cast<void*>(dialog));
    SendCommand(dialog, IDCANCEL, cancel);
}

}  // namespace

HWND WINAPI GetDlgItem(HWND hDlg, int nIDDlgItem)
{
    UserLock lock(UserMutex());
    auto dialog = FindWindowOrUnlockAndFail(lock, hDlg);
    if (!dialog) return nullptr;
    for (const auto& child : dialog->children)
        if (static_cast<int>(child->id) == nIDDlgItem) return child->handle;
    UnlockAndFail(lock, ERROR_CONTROL_ID_NOT_FOUND);
    return nullptr;
}

int WINAPI GetDlgCtrlID(HWND hWnd)
{
    UserLock lock(UserMutex());
    auto window = FindWindowOrUnlockAndFail(lock, hWnd);
    if (!window || window->IsTopLevel() || window->isDesktop) return 0;
    return static_cast<int>(window->id);
}

LRESULT WINAPI SendDlgItemMessageA(HWND hDlg, int nIDDlgItem, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    HWND control = GetDlgItem(hDlg, nIDDlgItem);
    return control ? SendMessageA(control, Msg, wParam, lParam) : 0;
}

BOOL WINAPI IsChild(HWND hWndParent, HWND hWnd)
{
    UserLock lock(UserMutex());
    auto parent = FindWindowLocked(hWndParent);
    auto window = FindWindowLocked(hWnd);
    if (!parent || !window || parent == window) return FALSE;
    // Only the chain of child windows counts: a top-level window is no one's child.
    for (const Window* w = window.get(); w && !w->IsTopLevel() && !w->isDesktop; w = w->parent)
        if (w->parent == parent.get()) return TRUE;
    return FALSE;
}

HWND WINAPI GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious)
{
    std::vector<HWND> controls;
    {
        UserLock lock(UserMutex());
        auto dialog = FindWindowOrUnlockAndFail(lock, hDlg);
        if (!dialog) return nullptr;
        for (const auto& child : dialog->children) controls.push_back(child->handle);
    }
    if (controls.empty()) return nullptr;
    // Start from the given control (or, with none, from before the first), go round the
    // dialog's controls in their order and take the first tab stop; the control itself
    // when it is the only one.
    const int n = static_cast<int>(controls.size());
    int start = bPrevious ? 0 : n - 1;
    for (int i = 0; i < n; ++i)
        if (controls[i] == hCtl) start = i;
    for (int step = 1; step <= n; ++step) {
        const int i = bPrevious ? (start - step + n) % n : (start + step) % n;
        if (IsTabStop(controls[i])) return controls[i];
    }
    return nullptr;
}

BOOL WINAPI MapDialogRect(HWND hDlg, LPRECT lpRect)
{
    if (!lpRect) return FALSE;
    auto state = DialogStateOf(hDlg);
    if (!state) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    SIZE units;
    {
        UserLock lock(UserMutex());
        units = state->baseUnits;
    }
    lpRect->left = MulDiv(lpRect->left, units.cx, 4);
    lpRect->right = MulDiv(lpRect->right, units.cx, 4);
    lpRect->top = MulDiv(lpRect->top, units.cy, 8);
    lpRect->bottom = MulDiv(lpRect->bottom, units.cy, 8);
    return TRUE;
}

LONG WINAPI GetDialogBaseUnits()
{
    // The system font's: 8 pixels wide, 16 high at 96 dots per inch, and in proportion at another.
    const int dpi = plat::gdi::LogicalDpi();
    return MAKELONG(MulDiv(8, dpi, plat::gdi::kDefaultDpi), MulDiv(16, dpi, plat::gdi::kDefaultDpi));
}

BOOL WINAPI IsDialogMessageA(HWND hDlg, LPMSG lpMsg)
{
    if (!hDlg || !lpMsg || !IsWindow(hDlg)) return FALSE;
    if (lpMsg->hwnd != hDlg && !IsChild(hDlg, lpMsg->hwnd)) return FALSE;

    if (lpMsg->message == WM_KEYDOWN || lpMsg->message == WM_CHAR) {
        HWND focus = GetFocus();
        const LRESULT code = lpMsg->hwnd ? SendMessageA(lpMsg->hwnd, WM_GETDLGCODE, lpMsg->wParam,
                                                        reinterpret_cast<LPARAM>(lpMsg))
                                         : 0;
        const bool wantsAll = (code & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE)) != 0;
        const UINT key = static_cast<UINT>(lpMsg->wParam);
        if (lpMsg->message == WM_KEYDOWN && !wantsAll) {
            switch (key) {
            case VK_TAB:
                if (code & DLGC_WANTTAB) break;
                plat::trace::Line(plat::trace::Channel::Dialog, "dialog %p: Tab: next tab stop", static_cast<void*>(hDlg));
                SendMessageA(hDlg, WM_NEXTDLGCTL, (GetKeyState(VK_SHIFT) & 0x8000) ? 1 : 0, 0);
                return TRUE;
            case VK_RETURN: PressEnter(hDlg, focus, code); return TRUE;
            case VK_ESCAPE: PressEscape(hDlg); return TRUE;
            default: break;
            }
        }
        // The characters of the dialog keys were the keys' own business.
        if (lpMsg->message == WM_CHAR && !wantsAll && (key == '\r' || key == 0x1B || (key == '\t' && !(code & DLGC_WANTTAB))))
            return TRUE;
    }
    TranslateMessage(lpMsg);
    DispatchMessageA(lpMsg);
    return TRUE;
}
