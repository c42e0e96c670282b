#include "bench/PictureWindow.h"

#include "platform/ole/Picture.h"
#include "tools/support/BlockWith.h"

namespace bench {

SourceBlock::SourceBlock(const std::vector<std::uint8_t>& bytes)
    : block(fixture::BlockWith(bytes)), size(static_cast<DWORD>(bytes.size()))
{
}

SourceBlock::~SourceBlock() { Free(); }

// Clearing the handle makes a second call harmless, so the destructor can follow an explicit Free.
void SourceBlock::Free()
{
    if (block) GlobalFree(block);
    block = nullptr;
}

PictureWindow::PictureWindow(int x, int y, int width, int height, bool visible)
{
    host = CreateWindowExA(0, "static", "", WS_POPUP | (visible ? WS_VISIBLE : 0), x, y, width, height, nullptr, nullptr,
                           nullptr, nullptr);
    if (host)
        control = CreateWindowExA(0, "static", "", WS_CHILD | WS_VISIBLE | SS_BLACKRECT, 0, 0, 16, 16, host,
                                  reinterpret_cast<HMENU>(1000), nullptr, nullptr);
    // Attaching needs an existing control; if any of the three steps fails, Ready() stays false.
    if (control) attached = window.AttachToControl(control) != FALSE;
}

PictureWindow::~PictureWindow()
{
    // Destroying the host destroys the control, which stops any animation first.
    if (host && IsWindow(host)) DestroyWindow(host);
}

bool PictureWindow::Load(const std::vector<std::uint8_t>& bytes)
{
    SourceBlock block(bytes);
    // The block is freed when this function returns, after the load has finished.
    return Load(block);
}

bool PictureWindow::Load(const SourceBlock& block)
{
    return block.Handle() && window.LoadFromMemory(block.Handle(), block.Size()) != FALSE;
}

bool PictureWindow::Holds(int expectedFrames) const
{
    // A still is expected in singlePicture with the frame list empty, so a count of 0 or 1 takes
    // the other branch.
    if (expectedFrames >= 2) return static_cast<int>(window.frames.size()) == expectedFrames;
    return window.frames.empty() && window.singlePicture != nullptr;
}

namespace {

std::size_t ImageBytesOf(IPicture* picture)
{
    // A null picture or one of another class casts to null and counts as 0 bytes.
    auto* ours = dynamic_cast<plat::ole::Picture*>(picture);
    return ours ? ours->ImageBytes() : 0;
}

}  // namespace

std::size_t PictureWindow::PictureBytes() const
{
    std::size_t bytes = ImageBytesOf(window.singlePicture);
    for (const FrameEntry& entry : window.frames) bytes += ImageBytesOf(entry.picture);
    return bytes;
}

std::size_t PictureWindow::SurfaceBytes() const
{
    BITMAP info{};
    if (!window.surfaceBitmap || !GetObjectA(window.surfaceBitmap, sizeof info, &info)) return 0;
    // bmWidthBytes is the full row stride, so any padding at the end of a row is counted too.
    return static_cast<std::size_t>(info.bmWidthBytes) * info.bmHeight;
}

}  // namespace bench
