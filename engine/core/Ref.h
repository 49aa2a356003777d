// Intrusive reference counting. A Ref starts with a count of one, owned by
// whoever made it; `autorelease` hands that first reference to the pool that
// the Director drains after every frame, so `T::create()` results live until
// something retains them (adding a node to a parent does).
#pragma once

#include <utility>

namespace engine {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain() { ++refCount_; }
    void release();       // deletes at zero
    Ref* autorelease();   // released when the pool drains
    int referenceCount() const { return refCount_; }

protected:
    Ref() = default;
    virtual ~Ref();

private:
    int refCount_ = 1;
};

// Drains every pending autorelease. Called by Director::tick; tests may call it.
void drainAutoreleasePool();

// Holds a reference while it points at an object.
template <class T>
class Ptr {
public:
    Ptr() = default;
    Ptr(T* p) : p_(p) { if (p_) p_->retain(); }
    Ptr(const Ptr& o) : Ptr(o.p_) {}
    Ptr(Ptr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U>
    Ptr(const Ptr<U>& o) : Ptr(o.get()) {}
    ~Ptr() { if (p_) p_->release(); }
    Ptr& operator=(Ptr o) { std::swap(p_, o.p_); return *this; }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    operator T*() const { return p_; }
    void reset() { *this = Ptr(); }

private:
    T* p_ = nullptr;
};

// Makes a new T with its first reference taken over by the returned Ptr.
template <class T, class... Args>
Ptr<T> makeRef(Args&&... args) {
    T* raw = new T(std::forward<Args>(args)...);
    Ptr<T> p(raw);
    raw->release();
    return p;
}

}  // namespace engine
