/*
 * Keeps a reference count inside the object: the release that brings it to zero deletes the
 * object, and autorelease leaves one release to the pool's next clear().
 */
#include "eng/base/Ref.h"

#include "eng/base/AutoreleasePool.h"
#include "eng/base/Log.h"

namespace eng {

Ref::~Ref() = default;

void Ref::retain() {
    ++_referenceCount;
}

void Ref::release() {
    if (!ENG_ASSERT(_referenceCount != 0, "release of an object without references")) return;
    if (--_referenceCount == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance().addObject(this);
    return this;
}

}  // namespace eng
