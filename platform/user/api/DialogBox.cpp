// Dialogs from templates: CreateDialogIndirectParamA, DialogBoxIndirectParamA,
// DialogBoxParamA and EndDialog.
//
// Making a dialog, in the platform's order:
// 1. The template's font (DS_SETFONT) is created and gives the dialog base units; without
//    one the system font's 8 x 16 serve. 8-point "MS Sans Serif" at 96 dots per inch has the
//    base units 6 x 13 on the platform, whatever face stands in for it here, so every control
//    lands where it lands there; at another DPI those scale with it, as the font's pixel
//    size does. Dialog units become pixels as x * cx / 4 and y * cy / 8.
// 2. The dialog window is made hidden, its client area the template's size; DS_MODALFRAME
//    gives it WS_EX_DLGMODALFRAME. Its position is the template's, from the owner's client
//    area (from the screen with DS_ABSALIGN or with no owner).
// 3. The dialog procedure goes to DWLP_DLGPROC; WM_SETFONT tells the dialog its font.
// 4. The controls are made in template order, which is also their Z order and tab order,
//    and each is told the font. A control that cannot be made fails the whole dialog.
// 5. WM_INITDIALOG goes to the dialog with the first tab stop; a TRUE answer gives that
//    control the focus.
// 6. A dialog whose template has WS_VISIBLE is shown; a modal one always is.
//
// The modal loop disables the owner while it runs and enables it again before the dialog is
// destroyed, so activation goes back to the owner. It ends when EndDialog has been called (or
// WM_QUIT arrives: the quit is posted again for the loop outside).
#include "platform/core/Trace.h"
#include "platform/win32/WinGdi.h"
#include "platform/win32/WinKernel.h"
#include "platform/gdi/LogicalDpi.h"
#include "platform/kernel/ModuleResources.h"
#include "platform/user/model/CallFailure.h"
#include "platform/user/model/DialogManager.h"
#include "platform/user/model/DialogTemplate.h"
#include "platform/user/model/NonClientLayout.h"
#include "platform/user/model/Screen.h"
#include "platform/user/model/UserLock.h"
#include "platform/user/model/WindowComposer.h"
#include "platform/user/model/WindowTree.h"

#include <cstring>
#include <memory>

using namespace plat::user;

