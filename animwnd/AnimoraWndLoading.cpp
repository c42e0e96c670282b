// Loading: a resource or a memory block becomes a frame list or one picture.
#include "animwnd/AnimoraWnd.h"

#include <algorithm>
#include <cstring>

namespace {

// Has the picture service decode `byteCount` bytes of the block; null when it refuses. With
// `owned` the stream takes the block and frees it on release; when no stream can be made,
// such a block is freed here.
IPicture* DecodeBlock(HGLOBAL block, BOOL owned, DWORD byteCount)
{
    IStream* stream = nullptr;
    if (::CreateStreamOnHGlobal(block, owned, &stream) != S_OK || !stream) {
        // A stream that came back all the same owns the block; its release frees it.
        if (stream)
            stream->Release();
        else if (owned)
            ::GlobalFree(block);
        return nullptr;
    }
    IPicture* picture = nullptr;
    HRESULT hr = ::OleLoadPicture(stream, static_cast<LONG>(byteCount), FALSE, IID_IPicture,
                                  reinterpret_cast<LPVOID*>(&picture));
    stream->Release();
    if (hr != S_OK) {
        // Only an exact zero counts as success; anything else leaves no picture behind.
        if (picture) picture->Release();
        return nullptr;
    }
    return picture;
}

}  // namespace

BOOL CAnimoraWnd::LoadFromResource(LPCSTR name, LPCSTR type)
{
    HINSTANCE instance = atlkit::Module().GetResourceInstance();
    HRSRC info = ::FindResourceA(instance, name, type);
    if (!info) return FALSE;
    HGLOBAL resource = ::LoadResource(instance, info);
    if (!resource) return FALSE;

    DWORD size = ::SizeofResource(instance, info);
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_NODISCARD, size);
    if (!block) {
        ::FreeResource(resource);
        return FALSE;
    }
    void* target = ::GlobalLock(block);
    const void* bytes = ::LockResource(resource);
    if (!target || !bytes) {
        if (target) ::GlobalUnlock(block);
        ::GlobalFree(block);
        ::FreeResource(resource);
        return FALSE;
    }
    std::memcpy(target, bytes, size);
    ::FreeResource(resource);
    ::GlobalUnlock(block);

    BOOL loaded = LoadFromMemory(block, size);
    ::GlobalFree(block);
    return loaded;
}

