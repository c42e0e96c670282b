#include "platform/display/x11/X11Keymap.h"

#include "platform/win32/WinVirtualKeys.h"

#include <X11/keysym.h>

namespace plat::display {

namespace {

struct KeyPair {
    KeySym keysym;
    UINT virtualKey;
};

constexpr KeyPair kKeys[] = {
    {XK_Return, VK_RETURN},      {XK_KP_Enter, VK_RETURN},   {XK_Escape, VK_ESCAPE},
    {XK_Tab, VK_TAB},            {XK_ISO_Left_Tab, VK_TAB},  {XK_space, VK_SPACE},
    {XK_BackSpace, VK_BACK},     {XK_Delete, VK_DELETE},     {XK_Home, VK_HOME},
    {XK_End, VK_END},            {XK_Prior, VK_PRIOR},       {XK_Next, VK_NEXT},
    {XK_Left, VK_LEFT},          {XK_Up, VK_UP},             {XK_Right, VK_RIGHT},
    {XK_Down, VK_DOWN},          {XK_Shift_L, VK_SHIFT},     {XK_Shift_R, VK_SHIFT},
    {XK_Control_L, VK_CONTROL},  {XK_Control_R, VK_CONTROL}, {XK_Alt_L, VK_MENU},
    {XK_Alt_R, VK_MENU},         {XK_Meta_L, VK_MENU},       {XK_Meta_R, VK_MENU},
};

}  // namespace

UINT VirtualKeyOf(KeySym keysym)
{
    if (keysym >= XK_a && keysym <= XK_z) return static_cast<UINT>('A' + (keysym - XK_a));
    if (keysym >= XK_A && keysym <= XK_Z) return static_cast<UINT>('A' + (keysym - XK_A));
    if (keysym >= XK_0 && keysym <= XK_9) return static_cast<UINT>('0' + (keysym - XK_0));
    if (keysym >= XK_F1 && keysym <= XK_F12) return static_cast<UINT>(VK_F1 + (keysym - XK_F1));
    for (const KeyPair& key : kKeys)
        if (key.keysym == keysym) return key.virtualKey;
    return 0;
}

}  // namespace plat::display
