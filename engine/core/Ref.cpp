/*
 * Deletes objects when their count reaches zero and keeps the autorelease pool, one process-wide
 * list in which each entry stands for one release still owed.
 */
#include "engine/core/Ref.h"

#include <cassert>
#include <vector>

namespace engine {

namespace {
std::vector<Ref*>& pool() {
    static std::vector<Ref*> objects;
    return objects;
}
}  // namespace

Ref::~Ref() = default;

void Ref::release() {
    assert(refCount_ > 0);
    if (--refCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    pool().push_back(this);
    return this;
}

void drainAutoreleasePool() {
    // Releasing may destroy objects whose destructors autorelease others.
    while (!pool().empty()) {
        std::vector<Ref*> batch;
        // The swap empties the pool first, so a destructor that autoreleases cannot invalidate the
        // loop over the batch.
        batch.swap(pool());
        for (Ref* r : batch) r->release();
    }
}

}  // namespace engine
