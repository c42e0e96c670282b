// The GIF block scanner: kinds and lengths of the blocks of the locked source block.
//
// Nothing is cached: every kind and length is worked out from the bytes on each call, and
// no byte at or beyond sourceSize is ever read, so damaged or cut-off data only ever
// yields Unrecognised (-1) or an unmeasurable block (0), which SkipBlock refuses.
#include "animwnd/AnimoraWnd.h"

namespace {

// Fixed parts before the data sub-blocks. The block size bytes are never consulted: the
// GIF89a sizes are assumed, so a wrong size byte cannot send the walk astray.
constexpr DWORD kApplicationFixedPart = 14;
constexpr DWORD kCommentFixedPart = 2;
constexpr DWORD kPlainTextFixedPart = 15;
constexpr int kGraphicControlLength = 8;
constexpr DWORD kImageFixedPart = 11;  // descriptor (10) and the LZW minimum code size
constexpr DWORD kImagePackedField = 9;

// Chain length plus the fixed part, or 0 when the chain has no terminator in the block.
int WithFixedPart(int chain, DWORD fixedPart) { return chain > 0 ? chain + static_cast<int>(fixedPart) : 0; }

}  // namespace

void CAnimoraWnd::RewindBlocks() { blockOffset = 13 + colorTableBytes; }

GifBlockKind CAnimoraWnd::BlockKindAt() const
{
    if (blockOffset >= sourceSize) return GifBlockKind::Unrecognised;
    switch (sourceData[blockOffset]) {
    case 0x21:
        if (blockOffset + 1 >= sourceSize) return GifBlockKind::Unrecognised;
        switch (sourceData[blockOffset + 1]) {
        case 0x01: return GifBlockKind::PlainTextExtension;
        case 0xF9: return GifBlockKind::GraphicControlExtension;
        case 0xFE: return GifBlockKind::CommentExtension;
        case 0xFF: return GifBlockKind::ApplicationExtension;
        default: return GifBlockKind::Unrecognised;
        }
    case 0x2C: return GifBlockKind::ImageDescriptor;
    case 0x3B: return GifBlockKind::Trailer;
    default: return GifBlockKind::Unrecognised;
    }
}

int CAnimoraWnd::SubBlockChainLength(DWORD position) const
{
    int total = 0;
    while (position < sourceSize) {
        const BYTE size = sourceData[position];
        if (size == 0) return total + 1;
        position += size + 1u;
        total += size + 1;
    }
    return 0;
}

int CAnimoraWnd::BlockLengthAt() const
{
    switch (BlockKindAt()) {
    case GifBlockKind::Unrecognised: return -1;
    case GifBlockKind::ApplicationExtension:
        return WithFixedPart(SubBlockChainLength(blockOffset + kApplicationFixedPart), kApplicationFixedPart);
    case GifBlockKind::CommentExtension:
        return WithFixedPart(SubBlockChainLength(blockOffset + kCommentFixedPart), kCommentFixedPart);
    case GifBlockKind::GraphicControlExtension:
        return sourceSize - blockOffset < static_cast<DWORD>(kGraphicControlLength) ? 0 : kGraphicControlLength;
    case GifBlockKind::PlainTextExtension:
        return WithFixedPart(SubBlockChainLength(blockOffset + kPlainTextFixedPart), kPlainTextFixedPart);
    case GifBlockKind::ImageDescriptor: {
        if (blockOffset + kImagePackedField >= sourceSize) return 0;
        const BYTE packed = sourceData[blockOffset + kImagePackedField];
        const DWORD localTable = (packed & 0x80) ? 3u << ((packed & 7) + 1) : 0;
        return WithFixedPart(SubBlockChainLength(blockOffset + kImageFixedPart + localTable),
                             kImageFixedPart + localTable);
    }
    case GifBlockKind::Trailer: return 1;
    }
    return -1;
}

BOOL CAnimoraWnd::SkipBlock()
{
    if (!sourceData) return FALSE;
    const int length = BlockLengthAt();
    if (length <= 0) return FALSE;
    const DWORD end = blockOffset + static_cast<DWORD>(length);
    if (end > sourceSize) return FALSE;
    blockOffset = end;
    return TRUE;
}
