// A copy of some bytes in a heap block of exactly their size, so that AddressSanitizer sees
// any read past the end of a source the scanner is given.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <span>

namespace fixture {

class ExactBlock {
public:
    explicit ExactBlock(std::span<const std::uint8_t> bytes)
        : size(bytes.size()), data(std::make_unique<std::uint8_t[]>(bytes.size()))
    {
        if (!bytes.empty()) std::memcpy(data.get(), bytes.data(), bytes.size());
    }

    std::span<const std::uint8_t> Bytes() const { return {data.get(), size}; }

private:
    std::size_t size;
    std::unique_ptr<std::uint8_t[]> data;
};

}  // namespace fixture
