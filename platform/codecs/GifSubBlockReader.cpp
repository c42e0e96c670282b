#include "platform/codecs/GifSubBlockReader.h"

#include <algorithm>
#include <cstring>

namespace plat::codecs {

std::size_t GifSubBlockReader::Read(std::span<std::uint8_t> into)
{
    std::size_t filled = 0;
    while (filled < into.size()) {
        if (blockLeft == 0) {
            if (pos >= chain.size() || chain[pos] == 0) {
                // Ended for good: later reads must not take the bytes past the terminator for
                // another sub-block.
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

}  // namespace plat::codecs
