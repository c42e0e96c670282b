#include "platform/ole/PictureFactory.h"

#include "platform/core/Trace.h"
#include "platform/codecs/BmpDecoder.h"
#include "platform/codecs/GifDecoder.h"
#include "platform/codecs/IcoDecoder.h"
#include "platform/codecs/ImageFormat.h"
#include "platform/codecs/JpegDecoder.h"
#include "platform/codecs/PngDecoder.h"

#include <memory>
#include <new>
#include <optional>

namespace plat::ole {

namespace {

const char* NameOf(codecs::GifDecodeError error)
{
    switch (error) {
    case codecs::GifDecodeError::None: return "none";
    case codecs::GifDecodeError::NotGif: return "not a GIF";
    case codecs::GifDecodeError::Truncated: return "ends before the image data";
    case codecs::GifDecodeError::NoImage: return "no image";
    case codecs::GifDecodeError::EmptyImage: return "an image of no pixels";
    case codecs::GifDecodeError::TooLarge: return "too large";
    case codecs::GifDecodeError::OutOfMemory: return "out of memory";
    case codecs::GifDecodeError::BadCodeSize: return "an LZW code size of no picture";
    }
    return "?";
}

const char* NameOf(codecs::LzwStop stop)
{
    switch (stop) {
    case codecs::LzwStop::ImageFull: return "every pixel decoded";
    case codecs::LzwStop::EndCode: return "stopped early: an end code";
    case codecs::LzwStop::BadCode: return "stopped early: a damaged code";
    case codecs::LzwStop::DataRanOut: return "stopped early: the data ran out";
    case codecs::LzwStop::BadCodeSize: return "stopped: an LZW code size of no picture";
    }
    return "?";
}

Picture* Wrap(const char* format, std::optional<codecs::RgbaImage> image, SHORT type = PICTYPE_BITMAP)
{
    if (!image) {
        trace::Line(trace::Channel::Picture, "%s not decoded", format);
        return nullptr;
    }
    trace::Line(trace::Channel::Picture, "%s %d x %d decoded", format, image->width, image->height);
    std::unique_ptr<codecs::RgbaImage> held(new (std::nothrow) codecs::RgbaImage(std::move(*image)));
    if (!held) return nullptr;
    return new (std::nothrow) Picture(std::move(held), type);
}

}  // namespace

Picture* CreatePictureFromBytes(std::span<const std::uint8_t> bytes)
{
    switch (codecs::DetectImageFormat(bytes)) {
    case codecs::ImageFormat::Gif: {
        codecs::GifDecodeError error = codecs::GifDecodeError::None;
        codecs::LzwStop stop = codecs::LzwStop::ImageFull;
        Picture* picture = Picture::FromGif(bytes, &error, &stop);
        if (!picture) {
            trace::Line(trace::Channel::Picture, "GIF of %zu bytes not decoded: %s", bytes.size(), NameOf(error));
            return nullptr;
        }
        // Checked here, so that a load with the channel off does not pay for the call.
        if (trace::On(trace::Channel::Picture))
            trace::Line(trace::Channel::Picture, "GIF %d x %d decoded: %s", picture->PixelWidth(),
                        picture->PixelHeight(), NameOf(stop));
        return picture;
    }
    case codecs::ImageFormat::Bmp: return Wrap("BMP", codecs::DecodeBmp(bytes));
    case codecs::ImageFormat::Ico: return Wrap("ICO", codecs::DecodeIco(bytes), PICTYPE_ICON);
    case codecs::ImageFormat::Jpeg: return Wrap("JPEG", codecs::DecodeJpeg(bytes));
    case codecs::ImageFormat::Png: return Wrap("PNG", codecs::DecodePng(bytes));
    case codecs::ImageFormat::Unknown: break;
    }
    trace::Line(trace::Channel::Picture, "%zu bytes of no format read here", bytes.size());
    return nullptr;
}

}  // namespace plat::ole
