// DefDlgProcA, the procedure of the dialog class.
//
// The dialog procedure (DWLP_DLGPROC) sees each message first. When it returns TRUE the
// message is handled and the result is what the procedure left at DWLP_MSGRESULT, except
// for the messages whose result is the procedure's return value itself (WM_INITDIALOG, the
// WM_CTLCOLOR* family). When it returns FALSE the dialog manager's own processing runs:
// - WM_CLOSE posts the command IDCANCEL (BN_CLICKED), unless an IDCANCEL control is disabled;
// - WM_ERASEBKGND fills the client area with the brush WM_CTLCOLORDLG gives;
// - DM_GETDEFID and DM_SETDEFID read and set the default push button;
// - WM_NEXTDLGCTL moves the focus to a control, or to the next or previous tab stop;
// - activation keeps the focus: a dialog losing activation remembers its focused control
//   and gets it back when it is activated again;
// - WM_GETFONT gives the dialog's font; the font the dialog manager made for the template
//   goes with the dialog's final message.
// Everything else goes to DefWindowProcA.
#include "platform/win32/WinDialogResults.h"
#include "platform/win32/WinGdi.h"
#include "platform/user/model/DialogManager.h"
#include "platform/user/model/MessageDelivery.h"
#include "platform/user/model/WindowTree.h"

using namespace plat::user;

namespace {

bool IsPushButton(HWND control)
{
    return (SendMessageA(control, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

// The default push button follows the focus: a push button with the focus is the default
// one while it has it; otherwise the dialog's default id names it.
void ShowDefaultButton(HWND dialog, HWND focus)
{
    auto state = DialogStateOf(dialog);
    if (!state) return;
    const WORD defaultId = state->defaultId;
    const bool focusIsButton = focus && IsChild(dialog, focus) && IsPushButton(focus);
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsPushButton(child)) continue;
        const bool isDefault = focusIsButton ? child == focus : GetDlgCtrlID(child) == defaultId;
        const LRESULT code = SendMessageA(child, WM_GETDLGCODE, 0, 0);
        const bool shown = (code & DLGC_DEFPUSHBUTTON) != 0;
        if (shown != isDefault)
            SendMessageA(child, BM_SETSTYLE, isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
    }
}

void FocusControl(HWND dialog, HWND control)
{
    if (!control) return;
    SetFocus(control);
    ShowDefaultButton(dialog, control);
}

LRESULT NextControl(HWND dialog, WPARAM wParam, LPARAM lParam)
{
    HWND target = nullptr;
    if (LOWORD(lParam)) {
        target = reinterpret_cast<HWND>(wParam);
    } else {
        target = GetNextDlgTabItem(dialog, GetFocus(), wParam != 0);
    }
    if (target && IsChild(dialog, target)) FocusControl(dialog, target);
    return 0;
}

LRESULT SetDefaultId(HWND dialog, WPARAM id)
{
    if (auto state = DialogStateOf(dialog)) {
        UserLock lock(UserMutex());
        state->defaultId = static_cast<WORD>(id);
    }
    ShowDefaultButton(dialog, GetFocus());
    return TRUE;
}

LRESULT DefaultId(HWND dialog)
{
    auto state = DialogStateOf(dialog);
    if (!state) return 0;
    UserLock lock(UserMutex());
    return state->defaultId ? MAKELONG(state->defaultId, DC_HASDEFID) : 0;
}

void RememberFocus(HWND dialog)
{
    HWND focus = GetFocus();
    if (auto state = DialogStateOf(dialog); state && focus && IsChild(dialog, focus)) {
        UserLock lock(UserMutex());
        state->savedFocus = focus;
    }
}

void RestoreFocus(HWND dialog)
{
    HWND saved = nullptr;
    if (auto state = DialogStateOf(dialog)) {
        UserLock lock(UserMutex());
        saved = state->savedFocus;
    }
    if (!saved || !IsWindow(saved) || !IsChild(dialog, saved)) saved = GetNextDlgTabItem(dialog, nullptr, FALSE);
    if (saved) FocusControl(dialog, saved);
}

LRESULT DefaultProcessing(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CLOSE: {
        HWND cancel = GetDlgItem(hDlg, IDCANCEL);
        if (cancel && !IsWindowEnabled(cancel)) return 0;
        PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
        return 0;
    }
    case WM_ERASEBKGND: {
        HDC dc = reinterpret_cast<HDC>(wParam);
        auto brush = reinterpret_cast<HBRUSH>(SendMessageA(hDlg, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(hDlg)));
        if (!brush) brush = GetSysColorBrush(COLOR_3DFACE);
        RECT client;
        GetClientRect(hDlg, &client);
        FillRect(dc, &client, brush);
        return 1;
    }
    case DM_GETDEFID: return DefaultId(hDlg);
    case DM_SETDEFID: return SetDefaultId(hDlg, wParam);
    case WM_NEXTDLGCTL: return NextControl(hDlg, wParam, lParam);
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            RememberFocus(hDlg);
        } else {
            RestoreFocus(hDlg);
        }
        return 0;
    case WM_SETFOCUS: RestoreFocus(hDlg); return 0;
    case WM_NCDESTROY: {
        HFONT owned = nullptr;
        if (auto state = DialogStateOf(hDlg)) {
            UserLock lock(UserMutex());
            if (state->ownsFont) owned = state->font;
            state->font = nullptr;
            state->ownsFont = false;
        }
        if (owned) DeleteObject(owned);
        return DefWindowProcA(hDlg, msg, wParam, lParam);
    }
    case WM_GETFONT: {
        auto state = DialogStateOf(hDlg);
        if (!state) return 0;
        UserLock lock(UserMutex());
        return reinterpret_cast<LRESULT>(state->font);
    }
    default: return DefWindowProcA(hDlg, msg, wParam, lParam);
    }
}

}  // namespace

LRESULT WINAPI DefDlgProcA(HWND hDlg, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    auto procedure = reinterpret_cast<DLGPROC>(GetWindowLongPtrA(hDlg, DWLP_DLGPROC));
    if (procedure && Msg != WM_NCDESTROY) {
        const INT_PTR handled = procedure(hDlg, Msg, wParam, lParam);
        if (handled) {
            if (win32::DialogResultIsReturnValue(Msg)) return handled;
            return GetWindowLongPtrA(hDlg, DWLP_MSGRESULT);
        }
        // The procedure may have ended the dialog's window in its handler.
        if (!IsWindow(hDlg)) return 0;
    }
    if (procedure && Msg == WM_NCDESTROY) procedure(hDlg, Msg, wParam, lParam);
    return DefaultProcessing(hDlg, Msg, wParam, lParam);
}
