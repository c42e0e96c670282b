// The program's entry: COM and the module object around one modal run of the main dialog.
// Nothing is read from the command line, and the exit code is always 0.
#include "app/DemoDialog.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    ::CoInitialize(nullptr);
    atlkit::Module().Init(nullptr, instance);
    {
        CDemoDialog dialog;
        dialog.DoModal(::GetActiveWindow());
    }
    atlkit::Module().Term();
    ::CoUninitialize();
    return 0;
}
