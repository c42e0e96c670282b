// Base of every object the stand-in hands out through a handle or a COM pointer.
//
// Construction and destruction keep a count of live objects per kind, so a test can
// assert that a scenario left nothing behind, whoever held the last reference.
#pragma once

#include "platform/core/ObjectKind.h"

#include <array>
#include <atomic>

namespace plat {

// Marks an object that lives as long as the process (a stock object): it is left out of the
// live counts, since it is never a leak and a test's baseline must not depend on who first
// asked for it.
struct PermanentObject {
    explicit PermanentObject() = default;
};

namespace detail {
// Inline, with the constructor and destructor that count: an animation's load makes and
// ends a few objects a frame, and a call each way costs more than the count.
inline std::array<std::atomic<int>, static_cast<int>(ObjectKind::Count)> liveCounts{};
}  // namespace detail

class Object {
public:
    explicit Object(ObjectKind k) : kind(k)
    {
        detail::liveCounts[static_cast<int>(k)].fetch_add(1, std::memory_order_relaxed);
    }
    Object(ObjectKind k, PermanentObject) : kind(k), permanent(true) {}
    virtual ~Object()
    {
        if (!permanent) detail::liveCounts[static_cast<int>(kind)].fetch_sub(1, std::memory_order_relaxed);
    }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectKind Kind() const { return kind; }
    bool Permanent() const { return permanent; }

private:
    const ObjectKind kind;
    const bool permanent = false;
};

// Number of objects of this kind alive right now.
int LiveObjectCount(ObjectKind kind);

}  // namespace plat
