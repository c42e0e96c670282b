// Which messages a dialog procedure answers with its return value itself, not through
// DWLP_MSGRESULT: WM_INITDIALOG and the WM_CTLCOLOR* family (0x0132 to 0x0138). The dialog
// manager (DefDlgProcA) and the kit's dialog base both follow it, on either platform, so it
// needs no header of its own.
#pragma once

namespace win32 {

inline constexpr bool DialogResultIsReturnValue(unsigned int message)
{
    return message == 0x0110 /* WM_INITDIALOG */ || (message >= 0x0132 && message <= 0x0138);
}

}  // namespace win32
