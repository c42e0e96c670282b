// How the block scanner tells a block's kind and length from the bytes at one offset.
//
// Inline, so that the frame walks (counting and extraction) work out each block's kind once
// and its length once, without a call per question; the scanner's member functions answer
// through the same code. No byte at or beyond `size` is ever read.
#pragma once

#include "animwnd/GifBlockKind.h"
#include "platform/win32/win32.h"

namespace gifblock {

// Fixed parts before the data sub-blocks. The block size bytes are never consulted: the
// GIF89a sizes are assumed, so a wrong size byte cannot send the walk astray.
inline constexpr DWORD kApplicationFixedPart = 14;
inline constexpr DWORD kCommentFixedPart = 2;
inline constexpr DWORD kPlainTextFixedPart = 15;
inline constexpr int kGraphicControlLength = 8;
inline constexpr DWORD kImageFixedPart = 11;  // descriptor (10) and the LZW minimum code size
inline constexpr DWORD kImagePackedField = 9;

inline GifBlockKind KindAt(const BYTE* data, DWORD size, DWORD offset)
{
    if (offset >= size) return GifBlockKind::Unrecognised;
    switch (data[offset]) {
    case 0x21:
        if (offset + 1 >= size) return GifBlockKind::Unrecognised;
        switch (data[offset + 1]) {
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

// Bytes of the sub-block chain at `position` with its terminator, or 0 when the data ends first.
inline int SubBlockChainLength(const BYTE* data, DWORD size, DWORD position)
{
    // Counted unsigned: a chain cut off by the end of a source near the largest size may run
    // past what an int holds before the walk stops, and only a whole chain is reported.
    DWORD total = 0;
    while (position < size) {
        const BYTE length = data[position];
        if (length == 0) return static_cast<int>(total + 1);
        position += length + 1u;
        total += length + 1u;
    }
    return 0;
}

// Chain length plus the fixed part, or 0 when the chain has no terminator in the block.
inline int WithFixedPart(int chain, DWORD fixedPart) { return chain > 0 ? chain + static_cast<int>(fixedPart) : 0; }

// The whole block's length: -1 for an unrecognised block, 0 for one cut off by the data's end.
inline int LengthAt(const BYTE* data, DWORD size, DWORD offset, GifBlockKind kind)
{
    switch (kind) {
    case GifBlockKind::Unrecognised: return -1;
    case GifBlockKind::ApplicationExtension:
        return WithFixedPart(SubBlockChainLength(data, size, offset + kApplicationFixedPart), kApplicationFixedPart);
    case GifBlockKind::CommentExtension:
        return WithFixedPart(SubBlockChainLength(data, size, offset + kCommentFixedPart), kCommentFixedPart);
    case GifBlockKind::GraphicControlExtension:
        return size - offset < static_cast<DWORD>(kGraphicControlLength) ? 0 : kGraphicControlLength;
    case GifBlockKind::PlainTextExtension:
        return WithFixedPart(SubBlockChainLength(data, size, offset + kPlainTextFixedPart), kPlainTextFixedPart);
    case GifBlockKind::ImageDescriptor: {
        if (offset + kImagePackedField >= size) return 0;
        const BYTE packed = data[offset + kImagePackedField];
        const DWORD localTable = (packed & 0x80) ? 3u << ((packed & 7) + 1) : 0;
        return WithFixedPart(SubBlockChainLength(data, size, offset + kImageFixedPart + localTable),
                             kImageFixedPart + localTable);
    }
    case GifBlockKind::Trailer: return 1;
    }
    return -1;
}

// Moves `offset` past a block of the kind already told; false, with `offset` unchanged, when
// the block cannot be measured or does not end within the data.
inline bool Skip(const BYTE* data, DWORD size, DWORD& offset, GifBlockKind kind)
{
    if (!data) return false;
    const int length = LengthAt(data, size, offset, kind);
    if (length <= 0) return false;
    const DWORD end = offset + static_cast<DWORD>(length);
    if (end > size) return false;
    offset = end;
    return true;
}

}  // namespace gifblock
