// Loading: a resource, a file, a buffer or a memory block becomes a frame list or one picture.
#include "animwnd/AnimoraWnd.h"
#include "animwnd/LittleEndian.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>

namespace {

// The largest source the class takes: the scanner measures blocks in signed 32-bit lengths,
// and a global block of more is not to be had on every platform.
constexpr ULONGLONG kMaxSourceBytes = 0x7FFFFFFF;

// The frames an animation's list has room for before its first frame is decoded.
constexpr int kFramesReservedAtOnce = 64;

// Has the picture service decode `byteCount` bytes of the block into `picture` (null when it
// refuses) and gives its result. With `owned` the stream takes the block and frees it on
// release; when no stream can be made, such a block is freed here.
HRESULT DecodeBlock(HGLOBAL block, BOOL owned, DWORD byteCount, IPicture*& picture)
{
    picture = nullptr;
    IStream* stream = nullptr;
    HRESULT hr = ::CreateStreamOnHGlobal(block, owned, &stream);
    if (hr != S_OK || !stream) {
        // A stream that came back all the same owns the block; its release frees it.
        if (stream)
            stream->Release();
        else if (owned)
            ::GlobalFree(block);
        return hr == S_OK ? E_FAIL : hr;
    }
    hr = ::OleLoadPicture(stream, static_cast<LONG>(byteCount), FALSE, IID_IPicture,
                          reinterpret_cast<LPVOID*>(&picture));
    stream->Release();
    if (hr != S_OK) {
        // Only an exact zero counts as success; anything else leaves no picture behind.
        if (picture) picture->Release();
        picture = nullptr;
        return hr == S_OK ? E_FAIL : hr;
    }
    return S_OK;
}

AnimoraLoadError DecodeFailure(HRESULT hr)
{
    return hr == E_OUTOFMEMORY ? AnimoraLoadError::OutOfMemory : AnimoraLoadError::NotAPicture;
}

bool HasGifSignature(const BYTE* data, DWORD size)
{
    return size >= 6 && std::memcmp(data, "GIF", 3) == 0 &&
           (std::memcmp(data + 3, "87a", 3) == 0 || std::memcmp(data + 3, "89a", 3) == 0);
}

}  // namespace

const char* AnimoraLoadErrorText(AnimoraLoadError error)
{
    switch (error) {
    case AnimoraLoadError::None: return "no error";
    case AnimoraLoadError::NotAPicture: return "not a picture";
    case AnimoraLoadError::Truncated: return "truncated before any frame";
    case AnimoraLoadError::OverBudget: return "over the decoded-bytes budget";
    case AnimoraLoadError::TooLarge: return "too large";
    case AnimoraLoadError::OutOfMemory: return "out of memory";
    case AnimoraLoadError::NoWindow: return "no window attached";
    case AnimoraLoadError::Unreadable: return "cannot be read";
    }
    return "unknown error";
}

BOOL CAnimoraWnd::Fail(AnimoraLoadError error)
{
    lastLoadError = error;
    // The picture this window showed is gone: it must not stay on the screen.
    if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
    return FALSE;
}

BOOL CAnimoraWnd::LoadFromResource(LPCSTR name, LPCSTR type)
{
    HINSTANCE instance = atlkit::Module().GetResourceInstance();
    HRSRC info = ::FindResourceA(instance, name, type);
    if (!info) return lastLoadError = AnimoraLoadError::Unreadable, FALSE;
    HGLOBAL resource = ::LoadResource(instance, info);
    if (!resource) return lastLoadError = AnimoraLoadError::Unreadable, FALSE;

    DWORD size = ::SizeofResource(instance, info);
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_NODISCARD, size);
    if (!block) {
        ::FreeResource(resource);
        return lastLoadError = AnimoraLoadError::OutOfMemory, FALSE;
    }
    void* target = ::GlobalLock(block);
    const void* bytes = ::LockResource(resource);
    if (!target || !bytes) {
        if (target) ::GlobalUnlock(block);
        ::GlobalFree(block);
        ::FreeResource(resource);
        return lastLoadError = target ? AnimoraLoadError::Unreadable : AnimoraLoadError::OutOfMemory, FALSE;
    }
    std::memcpy(target, bytes, size);
    ::FreeResource(resource);
    ::GlobalUnlock(block);

    BOOL loaded = LoadFromMemory(block, size);
    ::GlobalFree(block);
    return loaded;
}

