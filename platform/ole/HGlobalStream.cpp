#include "platform/ole/HGlobalStream.h"

#include "platform/core/FaultInjection.h"
#include "platform/core/HandleTable.h"
#include "platform/core/Sanitizers.h"

#include <algorithm>
#include <cstring>

namespace plat::ole {

namespace {

// Under the address sanitizer every stream is freed for real, so that a use after release is
// still caught.
constexpr bool kKeepSpare = !kAddressSanitizer;

// One stream's memory, released and not yet made again; any thread may take it. Never freed:
// at exit it is still reachable from here.
std::atomic<void*> spareStream{nullptr};

}  // namespace

void* HGlobalStream::operator new(std::size_t size)
{
    if (kKeepSpare && size == sizeof(HGlobalStream))
        if (void* memory = spareStream.exchange(nullptr, std::memory_order_acquire)) return memory;
    return ::operator new(size);
}

void HGlobalStream::operator delete(void* memory, std::size_t size) noexcept
{
    if (kKeepSpare && size == sizeof(HGlobalStream)) {
        void* none = nullptr;
        if (spareStream.compare_exchange_strong(none, memory, std::memory_order_release, std::memory_order_relaxed))
            return;
    }
    ::operator delete(memory);
}

HGlobalStream::HGlobalStream(HGLOBAL handle, std::shared_ptr<kernel::GlobalBlock> blockBytes, bool deleteOnRelease)
    : Object(kKind), block(handle), bytes(std::move(blockBytes)), deleteOnRelease(deleteOnRelease)
{
}

HGlobalStream::~HGlobalStream()
{
    // Members are destroyed after this body, so this stream's reference to the block is still held
    // while the handle is freed. Clones hold references of their own.
    if (deleteOnRelease && block) ::GlobalFree(block);
}

HRESULT HGlobalStream::QueryInterface(REFIID riid, void** ppvObject)
{
    if (!ppvObject) return E_POINTER;
    // All three interfaces get the same IStream pointer, which keeps the IUnknown identity COM
    // compares. The cast matters because the class also has Object as a base.
    if (riid == IID_IUnknown || riid == IID_ISequentialStream || riid == IID_IStream) {
        *ppvObject = static_cast<IStream*>(this);
        AddRef();
        return S_OK;
    }
    *ppvObject = nullptr;
    return E_NOINTERFACE;
}

ULONG HGlobalStream::AddRef() { return references.fetch_add(1, std::memory_order_relaxed) + 1; }

ULONG HGlobalStream::Release()
{
    // The acquire-release order makes what other threads did before their Release visible to the
    // one that deletes. The count is kept in a local because the object is gone after the delete.
    ULONG left = references.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0) delete this;
    return left;
}

HRESULT HGlobalStream::Read(void* pv, ULONG cb, ULONG* pcbRead)
{
    // Cleared before the checks, so a failed call reports 0 bytes.
    if (pcbRead) *pcbRead = 0;
    if (!pv && cb) return STG_E_INVALIDPOINTER;
    std::lock_guard lock(mutex);
    ULONGLONG size = bytes->Size();
    ULONG n = position >= size ? 0 : static_cast<ULONG>(std::min<ULONGLONG>(cb, size - position));
    if (n) {
        std::memcpy(pv, bytes->Bytes() + position, n);
        position += n;
    }
    if (pcbRead) *pcbRead = n;
    // Reading past the end is no error: the count read tells the caller.
    return S_OK;
}

HRESULT HGlobalStream::Write(const void* pv, ULONG cb, ULONG* pcbWritten)
{
    if (pcbWritten) *pcbWritten = 0;
    if (!pv && cb) return STG_E_INVALIDPOINTER;
    std::lock_guard lock(mutex);
    // A write is all or nothing: with size 10 and position 8, 2 bytes fit, but 4 fail with nothing
    // copied and the position unchanged.
    ULONGLONG size = bytes->Size();
    // The block is never reallocated, so a stream can only be written within its block.
    if (position + cb > size) return STG_E_MEDIUMFULL;
    if (cb) {
        std::memcpy(bytes->Bytes() + position, pv, cb);
        position += cb;
    }
    if (pcbWritten) *pcbWritten = cb;
    return S_OK;
}

HRESULT HGlobalStream::Seek(LARGE_INTEGER dlibMove, DWORD dwOrigin, ULARGE_INTEGER* plibNewPosition)
{
    std::lock_guard lock(mutex);
    LONGLONG base;
    switch (dwOrigin) {
    case STREAM_SEEK_SET: base = 0; break;
    case STREAM_SEEK_CUR: base = static_cast<LONGLONG>(position); break;
    case STREAM_SEEK_END: base = static_cast<LONGLONG>(bytes->Size()); break;
    default: return STG_E_INVALIDFUNCTION;
    }
    LONGLONG target = base + dlibMove.QuadPart;
    // Only a target before the start is refused, leaving the position as it was. A target past the
    // end is accepted, and reads there return 0 bytes. From the end of a 10-byte block, a move of
    // -4 lands on 6.
    if (target < 0) return STG_E_INVALIDFUNCTION;
    position = static_cast<ULONGLONG>(target);
    if (plibNewPosition) plibNewPosition->QuadPart = position;
    return S_OK;
}

