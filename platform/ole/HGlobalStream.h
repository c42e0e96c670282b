// An IStream over a global memory block.
//
// The stream reads and writes the block in place from its start. With delete-on-release it
// owns the block and frees it when its last reference goes. The block's bytes never move, so
// the stream finds them once, when it is made, and keeps them alive for as long as it lives.
#pragma once

#include "platform/win32/WinKernel.h"
#include "platform/win32/WinOle.h"
#include "platform/core/Object.h"
#include "platform/core/ShortLock.h"
#include "platform/kernel/GlobalBlock.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>

namespace plat::ole {

class HGlobalStream final : public IStream, public Object {
public:
    static constexpr ObjectKind kKind = ObjectKind::Stream;

    // `bytes` is the block behind `handle`.
    HGlobalStream(HGLOBAL handle, std::shared_ptr<kernel::GlobalBlock> bytes, bool deleteOnRelease);
    ~HGlobalStream() override;

    // A window's load makes and releases one stream a frame: the last stream released is
    // kept for the next one made, so that a frame's stream costs no heap block of its own.
    static void* operator new(std::size_t size);
    static void operator delete(void* memory, std::size_t size) noexcept;

    HGLOBAL Block() const { return block; }

    // The next `count` bytes (fewer where the block ends) where they lie, without copying
    // them; the stream moves past them. They stay valid for as long as the stream lives.
    // Inline: every picture load from a global block reads this way.
    std::span<const std::uint8_t> ReadInPlace(ULONGLONG count)
    {
        std::lock_guard lock(mutex);
        const ULONGLONG size = bytes->Size();
        const ULONGLONG n = position >= size ? 0 : std::min<ULONGLONG>(count, size - position);
        if (n == 0) return {};
        const auto* data = reinterpret_cast<const std::uint8_t*>(bytes->Bytes()) + position;
        position += n;
        return {data, static_cast<std::size_t>(n)};
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE Read(void* pv, ULONG cb, ULONG* pcbRead) override;
    HRESULT STDMETHODCALLTYPE Write(const void* pv, ULONG cb, ULONG* pcbWritten) override;
    HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER dlibMove, DWORD dwOrigin, ULARGE_INTEGER* plibNewPosition) override;
    HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER libNewSize) override;
    HRESULT STDMETHODCALLTYPE CopyTo(IStream* pstm, ULARGE_INTEGER cb, ULARGE_INTEGER* pcbRead,
                                     ULARGE_INTEGER* pcbWritten) override;
    HRESULT STDMETHODCALLTYPE Commit(DWORD grfCommitFlags) override;
    HRESULT STDMETHODCALLTYPE Revert() override;
    HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER libOffset, ULARGE_INTEGER cb, DWORD dwLockType) override;
    HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER libOffset, ULARGE_INTEGER cb, DWORD dwLockType) override;
    HRESULT STDMETHODCALLTYPE Stat(STATSTG* pstatstg, DWORD grfStatFlag) override;
    HRESULT STDMETHODCALLTYPE Clone(IStream** ppstm) override;

private:
    std::atomic<ULONG> references{1};
    HGLOBAL block;
    const std::shared_ptr<kernel::GlobalBlock> bytes;
    bool deleteOnRelease;
    ShortLock mutex;  // guards the position
    ULONGLONG position = 0;
};

}  // namespace plat::ole
