// The libnsgif peer, built from the peers' folder by path: the whole file scanned, then every
// frame decoded in order into the library's one composed 32-bit canvas.
#include "bench/Peer.h"

extern "C" {
#include <nsgif.h>
}

#include <cstdlib>

namespace bench {
namespace {

struct Canvas {
    std::size_t bytes;
    std::uint8_t* pixels;
};

nsgif_bitmap_t* CreateCanvas(int width, int height)
{
    const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    auto* canvas = static_cast<Canvas*>(std::malloc(sizeof(Canvas)));
    if (!canvas) return nullptr;
    canvas->bytes = bytes;
    canvas->pixels = static_cast<std::uint8_t*>(std::calloc(bytes ? bytes : 1, 1));
    if (!canvas->pixels) {
        std::free(canvas);
        return nullptr;
    }
    return canvas;
}

void DestroyCanvas(nsgif_bitmap_t* bitmap)
{
    auto* canvas = static_cast<Canvas*>(bitmap);
    std::free(canvas->pixels);
    std::free(canvas);
}

std::uint8_t* CanvasPixels(nsgif_bitmap_t* bitmap) { return static_cast<Canvas*>(bitmap)->pixels; }

const nsgif_bitmap_cb_vt kCanvasCallbacks{CreateCanvas, DestroyCanvas, CanvasPixels, nullptr, nullptr, nullptr, nullptr};

}  // namespace

PeerDecode DecodeWithNsgif(std::span<const std::uint8_t> bytes, int)
{
    PeerDecode result;
    nsgif_t* gif = nullptr;
    if (nsgif_create(&kCanvasCallbacks, NSGIF_BITMAP_FMT_B8G8R8A8, &gif) != NSGIF_OK) return result;
    result.keep = std::shared_ptr<void>(gif, [](void* p) { nsgif_destroy(static_cast<nsgif_t*>(p)); });
    // A scan error is informational: the frames scanned before it can still be shown.
    nsgif_data_scan(gif, bytes.size(), bytes.data());
    nsgif_data_complete(gif);
    const nsgif_info_t* info = nsgif_get_info(gif);
    if (!info || info->frame_count == 0) return result;
    nsgif_bitmap_t* canvas = nullptr;
    for (std::uint32_t frame = 0; frame < info->frame_count; ++frame)
        if (nsgif_frame_decode(gif, frame, &canvas) != NSGIF_OK) return result;
    result.ok = true;
    result.frames = static_cast<int>(info->frame_count);
    result.heldBytes = canvas ? static_cast<Canvas*>(canvas)->bytes : 0;
    return result;
}

}  // namespace bench
