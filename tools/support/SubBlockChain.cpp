#include "tools/support/SubBlockChain.h"

#include <algorithm>
#include <stdexcept>

namespace fixture {

std::vector<std::uint8_t> SubBlockChain(std::span<const std::uint8_t> data, std::size_t subBlockSize)
{
    if (subBlockSize < 1 || subBlockSize > 255) throw std::invalid_argument("sub-blocks hold 1 to 255 bytes");
    std::vector<std::uint8_t> chain;
    chain.reserve(data.size() + data.size() / subBlockSize + 2);
    for (std::size_t at = 0; at < data.size(); at += subBlockSize) {
        const std::size_t n = std::min(subBlockSize, data.size() - at);
        chain.push_back(static_cast<std::uint8_t>(n));
        chain.insert(chain.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
                     data.begin() + static_cast<std::ptrdiff_t>(at + n));
    }
    chain.push_back(0);
    return chain;
}

}  // namespace fixture
