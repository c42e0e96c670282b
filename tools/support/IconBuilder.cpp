#include "tools/support/IconBuilder.h"

#include <stdexcept>

namespace fixture {

namespace {

void Put16(std::vector<std::uint8_t>& b, std::uint32_t v)
{
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(std::vector<std::uint8_t>& b, std::uint32_t v)
{
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

std::size_t Stride(int width, int bitCount) { return ((static_cast<std::size_t>(width) * bitCount + 31) / 32) * 4; }

}  // namespace

std::vector<std::uint8_t> IconDib(const IconImageSpec& image)
{
    const int w = image.width, h = image.height, bits = image.bitCount;
    const auto pixels = static_cast<std::size_t>(w) * h;
    const bool indexed = bits <= 8;
    if (w <= 0 || h <= 0 || (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32))
        throw std::invalid_argument("icon images are 1, 4, 8, 24 or 32 bits a pixel");
    if ((indexed ? image.indices.size() : image.argb.size()) != pixels || (!image.mask.empty() && image.mask.size() != pixels))
        throw std::invalid_argument("an icon image needs one value a pixel");

    const std::size_t xorStride = Stride(w, bits), andStride = Stride(w, 1);
    const std::size_t tableEntries = indexed ? std::size_t{1} << bits : 0;
    std::vector<std::uint8_t> b;
    Put32(b, 40);
    Put32(b, static_cast<std::uint32_t>(w));
    Put32(b, static_cast<std::uint32_t>(2 * h));  // the colour rows and the mask below them
    Put16(b, 1);                                   // planes
    Put16(b, static_cast<std::uint32_t>(bits));
    Put32(b, 0);  // BI_RGB
    Put32(b, static_cast<std::uint32_t>((xorStride + andStride) * h));
    Put32(b, 0);
    Put32(b, 0);
    Put32(b, 0);  // colours used: all that the depth holds
    Put32(b, 0);
    for (std::size_t i = 0; i < tableEntries; ++i) {
        const Rgb c = i < image.palette.size() ? image.palette[i] : Rgb{};
        b.insert(b.end(), {c.b, c.g, c.r, 0});
    }

    for (int y = h - 1; y >= 0; --y) {  // bottom-up
        std::vector<std::uint8_t> row(xorStride, 0);
        for (int x = 0; x < w; ++x) {
            const std::size_t at = static_cast<std::size_t>(y) * w + x;
            if (indexed) {
                const unsigned index = image.indices[at] & ((1u << bits) - 1);
                const std::size_t bit = static_cast<std::size_t>(x) * bits;
                row[bit / 8] |= static_cast<std::uint8_t>(index << (8 - bits - bit % 8));
            } else {
                const std::uint32_t p = image.argb[at];
                const std::size_t byte = static_cast<std::size_t>(x) * (bits / 8);
                row[byte] = static_cast<std::uint8_t>(p);
                row[byte + 1] = static_cast<std::uint8_t>(p >> 8);
                row[byte + 2] = static_cast<std::uint8_t>(p >> 16);
                if (bits == 32) row[byte + 3] = static_cast<std::uint8_t>(p >> 24);
            }
        }
        b.insert(b.end(), row.begin(), row.end());
    }
    for (int y = h - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(andStride, 0);
        for (int x = 0; x < w && !image.mask.empty(); ++x)
            if (image.mask[static_cast<std::size_t>(y) * w + x]) row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        b.insert(b.end(), row.begin(), row.end());
    }
    return b;
}

std::vector<std::uint8_t> CursorResource(const IconImageSpec& image)
{
    std::vector<std::uint8_t> b;
    Put16(b, image.hotSpotX);
    Put16(b, image.hotSpotY);
    const std::vector<std::uint8_t> dib = IconDib(image);
    b.insert(b.end(), dib.begin(), dib.end());
    return b;
}

std::vector<std::uint8_t> IconFile(const std::vector<IconImageSpec>& images, bool cursor)
{
    std::vector<std::vector<std::uint8_t>> dibs;
    for (const IconImageSpec& image : images) dibs.push_back(IconDib(image));

    // ICONDIR, then a 16-byte entry for each image, then the images.
    std::vector<std::uint8_t> b;
    Put16(b, 0);
    Put16(b, cursor ? 2 : 1);
    Put16(b, static_cast<std::uint32_t>(images.size()));
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        const IconImageSpec& image = images[i];
        b.push_back(static_cast<std::uint8_t>(image.width));  // 256 is written as 0
        b.push_back(static_cast<std::uint8_t>(image.height));
        b.push_back(static_cast<std::uint8_t>(image.bitCount < 8 ? 1 << image.bitCount : 0));
        b.push_back(0);
        // An icon's entry holds planes and depth where a cursor's holds its hot spot.
        Put16(b, cursor ? image.hotSpotX : 1);
        Put16(b, cursor ? image.hotSpotY : static_cast<std::uint32_t>(image.bitCount));
        Put32(b, static_cast<std::uint32_t>(dibs[i].size()));
        Put32(b, offset);
        offset += static_cast<std::uint32_t>(dibs[i].size());
    }
    for (const auto& dib : dibs) b.insert(b.end(), dib.begin(), dib.end());
    return b;
}

}  // namespace fixture
