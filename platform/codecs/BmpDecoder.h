// Device independent bitmaps: BMP files, and the bare DIBs that icons and resource bitmaps hold.
//
// Read: the 12-byte core header and the 40-, 52-, 56-, 108- and 124-byte info headers; 1, 4
// and 8 bits a pixel through the colour table, 16 bits (5-5-5 or bit fields), 24 bits and 32
// bits (plain or bit fields); bottom-up and top-down rows; RLE8 and RLE4.
//
// Rules where the format leaves a choice:
// - A 32-bit plain (BI_RGB) bitmap is opaque: its fourth byte is unused by definition, and
//   many writers leave junk there. Bit-field bitmaps with an alpha mask use it.
// - An alpha channel that is zero in every pixel is taken for a writer that did not fill it,
//   and the picture is opaque instead of invisible (for icons the AND mask decides then).
// - RLE: pixels that a delta or an early end of line or of bitmap skips are transparent, as
//   are the pixels still missing when the data runs out (which is not an error). Runs past
//   the right edge are clipped.
// - Colour indices past the colour table are black.
// - Uncompressed rows must all be there; only the padding of the last row may be missing.
// - A BMP file's pixel offset (bfOffBits) is used when it lies inside the data and past the
//   header and masks; the colour table is then what fits before it, up to its declared size.
//   Otherwise (and for a bare DIB) the pixels follow the declared table directly.
#pragma once

#include "platform/codecs/DecodedImage.h"

#include <cstdint>
#include <optional>
#include <span>

namespace plat::codecs {

enum class DibLayout {
    // The header's height is the picture's.
    Bitmap,
    // An icon or cursor image: the header's height counts the colour (XOR) bitmap and the
    // 1-bit AND mask below it, so the picture is half as high; a set mask bit makes a pixel
    // transparent. A 32-bit image uses its own alpha, unless that is zero everywhere.
    IconImage,
};

struct DibInfo {
    int width = 0;
    int height = 0;  // the picture's, so half the header's for an icon image
    int bitCount = 0;
};

// A BMP file: the 14-byte file header ("BM") and a DIB.
std::optional<RgbaImage> DecodeBmp(std::span<const std::uint8_t> file);

// A DIB with no file header: the info header, colour masks, colour table and then the pixels.
std::optional<RgbaImage> DecodeDib(std::span<const std::uint8_t> dib, DibLayout layout = DibLayout::Bitmap);

// The size and depth a DIB's header declares, without decoding it; empty when the header is
// unreadable or unsupported.
std::optional<DibInfo> ReadDibInfo(std::span<const std::uint8_t> dib, DibLayout layout = DibLayout::Bitmap);

}  // namespace plat::codecs
