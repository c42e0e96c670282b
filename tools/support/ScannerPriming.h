// The scanner fields of a CAnimoraWnd set the way LoadFromMemory sets them before it counts
// and extracts frames, for the tests, fuzzers and benchmarks that call the scanner on bytes
// of their own without loading them.
#pragma once

#include "animwnd/AnimoraWnd.h"

#include <cstdint>
#include <span>

namespace fixture {

// The bytes of the global colour table, from the logical screen's packed byte, as loading
// reads it; 0 for data too short to hold a logical screen descriptor.
DWORD ColorTableBytesOf(std::span<const std::uint8_t> source);

// Points the scanner at `source`, which must stay alive until the window's sourceData is set
// back to null; blockOffset is 0, RewindBlocks moves it to the first block.
void PrimeScanner(CAnimoraWnd& wnd, std::span<const std::uint8_t> source);

}  // namespace fixture
