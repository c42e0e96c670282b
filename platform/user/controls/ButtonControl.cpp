#include "platform/user/controls/ButtonControl.h"

#include "platform/user/controls/ControlPainting.h"

namespace plat::user {

namespace {

// The slots are byte offsets into the extra window bytes: font at 0, state at 8 where LONG_PTR has
// 8 bytes. The class must reserve room for both, or reads give 0 and writes are refused.
constexpr int kFontSlot = 0;
constexpr int kStateSlot = sizeof(LONG_PTR);

// kTracking lasts from a mouse press to its release, while kPushed comes and goes as the pointer
// enters and leaves the button.
enum State : LONG_PTR { kPushed = 1, kFocus = 2, kTracking = 4 };

// The type is a number held in the low style bits, not a set of flags, so it has to be compared
// whole.
DWORD Type(HWND hWnd) { return static_cast<DWORD>(GetWindowLongA(hWnd, GWL_STYLE)) & BS_TYPEMASK; }
bool IsGroupBox(HWND hWnd) { return Type(hWnd) == BS_GROUPBOX; }

LONG_PTR StateOf(HWND hWnd) { return GetWindowLongPtrA(hWnd, kStateSlot); }

// An unchanged state returns early, which keeps repeated mouse moves and key repeats from
// repainting the button.
void SetState(HWND hWnd, LONG_PTR state)
{
    if (state == StateOf(hWnd)) return;
    SetWindowLongPtrA(hWnd, kStateSlot, state);
    InvalidateRect(hWnd, nullptr, FALSE);
}

// The parent handles the click before this returns and may destroy the button, so callers do
// nothing with the window afterwards.
void Click(HWND hWnd)
{
    HWND parent = GetParent(hWnd);
    if (!parent) return;
    SendMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hWnd), BN_CLICKED), reinterpret_cast<LPARAM>(hWnd));
}

HBRUSH FaceBrush(HWND hWnd, HDC dc)
{
    HWND parent = GetParent(hWnd);
    HBRUSH brush = nullptr;
    if (parent)
        brush = reinterpret_cast<HBRUSH>(
            SendMessageA(parent, WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hWnd)));
    return brush ? brush : GetSysColorBrush(COLOR_BTNFACE);
}

void PaintPushButton(HWND hWnd, HDC dc, const RECT& client)
{
    const LONG_PTR state = StateOf(hWnd);
    const bool pushed = state & kPushed;
    const bool isDefault = Type(hWnd) == BS_DEFPUSHBUTTON;
    const bool enabled = IsWindowEnabled(hWnd);

    FillRect(dc, &client, FaceBrush(hWnd, dc));
    RECT face = client;
    // The default frame takes one pixel on each side, and everything after it uses the smaller
    // face: a client area of 80 by 24 leaves (1, 1, 79, 23).
    if (isDefault) {
        FrameInColor(dc, face, COLOR_WINDOWFRAME);
        InflateRect(&face, -1, -1);
    }
    if (pushed) {
        FrameInColor(dc, face, COLOR_3DSHADOW);
    } else {
        Edge(dc, face, COLOR_3DHIGHLIGHT, COLOR_3DDKSHADOW);
        RECT inner = face;
        InflateRect(&inner, -1, -1);
        Edge(dc, inner, COLOR_3DLIGHT, COLOR_3DSHADOW);
    }

    RECT text = face;
    if (pushed) OffsetRect(&text, 1, 1);
    const std::string label = WindowText(hWnd);
    ControlText(hWnd, dc, label.c_str(), text, DT_CENTER | DT_VCENTER | DT_SINGLELINE,
                GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));

    if (state & kFocus) {
        RECT mark = face;
        InflateRect(&mark, -3, -3);
        FocusRectangle(dc, mark);
    }
}

void PaintGroupBox(HWND hWnd, HDC dc, const RECT& client)
{
    const std::string label = WindowText(hWnd);
    // The frame runs through the middle of the text's line; the text sits on a gap in it.
    RECT measure{0, 0, client.right, client.bottom};
    // DT_CALCRECT draws nothing. It yields the line height and leaves the label's width in
    // measure, used below for the gap. A height of 16 puts the frame's top edge at 8.
    const int lineHeight = label.empty() ? 0 : ControlText(hWnd, dc, label.c_str(), measure, DT_SINGLELINE | DT_CALCRECT, 0);
    RECT frame = client;
    frame.top += lineHeight / 2;
    // An etched line: dark, then light one pixel in and down.
    RECT dark{frame.left, frame.top, frame.right - 1, frame.bottom - 1};
    RECT light{frame.left + 1, frame.top + 1, frame.right, frame.bottom};
    // Light goes first so that the dark line wins where the two cross.
    FrameInColor(dc, light, COLOR_3DHIGHLIGHT);
    FrameInColor(dc, dark, COLOR_3DSHADOW);
    if (label.empty()) return;
    RECT text{client.left + 8, client.top, client.left + 8 + measure.right - measure.left, client.top + lineHeight};
    // The gap must be filled after the frame is drawn, to wipe out the part behind the label.
    FillRect(dc, &text, FaceBrush(hWnd, dc));
    ControlText(hWnd, dc, label.c_str(), text, DT_LEFT | DT_SINGLELINE,
                GetSysColor(IsWindowEnabled(hWnd) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
}

void Paint(HWND hWnd)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hWnd, &paint);
    if (!dc) return;
    RECT client;
    GetClientRect(hWnd, &client);
    if (IsGroupBox(hWnd)) {
        PaintGroupBox(hWnd, dc, client);
    } else {
        PaintPushButton(hWnd, dc, client);
    }
    EndPaint(hWnd, &paint);
}

