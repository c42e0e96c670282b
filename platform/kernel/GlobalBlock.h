// A global memory block, fixed or moveable.
//
// The bytes are allocated at exactly the requested size, so that a read past the end of a
// block is a fault the address sanitizer reports, and they never move: a moveable block
// differs from a fixed one only in its handle and its lock count. A moveable block of
// zero bytes has no storage at all, the platform's discarded state.
#pragma once

#include "platform/win32/WinTypes.h"
#include "platform/core/Object.h"
#include "platform/core/ShortLock.h"

#include <cstddef>
#include <memory>
#include <mutex>

namespace plat::kernel {

class GlobalBlock : public Object {
public:
    static constexpr ObjectKind kKind = ObjectKind::GlobalBlock;

    // Throws std::bad_alloc when the bytes cannot be had.
    GlobalBlock(UINT flags, SIZE_T size);

    bool IsMoveable() const { return moveable; }
    bool IsDiscarded() const { return moveable && !bytes; }
    bool IsDiscardable() const { return discardable; }
    SIZE_T Size() const { return bytes ? size : 0; }
    std::byte* Bytes() const { return bytes.get(); }

    // The lock count after the change; Unlock leaves a count of zero alone and says so.
    unsigned Lock();
    bool Unlock(unsigned& remaining);
    unsigned LockCount() const;

private:
    const bool moveable;
    const bool discardable;
    const SIZE_T size;
    std::unique_ptr<std::byte[]> bytes;
    mutable ShortLock mutex;
    unsigned lockCount = 0;
};

}  // namespace plat::kernel
