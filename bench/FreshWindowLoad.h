// A load into a fresh window: `LoadFromMemory` on a control that nothing was loaded into
// before, and the `ReleaseImage` that frees what it decoded (as the peers free theirs), timed
// as the reused window's load is. Making the control and attaching a picture window object to
// it are the dialog's opening, not the load: they are done outside the time, a batch of
// controls at a time, and so is destroying them. The top-level window that holds the controls
// stays, as a dialog stays while its picture changes; it is hidden, as a dialog is while its
// WM_INITDIALOG loads the picture, and as large as the screen, so the control keeps pixels for
// the whole picture.
#pragma once

#include "bench/PictureWindow.h"

#include <memory>
#include <vector>

namespace bench {

class FreshWindowLoad {
public:
    FreshWindowLoad();
    ~FreshWindowLoad();
    FreshWindowLoad(const FreshWindowLoad&) = delete;
    FreshWindowLoad& operator=(const FreshWindowLoad&) = delete;

    bool Ready() const { return host != nullptr; }
    // Makes at most `wanted` controls (a batch), each with a picture window attached; how
    // many it made, 0 when it could make none. Fewer for large pictures, whose window images
    // the batch's controls keep until it ends.
    long Prepare(long wanted);
    // One load from the caller's block into the next control made, checked as
    // PictureWindow::Holds checks it, then released. False when no control is left.
    bool Run(const SourceBlock& block, int expectedFrames);
    // Destroys the batch's controls and their windows, and gives out what that posted.
    void Drain();

private:
    struct Slot {
        HWND control = nullptr;
        std::unique_ptr<CAnimoraWnd> window;
    };

    HWND host = nullptr;
    std::vector<Slot> slots;
    std::size_t next = 0;
    long long lastImageBytes = 0;  // the window image a control of the last batch ended with
};

}  // namespace bench
