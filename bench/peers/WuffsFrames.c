// The Wuffs peer: its single-file release, built from the peers' folder by path, decoding every
// frame of a GIF as its own animation example does, into one canvas that all frames share.
#define WUFFS_IMPLEMENTATION
#define WUFFS_CONFIG__MODULES
#define WUFFS_CONFIG__MODULE__BASE
#define WUFFS_CONFIG__MODULE__GIF
#include "wuffs-v0.4.c"

#include "WuffsFrames.h"

#include <stdlib.h>
#include <string.h>

static void FillRect(uint8_t* canvas, uint32_t width, wuffs_base__rect_ie_u32 r, const uint8_t* from)
{
    for (uint32_t y = r.min_incl_y; y < r.max_excl_y; ++y) {
        size_t at = ((size_t)y * width + r.min_incl_x) * 4;
        size_t n = (size_t)(r.max_excl_x - r.min_incl_x) * 4;
        if (from) memcpy(canvas + at, from + at, n);
        else memset(canvas + at, 0, n);
    }
}

int AnimoraWuffsDecodeFrames(const uint8_t* data, size_t size, int bgra, size_t* heldBytes)
{
    int frames = -1;
    uint8_t* canvas = NULL;
    uint8_t* saved = NULL;
    uint8_t* work = NULL;
    wuffs_gif__decoder* decoder = wuffs_gif__decoder__alloc();
    if (!decoder) return -1;

    wuffs_base__io_buffer src = wuffs_base__ptr_u8__reader((uint8_t*)data, size, true);
    wuffs_base__image_config config;
    if (wuffs_gif__decoder__decode_image_config(decoder, &config, &src).repr) goto done;
    const uint32_t width = wuffs_base__pixel_config__width(&config.pixcfg);
    const uint32_t height = wuffs_base__pixel_config__height(&config.pixcfg);
    size_t canvasBytes = (size_t)width * height;
    if (bgra) {
        wuffs_base__pixel_config__set(&config.pixcfg, WUFFS_BASE__PIXEL_FORMAT__BGRA_NONPREMUL,
                                      WUFFS_BASE__PIXEL_SUBSAMPLING__NONE, width, height);
        canvasBytes *= 4;
    } else {
        canvasBytes += WUFFS_BASE__PIXEL_FORMAT__INDEXED__PALETTE_BYTE_LENGTH;
    }
    canvas = calloc(canvasBytes ? canvasBytes : 1, 1);
    const size_t workBytes = (size_t)wuffs_gif__decoder__workbuf_len(decoder).max_incl;
    work = malloc(workBytes ? workBytes : 1);
    if (!canvas || !work) goto done;
    wuffs_base__pixel_buffer pixels;
    if (wuffs_base__pixel_buffer__set_from_slice(&pixels, &config.pixcfg, wuffs_base__make_slice_u8(canvas, canvasBytes)).repr)
        goto done;

    int count = 0;
    wuffs_base__animation_disposal previousDisposal = WUFFS_BASE__ANIMATION_DISPOSAL__NONE;
    wuffs_base__rect_ie_u32 previousBounds = wuffs_base__empty_rect_ie_u32();
    for (;;) {
        wuffs_base__frame_config frame;
        wuffs_base__status status = wuffs_gif__decoder__decode_frame_config(decoder, &frame, &src);
        if (status.repr == wuffs_base__note__end_of_data) break;
        if (status.repr) goto done;
        wuffs_base__pixel_blend blend = WUFFS_BASE__PIXEL_BLEND__SRC;
        if (bgra) {
            if (previousDisposal == WUFFS_BASE__ANIMATION_DISPOSAL__RESTORE_BACKGROUND)
                FillRect(canvas, width, previousBounds, NULL);
            else if (previousDisposal == WUFFS_BASE__ANIMATION_DISPOSAL__RESTORE_PREVIOUS && saved)
                FillRect(canvas, width, previousBounds, saved);
            previousDisposal = wuffs_base__frame_config__disposal(&frame);
            previousBounds = wuffs_base__frame_config__bounds(&frame);
            if (previousDisposal == WUFFS_BASE__ANIMATION_DISPOSAL__RESTORE_PREVIOUS) {
                if (!saved && !(saved = malloc(canvasBytes))) goto done;
                memcpy(saved, canvas, canvasBytes);
            }
            if (!wuffs_base__frame_config__overwrite_instead_of_blend(&frame)) blend = WUFFS_BASE__PIXEL_BLEND__SRC_OVER;
        }
        status = wuffs_gif__decoder__decode_frame(decoder, &pixels, &src, blend, wuffs_base__make_slice_u8(work, workBytes), NULL);
        if (status.repr) goto done;
        ++count;
    }
    frames = count;
    if (heldBytes) *heldBytes = canvasBytes + (saved ? canvasBytes : 0);

done:
    free(saved);
    free(work);
    free(canvas);
    free(decoder);
    return frames;
}
