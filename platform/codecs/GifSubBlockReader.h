// The data bytes of a GIF sub-block chain, in order, without the size bytes that frame them.
//
// A chain is sub-blocks of a size byte (1 to 255) and that many data bytes, ended by a size
// byte of 0. Damaged chains are read as far as they go: a chain cut off by the end of the data,
// a size byte that promises more than the data holds included, yields the data bytes that are
// there. Nothing after the terminator is read.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace plat::codecs {

class GifSubBlockReader {
public:
    // chain begins with the first sub-block's size byte and may run on past the terminator.
    explicit GifSubBlockReader(std::span<const std::uint8_t> chain) : chain(chain) {}

    // Copies the next data bytes into `into`: all of it, or less once the chain has ended.
    // Returns the bytes copied; 0 from the end of the chain on. Inline: the LZW decoder's
    // first fill of its code window is often the only read of a small image.
    std::size_t Read(std::span<std::uint8_t> into)
    {
        std::size_t filled = 0;
        while (filled < into.size()) {
            if (blockLeft == 0) {
                if (pos >= chain.size() || chain[pos] == 0) {
                    // Ended for good: later reads must not take the bytes past the terminator
                    // for another sub-block.
                    pos = chain.size();
                    break;
                }
                blockLeft = std::min<std::size_t>(chain[pos], chain.size() - pos - 1);
                ++pos;
                continue;
            }
            const std::size_t count = std::min(blockLeft, into.size() - filled);
            std::memcpy(into.data() + filled, chain.data() + pos, count);
            filled += count;
            pos += count;
            blockLeft -= count;
        }
        return filled;
    }

private:
    std::span<const std::uint8_t> chain;
    // The next byte to read: a data byte while blockLeft is not 0, else a size byte.
    std::size_t pos = 0;
    std::size_t blockLeft = 0;
};

}  // namespace plat::codecs
