// The bytes of a resource compiled into this test program, by type and id.
#pragma once

#include "platform/win32/win32.h"

#include <cstdint>
#include <span>
#include <vector>

namespace restest {

inline std::span<const std::uint8_t> ResourceSpan(LPCSTR type, WORD id)
{
    HMODULE module = GetModuleHandleA(nullptr);
    HRSRC info = FindResourceA(module, MAKEINTRESOURCEA(id), type);
    // A resource that is not found gives an empty span, so the size needs a check before U16 or
    // U32 index it.
    if (!info) return {};
    return {static_cast<const std::uint8_t*>(LockResource(LoadResource(module, info))), SizeofResource(module, info)};
}

// Copies the span, so that a test can alter or shorten the bytes and leave the resource itself
// alone.
inline std::vector<std::uint8_t> ResourceBytes(LPCSTR type, WORD id)
{
    auto bytes = ResourceSpan(type, id);
    return {bytes.begin(), bytes.end()};
}

// Little-endian and unchecked, so at + 1 must lie inside the span: bytes 0x22 0x01 read as 0x0122.
inline unsigned U16(std::span<const std::uint8_t> b, std::size_t at) { return b[at] | (b[at + 1] << 8); }
inline std::uint32_t U32(std::span<const std::uint8_t> b, std::size_t at) { return U16(b, at) | (U16(b, at + 2) << 16); }

}  // namespace restest
