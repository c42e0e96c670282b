// Fuzzes the picture service: any bytes either make no picture or a picture that measures
// and renders without touching memory it does not own. A GIF's image must also agree with the
// reason the decoder gives for the end of its data.
#include "platform/codecs/GifDecoder.h"
#include "platform/gdi/PixelBuffer.h"
#include "platform/gdi/WindowDc.h"
#include "platform/ole/PictureFactory.h"

#include <cstdint>
#include <memory>
#include <numeric>

namespace {

// Each reason is a branch of its own, so the fuzzer sees an input that ends the image data
// in a new way as new coverage and keeps it, and each branch checks what its reason promises.
void CheckGifStop(std::span<const std::uint8_t> bytes)
{
    using plat::codecs::LzwStop;
    plat::codecs::IndexedImage image;
    LzwStop stop = LzwStop::ImageFull;
    if (!plat::codecs::DecodeGif(bytes, image, nullptr, &stop)) return;
    const std::size_t pixels = image.indices.size();
    const std::size_t decoded = image.rowDecoded.empty()
                                    ? pixels
                                    : std::accumulate(image.rowDecoded.begin(), image.rowDecoded.end(), std::size_t{0});
    switch (stop) {
    case LzwStop::ImageFull:
        if (!image.rowDecoded.empty()) __builtin_trap();
        break;
    case LzwStop::EndCode:
        if (decoded >= pixels) __builtin_trap();
        break;
    case LzwStop::BadCode:
        if (decoded >= pixels) __builtin_trap();
        break;
    case LzwStop::DataRanOut:
        if (decoded >= pixels) __builtin_trap();
        break;
    case LzwStop::BadCodeSize:
        if (decoded != 0) __builtin_trap();
        break;
    default: __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CheckGifStop({data, size});

    plat::ole::Picture* picture = plat::ole::CreatePictureFromBytes({data, size});
    if (!picture) return 0;

    OLE_XSIZE_HIMETRIC w = 0;
    OLE_YSIZE_HIMETRIC h = 0;
    picture->get_Width(&w);
    picture->get_Height(&h);
    if (w <= 0 || h <= 0 || picture->PixelWidth() <= 0 || picture->PixelHeight() <= 0) __builtin_trap();

    auto buffer = std::make_shared<plat::gdi::PixelBuffer>(48, 40, 0x123456);
    HDC dc = plat::gdi::CreateWindowDc(buffer, {0, 0}, {0, 0, 48, 40});
    // At its own size from an offset, scaled past every edge, and mirrored.
    picture->Render(dc, 3, 2, picture->PixelWidth(), picture->PixelHeight(), 0, h, w, -h, nullptr);
    picture->Render(dc, -5, -7, 61, 53, 0, h, w, -h, nullptr);
    picture->Render(dc, 40, 30, -37, -29, 0, 0, w, h, nullptr);
    plat::gdi::DeleteWindowDc(dc);

    if (picture->Release() != 0) __builtin_trap();
    return 0;
}
