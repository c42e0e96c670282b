// The kit's window base: an object that takes over an existing window.
//
// The object's procedure finds its object through a process-wide table keyed by window
// handle, which works the same on the real API and on the stand-in. Messages go to the
// object's message map first; what the map leaves goes to the window's previous procedure.
// On the window's final message the previous procedure is put back (when the window still
// uses ours), the handle is cleared and the final-message hook runs.
#pragma once

#include "platform/atl/WindowObjects.h"
#include "platform/win32/win32.h"


namespace atlkit {

class CMessageMap {
public:
    virtual BOOL ProcessWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult,
                                      DWORD dwMsgMapID = 0) = 0;

protected:
    ~CMessageMap() = default;
};

class CWindowImplRoot : public CMessageMap {
public:
    HWND m_hWnd = nullptr;

    CWindowImplRoot() = default;
    CWindowImplRoot(const CWindowImplRoot&) = delete;
    CWindowImplRoot& operator=(const CWindowImplRoot&) = delete;

    // The procedure the window is given while this object has it.
    virtual WNDPROC GetWindowProc() { return &WindowProc; }

    // Runs after the window's final message, once the handle has been cleared.
    virtual void OnFinalMessage(HWND /*hWnd*/) {}

    virtual ~CWindowImplRoot() { Objects::Forget(this, m_hWnd); }

    // Takes over an existing window. Fails when this object already has a window, when the
    // handle names no window or when the window's procedure cannot be replaced.
    BOOL SubclassWindow(HWND hWnd)
    {
        if (m_hWnd != nullptr || hWnd == nullptr || !::IsWindow(hWnd)) return FALSE;
        if (!Objects::Remember(hWnd, this)) return FALSE;
        WNDPROC previous = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(GetWindowProc())));
        if (previous == nullptr) {
            Objects::Forget(this, hWnd);
            return FALSE;
        }
        m_pfnSuperWindowProc = previous;
        m_hWnd = hWnd;
        return TRUE;
    }

    // Default processing: the previous procedure of the window.
    LRESULT DefWindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam)
    {
        return ::CallWindowProcA(m_pfnSuperWindowProc, m_hWnd, uMsg, wParam, lParam);
    }

    static LRESULT CALLBACK WindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
    {
        CWindowImplRoot* self = Objects::Lookup(hWnd);
        if (self == nullptr) return ::DefWindowProcA(hWnd, uMsg, wParam, lParam);

        LRESULT result = 0;
        BOOL handled = self->ProcessWindowMessage(hWnd, uMsg, wParam, lParam, result, 0);
        if (uMsg != WM_NCDESTROY) {
            if (!handled) result = self->DefWindowProc(uMsg, wParam, lParam);
            return result;
        }

        // The final message: pass it on, give the window back its own procedure if nobody
        // has subclassed it after us, and detach.
        if (!handled) result = self->DefWindowProc(uMsg, wParam, lParam);
        WNDPROC ours = self->GetWindowProc();
        if (reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(hWnd, GWLP_WNDPROC)) == ours)
            ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(self->m_pfnSuperWindowProc));
        Objects::Forget(self, hWnd);
        self->m_hWnd = nullptr;
        self->OnFinalMessage(hWnd);
        return result;
    }

protected:
    WNDPROC m_pfnSuperWindowProc = &::DefWindowProcA;

private:
    using Objects = WindowObjects<CWindowImplRoot>;
};

// The base a window class derives from: T supplies the message map.
template <class T>
class CWindowImpl : public CWindowImplRoot {};

}  // namespace atlkit
