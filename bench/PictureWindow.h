// A picture window on a static control of a top-level window of its own, as a dialog holds
// one, on the process's (headless) display. The window stays: every load goes into it.
#pragma once

#include "animwnd/AnimoraWnd.h"

#include <cstdint>
#include <vector>

namespace bench {

// A movable global block holding the bytes, as a caller of LoadFromMemory passes it.
class SourceBlock {
public:
    explicit SourceBlock(const std::vector<std::uint8_t>& bytes);
    ~SourceBlock();
    SourceBlock(const SourceBlock&) = delete;
    SourceBlock& operator=(const SourceBlock&) = delete;

    HGLOBAL Handle() const { return block; }
    DWORD Size() const { return size; }
    // Gives the block back now (the window must not depend on it after the load).
    void Free();

private:
    HGLOBAL block = nullptr;
    DWORD size = 0;
};

class PictureWindow {
public:
    // The top-level window's place and size on the screen. The control shows (and the
    // platform keeps pixels for) no more of a picture than this size.
    explicit PictureWindow(int x = 0, int y = 0, int width = 400, int height = 300, bool visible = true);
    ~PictureWindow();
    PictureWindow(const PictureWindow&) = delete;
    PictureWindow& operator=(const PictureWindow&) = delete;

    bool Ready() const { return host && control && attached; }
    CAnimoraWnd& Window() { return window; }
    HWND Host() const { return host; }
    HWND Control() const { return control; }

    // Loads through a block that is freed right after the load.
    bool Load(const std::vector<std::uint8_t>& bytes);
    // Loads from the caller's block, which stays the caller's.
    bool Load(const SourceBlock& block);
    // Whether the window holds what the input's extraction found: its frames for an
    // animation, one picture for a still.
    bool Holds(int expectedFrames) const;

    // What the stand-in says the window holds: every picture's decoded image bytes and the
    // off-screen surface's pixels.
    std::size_t PictureBytes() const;
    std::size_t SurfaceBytes() const;

private:
    HWND host = nullptr;
    HWND control = nullptr;
    bool attached = false;
    CAnimoraWnd window;
};

}  // namespace bench