HRESULT HGlobalStream::SetSize(ULARGE_INTEGER libNewSize)
{
    return libNewSize.QuadPart == bytes->Size() ? S_OK : STG_E_MEDIUMFULL;
}

// Read takes and drops the lock for each chunk, so it isn't held while the target writes; the
// target may therefore be a clone or this very stream. If the target fails, this stream has
// already moved past the chunk it read.
HRESULT HGlobalStream::CopyTo(IStream* pstm, ULARGE_INTEGER cb, ULARGE_INTEGER* pcbRead, ULARGE_INTEGER* pcbWritten)
{
    if (!pstm) return STG_E_INVALIDPOINTER;
    ULONGLONG readTotal = 0, writtenTotal = 0;
    BYTE chunk[4096];
    HRESULT hr = S_OK;
    // 10000 bytes go as 4096, 4096 and 1808. Reaching the end of the block earlier stops the loop
    // and still counts as success.
    while (readTotal < cb.QuadPart) {
        ULONG want = static_cast<ULONG>(std::min<ULONGLONG>(sizeof chunk, cb.QuadPart - readTotal));
        ULONG got = 0;
        hr = Read(chunk, want, &got);
        if (FAILED(hr) || got == 0) break;
        readTotal += got;
        ULONG put = 0;
        hr = pstm->Write(chunk, got, &put);
        writtenTotal += put;
        if (FAILED(hr)) break;
    }
    if (pcbRead) pcbRead->QuadPart = readTotal;
    if (pcbWritten) pcbWritten->QuadPart = writtenTotal;
    return FAILED(hr) ? hr : S_OK;
}

// Writes land in the block at once, so there is nothing left to flush.
HRESULT HGlobalStream::Commit(DWORD) { return S_OK; }
HRESULT HGlobalStream::Revert() { return S_OK; }
HRESULT HGlobalStream::LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) { return STG_E_INVALIDFUNCTION; }
HRESULT HGlobalStream::UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) { return STG_E_INVALIDFUNCTION; }

HRESULT HGlobalStream::Stat(STATSTG* pstatstg, DWORD)
{
    if (!pstatstg) return STG_E_INVALIDPOINTER;
    *pstatstg = STATSTG{};
    // The other fields stay zero whatever the flag says, so the name pointer is null and the
    // caller has no name to free.
    pstatstg->type = STGTY_STREAM;
    pstatstg->cbSize.QuadPart = bytes->Size();
    return S_OK;
}

HRESULT HGlobalStream::Clone(IStream** ppstm)
{
    if (!ppstm) return STG_E_INVALIDPOINTER;
    *ppstm = nullptr;
    // A clone shares the block but not its ownership: the original frees it.
    auto* clone = new HGlobalStream(block, bytes, false);
    {
        // Only the original needs locking, as no other thread knows the clone yet.
        std::lock_guard lock(mutex);
        clone->position = position;
    }
    *ppstm = clone;
    return S_OK;
}

}  // namespace plat::ole

HRESULT WINAPI CreateStreamOnHGlobal(HGLOBAL hGlobal, BOOL fDeleteOnRelease, LPSTREAM* ppstm)
{
    if (!ppstm) return E_INVALIDARG;
    *ppstm = nullptr;
    if (plat::ShouldFail("CreateStreamOnHGlobal")) return E_OUTOFMEMORY;
    if (!hGlobal) {
        // A stream of its own: an empty block that it always owns when asked to.
        hGlobal = ::GlobalAlloc(GMEM_MOVEABLE, 0);
        if (!hGlobal) return E_OUTOFMEMORY;
    }
    // The handle is looked up only here. One that names no global block fails with the caller's
    // stream pointer already null.
    auto bytes = plat::HandleTable::Get().Find<plat::kernel::GlobalBlock>(hGlobal);
    if (!bytes) return E_INVALIDARG;
    *ppstm = new plat::ole::HGlobalStream(hGlobal, std::move(bytes), fDeleteOnRelease != FALSE);
    return S_OK;
}

HRESULT WINAPI GetHGlobalFromStream(LPSTREAM pstm, HGLOBAL* phglobal)
{
    if (!phglobal) return E_INVALIDARG;
    *phglobal = nullptr;
    // A null pointer or another IStream implementation fails the cast. The handle returned stays
    // the stream's to free if it was created with delete-on-release, and a clone reports the same
    // handle as its original.
    auto* stream = dynamic_cast<plat::ole::HGlobalStream*>(pstm);
    if (!stream) return E_INVALIDARG;
    *phglobal = stream->Block();
    return S_OK;
}
