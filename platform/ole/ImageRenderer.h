// Draws a decoded image, scaled, into a rectangle of a pixel buffer.
//
// Scaling samples the nearest source pixel to the centre of each destination pixel. The
// source rectangle is given in source pixels and may run backwards (a mirrored draw).
// Transparent and undecoded pixels of an indexed image leave the destination as it was;
// pixels with alpha are blended over it.
#pragma once

#include "platform/win32/WinTypes.h"
#include "platform/codecs/DecodedImage.h"
#include "platform/gdi/PixelBuffer.h"

#include <span>

namespace plat::ole {

struct RenderGeometry {
    // Destination in buffer coordinates, already normalised to positive width and height.
    RECT destination{0, 0, 0, 0};
    // Clip in buffer coordinates.
    RECT clip{0, 0, 0, 0};
    // Source rectangle in source pixels: x0 maps to the destination's left edge, x1 to its
    // right edge (x1 < x0 mirrors); the same for y.
    double sourceX0 = 0, sourceX1 = 0, sourceY0 = 0, sourceY1 = 0;
};

// The part of the destination that a render draws on, in buffer coordinates: inside the clip
// and the buffer; empty ({0, 0, 0, 0}) when there is none. The buffer must be locked by the
// caller.
RECT DrawnArea(const RenderGeometry& geometry, const gdi::PixelBuffer& buffer);

// The buffer must be locked by the caller.
// `palette` (an entry for every index the image holds) stands in for the image's own
// (pictures share theirs); `marked` is the same table with the image's transparent entry
// marked (Palette.h), which an image with a transparent index must have.
//
// IndexedPixels is an indexed image wherever its indices lie: width * height of them, rows
// top-down; rowDecoded is null when every pixel was decoded, else each row's decoded count.
struct IndexedPixels {
    int width = 0;
    int height = 0;
    const std::uint8_t* indices = nullptr;
    const std::uint16_t* rowDecoded = nullptr;
    int transparentIndex = -1;
};
void RenderImage(const IndexedPixels& image, const std::uint32_t* palette, const std::uint32_t* marked,
                 gdi::PixelBuffer& buffer, const RenderGeometry& geometry);
void RenderImage(const codecs::IndexedImage& image, const std::uint32_t* palette, const std::uint32_t* marked,
                 gdi::PixelBuffer& buffer, const RenderGeometry& geometry);
void RenderImage(const codecs::RgbaImage& image, gdi::PixelBuffer& buffer, const RenderGeometry& geometry);

}  // namespace plat::ole