BOOL CAnimoraWnd::LoadFromBuffer(const void* data, DWORD size)
{
    SpareSurfaceScope spare(*this);
    ReleaseImage();
    if (!data && size) return Fail(AnimoraLoadError::NotAPicture);
    if (size > kMaxSourceBytes) return Fail(AnimoraLoadError::TooLarge);
    // A block of at least one byte, so that an empty buffer is refused as data, not as memory.
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, std::max<DWORD>(size, 1));
    if (!block) return Fail(AnimoraLoadError::OutOfMemory);
    void* target = ::GlobalLock(block);
    if (!target) {
        ::GlobalFree(block);
        return Fail(AnimoraLoadError::OutOfMemory);
    }
    if (size) std::memcpy(target, data, size);
    ::GlobalUnlock(block);
    BOOL loaded = LoadFromMemory(block, size);
    ::GlobalFree(block);
    return loaded;
}

BOOL CAnimoraWnd::LoadFromFile(LPCSTR path)
{
    SpareSurfaceScope spare(*this);
    ReleaseImage();
    try {
        return ReadFileAndLoad(path);
    } catch (const std::bad_alloc&) {
        ReleaseImage();
        return Fail(AnimoraLoadError::OutOfMemory);
    }
}

BOOL CAnimoraWnd::ReadFileAndLoad(LPCSTR path)
{
    // Only a plain file: a directory has no bytes, and a pipe or a device would be read
    // for as long as it gives.
    std::error_code error;
    if (!path || !std::filesystem::is_regular_file(path, error)) return Fail(AnimoraLoadError::Unreadable);
    std::ifstream file(path, std::ios::binary);
    if (!file) return Fail(AnimoraLoadError::Unreadable);
    // The size first, so that a file too large is refused before anything of its size is
    // allocated.
    file.seekg(0, std::ios::end);
    const std::streamoff length = file.tellg();
    if (!file || length < 0) return Fail(AnimoraLoadError::Unreadable);
    if (static_cast<ULONGLONG>(length) > kMaxSourceBytes) return Fail(AnimoraLoadError::TooLarge);
    file.seekg(0, std::ios::beg);
    const DWORD size = static_cast<DWORD>(length);

    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, std::max<DWORD>(size, 1));
    if (!block) return Fail(AnimoraLoadError::OutOfMemory);
    char* target = static_cast<char*>(::GlobalLock(block));
    if (!target) {
        ::GlobalFree(block);
        return Fail(AnimoraLoadError::OutOfMemory);
    }
    file.read(target, static_cast<std::streamsize>(size));
    const bool whole = static_cast<std::streamoff>(file.gcount()) == length;
    ::GlobalUnlock(block);
    if (!whole) {
        ::GlobalFree(block);
        return Fail(AnimoraLoadError::Unreadable);
    }
    BOOL loaded = LoadFromMemory(block, size);
    ::GlobalFree(block);
    return loaded;
}

BOOL CAnimoraWnd::LoadFromMemory(HGLOBAL block, DWORD size)
{
    SpareSurfaceScope spare(*this);
    ReleaseImage();
    lastLoadError = AnimoraLoadError::None;
    // Without a window there is nothing to size, draw for or invalidate.
    if (!m_hWnd || !::IsWindow(m_hWnd)) return Fail(AnimoraLoadError::NoWindow);

    const BYTE* data = static_cast<const BYTE*>(::GlobalLock(block));
    if (!data) return Fail(AnimoraLoadError::NotAPicture);
    sourceData = data;
    sourceSize = size;

    BOOL loaded = FALSE;
    try {
        loaded = LoadLocked(block, size);
    } catch (const std::bad_alloc&) {
        // An allocation the class made (the frame list's growth) or one the platform let
        // through: the load fails, and nothing of it stays.
        if (sourceData) {
            sourceData = nullptr;
            ::GlobalUnlock(block);
        }
        ReleaseImage();
        return Fail(AnimoraLoadError::OutOfMemory);
    }
    if (!loaded) {
        if (lastLoadError == AnimoraLoadError::None) lastLoadError = AnimoraLoadError::NotAPicture;
        return Fail(lastLoadError);
    }
    return TRUE;
}

