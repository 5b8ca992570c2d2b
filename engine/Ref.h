#pragma once

#include <cassert>

namespace eng {

// Intrusive reference count. Objects start with a count of one owned by the creator;
// create() helpers hand that reference to a RefPtr or to the scene graph.
class Ref {
public:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref() = default;

    void retain() { ++refCount_; }
    void release() {
        assert(refCount_ > 0);
        if (--refCount_ == 0) delete this;
    }
    int getReferenceCount() const { return refCount_; }

private:
    int refCount_ = 1;
};

}  // namespace eng
