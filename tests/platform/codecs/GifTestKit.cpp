/*
 * Builds small GIF files for tests from pixels or from hand-picked LZW codes, and cuts existing
 * files into single-image streams. Pixels pass through EncodeLzwCodes to codes, through PackCodes
 * to bytes, and through MakeGif, which cuts the bytes into sub-blocks, to a file; a test can enter
 * at each stage to make damaged data. The same minimum code size has to be used throughout,
 * because code widths and the clear code follow from it. SplitImages goes the other way and only
 * walks block lengths, without decoding pixels. No state is kept between calls.
 */
#include "tests/platform/codecs/GifTestKit.h"

#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <stdexcept>

namespace giftest {

Bytes ReadFileBytes(const std::filesystem::path& path)
{
    // Binary mode keeps each byte as stored; text mode may translate line ends on some platforms.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path.string());
    }
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Unlike ReadFileBytes this does not throw: a file that cannot be opened gives an empty string.
std::string ReadFileText(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Packs codes lowest bit first, tracking the decoder's table size to know when codes widen. With
// minCodeSize 2, codes 4, 1, 2, 3 take 3 bits each; after the 3, next reaches 8, so a following
// code takes 4 bits.
Bytes PackCodes(int minCodeSize, std::span<const int> codes)
{
    const int clearCode = 1 << minCodeSize;
    Bytes out;
    std::uint32_t pending = 0;
    int pendingBits = 0;
    int width = minCodeSize + 1;
    int next = clearCode + 2;
    bool first = true;
    for (const int code : codes) {
        pending |= static_cast<std::uint32_t>(code) << pendingBits;
        pendingBits += width;
        // At most 7 bits stay behind, so with a 12-bit code pending holds 19 bits and cannot
        // overflow.
        while (pendingBits >= 8) {
            out.push_back(static_cast<std::uint8_t>(pending));
            pending >>= 8;
            pendingBits -= 8;
        }
        if (code == clearCode) {
            // The clear code itself still went out at the old width; only the codes after it are
            // narrow again.
            width = minCodeSize + 1;
            next = clearCode + 2;
            first = true;
        } else if (code != clearCode + 1) {
            // Every code but the first after a clear makes the decoder add an entry.
            if (!first && next < 4096) {
                ++next;
                if (next == (1 << width) && width < 12) {
                    ++width;
                }
            }
            first = false;
        }
    }
    // The last partial byte is padded with zero bits at the top.
    if (pendingBits > 0) {
        out.push_back(static_cast<std::uint8_t>(pending));
    }
    return out;
}

// Greedy LZW: prefix is the code of the longest string matched so far, and it goes out once the
// next pixel no longer extends it. Pixels 1, 1, 1, 1 with minCodeSize 2 give 1, 6, 1 between clear
// and end code. Each pixel must be below the clear code, since a single pixel is its own code.
std::vector<int> EncodeLzwCodes(std::span<const std::uint8_t> pixels, int minCodeSize, LzwOptions options)
{
    const int clearCode = 1 << minCodeSize;
    std::vector<int> codes;
    std::map<std::pair<int, int>, int> table;
    int next = clearCode + 2;
    if (options.clearFirst) {
        codes.push_back(clearCode);
    }
    if (!pixels.empty()) {
        int prefix = pixels[0];
        for (std::size_t i = 1; i < pixels.size(); ++i) {
            const int pixel = pixels[i];
            const auto found = table.find({prefix, pixel});
            if (found != table.end()) {
                prefix = found->second;
                continue;
            }
            codes.push_back(prefix);
            // Codes have at most 12 bits, so 4095 is the last entry. Without clearWhenFull the
            // full table stays in use unchanged.
            if (next < 4096) {
                table[{prefix, pixel}] = next++;
            } else if (options.clearWhenFull) {
                codes.push_back(clearCode);
                table.clear();
                next = clearCode + 2;
            }
            prefix = pixel;
        }
        // The loop sends a string only when a pixel breaks it, so the last one is still waiting
        // here.
        codes.push_back(prefix);
    }
    if (options.endCode) {
        codes.push_back(clearCode + 1);
    }
    return codes;
}

// blockSize must be 1 to 255: the size has to fit one byte, and 0 would never advance. 600 bytes
// at 255 give blocks of 255, 255 and 90; empty data gives just the terminator.
Bytes SubBlocks(std::span<const std::uint8_t> data, std::size_t blockSize)
{
    Bytes out;
    for (std::size_t at = 0; at < data.size(); at += blockSize) {
        const std::size_t size = std::min(blockSize, data.size() - at);
        out.push_back(static_cast<std::uint8_t>(size));
        out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
                   data.begin() + static_cast<std::ptrdiff_t>(at + size));
    }
    out.push_back(0);
    return out;
}

std::uint32_t TestColor(int i)
{
    // Blue spreads the low bits, green the bit above: 512 distinct colours.
    const auto n = static_cast<std::uint32_t>(i);
    // The factor 0x9D is odd, so 256 successive values of n give 256 different blue bytes. Index 1
    // gives 0x40119D and 257 gives 0x40919D.
    return 0x400000 | (((n >> 8) & 1) * 0x80 + 0x11) << 8 | ((n * 0x9D) & 0xFF);
}

std::vector<std::uint32_t> TestPalette(int count, int first)
{
    std::vector<std::uint32_t> palette;
    for (int i = 0; i < count; ++i) {
        palette.push_back(TestColor(first + i));
    }
    return palette;
}

namespace {

void PutU16(Bytes& out, int value)
{
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

// The packed fields' flag and size bits for a colour table.
std::uint8_t TableBits(const std::vector<std::uint32_t>& table)
{
    if (table.empty()) {
        return 0;
    }
    std::uint8_t bits = 0;
    // A size field of n stands for 2 << n entries, so 5 colours give 2, meaning 8. PutTable adds
    // no padding, so the count should be a power of two from 2 to 256 to match.
    while ((std::size_t{2} << bits) < table.size()) {
        ++bits;
    }
    return 0x80 | bits;
}

void PutTable(Bytes& out, const std::vector<std::uint32_t>& table)
{
    for (const std::uint32_t c : table) {
        out.push_back(static_cast<std::uint8_t>(c >> 16));
        out.push_back(static_cast<std::uint8_t>(c >> 8));
        out.push_back(static_cast<std::uint8_t>(c));
    }
}

// A result above d.size() tells the caller that the chain has no terminator; a terminator as the
// last byte gives exactly d.size().
std::size_t SkipChain(std::span<const std::uint8_t> d, std::size_t pos)
{
    while (pos < d.size() && d[pos] != 0) {
        pos += d[pos] + std::size_t{1};
    }
    return pos + 1;  // past the terminator, or past the end when there is none
}

}  // namespace

Bytes MakeGif(const GifSpec& shape)
{
    Bytes out = {'G', 'I', 'F', '8', '9', 'a'};
    // A screen size of 0 means the image's own size.
    PutU16(out, shape.screenWidth ? shape.screenWidth : shape.width);
    PutU16(out, shape.screenHeight ? shape.screenHeight : shape.height);
    out.push_back(TableBits(shape.globalTable));
    out.push_back(0);  // background index
    out.push_back(0);  // aspect ratio
    PutTable(out, shape.globalTable);
    if (shape.control) {
        out.insert(out.end(), {0x21, 0xF9, 0x04, static_cast<std::uint8_t>(shape.control->transparent ? 1 : 0), 0, 0,
                               shape.control->index, 0x00});
    }
    out.insert(out.end(), shape.beforeImage.begin(), shape.beforeImage.end());
    out.push_back(0x2C);
    PutU16(out, 0);
    PutU16(out, 0);
    PutU16(out, shape.width);
    PutU16(out, shape.height);
    out.push_back(static_cast<std::uint8_t>(TableBits(shape.localTable) | (shape.interlaced ? 0x40 : 0)));
    PutTable(out, shape.localTable);
    out.push_back(static_cast<std::uint8_t>(shape.minCodeSize));
    // Raw data must bring its own size bytes and terminator, which lets a test write a broken
    // chain.
    if (shape.rawData) {
        out.insert(out.end(), shape.data.begin(), shape.data.end());
    } else {
        const Bytes blocks = SubBlocks(shape.data);
        out.insert(out.end(), blocks.begin(), blocks.end());
    }
    if (shape.trailer) {
        out.push_back(0x3B);
    }
    return out;
}

// Each stream is the file's header, screen and global table, then the control extension in force,
// the image and a trailer, so it decodes as a GIF of its own.
GifFileImages SplitImages(std::span<const std::uint8_t> d)
{
    GifFileImages file;
    if (d.size() < 13) {
        return file;
    }
    file.screenWidth = d[6] | d[7] << 8;
    file.screenHeight = d[8] | d[9] << 8;
    // The size field n means 3 << (n + 1) table bytes, 768 for n = 7. A table cut short ends the
    // head at the end of the data.
    const std::size_t head = std::min(d.size(), 13 + ((d[10] & 0x80) ? std::size_t{3} << ((d[10] & 7) + 1) : 0));
    std::size_t pos = head;
    // The graphic control extension in force: its first byte and the byte after it; none when equal.
    std::size_t controlStart = 0;
    std::size_t controlEnd = 0;
    while (pos + 1 < d.size()) {
        if (d[pos] == 0x21) {
            // The chain starts after the introducer and the label.
            const std::size_t end = SkipChain(d, pos + 2);
            if (end > d.size()) {
                break;
            }
            if (d[pos + 1] == 0xF9) {
                controlStart = pos;
                controlEnd = end;
            } else if (d[pos + 1] == 0x01) {
                controlStart = controlEnd = 0;  // it governed the plain text
            }
            pos = end;
        } else if (d[pos] == 0x2C && pos + 10 <= d.size()) {
            const std::size_t local = (d[pos + 9] & 0x80) ? std::size_t{3} << ((d[pos + 9] & 7) + 1) : 0;
            // Skips 10 descriptor bytes, the local table and the code size byte.
            const std::size_t end = SkipChain(d, pos + 11 + local);
            ImageStream image;
            image.stream.assign(d.begin(), d.begin() + static_cast<std::ptrdiff_t>(head));
            if (controlEnd > controlStart) {
                const std::size_t c = controlStart;
                image.stream.insert(image.stream.end(), d.begin() + static_cast<std::ptrdiff_t>(c),
                                    d.begin() + static_cast<std::ptrdiff_t>(controlEnd));
                // A whole control extension has 8 bytes; a shorter one is copied but its fields
                // are not read.
                if (controlEnd - c >= 8) {
                    image.delay = d[c + 4] | d[c + 5] << 8;
                    image.disposal = (d[c + 3] >> 2) & 7;
                }
            }
            image.stream.insert(image.stream.end(), d.begin() + static_cast<std::ptrdiff_t>(pos),
                                d.begin() + static_cast<std::ptrdiff_t>(std::min(end, d.size())));
            image.left = d[pos + 1] | d[pos + 2] << 8;
            image.top = d[pos + 3] | d[pos + 4] << 8;
            if (end > d.size()) {
                // Cut off inside the image data: a trailer byte now would read as a block size.
                file.images.push_back(std::move(image));
                break;
            }
            image.stream.push_back(0x3B);
            file.images.push_back(std::move(image));
            // A control extension governs one image only, so the next must not inherit it.
            controlStart = controlEnd = 0;
            pos = end;
        } else {
            // The trailer or an unknown byte ends the walk; images found so far are kept.
            break;
        }
    }
    return file;
}

}  // namespace giftest
