// The kit's modal dialog base with control hosting.
//
// DoModal registers control hosting (CAxHost), loads the template T::IDD from the module's
// resource instance and runs it with DialogBoxIndirectParamA. The kit's start-up dialog
// procedure attaches the object to the new window on the window's first message, so every
// message, WM_INITDIALOG included, reaches the object's message map. The dialog procedure
// then turns the map's answer into the platform's convention: for WM_INITDIALOG and the
// WM_CTLCOLOR* messages it returns the handler's result itself; for any other handled message
// it stores the result at DWLP_MSGRESULT and returns TRUE; an unhandled message returns FALSE
// and gets the dialog manager's default processing. After the window's final message the
// object lets go of it and its final-message hook runs.
#pragma once

#include "platform/atl/AxHost.h"
#include "platform/atl/Module.h"
#include "platform/atl/WindowImpl.h"
#include "platform/atl/WindowObjects.h"
#include "platform/win32/WinDialogResults.h"


namespace atlkit {

class CDialogImplRoot : public CMessageMap {
public:
    HWND m_hWnd = nullptr;

    CDialogImplRoot() = default;
    CDialogImplRoot(const CDialogImplRoot&) = delete;
    CDialogImplRoot& operator=(const CDialogImplRoot&) = delete;

    // The procedure the dialog runs with once the object is attached.
    virtual DLGPROC GetDialogProc() { return &DialogProc; }

    // Runs after the window's final message, once the handle has been cleared.
    virtual void OnFinalMessage(HWND /*hWnd*/) {}

    virtual ~CDialogImplRoot() { Objects::Forget(this, m_hWnd); }

    BOOL EndDialog(int result) { return ::EndDialog(m_hWnd, result); }
    HWND GetDlgItem(int id) const { return ::GetDlgItem(m_hWnd, id); }

    // Centres the window on `center`, else on its owner, else on the primary monitor's work
    // area, then keeps it inside the work area:
    // 1. W and H from the window rectangle;
    // 2. the centre window is dropped when it is not visible or is minimised;
    // 3. the work area A bounds the result; C is the centre window's rectangle, else A;
    // 4. x = (C.left + C.right) / 2 - W / 2, y likewise (integer division toward zero);
    // 5. x < A.left gives A.left, else x + W > A.right gives A.right - W (the first test that
    //    applies decides); y likewise against A.top and A.bottom;
    // 6. the window moves to (x, y) keeping its size, Z order and activation.
    BOOL CenterWindow(HWND center = nullptr)
    {
        RECT own;
        if (!::GetWindowRect(m_hWnd, &own)) return FALSE;
        const int w = own.right - own.left;
        const int h = own.bottom - own.top;
        if (!center) center = ::GetWindow(m_hWnd, GW_OWNER);
        if (center) {
            const DWORD style = static_cast<DWORD>(::GetWindowLongA(center, GWL_STYLE));
            if (!(style & WS_VISIBLE) || (style & WS_MINIMIZE)) center = nullptr;
        }
        RECT area;
        ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
        RECT c = area;
        if (center) ::GetWindowRect(center, &c);
        int x = (c.left + c.right) / 2 - w / 2;
        int y = (c.top + c.bottom) / 2 - h / 2;
        if (x < area.left) {
            x = area.left;
        } else if (x + w > area.right) {
            x = area.right - w;
        }
        if (y < area.top) {
            y = area.top;
        } else if (y + h > area.bottom) {
            y = area.bottom - h;
        }
        return ::SetWindowPos(m_hWnd, nullptr, x, y, -1, -1, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    static INT_PTR CALLBACK StartDialogProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
    {
        CDialogImplRoot* self = Starting();
        Starting() = nullptr;
        if (self == nullptr) return FALSE;
        self->m_hWnd = hWnd;
        Objects::Remember(hWnd, self);
        DLGPROC procedure = self->GetDialogProc();
        ::SetWindowLongPtrA(hWnd, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(procedure));
        return procedure(hWnd, uMsg, wParam, lParam);
    }

    static INT_PTR CALLBACK DialogProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
    {
        CDialogImplRoot* self = Objects::Lookup(hWnd);
        if (self == nullptr) return FALSE;
        LRESULT result = 0;
        const BOOL handled = self->ProcessWindowMessage(hWnd, uMsg, wParam, lParam, result, 0);
        if (uMsg == WM_NCDESTROY) {
            Objects::Forget(self, hWnd);
            self->m_hWnd = nullptr;
            self->OnFinalMessage(hWnd);
            return FALSE;
        }
        if (!handled) return FALSE;
        if (win32::DialogResultIsReturnValue(uMsg)) return static_cast<INT_PTR>(result);
        ::SetWindowLongPtrA(hWnd, DWLP_MSGRESULT, result);
        return TRUE;
    }

protected:
    // Runs the template modally with this object attached; -1 when the template cannot be
    // found or loaded (the dialog manager's own failure value).
    INT_PTR RunModal(WORD templateId, HWND owner)
    {
        HINSTANCE instance = Module().GetResourceInstance();
        CAxHost::Register(instance);
        HRSRC found = ::FindResourceA(instance, MAKEINTRESOURCEA(templateId), RT_DIALOG);
        if (!found) return -1;
        HGLOBAL loaded = ::LoadResource(instance, found);
        const void* bytes = loaded ? ::LockResource(loaded) : nullptr;
        if (!bytes) return -1;
        Starting() = this;
        const INT_PTR result = ::DialogBoxIndirectParamA(instance, static_cast<LPCDLGTEMPLATEA>(bytes), owner,
                                                         &StartDialogProc, reinterpret_cast<LPARAM>(this));
        Starting() = nullptr;
        return result;
    }

private:
    // The object whose dialog is being made on this thread, until its first message.
    static CDialogImplRoot*& Starting()
    {
        thread_local CDialogImplRoot* starting = nullptr;
        return starting;
    }

    using Objects = WindowObjects<CDialogImplRoot>;
};

// The base a dialog class derives from: T supplies the message map and its template id as
// T::IDD.
template <class T>
class CAxDialogImpl : public CDialogImplRoot {
public:
    INT_PTR DoModal(HWND owner = ::GetActiveWindow()) { return RunModal(static_cast<WORD>(T::IDD), owner); }
};

}  // namespace atlkit
