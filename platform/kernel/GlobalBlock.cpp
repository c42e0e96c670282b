/*
 * Allocates a block's bytes once, at construction, and keeps a mutex-guarded lock count that does
 * not affect the storage.
 */
#include "platform/kernel/GlobalBlock.h"

#include "platform/win32/WinKernel.h"

namespace plat::kernel {

namespace {

std::unique_ptr<std::byte[]> AllocateBytes(UINT flags, SIZE_T size)
{
    if ((flags & GMEM_MOVEABLE) && size == 0) return nullptr;
    // new[] of zero elements still gives a distinct pointer, which a fixed block needs as
    // its handle.
    if (flags & GMEM_ZEROINIT) return std::make_unique<std::byte[]>(size);
    // The contents start out indeterminate; only GMEM_ZEROINIT clears them.
    return std::make_unique_for_overwrite<std::byte[]>(size);
}

}  // namespace

GlobalBlock::GlobalBlock(UINT flags, SIZE_T bytesRequested)
    : Object(kKind),
      moveable((flags & GMEM_MOVEABLE) != 0),
      discardable((flags & GMEM_DISCARDABLE) != 0),
      size(bytesRequested),
      bytes(AllocateBytes(flags, bytesRequested))
{
}

unsigned GlobalBlock::Lock()
{
    std::lock_guard lock(mutex);
    return ++lockCount;
}

// False with remaining 0 means the block was not locked; true with 0 means this call released the
// last lock. GlobalUnlock needs the difference to choose its error code.
bool GlobalBlock::Unlock(unsigned& remaining)
{
    std::lock_guard lock(mutex);
    if (lockCount == 0) {
        remaining = 0;
        return false;
    }
    remaining = --lockCount;
    return true;
}

unsigned GlobalBlock::LockCount() const
{
    std::lock_guard lock(mutex);
    return lockCount;
}

}  // namespace plat::kernel
