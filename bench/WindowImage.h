// The pixels the platform stand-in keeps for a window's client area (its window image), in
// bytes: width x height x 4 of the buffer it holds now, read from its window model. On the
// real platform the window system keeps these, not the process's heap, so the memory figures
// of a load are judged beyond them. 0 for a window without a buffer.
#pragma once

#include "platform/win32/win32.h"

#include <cstdint>

namespace bench {

std::int64_t WindowImageBytes(HWND window);

}  // namespace bench
