// The global memory calls over GlobalBlock objects.
//
// A fixed block is registered in the handle table under its own address, so its handle and
// its pointer are the same value, as the platform promises. A moveable block gets an opaque
// handle; the pointer that GlobalLock hands out is mapped back to it for GlobalHandle.
#include "platform/kernel/GlobalBlock.h"

#include "platform/win32/WinKernel.h"
#include "platform/core/FaultInjection.h"
#include "platform/core/HandleTable.h"
#include "platform/core/Trace.h"

#include <memory>
#include <mutex>
#include <new>
#include "platform/core/CallSite.h"
#include <unordered_map>

using plat::kernel::GlobalBlock;

namespace {

// Larger requests fail cleanly rather than tying up the machine; the product, a 32-bit
// program, could never have more.
constexpr SIZE_T kLargestBlock = SIZE_T{1} << 31;

// The pointers of moveable blocks and their handles. Its mutex also makes registering a
// moveable block one step, so that no lookup of the pointer finds it without its handle.
struct MoveableIndex {
    std::mutex mutex;
    std::unordered_map<const void*, HGLOBAL> handleOf;
};

MoveableIndex& Moveables()
{
    // Never destroyed: blocks may be freed from static destructors.
    static auto* index = new MoveableIndex;
    return *index;
}

std::shared_ptr<GlobalBlock> FindBlock(const void* handle)
{
    return plat::HandleTable::Get().Probe<GlobalBlock>(handle);
}

// Runs `use` on the block behind a handle the call was given, in the table's lookup: a block's
// lock count and size need no share of its ownership to be read or changed. False, with
// ERROR_INVALID_HANDLE, when there is none.
template <class Use>
bool WithBlockOrFail(HGLOBAL handle, Use&& use, plat::CallSite call = plat::CallSite::Current())
{
    auto& table = plat::HandleTable::Get();
    if (table.WithLocked<GlobalBlock>(handle, use)) return true;
    if (handle) [[unlikely]]
        table.TraceRefused(handle, GlobalBlock::kKind, plat::trace::CallName(call.function_name()));
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
}

}  // namespace

HGLOBAL WINAPI GlobalAlloc(UINT uFlags, SIZE_T dwBytes)
{
    if (plat::ShouldFail("GlobalAlloc") || dwBytes > kLargestBlock) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    std::shared_ptr<GlobalBlock> block;
    try {
        block = GlobalBlock::Make(uFlags, dwBytes);
    } catch (const std::bad_alloc&) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }

    auto& table = plat::HandleTable::Get();
    if (!block->IsMoveable()) {
        HGLOBAL handle = block->Bytes();
        if (!table.AddAt(handle, std::move(block))) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        return handle;
    }

    auto& moveables = Moveables();
    std::lock_guard lock(moveables.mutex);
    const void* bytes = block->Bytes();
    HGLOBAL handle = table.Add(std::move(block));
    if (bytes) moveables.handleOf.emplace(bytes, handle);
    return handle;
}

LPVOID WINAPI GlobalLock(HGLOBAL hMem)
{
    // An injected failure looks like the one real cause, a discarded block.
    if (plat::ShouldFail("GlobalLock")) {
        SetLastError(ERROR_DISCARDED);
        return nullptr;
    }
    std::byte* bytes = nullptr;
    bool discarded = false;
    if (!WithBlockOrFail(hMem, [&](GlobalBlock& block) {
            discarded = block.IsDiscarded();
            if (discarded) return;
            // A fixed block keeps a lock count of zero.
            if (block.IsMoveable()) block.Lock();
            bytes = block.Bytes();
        }))
        return nullptr;
    if (discarded) {
        SetLastError(ERROR_DISCARDED);
        return nullptr;
    }
    return bytes;
}

BOOL WINAPI GlobalUnlock(HGLOBAL hMem)
{
    bool moveable = false, wasLocked = false;
    unsigned remaining = 0;
    if (!WithBlockOrFail(hMem, [&](GlobalBlock& block) {
            moveable = block.IsMoveable();
            if (moveable) wasLocked = block.Unlock(remaining);
        }))
        return FALSE;
    if (!moveable) return TRUE;
    if (!wasLocked) {
        SetLastError(ERROR_NOT_LOCKED);
        return FALSE;
    }
    if (remaining > 0) return TRUE;
    SetLastError(NO_ERROR);
    return FALSE;
}

HGLOBAL WINAPI GlobalFree(HGLOBAL hMem)
{
    if (!hMem) return nullptr;
    auto& table = plat::HandleTable::Get();
    if (plat::ShouldFail("GlobalFree")) {
        SetLastError(ERROR_INVALID_HANDLE);
        return hMem;
    }

    // A locked block is freed as well, as on the platform. A moveable block's pointer leaves
    // the index after its handle has left the table: until then GlobalHandle may still map the
    // pointer to it, as it would have a moment before the free, and the pointer cannot be
    // another block's, since the bytes stay until `block` goes. A fixed block is in no index.
    std::shared_ptr<GlobalBlock> block = table.Remove<GlobalBlock>(hMem);
    if (block && block->Bytes() && block->IsMoveable()) {
        auto& moveables = Moveables();
        std::lock_guard lock(moveables.mutex);
        moveables.handleOf.erase(block->Bytes());
    }
    if (!block) {
        SetLastError(ERROR_INVALID_HANDLE);
        return hMem;
    }
    return nullptr;
}

SIZE_T WINAPI GlobalSize(HGLOBAL hMem)
{
    SIZE_T size = 0;
    WithBlockOrFail(hMem, [&](GlobalBlock& block) { size = block.Size(); });
    return size;
}

UINT WINAPI GlobalFlags(HGLOBAL hMem)
{
    UINT flags = GMEM_INVALID_HANDLE;
    WithBlockOrFail(hMem, [&](GlobalBlock& block) {
        unsigned count = block.LockCount();
        flags = count < GMEM_LOCKCOUNT ? count : GMEM_LOCKCOUNT;
        if (block.IsDiscardable()) flags |= GMEM_DISCARDABLE;
        if (block.IsDiscarded()) flags |= GMEM_DISCARDED;
    });
    return flags;
}

HGLOBAL WINAPI GlobalHandle(LPCVOID pMem)
{
    if (auto block = FindBlock(pMem); block && !block->IsMoveable()) return const_cast<void*>(pMem);
    auto& moveables = Moveables();
    std::lock_guard lock(moveables.mutex);
    auto it = moveables.handleOf.find(pMem);
    if (it == moveables.handleOf.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return it->second;
}
