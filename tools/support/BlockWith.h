// A global memory block holding some bytes, as a caller of LoadFromMemory or
// CreateStreamOnHGlobal passes it.
#pragma once

#include "platform/win32/win32.h"

#include <cstdint>
#include <span>

namespace fixture {

// Null when the block cannot be had; an empty block holds nothing and is not locked (an empty
// movable block cannot be).
HGLOBAL BlockWith(std::span<const std::uint8_t> bytes, UINT flags = GMEM_MOVEABLE);

}  // namespace fixture
