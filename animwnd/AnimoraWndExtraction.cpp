// Frame counting and the extraction of single-frame GIF streams.
//
// Both walk the same grammar of one frame: application and comment extensions that belong
// to no frame, then either a graphic control extension, whatever extensions follow it and
// the image or plain text that ends the frame, or that image or plain text alone. Counting
// and extraction must stop at the same blocks, or the frame list would not match the count
// that chose the animated path.
#include "animwnd/AnimoraWnd.h"
#include "animwnd/GifBlockMeasure.h"
#include "animwnd/LittleEndian.h"

#include <cstring>

namespace {

bool EndsFrame(GifBlockKind kind)
{
    return kind == GifBlockKind::ImageDescriptor || kind == GifBlockKind::PlainTextExtension;
}

bool EndsWalk(GifBlockKind kind) { return kind == GifBlockKind::Trailer || kind == GifBlockKind::Unrecognised; }

}  // namespace

BOOL CAnimoraWnd::SkipFrameBlocks()
{
    if (!sourceData) return FALSE;
    const auto kindHere = [this] { return gifblock::KindAt(sourceData, sourceSize, blockOffset); };
    const auto skip = [this](GifBlockKind kind) { return gifblock::Skip(sourceData, sourceSize, blockOffset, kind); };

    GifBlockKind kind = kindHere();
    while (kind == GifBlockKind::ApplicationExtension || kind == GifBlockKind::CommentExtension) {
        if (!skip(kind)) return FALSE;
        kind = kindHere();
    }
    // A block that cannot be measured is refused by the skip itself.
    if (EndsWalk(kind)) return FALSE;
    if (EndsFrame(kind)) return skip(kind);

    if (!skip(kind)) return FALSE;
    for (kind = kindHere(); !EndsFrame(kind); kind = kindHere()) {
        if (EndsWalk(kind)) return FALSE;
        if (!skip(kind)) return FALSE;
    }
    return skip(kind);
}

HGLOBAL CAnimoraWnd::ExtractFrameStream(DWORD& streamSize, DWORD& delay, SIZE& size, POINT& position, DWORD& disposal)
{
    if (!sourceData) return nullptr;
    const auto kindHere = [this] { return gifblock::KindAt(sourceData, sourceSize, blockOffset); };
    const auto skip = [this](GifBlockKind kind) { return gifblock::Skip(sourceData, sourceSize, blockOffset, kind); };
    disposal = 0;

    GifBlockKind kind = kindHere();
    while (kind == GifBlockKind::ApplicationExtension || kind == GifBlockKind::CommentExtension) {
        if (!skip(kind)) return nullptr;
        kind = kindHere();
    }
    if (EndsWalk(kind)) return nullptr;

    const DWORD spanStart = blockOffset;
    if (kind == GifBlockKind::GraphicControlExtension) {
        if (!skip(kind)) return nullptr;
        // A later graphic control extension of the same frame does not override the first.
        delay = ReadLittleEndianWord(sourceData + spanStart + 4);
        disposal = (sourceData[spanStart + 3] >> 2) & 7;
        for (kind = kindHere(); !EndsFrame(kind); kind = kindHere()) {
            if (EndsWalk(kind)) return nullptr;
            if (!skip(kind)) return nullptr;
        }
    } else {
        delay = 0xFFFFFFFF;
    }

    const DWORD finalBlock = blockOffset;
    if (!skip(kind)) return nullptr;
    if (kind == GifBlockKind::ImageDescriptor) {
        const BYTE* descriptor = sourceData + finalBlock;
        size.cx = ReadLittleEndianWord(descriptor + 5);
        size.cy = ReadLittleEndianWord(descriptor + 7);
        position.x = ReadLittleEndianWord(descriptor + 1);
        position.y = ReadLittleEndianWord(descriptor + 3);
    }
    const DWORD span = blockOffset - spanStart;

    // Allocated last, so that no failure above leaves a block behind.
    const DWORD headerBytes = 13 + colorTableBytes;
    HGLOBAL block = ::GlobalAlloc(GMEM_FIXED, headerBytes + span + 1);
    if (!block) return nullptr;
    BYTE* stream = static_cast<BYTE*>(block);
    std::memcpy(stream, sourceData, headerBytes);
    std::memcpy(stream + headerBytes, sourceData + spanStart, span);
    stream[headerBytes + span] = 0x3B;

    streamSize = headerBytes + span + 1;
    return block;
}
