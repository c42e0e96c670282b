// The GIF block scanner: kinds and lengths of the blocks of the locked source block.
//
// Nothing is cached: every kind and length is worked out from the bytes on each call, and
// no byte at or beyond sourceSize is ever read, so damaged or cut-off data only ever
// yields Unrecognised (-1) or an unmeasurable block (0), which SkipBlock refuses.
#include "animwnd/AnimoraWnd.h"
#include "animwnd/GifBlockMeasure.h"

void CAnimoraWnd::RewindBlocks() { blockOffset = 13 + colorTableBytes; }

GifBlockKind CAnimoraWnd::BlockKindAt() const { return gifblock::KindAt(sourceData, sourceSize, blockOffset); }

int CAnimoraWnd::SubBlockChainLength(DWORD position) const
{
    return gifblock::SubBlockChainLength(sourceData, sourceSize, position);
}

int CAnimoraWnd::BlockLengthAt() const
{
    return gifblock::LengthAt(sourceData, sourceSize, blockOffset, BlockKindAt());
}

BOOL CAnimoraWnd::SkipBlock()
{
    if (!sourceData) return FALSE;
    return gifblock::Skip(sourceData, sourceSize, blockOffset, BlockKindAt()) ? TRUE : FALSE;
}
