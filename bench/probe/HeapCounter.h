// The probe's count of heap bytes in use, kept by its own malloc, free and the rest, which
// stand in front of glibc's for the whole process (the decoders' libraries and the C++
// runtime included) and hand every call on to glibc's allocator. A block counts as the
// allocator's usable size of it and its size word, measured when it comes and when it goes,
// so it is taken off by what it put on.
//
// Only the probe program is built with it: the timed runs call the allocator unwatched.
#pragma once

#include <cstdint>

namespace bench::probe {

std::int64_t HeapBytesNow();
// The most bytes in use since the last reset.
std::int64_t HeapBytesPeak();
void ResetHeapPeak();

}  // namespace bench::probe
