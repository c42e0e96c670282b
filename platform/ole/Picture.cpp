#include "platform/ole/Picture.h"

#include "platform/win32/WinKernel.h"
#include "platform/core/FaultInjection.h"
#include "platform/core/HandleTable.h"
#include "platform/core/KeptBlocks.h"
#include "platform/core/RectMath.h"
#include "platform/core/Sanitizers.h"
#include "platform/gdi/Canvas.h"
#include "platform/gdi/DcEntry.h"
#include "platform/gdi/LogicalDpi.h"
#include "platform/ole/ImageRenderer.h"

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <cstring>
#include <type_traits>
#include <utility>

namespace plat::ole {

namespace {
// HIMETRIC (0.01 mm) of a pixel count at the screen's logical pixels per inch, so that a
// program converting back by LOGPIXELSX gets the picture's own pixels: MulDiv's result, with
// its one division done inline for the sizes a picture has.
LONG HimetricFromPixels(int pixels, int dpi)
{
    if (pixels < 0 || dpi <= 0) return ::MulDiv(pixels, 2540, dpi);
    // Halves round up, as MulDiv rounds them away from zero.
    const std::int64_t product = std::int64_t{pixels} * 2540;
    const std::int64_t rounded = (2 * product + dpi) / (2 * std::int64_t{dpi});
    return rounded <= std::numeric_limits<int>::max() ? static_cast<LONG>(rounded) : -1;
}

// A monochrome bitmap holds black and white only: what the render put there becomes the
// nearer of the two, as every other drawing into such a bitmap does.
void KeepMonochrome(gdi::PixelBuffer& buffer, const RenderGeometry& g)
{
    const RECT area = DrawnArea(g, buffer);
    for (LONG y = area.top; y < area.bottom; ++y) {
        std::uint32_t* row = buffer.Row(y);
        for (LONG x = area.left; x < area.right; ++x) {
            std::uint32_t p = row[x];
            int sum = static_cast<int>((p & 0xFF) + ((p >> 8) & 0xFF) + ((p >> 16) & 0xFF));
            row[x] = sum * 2 > 3 * 255 ? 0xFFFFFF : 0;
        }
    }
}

// A window's load releases the pictures of the one before and then makes as many again, one
// a frame: the blocks of small pictures are kept for the next ones made, by size in steps, a
// few of each, so that a frame's picture costs no trip through the heap's bins. Under the
// address sanitizer every block goes back to the heap, so that a use after release is still
// caught.
constexpr std::size_t kLargestKept = kAddressSanitizer ? 0 : 256;
constexpr std::size_t kKeptStep = 16;
constexpr std::size_t kKeptSizes = 256 / kKeptStep;
constexpr std::size_t kKeptOfEachSize = 8;

// Made before any code runs, so that a frame's picture finds it without asking whether it is
// made, and with nothing to destroy: pictures may be released from static destructors; what it
// holds at exit is still reachable from here. The lists' lengths alone bound it (under 40 KB).
constinit KeptBlocks<kKeptSizes> kept(kKeptOfEachSize, std::numeric_limits<std::size_t>::max());
static_assert(std::is_trivially_destructible_v<KeptBlocks<kKeptSizes>>);

KeptBlocks<kKeptSizes>& Kept() { return kept; }

// Room for `bytes`, from the blocks kept when one of its size is there.
void* TakeBlock(std::size_t bytes)
{
    if (bytes == 0 || bytes > kLargestKept) return std::malloc(bytes);
    const std::size_t size = (bytes - 1) / kKeptStep;
    if (void* block = Kept().Take(size, (size + 1) * kKeptStep)) return block;
    // Allocated at the step's full size, so that the block fits any request of its step.
    return std::malloc((size + 1) * kKeptStep);
}

// Gives back a block that TakeBlock gave for `bytes`.
void GiveBlock(void* block, std::size_t bytes)
{
    if (bytes > 0 && bytes <= kLargestKept) {
        const std::size_t size = (bytes - 1) / kKeptStep;
        if (Kept().Keep(size, block, (size + 1) * kKeptStep)) return;
    }
    std::free(block);
}

// The decoder's indices go at the start of the picture's block; its slack runs into the room
// that the object takes once they are decoded, so the block needs no spare bytes of its own.
class PictureBlock final : public codecs::IndexStorage {
public:
    explicit PictureBlock(std::size_t objectBytes) : objectBytes(objectBytes) {}
    ~PictureBlock()
    {
        // Nearly always handed on to the picture by then.
        if (block) [[unlikely]]
            std::free(block);
    }
    PictureBlock(const PictureBlock&) = delete;
    PictureBlock& operator=(const PictureBlock&) = delete;

    std::uint8_t* Take(std::size_t pixels) override
    {
        block = TakeBlock(IndicesBytesOf(pixels) + objectBytes);
        return static_cast<std::uint8_t*>(block);
    }
    static std::size_t IndicesBytesOf(std::size_t pixels)
    {
        return (pixels + alignof(Picture) - 1) / alignof(Picture) * alignof(Picture);
    }

