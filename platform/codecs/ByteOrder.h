// Fixed-width reads from file bytes. The caller has already checked that the bytes are there:
// headers are read field by field after one size check, which keeps the parsers readable.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace plat::codecs {

inline std::uint16_t LoadU16Le(std::span<const std::uint8_t> data, std::size_t offset)
{
    return static_cast<std::uint16_t>(data[offset] | (data[offset + 1] << 8));
}

inline std::uint32_t LoadU32Le(std::span<const std::uint8_t> data, std::size_t offset)
{
    return static_cast<std::uint32_t>(data[offset]) | (static_cast<std::uint32_t>(data[offset + 1]) << 8) |
           (static_cast<std::uint32_t>(data[offset + 2]) << 16) | (static_cast<std::uint32_t>(data[offset + 3]) << 24);
}

inline std::int32_t LoadI32Le(std::span<const std::uint8_t> data, std::size_t offset)
{
    return static_cast<std::int32_t>(LoadU32Le(data, offset));
}

inline std::uint32_t LoadU32Be(std::span<const std::uint8_t> data, std::size_t offset)
{
    return (static_cast<std::uint32_t>(data[offset]) << 24) | (static_cast<std::uint32_t>(data[offset + 1]) << 16) |
           (static_cast<std::uint32_t>(data[offset + 2]) << 8) | static_cast<std::uint32_t>(data[offset + 3]);
}

}  // namespace plat::codecs