bool Inside(HWND hWnd, LPARAM lParam)
{
    RECT client;
    GetClientRect(hWnd, &client);
    // The coordinates are signed, so a point left of or above the button is negative and falls
    // outside.
    const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    return PtInRect(&client, p) != FALSE;
}

}  // namespace

LRESULT CALLBACK ButtonWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (IsGroupBox(hWnd)) {
        switch (message) {
        case WM_NCHITTEST: return HTTRANSPARENT;
        case WM_GETDLGCODE: return DLGC_STATIC;
        default: break;
        }
    }
    switch (message) {
    case WM_GETDLGCODE:
        return DLGC_BUTTON | (Type(hWnd) == BS_DEFPUSHBUTTON ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    case WM_SETFONT:
        SetWindowLongPtrA(hWnd, kFontSlot, static_cast<LONG_PTR>(wParam));
        if (lParam) InvalidateRect(hWnd, nullptr, FALSE);
        return 0;
    case WM_GETFONT: return GetWindowLongPtrA(hWnd, kFontSlot);
    case WM_ERASEBKGND: return TRUE;  // WM_PAINT draws every pixel
    case WM_PAINT: Paint(hWnd); return 0;
    // Held down, the button keeps the mouse: it shows pressed while the pointer is over it,
    // and clicks only when the button comes up there.
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        SetFocus(hWnd);
        SetCapture(hWnd);
        SetState(hWnd, StateOf(hWnd) | kPushed | kTracking);
        return 0;
    case WM_MOUSEMOVE:
        if (StateOf(hWnd) & kTracking) {
            const LONG_PTR state = StateOf(hWnd);
            SetState(hWnd, Inside(hWnd, lParam) ? (state | kPushed) : (state & ~kPushed));
        }
        return 0;
    case WM_LBUTTONUP: {
        const LONG_PTR state = StateOf(hWnd);
        if (!(state & kTracking)) return 0;
        SetState(hWnd, state & ~(kPushed | kTracking));
        if (GetCapture() == hWnd) ReleaseCapture();
        if ((state & kPushed) && Inside(hWnd, lParam)) Click(hWnd);
        return 0;
    }
    case WM_CAPTURECHANGED:
        if (StateOf(hWnd) & kTracking) SetState(hWnd, StateOf(hWnd) & ~(kPushed | kTracking));
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_SPACE) SetState(hWnd, StateOf(hWnd) | kPushed);
        return 0;
    case WM_KEYUP:
        if (wParam == VK_SPACE && (StateOf(hWnd) & kPushed)) {
            SetState(hWnd, StateOf(hWnd) & ~kPushed);
            Click(hWnd);
        }
        return 0;
    case WM_SETFOCUS: SetState(hWnd, StateOf(hWnd) | kFocus); return 0;
    case WM_KILLFOCUS:
        SetState(hWnd, StateOf(hWnd) & ~(kFocus | kPushed | kTracking));
        if (GetCapture() == hWnd) ReleaseCapture();
        return 0;
    case BM_CLICK: Click(hWnd); return 0;
    case BM_GETSTATE: return (StateOf(hWnd) & kPushed ? BST_PUSHED : 0) | (StateOf(hWnd) & kFocus ? BST_FOCUS : 0);
    case BM_SETSTATE: SetState(hWnd, wParam ? (StateOf(hWnd) | kPushed) : (StateOf(hWnd) & ~kPushed)); return 0;
    case BM_SETSTYLE: {
        const DWORD style = static_cast<DWORD>(GetWindowLongA(hWnd, GWL_STYLE));
        SetWindowLongA(hWnd, GWL_STYLE, static_cast<LONG>((style & ~BS_TYPEMASK) | (wParam & BS_TYPEMASK)));
        if (lParam) InvalidateRect(hWnd, nullptr, FALSE);
        return 0;
    }
    case WM_SETTEXT:
    case WM_ENABLE: {
        const LRESULT result = DefWindowProcA(hWnd, message, wParam, lParam);
        InvalidateRect(hWnd, nullptr, FALSE);
        return message == WM_SETTEXT ? result : 0;
    }
    default: return DefWindowProcA(hWnd, message, wParam, lParam);
    }
}

}  // namespace plat::user