    void* block = nullptr;

private:
    std::size_t objectBytes;
};

}  // namespace

static_assert(sizeof(Picture) >= codecs::kLzwOutputSlack, "the decoder's slack must fall inside the block");

std::size_t Picture::IndicesBytes(int width, int height)
{
    return PictureBlock::IndicesBytesOf(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
}

const std::uint8_t* Picture::Indices() const
{
    return reinterpret_cast<const std::uint8_t*>(this) - IndicesBytes(pixelWidth, pixelHeight);
}

const std::uint16_t* Picture::RowDecoded() const
{
    return partial ? reinterpret_cast<const std::uint16_t*>(this + 1) : nullptr;
}

Picture* Picture::FromGif(std::span<const std::uint8_t> bytes, codecs::GifDecodeError* error, codecs::LzwStop* stop)
{
    codecs::GifImage image;
    PictureBlock storage(sizeof(Picture));
    if (!codecs::DecodeGifImage(bytes, image, storage, error)) return nullptr;
    if (stop) *stop = image.stop;
    const bool partial = !image.rowDecoded.empty();
    const std::size_t at = IndicesBytes(image.width, image.height);
    if (partial) {
        // Rare: the data stopped early, and each row's decoded count follows the object.
        const std::size_t rowBytes = image.rowDecoded.size() * sizeof(image.rowDecoded[0]);
        void* grown = std::realloc(storage.block, at + sizeof(Picture) + rowBytes);
        if (!grown) {
            if (error) *error = codecs::GifDecodeError::OutOfMemory;
            return nullptr;
        }
        storage.block = grown;
        std::memcpy(static_cast<std::uint8_t*>(grown) + at + sizeof(Picture), image.rowDecoded.data(), rowBytes);
    }
    // May throw; the block is still the storage's then, and goes with it.
    InternedPalette interned = InternPalette(image.colorTable, image.paletteEntries, image.transparentIndex);
    void* block = std::exchange(storage.block, nullptr);
    return ::new (static_cast<std::uint8_t*>(block) + at) Picture(image, std::move(interned), partial);
}

Picture::Picture(const codecs::GifImage& image, InternedPalette interned, bool partial)
    : Object(kKind),
      indexed(true),
      partial(partial),
      pixelWidth(image.width),
      pixelHeight(image.height),
      type(PICTYPE_BITMAP),
      transparentIndex(static_cast<std::int16_t>(image.transparentIndex)),
      palette(std::move(interned.palette)),
      markedPalette(interned.marked)
{
    MeasureAtLogicalDpi();
}

Picture::Picture(std::unique_ptr<codecs::RgbaImage> image, SHORT pictureType)
    : Object(kKind),
      indexed(false),
      pixelWidth(image->width),
      pixelHeight(image->height),
      type(pictureType),
      rgba(image.release())
{
    MeasureAtLogicalDpi();
}

void Picture::MeasureAtLogicalDpi()
{
    // Read once, so that both sides are measured by the same dots per inch.
    const int dpi = gdi::LogicalDpi();
    himetricWidth = HimetricFromPixels(pixelWidth, dpi);
    himetricHeight = HimetricFromPixels(pixelHeight, dpi);
}

Picture::~Picture()
{
    if (!indexed) delete rgba;
}

void* Picture::operator new(std::size_t size, const std::nothrow_t&) noexcept { return std::malloc(size); }

void Picture::operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }

void Picture::operator delete(Picture* picture, std::destroying_delete_t)
{
    // An indexed picture's block starts at its indices, before the object. One with each
    // row's decoded count after it was grown by the heap and goes back there.
    if (!picture->indexed || picture->partial) {
        void* block = picture->indexed ? const_cast<std::uint8_t*>(picture->Indices()) : static_cast<void*>(picture);
        picture->~Picture();
        std::free(block);
        return;
    }
    const std::size_t indicesBytes = IndicesBytes(picture->pixelWidth, picture->pixelHeight);
    void* block = reinterpret_cast<std::uint8_t*>(picture) - indicesBytes;
    picture->~Picture();
    GiveBlock(block, indicesBytes + sizeof(Picture));
}

std::size_t Picture::ImageBytes() const
{
    if (indexed)
        // A shared palette is counted in shares, so a sum over pictures counts it once.
        return static_cast<std::size_t>(pixelWidth) * static_cast<std::size_t>(pixelHeight) +
               (partial ? static_cast<std::size_t>(pixelHeight) * sizeof(std::uint16_t) : 0) +
               palette->Bytes() / static_cast<std::size_t>(PaletteHolders(palette));
    return rgba->pixels.capacity() * sizeof(std::uint32_t);
}

HRESULT Picture::QueryInterface(REFIID riid, void** ppvObject)
{
    if (!ppvObject) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IPicture) {
        *ppvObject = static_cast<IPicture*>(this);
        AddRef();
        return S_OK;
    }
    *ppvObject = nullptr;
    return E_NOINTERFACE;
}

ULONG Picture::AddRef() { return references.fetch_add(1, std::memory_order_relaxed) + 1; }

ULONG Picture::Release()
{
    // Acquire-release ordering makes what other threads did with the object before their own
    // Release visible to the thread that deletes it. The result is kept in a local because the
    // object may be gone by the return.
    ULONG left = references.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0) delete this;
    return left;
}

