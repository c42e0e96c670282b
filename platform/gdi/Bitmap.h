// A device-dependent bitmap: a pixel buffer and the format it stands for.
//
// Every bitmap keeps 32-bit pixels; a monochrome one holds only black and white in them and
// reports one bit a pixel. A bitmap is selected into at most one memory DC at a time, and
// one that is selected cannot be deleted; both rules are kept by one atomic word that names
// the DC holding the bitmap, so selection and deletion racing on two threads cannot both win.
#pragma once

#include "platform/core/Object.h"
#include "platform/gdi/PixelBuffer.h"

#include <atomic>
#include <memory>

namespace plat::gdi {

// Always owned through a shared pointer (made in one block with its counts), which its
// buffer's pointer shares.
class Bitmap : public Object, public std::enable_shared_from_this<Bitmap> {
public:
    static constexpr ObjectKind kKind = ObjectKind::Bitmap;

    Bitmap(int width, int height, int bitsPixel);
    // The stock bitmap every new memory DC holds: shared by all of them, never deleted.
    Bitmap(int width, int height, int bitsPixel, PermanentObject);

    int Width() const { return width; }
    int Height() const { return height; }
    int BitsPixel() const { return bitsPixel; }
    bool Monochrome() const { return bitsPixel == 1; }
    // The pixels, kept alive by the bitmap they belong to.
    std::shared_ptr<PixelBuffer> Buffer() { return std::shared_ptr<PixelBuffer>(shared_from_this(), &buffer); }

    // Claims the bitmap for the DC; false when another DC holds it or it is being deleted.
    // The stock bitmap can be held by any number of DCs.
    bool Attach(const void* dc);
    // Gives the bitmap up when this DC holds it.
    void Detach(const void* dc);
    // Claims the bitmap for deletion; false while a DC holds it.
    bool Retire();

private:
    const int width;
    const int height;
    const int bitsPixel;
    // Held in the bitmap itself, so a bitmap is one allocation besides its pixels.
    PixelBuffer buffer;
    std::atomic<const void*> holder{nullptr};
};

}  // namespace plat::gdi
