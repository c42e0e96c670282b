// Message-map macros of the kit.
//
// The map sets the handled flag before it calls a handler; a handler clears it to ask for
// default processing. The handler's return value is the message result. Command entries
// match on the command id (low word of wParam) alone.
#pragma once

#include "platform/win32/win32.h"

// Builds a class's ProcessWindowMessage override out of a list of entries: the opening macro
// starts the function and a switch on the map id, the entries become if statements inside case 0,
// and the closing macro ends both. Entries are tried from top to bottom, so an earlier match that
// stays handled hides later ones. The class is left in its public section afterwards.
#define BEGIN_MSG_MAP(theClass)                                                                       \
public:                                                                                               \
    BOOL ProcessWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult,   \
                              DWORD dwMsgMapID = 0) override                                          \
    {                                                                                                 \
        BOOL bHandled = TRUE;                                                                         \
        (void)hWnd;                                                                                   \
        (void)uMsg;                                                                                   \
        (void)wParam;                                                                                 \
        (void)lParam;                                                                                 \
        (void)lResult;                                                                                \
        (void)bHandled;                                                                               \
        switch (dwMsgMapID) {                                                                         \
        case 0:

// When the handler clears bHandled, control falls through to the entries below, which may match
// the same message again. The declined handler's value stays in lResult until something overwrites
// it.
#define MESSAGE_HANDLER(msg, func)                           \
    if (uMsg == (msg)) {                                     \
        bHandled = TRUE;                                     \
        lResult = func(uMsg, wParam, lParam, bHandled);      \
        if (bHandled) return TRUE;                           \
    }

// The notification code goes to the handler unfiltered, so one entry receives every code a control
// sends with that id. An id above 0xFFFF cannot match a 16-bit LOWORD.
#define COMMAND_ID_HANDLER(id, func)                                                            \
    if (uMsg == WM_COMMAND && (id) == LOWORD(wParam)) {                                         \
        bHandled = TRUE;                                                                        \
        lResult = func(HIWORD(wParam), LOWORD(wParam), reinterpret_cast<HWND>(lParam), bHandled); \
        if (bHandled) return TRUE;                                                              \
    }

// Reached when no entry kept the message: FALSE tells the window procedure to run default
// processing. Map ids other than 0 end here too.
#define END_MSG_MAP() \
    break;            \
    default:          \
        break;        \
        }             \
        return FALSE; \
        }
