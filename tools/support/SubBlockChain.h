// Bytes framed as a GIF data sub-block chain, for tests that hand a chain to a decoder without
// the rest of a file around it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace fixture {

// Sub-blocks of subBlockSize bytes (1 to 255; the last one holds what is left), then the
// terminator.
std::vector<std::uint8_t> SubBlockChain(std::span<const std::uint8_t> data, std::size_t subBlockSize = 255);

}  // namespace fixture