BOOL CAnimoraWnd::LoadFromMemory(HGLOBAL block, DWORD size)
{
    ReleaseImage();

    const BYTE* data = static_cast<const BYTE*>(::GlobalLock(block));
    if (!data) return FALSE;
    sourceData = data;
    sourceSize = size;

    // A block too short for the header and logical screen descriptor cannot be a GIF; it
    // goes the way of every other format and is refused there.
    bool gif = size >= 13 && std::memcmp(data, "GIF", 3) == 0 &&
               (std::memcmp(data + 3, "87a", 3) == 0 || std::memcmp(data + 3, "89a", 3) == 0);

    if (gif) {
        isGif = TRUE;
        BYTE packed = data[10];
        if (packed & 0x80) colorTableBytes = 3u << ((packed & 7) + 1);
        pictureWidth = data[6] | (data[7] << 8);
        pictureHeight = data[8] | (data[9] << 8);

        RewindBlocks();
        int count = 0;
        while (SkipFrameBlocks()) ++count;

        if (count == 0) {
            sourceData = nullptr;
            ::GlobalUnlock(block);
            return FALSE;
        }

        if (count >= 2) {
            RewindBlocks();
            for (bool first = true;; first = false) {
                DWORD streamSize = 0;
                FrameEntry entry;
                // A plain text frame has no image descriptor; it is drawn over the logical screen.
                SIZE frameSize = {pictureWidth, pictureHeight};
                POINT position = {0, 0};
                HGLOBAL frameBlock = ExtractFrameStream(streamSize, entry.delay, frameSize, position, entry.disposal);
                if (!frameBlock) break;

                const ULONGLONG cost = FrameCost(frameSize.cx, frameSize.cy);
                if (!Fits(cost)) {
                    ::GlobalFree(frameBlock);
                    if (!first) continue;
                    sourceData = nullptr;
                    ::GlobalUnlock(block);
                    return FALSE;
                }
                entry.picture = DecodeBlock(frameBlock, TRUE, streamSize);
                if (!entry.picture) continue;
                decodedBytes += cost;

                entry.width = frameSize.cx;
                entry.height = frameSize.cy;
                entry.left = position.x;
                entry.top = position.y;
                frames.push_back(entry);
            }
            sourceData = nullptr;
            ::GlobalUnlock(block);
            if (frames.empty()) return FALSE;
            return CreateSurface(pictureWidth, pictureHeight);
        }

        // One frame: the picture service decodes the whole file; the surface keeps the
        // logical screen size.
        FindSingleImageArea();
        sourceData = nullptr;
        ::GlobalUnlock(block);
        const ULONGLONG cost = singleImageArea.right > singleImageArea.left
                                   ? DecodedCost(singleImageArea.right - singleImageArea.left,
                                                 singleImageArea.bottom - singleImageArea.top)
                                   : DecodedCost(pictureWidth, pictureHeight);
        if (!Fits(cost)) return FALSE;
        singlePicture = DecodeBlock(block, FALSE, size);
        if (!singlePicture) return FALSE;
        decodedBytes = cost;
        return CreateSurface(pictureWidth, pictureHeight);
    }

    // Any other format, decoded whole at the picture's own size.
    sourceData = nullptr;
    ::GlobalUnlock(block);
    singlePicture = DecodeBlock(block, FALSE, size);
    if (!singlePicture) return FALSE;

    OLE_XSIZE_HIMETRIC himetricWidth = 0;
    OLE_YSIZE_HIMETRIC himetricHeight = 0;
    singlePicture->get_Width(&himetricWidth);
    singlePicture->get_Height(&himetricHeight);
    HDC dc = ::GetDC(m_hWnd);
    pictureWidth = ::MulDiv(himetricWidth, ::GetDeviceCaps(dc, LOGPIXELSX), 2540);
    pictureHeight = ::MulDiv(himetricHeight, ::GetDeviceCaps(dc, LOGPIXELSY), 2540);
    ::ReleaseDC(m_hWnd, dc);
    // Other formats show their size only once decoded; their decoders refuse what the
    // platform cannot hold, and the budget still bounds what the load keeps.
    const ULONGLONG cost = DecodedCost(pictureWidth, pictureHeight);
    if (!Fits(cost)) {
        singlePicture->Release();
        singlePicture = nullptr;
        return FALSE;
    }
    decodedBytes = cost;
    return CreateSurface(pictureWidth, pictureHeight);
}

ULONGLONG CAnimoraWnd::DecodedCost(LONG width, LONG height)
{
    if (width <= 0 || height <= 0) return 0;
    return ULONGLONG{static_cast<DWORD>(width)} * static_cast<DWORD>(height) * 4;
}

ULONGLONG CAnimoraWnd::FrameCost(LONG width, LONG height)
{
    const ULONGLONG pixels = DecodedCost(width, height) / 4;
    return std::max(pixels * 4, pixels + kFrameBookkeepingBytes);
}

bool CAnimoraWnd::FitsDecodedBytesBudget(ULONGLONG spent, ULONGLONG cost, ULONGLONG budget)
{
    return cost <= budget && spent <= budget - cost;
}

void CAnimoraWnd::FindSingleImageArea()
{
    // The picture service decodes a GIF at its image's own size, so the one image must be
    // drawn where its image descriptor puts it, not stretched over the logical screen.
    singleImageArea = RECT{0, 0, 0, 0};
    RewindBlocks();
    for (;;) {
        GifBlockKind kind = BlockKindAt();
        if (kind == GifBlockKind::ImageDescriptor && BlockLengthAt() > 0) {
            const BYTE* d = sourceData + blockOffset;
            LONG left = d[1] | (d[2] << 8), top = d[3] | (d[4] << 8);
            LONG width = d[5] | (d[6] << 8), height = d[7] | (d[8] << 8);
            singleImageArea = RECT{left, top, left + width, top + height};
            return;
        }
        if (kind == GifBlockKind::PlainTextExtension || !SkipBlock()) return;
    }
}

int CAnimoraWnd::IsMultiFrameGif() const { return isGif && frames.size() >= 2 ? 1 : 0; }
