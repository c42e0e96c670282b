// What the benchmark calls of the Wuffs peer (WuffsFrames.c), from C++.
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Decodes every frame of the GIF into one canvas of the logical screen's size: indices and a
// palette when bgra is 0; 32-bit BGRA with each frame's disposal applied before the next when
// it is 1. Returns the number of frames, or -1 when the file failed before its end; heldBytes
// gets the canvases' size.
int AnimoraWuffsDecodeFrames(const uint8_t* data, size_t size, int bgra, size_t* heldBytes);

#ifdef __cplusplus
}
#endif
