// picture-player [--snapshot FILE] PICTURE...
//
// A window of its own (no dialog, no resources) with one picture for each file named on the
// command line, side by side; closing the window ends the program. With --snapshot it writes
// what the pictures show to FILE as a BMP after a moment and ends: that is how its tests look
// at it.
#include "animwnd/AnimoraWnd.h"
#include "platform/win32/win32.h"

#include "../common/ExampleSupport.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr UINT WM_TAKE_SNAPSHOT = WM_APP + 1;
const char* snapshotPath = nullptr;
int exitCode = 0;
std::vector<std::unique_ptr<CAnimoraWnd>> pictures;

LRESULT CALLBACK PlayerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_TAKE_SNAPSHOT: {
        std::vector<HWND> shown;
        for (const auto& picture : pictures) shown.push_back(picture->m_hWnd);
        if (!example::WriteSnapshot(snapshotPath, shown)) {
            std::fprintf(stderr, "picture-player: cannot write %s\n", snapshotPath);
            exitCode = 1;
        }
        DestroyWindow(window);
        return 0;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int main(int argc, char** argv)
{
    int first = 1;
    if (argc > 2 && std::strcmp(argv[1], "--snapshot") == 0) {
        snapshotPath = argv[2];
        first = 3;
    }
    if (first >= argc) {
        std::fprintf(stderr, "usage: picture-player [--snapshot FILE] PICTURE...\n");
        return 2;
    }
    CoInitialize(nullptr);

    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = PlayerWindowProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = "PicturePlayer";
    RegisterClassA(&windowClass);
    HWND window = CreateWindowExA(0, "PicturePlayer", "Picture player", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                                  CW_USEDEFAULT, CW_USEDEFAULT, 640, 360, nullptr, nullptr, windowClass.hInstance,
                                  nullptr);
    if (!window) return 1;

    // Each picture takes over a static control of its own; the load sizes the control to the
    // picture, and the next one goes to its right.
    int x = 0;
    for (int i = first; i < argc; ++i) {
        HWND control = CreateWindowExA(0, "static", "", WS_CHILD | WS_VISIBLE, x, 0, 1, 1, window, nullptr,
                                       windowClass.hInstance, nullptr);
        auto picture = std::make_unique<CAnimoraWnd>();
        if (!control || !picture->AttachToControl(control) || !picture->LoadFromFile(argv[i])) {
            std::fprintf(stderr, "picture-player: %s: %s\n", argv[i],
                         control ? picture->GetLastLoadErrorText() : "no control for it");
            if (control) DestroyWindow(control);
        } else {
            picture->StartAnimation();
            x += picture->pictureWidth;
            pictures.push_back(std::move(picture));
        }
    }
    if (pictures.empty()) return 1;
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);

    std::thread snapshotTimer;
    if (snapshotPath)
        snapshotTimer = std::thread([window] {
            Sleep(1000);
            PostMessageA(window, WM_TAKE_SNAPSHOT, 0, 0);
        });
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    if (snapshotTimer.joinable()) snapshotTimer.join();
    // The controls went with the window, and each picture stopped on its control's WM_DESTROY.
    pictures.clear();
    CoUninitialize();
    return exitCode;
}
