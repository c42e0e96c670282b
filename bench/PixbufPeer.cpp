#include "bench/Peer.h"

#if defined(ANIMORA_HAVE_PIXBUF)

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <algorithm>

namespace bench {

PeerDecode DecodeWithPixbuf(std::span<const std::uint8_t> bytes, int expectedFrames)
{
    PeerDecode result;
    GError* error = nullptr;
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("gif", &error);
    if (!loader) {
        g_clear_error(&error);
        return result;
    }
    // Fed in pieces, as a stream reader feeds it: handed all of a large file in one write, the
    // loader spends time that grows with the square of the size (23 s on the 16 MB photo).
    constexpr std::size_t kPiece = 64 * 1024;
    bool written = true;
    for (std::size_t at = 0; written && at < bytes.size(); at += kPiece)
        written = gdk_pixbuf_loader_write(loader, bytes.data() + at, std::min(kPiece, bytes.size() - at), &error);
    // Closing is required even after a failed write, or the loader complains when it dies.
    bool closed = gdk_pixbuf_loader_close(loader, written ? &error : nullptr);
    g_clear_error(&error);
    GdkPixbufAnimation* animation = written && closed ? gdk_pixbuf_loader_get_animation(loader) : nullptr;
    if (animation) g_object_ref(animation);
    g_object_unref(loader);
    if (!animation) return result;

    // The loader keeps frames compressed and composes a frame when it is shown, so a full
    // decode walks every frame as a player would, one delay after the other.
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    GTimeVal now{0, 0};
    GdkPixbufAnimationIter* iter = gdk_pixbuf_animation_get_iter(animation, &now);
    int shown = 0;
    while (iter && shown < expectedFrames) {
        if (!gdk_pixbuf_animation_iter_get_pixbuf(iter)) break;
        ++shown;
        int delay = gdk_pixbuf_animation_iter_get_delay_time(iter);
        if (delay < 0) break;
        g_time_val_add(&now, static_cast<glong>(delay) * 1000);
        gdk_pixbuf_animation_iter_advance(iter, &now);
    }
    G_GNUC_END_IGNORE_DEPRECATIONS
    result.keep = std::shared_ptr<void>(animation, [iter](void* p) {
        if (iter) g_object_unref(iter);
        g_object_unref(p);
    });
    result.ok = shown > 0;
    result.frames = shown;
    return result;
}

bool PixbufAvailable()
{
    static const bool available = [] {
        GError* error = nullptr;
        GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("gif", &error);
        g_clear_error(&error);
        if (!loader) return false;
        gdk_pixbuf_loader_close(loader, nullptr);
        g_object_unref(loader);
        return true;
    }();
    return available;
}

}  // namespace bench

#else

namespace bench {

PeerDecode DecodeWithPixbuf(std::span<const std::uint8_t>, int) { return {}; }
bool PixbufAvailable() { return false; }

}  // namespace bench

#endif
