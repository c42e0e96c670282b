// A global memory block, fixed or moveable.
//
// Under the address sanitizer the bytes are allocated at exactly the requested size, so that
// a read past the end of a block is a fault it reports. They never move: a moveable block
// differs from a fixed one only in its handle and its lock count. A moveable block of
// zero bytes has no storage at all, the platform's discarded state.
//
// The object, its shared ownership's count and its bytes are one allocation, the bytes last:
// an animation's frame streams are blocks of a few dozen bytes, made and freed one a frame,
// and the memory of the last small one freed is taken again by the next one made.
#pragma once

#include "platform/win32/WinTypes.h"
#include "platform/core/Object.h"
#include "platform/core/ShortLock.h"

#include <cstddef>
#include <memory>
#include <mutex>

namespace plat::kernel {

class GlobalBlock : public Object {
    struct Made {
        explicit Made() = default;
    };

public:
    static constexpr ObjectKind kKind = ObjectKind::GlobalBlock;

    // Throws std::bad_alloc when the bytes cannot be had.
    static std::shared_ptr<GlobalBlock> Make(UINT flags, SIZE_T size);

    // For Make alone: `bytes` is the room after the object, null for a moveable block of
    // zero bytes.
    GlobalBlock(Made, UINT flags, SIZE_T size, std::byte*& bytes);

    bool IsMoveable() const { return moveable; }
    bool IsDiscarded() const { return moveable && !bytes; }
    bool IsDiscardable() const { return discardable; }
    SIZE_T Size() const { return bytes ? size : 0; }
    std::byte* Bytes() const { return bytes; }

    // The lock count after the change; Unlock leaves a count of zero alone and says so.
    unsigned Lock();
    bool Unlock(unsigned& remaining);
    unsigned LockCount() const;

private:
    const bool moveable;
    const bool discardable;
    const SIZE_T size;
    std::byte* const bytes;
    mutable ShortLock mutex;
    unsigned lockCount = 0;
};

}  // namespace plat::kernel
