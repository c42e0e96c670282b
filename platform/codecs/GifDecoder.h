// The GIF decoder of the picture service.
//
// It decodes the first image of a GIF87a or GIF89a stream, which is all a single-frame stream
// holds. The image comes out at the image descriptor's own size, not the logical screen's:
// where the image sits on the screen is the caller's business.
//
// Damaged image data is decoded as far as it goes, as browsers do: when the LZW data stops
// early (a code past the next free table slot, sub-blocks cut off, no end-of-information code)
// the pixels decoded so far stand and the rest of the image
// is left transparent, recorded in IndexedImage::rowDecoded. Such an image is a success even
// when not one pixel was decoded, provided its descriptor, colour table and code size byte are
// all there. What fails is a stream that cannot be a GIF picture at all; see GifDecodeError.
#pragma once

#include "platform/codecs/DecodedImage.h"
#include "platform/codecs/GifLzw.h"

#include <cstdint>
#include <span>
#include <vector>

namespace plat::codecs {

class IndexStorage;

enum class GifDecodeError {
    None,
    // The data does not start with "GIF87a" or "GIF89a".
    NotGif,
    // The data ends before the first image's data begins: inside the logical screen
    // descriptor, a colour table, an extension, the image descriptor, or before the LZW code
    // size byte.
    Truncated,
    // The trailer, the end of the data or a byte that starts no block came before any image.
    NoImage,
    // The image descriptor gives a width or a height of 0.
    EmptyImage,
    // The image is larger than PictureSizeAllowed permits; nothing of its size was allocated.
    TooLarge,
    // The pixels could not be allocated.
    OutOfMemory,
    // The LZW minimum code size lies outside kLzwMinCodeSizeLow..kLzwMinCodeSizeHigh: not one
    // code of the image can be read within GIF's 12-bit codes, so the data holds no picture.
    BadCodeSize,
};

// Decodes the first image into out: indices at the image's width and height (interlaced
// images put into row order), the palette from the local colour table if the image has one,
// else from the global one (entries past the table, or all of them when there is none, are
// black), and the transparent index of the graphic control extension closest before the image
// (-1 when its transparency flag is clear, or when there is none, or when a plain text extension
// took it). Extensions are measured as the window's scanner measures them: the graphic control
// extension 8 bytes, the application and plain text extensions 14 and 15 before their
// sub-blocks, whatever their size bytes say. Pixel data beyond width * height is ignored.
//
// Returns false on failure, with out reset to an empty image and *error (when given) saying
// why; on success *error is GifDecodeError::None and *stop (when given) says why the image data
// ended: LzwStop::ImageFull exactly when out.rowDecoded is empty. A failure leaves *stop as it
// was, since most failures come before the image data.
//
// With `storage`, the indices go where it says instead of into out.indices (which stays empty):
// a caller that keeps the pixels in a block of its own need not copy them there.
bool DecodeGif(std::span<const std::uint8_t> data, IndexedImage& out, GifDecodeError* error = nullptr,
               LzwStop* stop = nullptr, IndexStorage* storage = nullptr);

// The first image as the decode leaves it for a caller that keeps its own pixels: the indices
// in the caller's storage, the colour table where the data holds it. A picture service that
// decodes frame after frame of one animation sees the same table each time; handed the bytes,
// it can tell so with one comparison instead of building a palette a frame.
struct GifImage {
    int width = 0;
    int height = 0;
    // The colour table in force (the local one, else the global one; empty when there is
    // none) as RGB triplets, pointing into the decoded data.
    std::span<const std::uint8_t> colorTable;
    // The palette's length: every index the image data can hold, as IndexedImage::palette
    // has it (entries past the table black).
    std::size_t paletteEntries = 0;
    int transparentIndex = -1;
    // As IndexedImage::rowDecoded.
    std::vector<std::uint16_t> rowDecoded;
    LzwStop stop = LzwStop::ImageFull;
};

// DecodeGif for a caller with its own storage: the same checks, results and failures, the
// palette left as colorTable and paletteEntries. On failure out is reset to an empty image.
bool DecodeGifImage(std::span<const std::uint8_t> data, GifImage& out, IndexStorage& storage,
                    GifDecodeError* error = nullptr);

// Entry i of a colour table (RGB triplets) as a palette holds it, 0x00RRGGBB.
inline std::uint32_t GifTableColor(std::span<const std::uint8_t> colorTable, std::size_t i)
{
    return (std::uint32_t{colorTable[3 * i]} << 16) | (std::uint32_t{colorTable[3 * i + 1]} << 8) |
           std::uint32_t{colorTable[3 * i + 2]};
}

// The palette entries of a colour table (0x00RRGGBB), `entries` of them, black past the table.
void FillGifPalette(std::span<const std::uint8_t> colorTable, std::size_t entries, std::uint32_t* palette);

// Room for a decoded image's indices that the caller owns.
class IndexStorage {
public:
    // Room for `pixels` indices followed by kLzwOutputSlack bytes that the decoder may
    // overwrite, or null when there is none (the decode then fails as out of memory). Asked
    // at most once a decode, once the image's size is known and before any pixel is written.
    virtual std::uint8_t* Take(std::size_t pixels) = 0;

protected:
    ~IndexStorage() = default;
};

}  // namespace plat::codecs