namespace {

// How far a template that is not a resource may reach: the parser stops where the layout
// ends, so this only has to exceed any real template.
constexpr std::size_t kUnboundedTemplate = 0x10000;

// The platform's base units for its dialog font at 96 dots per inch.
constexpr SIZE kMsSansSerif8BaseUnits{6, 13};

bool SameName(const std::string& a, const char* b)
{
    if (a.size() != std::strlen(b)) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The base units of a font: its average character width (of the 52 letters, rounded) and
// its height.
SIZE MeasuredBaseUnits(HFONT font)
{
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) return SIZE{8, 16};
    HGDIOBJ previous = SelectObject(dc, font);
    TEXTMETRICA metrics{};
    SIZE letters{0, 0};
    const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    const bool measured =
        GetTextMetricsA(dc, &metrics) && GetTextExtentPoint32A(dc, alphabet, 52, &letters) && letters.cx > 0;
    SelectObject(dc, previous);
    DeleteDC(dc);
    if (!measured) return SIZE{8, 16};
    return SIZE{(letters.cx / 26 + 1) / 2, metrics.tmHeight};
}

struct DialogFont {
    HFONT font = nullptr;
    SIZE baseUnits{8, 16};
};

DialogFont FontFor(const DialogTemplate& t)
{
    DialogFont out;
    if (!t.hasFont) return out;
    // The display decides the DPI: it is opened first.
    Screen();
    const int dpi = plat::gdi::LogicalDpi();
    const int height = -MulDiv(t.pointSize, dpi, 72);
    out.font = CreateFontA(height, 0, 0, 0, t.weight ? t.weight : FW_NORMAL, t.italic, FALSE, FALSE, t.charset,
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                           t.typeface.c_str());
    if (!out.font) return out;
    if (t.pointSize == 8 && SameName(t.typeface, "MS Sans Serif")) {
        out.baseUnits = SIZE{MulDiv(kMsSansSerif8BaseUnits.cx, dpi, plat::gdi::kDefaultDpi),
                             MulDiv(kMsSansSerif8BaseUnits.cy, dpi, plat::gdi::kDefaultDpi)};
    } else {
        out.baseUnits = MeasuredBaseUnits(out.font);
    }
    return out;
}

// Position and size are converted each on its own, as MapDialogRect converts each value.
RECT ToPixels(SIZE units, int x, int y, int cx, int cy)
{
    const int left = MulDiv(x, units.cx, 4), top = MulDiv(y, units.cy, 8);
    return RECT{left, top, left + MulDiv(cx, units.cx, 4), top + MulDiv(cy, units.cy, 8)};
}

HWND FirstTabStop(HWND dialog) { return GetNextDlgTabItem(dialog, nullptr, FALSE); }

void DestroyFont(const std::shared_ptr<DialogState>& state)
{
    HFONT font = nullptr;
    {
        UserLock lock(UserMutex());
        if (state->ownsFont) font = state->font;
        state->font = nullptr;
        state->ownsFont = false;
    }
    if (font) DeleteObject(font);
}

// Steps 1 to 5 above; the dialog stays hidden. Null when the template is bad or a window
// cannot be made.
HWND MakeDialog(HINSTANCE instance, LPCDLGTEMPLATEA bytes, HWND owner, DLGPROC procedure, LPARAM init)
{
    if (!bytes) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // A template in memory gives no length of its own. One from the program's resources is
    // read within its resource; any other is read as far as its layout says it goes.
    const auto* start = reinterpret_cast<const std::uint8_t*>(bytes);
    std::span<const std::uint8_t> extent = plat::kernel::ModuleResourceBytesFrom(start);
    if (extent.empty()) extent = std::span<const std::uint8_t>(start, kUnboundedTemplate);
    auto parsed = ParseDialogTemplate(extent);
    if (!parsed) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const DialogTemplate& t = *parsed;

    const DialogFont font = FontFor(t);
    const DWORD style = (t.style & ~WS_VISIBLE) & ~static_cast<DWORD>(WS_CHILD);
    const DWORD exStyle = t.exStyle | ((t.style & DS_MODALFRAME) ? WS_EX_DLGMODALFRAME : 0);
    const NonClientInsets insets = NonClientFor(style, exStyle, false);
    const RECT client = ToPixels(font.baseUnits, t.x, t.y, t.cx, t.cy);
    POINT origin{client.left, client.top};
    if (owner && !(t.style & DS_ABSALIGN)) {
        POINT ownerClient{0, 0};
        ClientToScreen(owner, &ownerClient);
        origin.x += ownerClient.x;
        origin.y += ownerClient.y;
    }
    const int width = (client.right - client.left) + insets.left + insets.right;
    const int height = (client.bottom - client.top) + insets.top + insets.bottom;
    // A class ordinal for the dialog itself names no class the stand-in has: the dialog
    // class serves.
    const std::string className = t.windowClass.text.empty() ? kDialogClass : t.windowClass.text;

    HWND dialog = CreateWindowExA(exStyle, className.c_str(), t.title.c_str(), style, origin.x, origin.y, width,
                                  height, owner, nullptr, instance, nullptr);
    if (!dialog) {
        if (font.font) DeleteObject(font.font);
        return nullptr;
    }
    auto state = std::make_shared<DialogState>();
    state->font = font.font;
    state->ownsFont = font.font != nullptr;
    state->baseUnits = font.baseUnits;
    {
        UserLock lock(UserMutex());
        if (auto window = FindWindowLocked(dialog)) window->dialog = state;
    }
    SetWindowLongPtrA(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(procedure));
    if (font.font) SendMessageA(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(font.font), FALSE);

    for (const DialogItemTemplate& item : t.items) {
        const std::string itemClass = item.ClassName();
        const RECT r = ToPixels(font.baseUnits, item.x, item.y, item.cx, item.cy);
        LPCSTR title = item.title.ordinal ? MAKEINTRESOURCEA(*item.title.ordinal) : item.title.text.c_str();
        const void* creation = item.creationData.empty() ? nullptr : item.creationData.data();
        HWND control = itemClass.empty() ? nullptr
                                         : CreateWindowExA(item.exStyle | WS_EX_NOPARENTNOTIFY, itemClass.c_str(), title,
                                                           item.style | WS_CHILD, r.left, r.top, r.right - r.left,
                                                           r.bottom - r.top, dialog,
                                                           reinterpret_cast<HMENU>(static_cast<UINT_PTR>(item.id)),
                                                           instance, const_cast<void*>(creation));
        if (!control) {
            DestroyWindow(dialog);
            DestroyFont(state);
            return nullptr;
        }
        if (font.font) SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font.font), FALSE);
        if ((item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON && SameName(itemClass, "Button") && !state->defaultId)
            state->defaultId = static_cast<WORD>(item.id);
    }