// Runs with the block locked and sourceData set; every path clears sourceData and unlocks the
// block before it decodes the caller's block whole or creates the surface.
BOOL CAnimoraWnd::LoadLocked(HGLOBAL block, DWORD size)
{
    const auto unlock = [&] {
        sourceData = nullptr;
        ::GlobalUnlock(block);
    };

    // A block too short for the header and logical screen descriptor cannot be a GIF; it
    // goes the way of every other format and is refused there.
    const BYTE* data = sourceData;
    if (size >= 13 && HasGifSignature(data, size)) {
        isGif = TRUE;
        BYTE packed = data[10];
        if (packed & 0x80) colorTableBytes = 3u << ((packed & 7) + 1);
        pictureWidth = ReadLittleEndianWord(data + 6);
        pictureHeight = ReadLittleEndianWord(data + 8);
        // A surface of another size is of no use: it goes before the frames are decoded, so
        // that the old picture's pixels and the new one's are never held together.
        KeepSpareSurfaceOnlyFor(pictureWidth, pictureHeight);

        RewindBlocks();
        int count = 0;
        while (SkipFrameBlocks()) ++count;

        if (count == 0) {
            // The walk stopped at the end of the data or on a block cut off by it, or at
            // something that is no frame (the trailer, a byte of no block).
            const bool cutOff = blockOffset >= sourceSize || BlockLengthAt() == 0;
            unlock();
            lastLoadError = cutOff ? AnimoraLoadError::Truncated : AnimoraLoadError::NotAPicture;
            return FALSE;
        }

        if (count >= 2) {
            ReadLoopCount();
            const BOOL anyFrame = LoadFrames(count);
            unlock();
            if (!anyFrame) return FALSE;
            return CreateSurface(pictureWidth, pictureHeight);
        }

        // One frame: the picture service decodes the whole file; the surface keeps the
        // logical screen size.
        // Where the image descriptor was found, every block before it is an extension both
        // walks measure alike, so its size is the charge without a second walk.
        const ULONGLONG cost = FindSingleImageArea()
                                   ? DecodedCost(singleImageArea.right - singleImageArea.left,
                                                 singleImageArea.bottom - singleImageArea.top)
                                   : SingleImageCost();
        unlock();
        if (!Fits(cost)) return lastLoadError = AnimoraLoadError::OverBudget, FALSE;
        const HRESULT hr = DecodeBlock(block, FALSE, size, singlePicture);
        if (!singlePicture) return lastLoadError = DecodeFailure(hr), FALSE;
        decodedBytes = cost;
        return CreateSurface(pictureWidth, pictureHeight);
    }

    // Any other format, decoded whole at the picture's own size, which is known only then.
    unlock();
    DeleteSpareSurface();
    const HRESULT hr = DecodeBlock(block, FALSE, size, singlePicture);
    if (!singlePicture) {
        // A GIF header cut off before its screen descriptor ends reads as nothing else.
        lastLoadError = HasGifSignature(data, size) ? AnimoraLoadError::Truncated : DecodeFailure(hr);
        return FALSE;
    }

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
        lastLoadError = AnimoraLoadError::OverBudget;
        return FALSE;
    }
    decodedBytes = cost;
    return CreateSurface(pictureWidth, pictureHeight);
}

