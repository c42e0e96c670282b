// Records the largest single allocation made through operator new, so a test can show that a
// decoder refused an oversize picture before asking for its pixels. (libpng and libjpeg use
// malloc for their own small state; the pixel buffers are ours.)
#pragma once

#include <cstddef>

namespace imagetest {

void ResetLargestAllocation();
std::size_t LargestAllocation();

}  // namespace imagetest
