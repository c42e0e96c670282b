/*
 * Cuts a GIF into one stream per image, each made of the header with its global table, the graphic
 * control in force, the image and a trailer. SplitImages walks the blocks from the front and lets
 * SkipChain find where each ends; an end beyond the data means the file is cut off. The walk stops
 * at the first byte that starts neither an extension nor an image, keeping the images found so
 * far.
 */
#include "tests/support/GifFileImages.h"

#include <algorithm>

namespace fixture {

namespace {

std::size_t SkipChain(std::span<const std::uint8_t> d, std::size_t pos)
{
    while (pos < d.size() && d[pos] != 0) {
        // The size byte counts too: a sub-block of 5 bytes moves on by 6.
        pos += d[pos] + std::size_t{1};
    }
    return pos + 1;  // past the terminator, or past the end when there is none
}

}  // namespace

GifFileImages SplitImages(std::span<const std::uint8_t> d)
{
    GifFileImages file;
    if (d.size() < 13) {
        return file;
    }
    file.screenWidth = d[6] | d[7] << 8;
    file.screenHeight = d[8] | d[9] << 8;
    // A table takes 3 * 2^(n+1) bytes: n = 7 gives 768, so the head is 781 bytes. The minimum
    // keeps the copies below within a file cut inside its table.
    const std::size_t head = std::min(d.size(), 13 + ((d[10] & 0x80) ? std::size_t{3} << ((d[10] & 7) + 1) : 0));
    std::size_t pos = head;
    // The graphic control extension in force: its first byte and the byte after it; none when equal.
    std::size_t controlStart = 0;
    std::size_t controlEnd = 0;
    while (pos + 1 < d.size()) {
        if (d[pos] == 0x21) {
            // The chain starts after the introducer and label; an extension's fixed fields are
            // skipped as its first sub-block.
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
            // Ten descriptor bytes, the local table and the code size byte come before the chain.
            const std::size_t end = SkipChain(d, pos + 11 + local);
            ImageStream image;
            image.stream.assign(d.begin(), d.begin() + static_cast<std::ptrdiff_t>(head));
            if (controlEnd > controlStart) {
                const std::size_t c = controlStart;
                image.stream.insert(image.stream.end(), d.begin() + static_cast<std::ptrdiff_t>(c),
                                    d.begin() + static_cast<std::ptrdiff_t>(controlEnd));
                // A complete control has 8 bytes; a shorter one is still copied, but its fields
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
            // A control governs one image only, so the next must bring its own.
            controlStart = controlEnd = 0;
            pos = end;
        } else {
            break;
        }
    }
    return file;
}

}  // namespace fixture
