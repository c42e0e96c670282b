/*
 * Decodes a whole GIF from memory with giflib and adds up the memory the result holds. giflib
 * pulls its input through a callback that moves a position along the bytes, and the open handle
 * passes to the result, which closes it when its last owner lets go.
 */
#include "bench/Peer.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>

namespace bench {
namespace {

struct MemorySource {
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
};

// Hands out at most what is left: with 3 bytes remaining, a request for 255 copies 3 and returns
// 3, and giflib takes the short count as a read error.
int ReadFromMemory(GifFileType* gif, GifByteType* out, int length)
{
    auto* source = static_cast<MemorySource*>(gif->UserData);
    const std::size_t n = std::min(source->bytes.size() - source->at, static_cast<std::size_t>(length));
    std::memcpy(out, source->bytes.data() + source->at, n);
    source->at += n;
    return static_cast<int>(n);
}

// A palette of 256 colours at 3 bytes each adds 768 bytes to the structure's own size; no palette
// counts as 0.
std::size_t MapBytes(const ColorMapObject* map)
{
    return map ? sizeof *map + static_cast<std::size_t>(map->ColorCount) * sizeof(GifColorType) : 0;
}

std::size_t ExtensionBytes(int count, const ExtensionBlock* blocks)
{
    std::size_t bytes = static_cast<std::size_t>(count) * sizeof(ExtensionBlock);
    for (int i = 0; i < count; ++i) bytes += static_cast<std::size_t>(blocks[i].ByteCount);
    return bytes;
}

}  // namespace

PeerDecode DecodeWithGiflib(std::span<const std::uint8_t> bytes, int)
{
    PeerDecode result;
    // The source must outlive the handle only until DGifSlurp has read everything.
    MemorySource source{bytes};
    int error = 0;
    GifFileType* gif = DGifOpen(&source, ReadFromMemory, &error);
    if (!gif) return result;
    // Owned before the slurp, so a file that fails there still has its handle closed.
    result.keep = std::shared_ptr<void>(gif, [](void* p) {
        int closeError = 0;
        DGifCloseFile(static_cast<GifFileType*>(p), &closeError);
    });
    if (DGifSlurp(gif) != GIF_OK) return result;

    result.ok = true;
    result.frames = gif->ImageCount;
    std::size_t held = sizeof *gif + MapBytes(gif->SColorMap) + ExtensionBytes(gif->ExtensionBlockCount, gif->ExtensionBlocks);
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        // giflib stores one byte per pixel, so the area is the byte count: 320 x 240 adds 76,800.
        held += sizeof image + static_cast<std::size_t>(image.ImageDesc.Width) * image.ImageDesc.Height +
                MapBytes(image.ImageDesc.ColorMap) + ExtensionBytes(image.ExtensionBlockCount, image.ExtensionBlocks);
    }
    result.heldBytes = held;
    return result;
}

}  // namespace bench
