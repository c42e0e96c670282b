/*
 * Settles who holds a bitmap by compare-and-swap on one word: null is free, a DC's address is
 * selected, and the address of retiredMark is claimed for deletion. Permanent bitmaps bypass the
 * word.
 */
#include "platform/gdi/Bitmap.h"

namespace plat::gdi {

namespace {

// Holder value of a bitmap that DeleteObject has claimed.
const char retiredMark = 0;
const void* const kRetired = &retiredMark;

}  // namespace

Bitmap::Bitmap(int w, int h, int bits)
    : Object(kKind), width(w), height(h), bitsPixel(bits), buffer(w, h)
{
}

Bitmap::Bitmap(int w, int h, int bits, PermanentObject tag)
    : Object(kKind, tag), width(w), height(h), bitsPixel(bits), buffer(w, h)
{
}

bool Bitmap::Attach(const void* dc)
{
    if (Permanent()) return true;
    const void* expected = nullptr;
    // A failed exchange loads the current holder into expected, so a DC that already holds the
    // bitmap still gets true.
    return holder.compare_exchange_strong(expected, dc, std::memory_order_acq_rel) || expected == dc;
}

void Bitmap::Detach(const void* dc)
{
    if (Permanent()) return;
    const void* expected = dc;
    holder.compare_exchange_strong(expected, nullptr, std::memory_order_acq_rel);
}

bool Bitmap::Retire()
{
    if (Permanent()) return false;
    const void* expected = nullptr;
    return holder.compare_exchange_strong(expected, kRetired, std::memory_order_acq_rel);
}

}  // namespace plat::gdi
