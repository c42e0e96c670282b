#include "platform/gdi/DeviceContext.h"

#include "platform/win32/WinGdi.h"
#include "platform/gdi/StockObjects.h"

namespace plat::gdi {

namespace {

// Stock objects live as long as the process, so a DC holds them without a share of their
// ownership: every GDI call that makes or deletes a DC is spared the atomic counts.
template <class T>
std::shared_ptr<T> Stock(const std::shared_ptr<T>& object)
{
    // An empty owner with a non-null pointer: it tests true and can be dereferenced, but never
    // deletes the object.
    return std::shared_ptr<T>(std::shared_ptr<T>(), object.get());
}

}  // namespace

DeviceContext::DeviceContext() : DeviceContext(StockObjects::Get(), true) {}

DeviceContext::DeviceContext(std::shared_ptr<PixelBuffer> pixels, POINT o, RECT c)
    : DeviceContext(StockObjects::Get(), false)
{
    windowPixels = std::move(pixels);
    origin = o;
    clip = c;
    if (windowPixels) windowPixelChanges = windowPixels->Changes();
}

// Every DC starts with the stock white brush and the system font, a memory DC with the stock
// bitmap too; the stock objects are looked up once.
DeviceContext::DeviceContext(const StockObjects& stock, bool isMemory)
    : Object(kKind),
      memory(isMemory),
      bitmap(isMemory ? Stock(stock.DefaultBitmap()) : nullptr),
      bitmapHandle(isMemory ? stock.DefaultBitmapHandle() : nullptr),
      brush(Stock(stock.WhiteBrush())),
      brushHandle(stock.WhiteBrushHandle()),
      font(Stock(stock.SystemFont())),
      fontHandle(stock.SystemFontHandle()),
      bkMode(OPAQUE)
{
}

DeviceContext::~DeviceContext()
{
    // The last owner: nobody else can be inside, so `closed` needs no lock. A DC whose handle
    // was deleted has been closed already.
    if (!closed) Close();
}

Canvas DeviceContext::Snapshot() const
{
    std::lock_guard lock(mutex);
    Canvas canvas;
    canvas.textColor = textColor;
    canvas.bkColor = bkColor;
    if (!memory) {
        canvas.buffer = windowPixels;
        canvas.origin = origin;
        canvas.clip = clip;
    } else if (bitmap && !bitmap->Permanent()) {
        // The stock bitmap is shared by every fresh memory DC; drawing into it would leak
        // from one DC into all the others, so it takes nothing.
        canvas.buffer = bitmap->Buffer();
        canvas.clip = RECT{0, 0, bitmap->Width(), bitmap->Height()};
        canvas.monochrome = bitmap->Monochrome();
    }
    return canvas;
}

std::shared_ptr<Bitmap> DeviceContext::SelectedBitmap() const
{
    std::lock_guard lock(mutex);
    return bitmap;
}

HGDIOBJ DeviceContext::SelectBitmap(HBITMAP handle, std::shared_ptr<Bitmap> next)
{
    std::lock_guard lock(mutex);
    // A bitmap attached after Close would stay claimed, because the destructor does not close a
    // second time.
    if (!memory || closed || !next) return nullptr;
    // This must come before Attach: for the bitmap already held, Attach would succeed and Detach
    // would then clear the claim while the DC still kept the bitmap.
    if (next == bitmap) return bitmapHandle;
    // The new bitmap is claimed before the old one is given up, so a refusal leaves the selection
    // as it was.
    if (!next->Attach(this)) return nullptr;
    if (bitmap) bitmap->Detach(this);
    HGDIOBJ previous = bitmapHandle;
    bitmap = std::move(next);
    bitmapHandle = handle;
    return previous;
}

template <class Handle, class T>
HGDIOBJ DeviceContext::SelectShared(Handle& heldHandle, std::shared_ptr<T>& held, Handle handle, std::shared_ptr<T> next)
{
    std::lock_guard lock(mutex);
    if (closed || !next) return nullptr;
    HGDIOBJ previous = heldHandle;
    held = std::move(next);
    heldHandle = handle;
    return previous;
}

HGDIOBJ DeviceContext::SelectBrush(HBRUSH handle, std::shared_ptr<Brush> next)
{
    return SelectShared(brushHandle, brush, handle, std::move(next));
}

HGDIOBJ DeviceContext::SelectFont(HFONT handle, std::shared_ptr<Font> next)
{
    return SelectShared(fontHandle, font, handle, std::move(next));
}

std::shared_ptr<Font> DeviceContext::SelectedFont() const
{
    std::lock_guard lock(mutex);
    return font;
}

int DeviceContext::BkMode() const
{
    std::lock_guard lock(mutex);
    return bkMode;
}

COLORREF DeviceContext::SetTextColor(COLORREF color)
{
    std::lock_guard lock(mutex);
    COLORREF previous = textColor;
    // The top byte is dropped, so 0x01FF0000 is stored as 0x00FF0000 and a returned previous
    // colour can never equal CLR_INVALID.
    textColor = color & 0x00FFFFFF;
    return previous;
}

COLORREF DeviceContext::SetBkColor(COLORREF color)
{
    std::lock_guard lock(mutex);
    COLORREF previous = bkColor;
    bkColor = color & 0x00FFFFFF;
    return previous;
}

int DeviceContext::SetBkMode(int mode)
{
    std::lock_guard lock(mutex);
    int previous = bkMode;
    bkMode = mode;
    return previous;
}

void DeviceContext::Close()
{
    std::lock_guard lock(mutex);
    CloseLocked();
}

bool DeviceContext::CloseTellingPixelsChanged()
{
    std::lock_guard lock(mutex);
    const bool changed = !windowPixels || windowPixels->Changes() != windowPixelChanges;
    CloseLocked();
    return changed;
}

void DeviceContext::CloseLocked()
{
    closed = true;
    if (bitmap) bitmap->Detach(this);
    bitmap.reset();
    bitmapHandle = nullptr;
    brush.reset();
    brushHandle = nullptr;
    font.reset();
    fontHandle = nullptr;
    windowPixels.reset();
}

}  // namespace plat::gdi
