#include "platform/user/model/MessageTrace.h"

#include "platform/core/Trace.h"
#include "platform/user/model/WindowClass.h"
#include "platform/win32/WinUser.h"

#include <cstdio>

namespace plat::user {

const char* MessageName(UINT message)
{
    switch (message) {
    case WM_CREATE: return "WM_CREATE";
    case WM_DESTROY: return "WM_DESTROY";
    case WM_MOVE: return "WM_MOVE";
    case WM_SIZE: return "WM_SIZE";
    case WM_ACTIVATE: return "WM_ACTIVATE";
    case WM_SETFOCUS: return "WM_SETFOCUS";
    case WM_KILLFOCUS: return "WM_KILLFOCUS";
    case WM_ENABLE: return "WM_ENABLE";
    case WM_SETTEXT: return "WM_SETTEXT";
    case WM_GETTEXT: return "WM_GETTEXT";
    case WM_PAINT: return "WM_PAINT";
    case WM_CLOSE: return "WM_CLOSE";
    case WM_QUIT: return "WM_QUIT";
    case WM_ERASEBKGND: return "WM_ERASEBKGND";
    case WM_SHOWWINDOW: return "WM_SHOWWINDOW";
    case WM_SETCURSOR: return "WM_SETCURSOR";
    case WM_WINDOWPOSCHANGING: return "WM_WINDOWPOSCHANGING";
    case WM_WINDOWPOSCHANGED: return "WM_WINDOWPOSCHANGED";
    case WM_NCCREATE: return "WM_NCCREATE";
    case WM_NCDESTROY: return "WM_NCDESTROY";
    case WM_NCHITTEST: return "WM_NCHITTEST";
    case WM_GETDLGCODE: return "WM_GETDLGCODE";
    case WM_KEYDOWN: return "WM_KEYDOWN";
    case WM_KEYUP: return "WM_KEYUP";
    case WM_CHAR: return "WM_CHAR";
    case WM_INITDIALOG: return "WM_INITDIALOG";
    case WM_COMMAND: return "WM_COMMAND";
    case WM_SYSCOMMAND: return "WM_SYSCOMMAND";
    case WM_TIMER: return "WM_TIMER";
    case WM_MOUSEMOVE: return "WM_MOUSEMOVE";
    case WM_LBUTTONDOWN: return "WM_LBUTTONDOWN";
    case WM_LBUTTONUP: return "WM_LBUTTONUP";
    case WM_CTLCOLORSTATIC: return "WM_CTLCOLORSTATIC";
    case WM_CTLCOLORDLG: return "WM_CTLCOLORDLG";
    case WM_CTLCOLORBTN: return "WM_CTLCOLORBTN";
    default: return nullptr;
    }
}

namespace {

// The name, or the number in hex.
const char* NameOrNumber(UINT message, char (&number)[16])
{
    if (const char* name = MessageName(message)) return name;
    std::snprintf(number, sizeof number, "0x%04X", message);
    return number;
}

}  // namespace

void TraceInputMessage(const MSG& m)
{
    if (!trace::On(trace::Channel::Input)) return;
    char number[16];
    trace::Line(trace::Channel::Input, "%s to window %p at (%ld, %ld), wParam 0x%lx lParam 0x%lx",
                NameOrNumber(m.message, number), static_cast<void*>(m.hwnd), static_cast<long>(m.pt.x),
                static_cast<long>(m.pt.y), static_cast<unsigned long>(m.wParam), static_cast<unsigned long>(m.lParam));
}

void WriteMessageLineLocked(const char* how, HWND handle, const Window* window, UINT message, WPARAM wParam,
                            LPARAM lParam)
{
    char number[16];
    const char* name = NameOrNumber(message, number);
    const char* windowClass = window && window->windowClass ? window->windowClass->name.c_str() : "";
    if (handle)
        trace::Line(trace::Channel::User, "%s %s to window %p (%s), wParam 0x%lx lParam 0x%lx", how, name,
                    static_cast<void*>(handle), windowClass, static_cast<unsigned long>(wParam),
                    static_cast<unsigned long>(lParam));
    else
        trace::Line(trace::Channel::User, "%s %s to the thread's queue, wParam 0x%lx lParam 0x%lx", how, name,
                    static_cast<unsigned long>(wParam), static_cast<unsigned long>(lParam));
}

}  // namespace plat::user