HRESULT Picture::get_Handle(OLE_HANDLE* pHandle)
{
    if (!pHandle) return E_POINTER;
    // The pixels are not held in a GDI bitmap, so there is no handle to give out.
    *pHandle = 0;
    return E_NOTIMPL;
}

HRESULT Picture::get_hPal(OLE_HANDLE* phPal)
{
    if (!phPal) return E_POINTER;
    *phPal = 0;
    return S_OK;
}

HRESULT Picture::get_Type(SHORT* pType)
{
    if (!pType) return E_POINTER;
    *pType = type;
    return S_OK;
}

HRESULT Picture::get_Width(OLE_XSIZE_HIMETRIC* pWidth)
{
    if (!pWidth) return E_POINTER;
    *pWidth = himetricWidth;
    return S_OK;
}

HRESULT Picture::get_Height(OLE_YSIZE_HIMETRIC* pHeight)
{
    if (!pHeight) return E_POINTER;
    *pHeight = himetricHeight;
    return S_OK;
}

HRESULT Picture::Render(HDC hDC, LONG x, LONG y, LONG cx, LONG cy, OLE_XPOS_HIMETRIC xSrc, OLE_YPOS_HIMETRIC ySrc,
                        OLE_XSIZE_HIMETRIC cxSrc, OLE_YSIZE_HIMETRIC cySrc, LPCRECT)
{
    if (ShouldFail("IPicture::Render")) return E_FAIL;
    // Drawing into a DC that another thread is inside fails, as every GDI call does then.
    const gdi::DcEntry entry(HandleTable::Get().Find<gdi::DeviceContext>(hDC));
    if (entry.Busy()) return E_FAIL;
    if (!entry) return E_INVALIDARG;
    const gdi::Canvas canvas = entry->Snapshot();
    if (!canvas.buffer) return E_INVALIDARG;
    if (cx == 0 || cy == 0 || cxSrc == 0 || cySrc == 0) return S_OK;

    // HIMETRIC source coordinates run up from the picture's bottom edge; ySrc = height with
    // cySrc = -height is the whole picture, top row first.
    RenderGeometry g;
    g.sourceX0 = static_cast<double>(xSrc) * pixelWidth / himetricWidth;
    g.sourceX1 = static_cast<double>(xSrc + cxSrc) * pixelWidth / himetricWidth;
    g.sourceY0 = static_cast<double>(himetricHeight - ySrc) * pixelHeight / himetricHeight;
    g.sourceY1 = static_cast<double>(himetricHeight - ySrc - cySrc) * pixelHeight / himetricHeight;
    if (cx < 0) {
        x += cx;
        cx = -cx;
        std::swap(g.sourceX0, g.sourceX1);
    }
    if (cy < 0) {
        y += cy;
        cy = -cy;
        std::swap(g.sourceY0, g.sourceY1);
    }
    g.destination = RectAt(POINT{x + canvas.origin.x, y + canvas.origin.y}, cx, cy);
    g.clip = canvas.clip;

    gdi::PixelBuffer& buffer = *canvas.buffer;
    std::lock_guard lock(buffer.Mutex());
    if (indexed)
        RenderImage(IndexedPixels{pixelWidth, pixelHeight, Indices(), RowDecoded(), transparentIndex}, palette->Table(),
                    markedPalette, buffer, g);
    else
        RenderImage(*rgba, buffer, g);
    if (canvas.monochrome) KeepMonochrome(buffer, g);
    return S_OK;
}

HRESULT Picture::set_hPal(OLE_HANDLE) { return E_NOTIMPL; }

HRESULT Picture::get_CurDC(HDC* phDC)
{
    if (!phDC) return E_POINTER;
    *phDC = nullptr;
    return S_OK;
}

HRESULT Picture::SelectPicture(HDC, HDC* phDCOut, OLE_HANDLE* phBmpOut)
{
    // Both outputs are optional and are cleared even though the call fails.
    if (phDCOut) *phDCOut = nullptr;
    if (phBmpOut) *phBmpOut = 0;
    return E_NOTIMPL;
}

HRESULT Picture::get_KeepOriginalFormat(BOOL* pKeep)
{
    if (!pKeep) return E_POINTER;
    *pKeep = keepOriginalFormat ? TRUE : FALSE;
    return S_OK;
}

HRESULT Picture::put_KeepOriginalFormat(BOOL keep)
{
    keepOriginalFormat = keep != FALSE;
    return S_OK;
}

HRESULT Picture::PictureChanged() { return S_OK; }

HRESULT Picture::SaveAsFile(IStream*, BOOL, LONG* pCbSize)
{
    if (pCbSize) *pCbSize = 0;
    return E_NOTIMPL;
}

HRESULT Picture::get_Attributes(DWORD* pDwAttr)
{
    if (!pDwAttr) return E_POINTER;
    const bool transparent = indexed ? transparentIndex >= 0 || partial : rgba->hasAlpha;
    *pDwAttr = transparent ? PICTURE_TRANSPARENT : 0;
    return S_OK;
}

}  // namespace plat::ole
