// The start-up of a program written for WinMain: the C runtime calls main, and main calls
// the program's WinMain with its instance handle, as the platform's start-up code does, and
// ends the process with WinMain's result. The program is given nothing else: no previous
// instance, an empty command line, the default show command.
#include "platform/win32/WinKernel.h"

int main()
{
    static char emptyCommandLine[] = "";
    return WinMain(reinterpret_cast<HINSTANCE>(GetModuleHandleA(nullptr)), nullptr, emptyCommandLine, SW_SHOWDEFAULT);
}
