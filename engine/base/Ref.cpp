/*
 * Counts references inside the object: releasing the last one deletes it, releasing at zero only
 * logs, and autorelease hands it to the AutoreleasePool.
 */
#include "base/Ref.h"

#include "base/AutoreleasePool.h"
#include "base/Log.h"

namespace eng {

Ref::~Ref() = default;

void Ref::retain() {
    ++_referenceCount;
}

void Ref::release() {
    if (_referenceCount == 0) {
        logAssert("release of an object without references", __FILE__, __func__, __LINE__);
        return;
    }
    if (--_referenceCount == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance().addObject(this);
    return this;
}

}  // namespace eng
