// A load into a fresh window, as a program that opens a picture pays for it: the control is
// made, a picture window object constructed and attached to it, the picture loaded, and the
// control destroyed again, every time. The top-level window that holds the controls stays, as
// a dialog stays while its picture changes; it is hidden, as a dialog is while its
// WM_INITDIALOG loads the picture, and as large as the screen, so the control keeps pixels
// for the whole picture.
#pragma once

#include "bench/PictureWindow.h"

namespace bench {

class FreshWindowLoad {
public:
    FreshWindowLoad();
    ~FreshWindowLoad();
    FreshWindowLoad(const FreshWindowLoad&) = delete;
    FreshWindowLoad& operator=(const FreshWindowLoad&) = delete;

    bool Ready() const { return host != nullptr; }
    // One load from the caller's block, checked as PictureWindow::Holds checks it.
    bool Run(const SourceBlock& block, int expectedFrames);
    // Gives out what the window's making and destroying posted, outside the time.
    void Drain();

private:
    HWND host = nullptr;
};

}  // namespace bench