    HWND first = FirstTabStop(dialog);
    if (SendMessageA(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), init) && IsWindow(dialog)) {
        first = FirstTabStop(dialog);
        if (first) SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(first), TRUE);
    }
    return IsWindow(dialog) ? dialog : nullptr;
}

// The owner of a dialog is always a top-level window.
HWND TopLevelOwner(HWND owner)
{
    if (!owner) return nullptr;
    UserLock lock(UserMutex());
    auto window = FindWindowLocked(owner);
    if (!window || window->isDesktop) return nullptr;
    return TopLevelOfLocked(*window).handle;
}

}  // namespace

HWND WINAPI CreateDialogIndirectParamA(HINSTANCE hInstance, LPCDLGTEMPLATEA lpTemplate, HWND hWndParent,
                                       DLGPROC lpDialogFunc, LPARAM dwInitParam)
{
    const DWORD visible = lpTemplate ? (lpTemplate->style & WS_VISIBLE) : 0;
    HWND dialog = MakeDialog(hInstance, lpTemplate, TopLevelOwner(hWndParent), lpDialogFunc, dwInitParam);
    if (dialog && visible) ShowWindow(dialog, SW_SHOWNORMAL);
    return dialog;
}

INT_PTR WINAPI DialogBoxIndirectParamA(HINSTANCE hInstance, LPCDLGTEMPLATEA hDialogTemplate, HWND hWndParent,
                                       DLGPROC lpDialogFunc, LPARAM dwInitParam)
{
    HWND owner = TopLevelOwner(hWndParent);
    HWND dialog = MakeDialog(hInstance, hDialogTemplate, owner, lpDialogFunc, dwInitParam);
    if (!dialog) {
        plat::trace::Line(plat::trace::Channel::Dialog, "modal dialog not made: -1");
        return -1;
    }
    auto state = DialogStateOf(dialog);
    plat::trace::Line(plat::trace::Channel::Dialog, "dialog %p: modal, owner %p", static_cast<void*>(dialog),
                      static_cast<void*>(owner));

    const bool disableOwner = owner && IsWindowEnabled(owner);
    if (disableOwner) EnableWindow(owner, FALSE);
    {
        UserLock lock(UserMutex());
        if (auto window = FindWindowLocked(dialog)) ShowModalLocked(*window);
    }

    auto ended = [&] {
        UserLock lock(UserMutex());
        return state->ended;
    };
    if (!ended()) {
        ShowWindow(dialog, SW_SHOWNORMAL);
        SetActiveWindow(dialog);
    }
    while (!ended() && IsWindow(dialog)) {
        MSG msg;
        const BOOL got = GetMessageA(&msg, nullptr, 0, 0);
        if (got == -1) break;
        if (got == 0) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (!IsDialogMessageA(dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }

    INT_PTR result;
    {
        UserLock lock(UserMutex());
        result = state->result;
    }
    plat::trace::Line(plat::trace::Channel::Dialog, "dialog %p: modal loop ends with %ld", static_cast<void*>(dialog),
                      static_cast<long>(result));
    if (disableOwner) EnableWindow(owner, TRUE);
    if (IsWindow(dialog)) DestroyWindow(dialog);
    DestroyFont(state);
    return result;
}

INT_PTR WINAPI DialogBoxParamA(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc,
                               LPARAM dwInitParam)
{
    HRSRC found = FindResourceA(hInstance, lpTemplateName, RT_DIALOG);
    if (!found) return -1;
    HGLOBAL loaded = LoadResource(hInstance, found);
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes) return -1;
    return DialogBoxIndirectParamA(hInstance, static_cast<LPCDLGTEMPLATEA>(bytes), hWndParent, lpDialogFunc,
                                   dwInitParam);
}

BOOL WINAPI EndDialog(HWND hDlg, INT_PTR nResult)
{
    {
        UserLock lock(UserMutex());
        auto window = FindWindowOrUnlockAndFail(lock, hDlg);
        if (!window) return FALSE;
        if (!window->dialog) {
            UnlockAndFail(lock, ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        window->dialog->ended = true;
        window->dialog->result = nResult;
        plat::trace::Line(plat::trace::Channel::Dialog, "dialog %p: EndDialog(%ld)", static_cast<void*>(hDlg),
                          static_cast<long>(nResult));
    }
    // The modal loop looks at the flag before it waits for the next message.
    PostMessageA(hDlg, WM_NULL, 0, 0);
    return TRUE;
}
