#include "platform/codecs/GifDecoder.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <vector>

namespace plat::codecs {

namespace {

constexpr std::size_t kHeaderBytes = 6;
constexpr std::size_t kScreenDescriptorBytes = 7;
constexpr std::size_t kImageDescriptorBytes = 10;

constexpr std::uint8_t kExtensionIntroducer = 0x21;
constexpr std::uint8_t kImageSeparator = 0x2C;
constexpr std::uint8_t kGraphicControlLabel = 0xF9;
constexpr std::uint8_t kPlainTextLabel = 0x01;
constexpr std::uint8_t kApplicationLabel = 0xFF;

// Extensions are measured the way the picture window's scanner cuts a file into frames: a
// graphic control extension is 8 bytes whatever its size byte says, an application extension
// 14 bytes and a plain text extension 15 before their sub-blocks. Read by their size bytes
// instead, a frame whose extension carries a wrong one would be counted by the window and then
// refused here.
constexpr std::size_t kGraphicControlBytes = 8;
constexpr std::size_t kApplicationFixedBytes = 14;
constexpr std::size_t kPlainTextFixedBytes = 15;

constexpr std::uint8_t kColorTableFlag = 0x80;
constexpr std::uint8_t kInterlaceFlag = 0x40;
constexpr std::uint8_t kTransparencyFlag = 0x01;

std::uint32_t ReadU16(std::span<const std::uint8_t> data, std::size_t pos)
{
    return std::uint32_t{data[pos]} | (std::uint32_t{data[pos + 1]} << 8);
}

std::size_t ColorTableBytes(std::uint8_t packed)
{
    return (packed & kColorTableFlag) ? 3u << ((packed & 7) + 1) : 0;
}

// The palette's length for a colour table: LZW strings are made of literal codes, all below
// 2^code size, so no index reaches past max(table entries, 2^code size).
std::size_t PaletteEntriesFor(std::span<const std::uint8_t> table, int minCodeSize)
{
    const std::size_t literals = std::size_t{1} << std::clamp(minCodeSize, 1, 8);
    return std::max(std::min<std::size_t>(table.size() / 3, 256), literals);
}

// Where the caller keeps no pixels itself: an index buffer of the decoder's own.
class BufferStorage final : public IndexStorage {
public:
    std::uint8_t* Take(std::size_t pixels) override
    {
        buffer.resize(pixels + kLzwOutputSlack);
        return buffer.data();
    }
    IndexBuffer buffer;
};

// The offset just past the terminator of the sub-block chain at pos; none when the data ends
// first.
std::optional<std::size_t> SkipSubBlocks(std::span<const std::uint8_t> data, std::size_t pos)
{
    while (pos < data.size()) {
        const std::size_t size = data[pos];
        pos += size + 1;
        if (size == 0) {
            return pos;
        }
    }
    return std::nullopt;
}

// Calls visit(row) for the rows of an interlaced image in the order they are transmitted.
template <class Visit>
void ForEachInterlacedRow(std::uint32_t height, Visit&& visit)
{
    static constexpr std::uint32_t kStart[] = {0, 4, 2, 1};
    static constexpr std::uint32_t kStep[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
        for (std::uint32_t row = kStart[pass]; row < height; row += kStep[pass]) {
            visit(row);
        }
    }
}

// The place in transmission order of an interlaced image's row: rows 0, 8, 16 ... come first,
// then 4, 12 ..., then 2, 6 ..., then the odd rows.
std::uint32_t TransmittedIndex(std::uint32_t row, std::uint32_t height)
{
    const std::uint32_t pass1 = (height + 7) / 8;
    const std::uint32_t pass2 = (height + 3) / 8;
    const std::uint32_t pass3 = (height + 1) / 4;
    if (row % 8 == 0) {
        return row / 8;
    }
    if (row % 8 == 4) {
        return pass1 + row / 8;
    }
    if (row % 4 == 2) {
        return pass1 + pass2 + row / 4;
    }
    return pass1 + pass2 + pass3 + row / 2;
}

// Moves the rows of an interlaced image, decoded in transmission order, to their places within
// the same buffer, one cycle of the permutation at a time, so that no second image-sized buffer
// is needed: only one row and one flag a row.
void DeinterlaceInPlace(std::uint8_t* pixels, std::uint32_t width, std::uint32_t height)
{
    // The row and the flags in one piece, on the stack for the sizes of an animation's frames:
    // an interlaced frame then costs no trip to the heap besides its pixels.
    constexpr std::size_t kOnStack = 4096;
    std::uint8_t onStack[kOnStack];
    std::unique_ptr<std::uint8_t[]> onHeap;
    const std::size_t scratchBytes = std::size_t{width} + height;
    std::uint8_t* scratch = onStack;
    if (scratchBytes > kOnStack) {
        onHeap = std::make_unique_for_overwrite<std::uint8_t[]>(scratchBytes);
        scratch = onHeap.get();
    }
    const std::span<std::uint8_t> held{scratch, width};
    std::uint8_t* const placed = scratch + width;
    std::memset(placed, 0, height);
    const auto rowAt = [&](std::uint32_t row) { return pixels + std::size_t{row} * width; };
    for (std::uint32_t start = 0; start < height; ++start) {
        if (placed[start]) {
            continue;
        }
        // Row `start` takes the row transmitted in its place, whose own slot takes the one
        // transmitted in that one's place, and so on round the cycle back to `start`.
        std::memcpy(held.data(), rowAt(start), width);
        std::uint32_t row = start;
        for (;;) {
            placed[row] = true;
            const std::uint32_t from = TransmittedIndex(row, height);
            if (from == start) {
                std::memcpy(rowAt(row), held.data(), width);
                break;
            }
            std::memcpy(rowAt(row), rowAt(from), width);
            row = from;
        }
    }
}

template <class Image>
bool Fail(Image& out, GifDecodeError* error, GifDecodeError why)
{
    out = Image{};
    if (error) {
        *error = why;
    }
    return false;
}

}  // namespace

void FillGifPalette(std::span<const std::uint8_t> table, std::size_t entries, std::uint32_t* palette)
{
    const std::size_t given = std::min(table.size() / 3, entries);
    for (std::size_t i = 0; i < given; ++i) {
        palette[i] = GifTableColor(table, i);
    }
    std::fill(palette + given, palette + entries, 0u);
}

bool DecodeGifImage(std::span<const std::uint8_t> data, GifImage& out, IndexStorage& storage, GifDecodeError* error)
{
    if (data.size() < kHeaderBytes ||
        (std::memcmp(data.data(), "GIF87a", kHeaderBytes) != 0 && std::memcmp(data.data(), "GIF89a", kHeaderBytes) != 0)) {
        return Fail(out, error, GifDecodeError::NotGif);
    }
    std::size_t pos = kHeaderBytes;
    if (data.size() - pos < kScreenDescriptorBytes) {
        return Fail(out, error, GifDecodeError::Truncated);
    }
    const std::size_t globalTableBytes = ColorTableBytes(data[pos + 4]);
    pos += kScreenDescriptorBytes;
    if (data.size() - pos < globalTableBytes) {
        return Fail(out, error, GifDecodeError::Truncated);
    }
    const std::span<const std::uint8_t> globalTable = data.subspan(pos, globalTableBytes);
    pos += globalTableBytes;

    // Everything up to the first image separator is extensions; only the graphic control
    // extension matters, and only the one in force when the image comes.
    int transparentIndex = -1;
    for (;;) {
        if (pos >= data.size() || data[pos] != kExtensionIntroducer) {
            if (pos < data.size() && data[pos] == kImageSeparator) {
                break;
            }
            return Fail(out, error, GifDecodeError::NoImage);
        }
        if (data.size() - pos < 2) {
            return Fail(out, error, GifDecodeError::Truncated);
        }
        const std::uint8_t label = data[pos + 1];
        if (label == kGraphicControlLabel) {
            if (data.size() - pos < kGraphicControlBytes) {
                return Fail(out, error, GifDecodeError::Truncated);
            }
            transparentIndex = (data[pos + 3] & kTransparencyFlag) ? data[pos + 6] : -1;
            pos += kGraphicControlBytes;
            continue;
        }
        std::size_t chain = pos + 2;
        if (label == kApplicationLabel) {
            chain = pos + kApplicationFixedBytes;
        } else if (label == kPlainTextLabel) {
            chain = pos + kPlainTextFixedBytes;
            // A graphic control extension governs only the next graphic block, and plain text
            // is one.
            transparentIndex = -1;
        }
        const std::optional<std::size_t> after = SkipSubBlocks(data, chain);
        if (!after) {
            return Fail(out, error, GifDecodeError::Truncated);
        }
        pos = *after;
    }

    if (data.size() - pos < kImageDescriptorBytes) {
        return Fail(out, error, GifDecodeError::Truncated);
    }
    const std::uint32_t width = ReadU16(data, pos + 5);
    const std::uint32_t height = ReadU16(data, pos + 7);
    const std::uint8_t packed = data[pos + 9];
    pos += kImageDescriptorBytes;
    if (width == 0 || height == 0) {
        return Fail(out, error, GifDecodeError::EmptyImage);
    }
    if (!PictureSizeAllowed(width, height)) {
        return Fail(out, error, GifDecodeError::TooLarge);
    }
    const std::size_t localTableBytes = ColorTableBytes(packed);
    // The code size byte must be there too: past it, whatever is missing is missing pixels.
    if (data.size() - pos < localTableBytes + 1) {
        return Fail(out, error, GifDecodeError::Truncated);
    }
    const std::span<const std::uint8_t> colorTable = localTableBytes ? data.subspan(pos, localTableBytes) : globalTable;
    pos += localTableBytes;
    const int minCodeSize = data[pos++];
    // Unlike damage further on, which leaves the pixels before it standing, no pixel of such
    // an image exists at all: a picture made of it would be no picture, only the canvas below.
    if (minCodeSize < kLzwMinCodeSizeLow || minCodeSize > kLzwMinCodeSizeHigh) {
        return Fail(out, error, GifDecodeError::BadCodeSize);
    }

    const std::size_t pixelCount = std::size_t{width} * height;
    const bool interlaced = (packed & kInterlaceFlag) != 0;
    LzwResult lzw;
    try {
        std::uint8_t* room = storage.Take(pixelCount);
        if (!room) {
            return Fail(out, error, GifDecodeError::OutOfMemory);
        }
        const std::span<std::uint8_t> padded{room, pixelCount + kLzwOutputSlack};
        // The codes are read out of the sub-blocks where they lie, a window at a time, rather
        // than gathered first into a copy as large as the image data.
        lzw = DecodeLzw(data.subspan(pos), minCodeSize, padded);
        // Only what the codes left undrawn is filled: the buffer starts uninitialised.
        if (lzw.pixels < pixelCount) {
            std::fill(padded.begin() + static_cast<std::ptrdiff_t>(lzw.pixels),
                      padded.begin() + static_cast<std::ptrdiff_t>(pixelCount), std::uint8_t{0});
        }
        // Interlaced rows arrive out of order: they are decoded in transmission order, since
        // LZW strings are copied from earlier output, and then moved to their rows.
        if (interlaced) {
            DeinterlaceInPlace(padded.data(), width, height);
        }
    } catch (const std::bad_alloc&) {
        return Fail(out, error, GifDecodeError::OutOfMemory);
    }

    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.colorTable = colorTable;
    out.paletteEntries = PaletteEntriesFor(colorTable, minCodeSize);
    out.transparentIndex = transparentIndex;
    out.rowDecoded.clear();
    if (lzw.pixels < pixelCount) {
        out.rowDecoded.assign(height, 0);
        std::size_t left = lzw.pixels;
        const auto fillRow = [&](std::uint32_t row) {
            const std::size_t count = std::min<std::size_t>(left, width);
            out.rowDecoded[row] = static_cast<std::uint16_t>(count);
            left -= count;
        };
        if (interlaced) {
            ForEachInterlacedRow(height, fillRow);
        } else {
            for (std::uint32_t row = 0; row < height; ++row) {
                fillRow(row);
            }
        }
    }
    out.stop = lzw.stop;
    if (error) {
        *error = GifDecodeError::None;
    }
    return true;
}

bool DecodeGif(std::span<const std::uint8_t> data, IndexedImage& out, GifDecodeError* error, LzwStop* stop,
               IndexStorage* storage)
{
    BufferStorage own;
    GifImage image;
    if (!DecodeGifImage(data, image, storage ? *storage : own, error)) {
        out = IndexedImage{};
        return false;
    }
    out.palette.resize(image.paletteEntries);
    FillGifPalette(image.colorTable, image.paletteEntries, out.palette.data());
    out.width = image.width;
    out.height = image.height;
    if (!storage) {
        own.buffer.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height));
        out.indices = std::move(own.buffer);
    }
    out.transparentIndex = image.transparentIndex;
    out.rowDecoded = std::move(image.rowDecoded);
    if (stop) {
        *stop = image.stop;
    }
    return true;
}

}  // namespace plat::codecs
