// A device context: a memory DC over a selected bitmap, or a window DC over a window's pixels.
//
// The DC's state (what it holds, its colours) sits behind the DC's own lock; the pixels
// behind their buffer's. A DC keeps what it holds alive through shared ownership, so a
// drawing call on one thread stays safe while another thread deletes the DC or its objects.
#pragma once

#include "platform/win32/WinTypes.h"
#include "platform/core/Object.h"
#include "platform/core/ShortLock.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Canvas.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/PixelBuffer.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

namespace plat::gdi {

class StockObjects;

class DeviceContext : public Object {
public:
    static constexpr ObjectKind kKind = ObjectKind::DeviceContext;

    // A memory DC, holding the stock bitmap, the stock white brush and the system font.
    DeviceContext();
    // A window DC drawing into the window's `pixels`, its (0, 0) at `origin`, limited to `clip`.
    DeviceContext(std::shared_ptr<PixelBuffer> pixels, POINT origin, RECT clip);
    ~DeviceContext() override;

    bool IsMemory() const { return memory; }

    Canvas Snapshot() const;
    // The bitmap a memory DC holds; null for a window DC.
    std::shared_ptr<Bitmap> SelectedBitmap() const;

    // Each returns the handle of what the DC held before, null when the object cannot be
    // selected (a bitmap into a window DC, a bitmap another DC holds, a closed DC).
    HGDIOBJ SelectBitmap(HBITMAP handle, std::shared_ptr<Bitmap> bitmap);
    HGDIOBJ SelectBrush(HBRUSH handle, std::shared_ptr<Brush> brush);
    HGDIOBJ SelectFont(HFONT handle, std::shared_ptr<Font> font);

    // What text calls draw with: the font (the stock system font until another is selected)
    // and the background mode. Read one by one beside Snapshot(): a change racing a text call
    // on another thread may reach only part of it, as with any two calls.
    std::shared_ptr<Font> SelectedFont() const;
    int BkMode() const;

    // Each returns the previous value.
    COLORREF SetTextColor(COLORREF color);
    COLORREF SetBkColor(COLORREF color);
    int SetBkMode(int mode);

    // The DC's handle is gone: it gives up its bitmap, so the bitmap can be deleted, and
    // refuses further selections from calls that found it just before.
    void Close();
    // The same for a window DC, telling in the same step whether its window's pixels may have
    // changed since the DC was made.
    bool CloseTellingPixelsChanged();

    // The calling thread is inside the DC for one GDI call (DcEntry). False when another
    // thread is inside it now; the calls of one thread nest. Inline: every GDI call on a DC
    // enters and leaves it.
    bool Enter()
    {
        const std::uintptr_t caller = ThreadToken();
        if (user.load(std::memory_order_relaxed) == caller) {
            ++entries;
            return true;
        }
        std::uintptr_t none = 0;
        if (!user.compare_exchange_strong(none, caller, std::memory_order_acquire, std::memory_order_relaxed))
            return false;
        entries = 1;
        return true;
    }
    void Leave()
    {
        if (--entries == 0) user.store(0, std::memory_order_release);
    }

private:
    // One value per live thread, never 0: the address of the thread's own byte.
    static std::uintptr_t ThreadToken()
    {
        static constinit thread_local const char token = 0;
        return reinterpret_cast<std::uintptr_t>(&token);
    }

    DeviceContext(const StockObjects& stock, bool memory);
    void CloseLocked();

    const bool memory;
    mutable ShortLock mutex;
    bool closed = false;
    // Every GDI call enters and leaves its DC, so entry takes no lock: the thread inside
    // claims `user` (its own token, 0 when none) and alone counts its nested `entries`.
    std::atomic<std::uintptr_t> user{0};
    int entries = 0;
    // Window DC.
    std::shared_ptr<PixelBuffer> windowPixels;
    std::uint64_t windowPixelChanges = 0;  // the buffer's Changes() when the DC was made
    POINT origin{0, 0};
    RECT clip{0, 0, 0, 0};
    // Memory DC.
    std::shared_ptr<Bitmap> bitmap;
    HBITMAP bitmapHandle = nullptr;
    std::shared_ptr<Brush> brush;
    HBRUSH brushHandle = nullptr;
    std::shared_ptr<Font> font;
    HFONT fontHandle = nullptr;

    // Brushes and fonts are selected alike: any number of DCs may hold one.
    template <class Handle, class T>
    HGDIOBJ SelectShared(Handle& heldHandle, std::shared_ptr<T>& held, Handle handle, std::shared_ptr<T> next);
    COLORREF textColor = 0;
    COLORREF bkColor = 0xFFFFFF;
    int bkMode;
};

}  // namespace plat::gdi
