// Base of every object the stand-in hands out through a handle or a COM pointer.
//
// Construction and destruction keep a count of live objects per kind, so a test can
// assert that a scenario left nothing behind, whoever held the last reference.
#pragma once

#include "ObjectKind.h"

namespace plat {

class Object {
public:
    explicit Object(ObjectKind kind);
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectKind Kind() const { return kind; }

private:
    const ObjectKind kind;
};

// Number of objects of this kind alive right now.
int LiveObjectCount(ObjectKind kind);

}  // namespace plat
