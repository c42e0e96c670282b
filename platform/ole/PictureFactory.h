// Turns image bytes into a picture object: finds the format by its signature and decodes.
#pragma once

#include "platform/ole/Picture.h"

#include <cstdint>
#include <span>

namespace plat::ole {

// A new picture holding one reference, or null when the bytes are no picture this service
// reads (unknown format, damaged data, over the size limits).
Picture* CreatePictureFromBytes(std::span<const std::uint8_t> bytes);

}  // namespace plat::ole