// The frames of an animated GIF, each decoded when its cost fits what is left of the budget;
// false when none was decoded, with the reason set.
BOOL CAnimoraWnd::LoadFrames(int counted)
{
    // No frame can cost less than its bookkeeping: once that no longer fits, no later frame
    // can, and the rest of the file need not be read.
    const ULONGLONG cheapest = FrameCost(0, 0);
    bool overBudget = false, outOfMemory = false;
    int extracted = 0;
    // Room for the frames of a small animation made at once, rather than by a step a frame or
    // two; a long one grows past that as before, so that running out of memory in its list
    // still ends the load cleanly.
    if (Fits(cheapest)) {
        const ULONGLONG affordable = (decodedBytesBudget - decodedBytes) / cheapest;
        frames.reserve(static_cast<std::size_t>(
            std::min({static_cast<ULONGLONG>(counted), affordable, ULONGLONG{kFramesReservedAtOnce}})));
    }
    RewindBlocks();
    for (;;) {
        if (!Fits(cheapest)) {
            overBudget = true;
            break;
        }
        DWORD streamSize = 0;
        FrameEntry entry;
        // A plain text frame has no image descriptor; it is drawn over the logical screen.
        SIZE frameSize = {pictureWidth, pictureHeight};
        POINT position = {0, 0};
        HGLOBAL frameBlock = ExtractFrameStream(streamSize, entry.delay, frameSize, position, entry.disposal);
        if (!frameBlock) {
            // Counting and extraction stop at the same block: short of the count, the
            // extraction failed on its allocation alone.
            if (extracted < counted) outOfMemory = true;
            break;
        }
        ++extracted;

        const ULONGLONG cost = FrameCost(frameSize.cx, frameSize.cy);
        if (!Fits(cost)) {
            // Left out as a frame that cannot be decoded; a later, smaller one may still fit.
            ::GlobalFree(frameBlock);
            overBudget = true;
            continue;
        }
        const HRESULT hr = DecodeBlock(frameBlock, TRUE, streamSize, entry.picture);
        if (!entry.picture) {
            if (hr == E_OUTOFMEMORY) outOfMemory = true;
            continue;
        }
        entry.width = frameSize.cx;
        entry.height = frameSize.cy;
        entry.left = position.x;
        entry.top = position.y;
        try {
            frames.push_back(entry);
        } catch (...) {
            entry.picture->Release();
            throw;
        }
        decodedBytes += cost;
    }
    if (!frames.empty()) return TRUE;
    lastLoadError = overBudget    ? AnimoraLoadError::OverBudget
                    : outOfMemory ? AnimoraLoadError::OutOfMemory
                                  : AnimoraLoadError::NotAPicture;
    return FALSE;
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

ULONGLONG CAnimoraWnd::SingleImageCost()
{
    // The picture service decodes the first image of the file, reading every extension before
    // it as a label and a chain of sub-blocks, whatever the frame grammar made of those
    // blocks: the charge is that image's own size. Without one, the logical screen's.
    const DWORD start = blockOffset;
    ULONGLONG cost = DecodedCost(pictureWidth, pictureHeight);
    for (RewindBlocks(); blockOffset < sourceSize;) {
        const BYTE introducer = sourceData[blockOffset];
        if (introducer == 0x2C) {
            if (sourceSize - blockOffset >= 9)
                cost = DecodedCost(ReadLittleEndianWord(sourceData + blockOffset + 5),
                                   ReadLittleEndianWord(sourceData + blockOffset + 7));
            break;
        }
        if (introducer != 0x21) break;
        int length = BlockLengthAt();
        if (length < 0 && blockOffset + 2 < sourceSize) {
            const int chain = SubBlockChainLength(blockOffset + 2);
            length = chain > 0 ? chain + 2 : 0;
        }
        if (length <= 0) break;
        blockOffset += static_cast<DWORD>(length);
    }
    blockOffset = start;
    return cost;
}

void CAnimoraWnd::ReadLoopCount()
{
    // NETSCAPE2.0 (or its twin ANIMEXTS1.0): a sub-block of 3 bytes, 1 and a 16-bit count.
    loopCount = 0;
    for (RewindBlocks(); BlockKindAt() != GifBlockKind::Trailer;) {
        if (BlockKindAt() == GifBlockKind::ApplicationExtension && BlockLengthAt() >= 19) {
            const BYTE* at = sourceData + blockOffset;
            if ((std::memcmp(at + 3, "NETSCAPE2.0", 11) == 0 || std::memcmp(at + 3, "ANIMEXTS1.0", 11) == 0) &&
                at[14] == 3 && at[15] == 1) {
                loopCount = ReadLittleEndianWord(at + 16);
                return;
            }
        }
        if (!SkipBlock()) return;
    }
}

bool CAnimoraWnd::FindSingleImageArea()
{
    // The picture service decodes a GIF at its image's own size, so the one image must be
    // drawn where its image descriptor puts it, not stretched over the logical screen.
    singleImageArea = RECT{0, 0, 0, 0};
    RewindBlocks();
    for (;;) {
        GifBlockKind kind = BlockKindAt();
        if (kind == GifBlockKind::ImageDescriptor && BlockLengthAt() > 0) {
            const BYTE* d = sourceData + blockOffset;
            LONG left = ReadLittleEndianWord(d + 1), top = ReadLittleEndianWord(d + 3);
            LONG width = ReadLittleEndianWord(d + 5), height = ReadLittleEndianWord(d + 7);
            singleImageArea = RECT{left, top, left + width, top + height};
            return true;
        }
        if (kind == GifBlockKind::PlainTextExtension || !SkipBlock()) return false;
    }
}

int CAnimoraWnd::IsMultiFrameGif() const { return isGif && frames.size() >= 2 ? 1 : 0; }

int CAnimoraWnd::GetFrameCount() const
{
    if (!frames.empty()) return static_cast<int>(std::min<std::size_t>(frames.size(), 0x7FFFFFFF));
    return singlePicture ? 1 : 0;
}
