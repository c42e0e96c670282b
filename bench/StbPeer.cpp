#include "bench/Peer.h"

#include <stb_image.h>

#include <cstdlib>
#include <malloc.h>

namespace bench {

void KeepAllocationsOnTheHeap() { mallopt(M_MMAP_MAX, 0); }

PeerDecode DecodeWithStb(std::span<const std::uint8_t> bytes, int)
{
    PeerDecode result;
    int* delays = nullptr;
    int width = 0, height = 0, frames = 0, channels = 0;
    stbi_uc* pixels = stbi_load_gif_from_memory(bytes.data(), static_cast<int>(bytes.size()), &delays, &width, &height,
                                                &frames, &channels, 4);
    // The delays come from the library's allocator, which is malloc unless it was built otherwise.
    std::shared_ptr<void> keepDelays(delays, [](void* p) { std::free(p); });
    if (!pixels) return result;
    result.keep = std::shared_ptr<void>(pixels, [keepDelays](void* p) { stbi_image_free(p); });
    result.ok = true;
    result.frames = frames;
    // One composed RGBA canvas per frame, and the delays.
    result.heldBytes = (static_cast<std::size_t>(width) * height * 4 + sizeof(int)) * frames;
    return result;
}

}  // namespace bench
