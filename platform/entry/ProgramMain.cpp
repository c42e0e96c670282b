// The start-up of a program written for WinMain: the C runtime calls main, and main calls
// the program's WinMain with its instance handle, as the platform's start-up code does, and
// ends the process with WinMain's result. WinMain gets the arguments after the program's name
// as the platform's command line (CommandLine.h); no previous instance, the default show
// command.
#include "platform/entry/CommandLine.h"
#include "platform/win32/WinKernel.h"

#include <string>

int main(int argc, char** argv)
{
    std::string commandLine =
        plat::entry::JoinCommandLine(std::span<const char* const>(argv + (argc > 0 ? 1 : 0), argc > 0 ? argc - 1 : 0));
    return WinMain(reinterpret_cast<HINSTANCE>(GetModuleHandleA(nullptr)), nullptr, commandLine.data(),
                   SW_SHOWDEFAULT);
}
