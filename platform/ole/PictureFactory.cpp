/*
 * Picks a decoder by the format found in the bytes and moves its result into a new Picture; an
 * unknown format or a failed decode yields null.
 */
#include "platform/ole/PictureFactory.h"

#include "platform/codecs/BmpDecoder.h"
#include "platform/codecs/GifDecoder.h"
#include "platform/codecs/IcoDecoder.h"
#include "platform/codecs/ImageFormat.h"
#include "platform/codecs/JpegDecoder.h"
#include "platform/codecs/PngDecoder.h"

#include <new>
#include <optional>

namespace plat::ole {

namespace {

Picture* Wrap(std::optional<codecs::RgbaImage> image, SHORT type = PICTYPE_BITMAP)
{
    // An empty optional is a failed decode, passed on as null so the cases below need no check of
    // their own.
    if (!image) return nullptr;
    return new (std::nothrow) Picture(std::move(*image), type);
}

}  // namespace

Picture* CreatePictureFromBytes(std::span<const std::uint8_t> bytes)
{
    switch (codecs::DetectImageFormat(bytes)) {
    case codecs::ImageFormat::Gif: {
        codecs::IndexedImage image;
        if (!codecs::DecodeGif(bytes, image)) return nullptr;
        return new (std::nothrow) Picture(std::move(image));
    }
    case codecs::ImageFormat::Bmp: return Wrap(codecs::DecodeBmp(bytes));
    // The type given here is what get_Type later reports.
    case codecs::ImageFormat::Ico: return Wrap(codecs::DecodeIco(bytes), PICTYPE_ICON);
    case codecs::ImageFormat::Jpeg: return Wrap(codecs::DecodeJpeg(bytes));
    case codecs::ImageFormat::Png: return Wrap(codecs::DecodePng(bytes));
    case codecs::ImageFormat::Unknown: break;
    }
    return nullptr;
}

}  // namespace plat::ole
