#pragma once

#include <cstddef>
#include <utility>

namespace eng {

// Intrusive reference count. A new object starts with one reference owned by its creator;
// autorelease() hands that reference to the pool, which drops it at the end of the frame.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    void release();
    Ref* autorelease();
    unsigned getReferenceCount() const { return _referenceCount; }

protected:
    Ref() = default;

private:
    unsigned _referenceCount = 1;
};

// Owning handle: retains on acquire, releases on drop, so engine code cannot forget a release.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* p) : _p(p) { if (_p) _p->retain(); }
    RefPtr(const RefPtr& o) : RefPtr(o._p) {}
    RefPtr(RefPtr&& o) noexcept : _p(o._p) { o._p = nullptr; }
    template <class U>
    RefPtr(const RefPtr<U>& o) : RefPtr(o.get()) {}
    ~RefPtr() { if (_p) _p->release(); }

    RefPtr& operator=(RefPtr o) noexcept { std::swap(_p, o._p); return *this; }

    T* get() const { return _p; }
    T* operator->() const { return _p; }
    T& operator*() const { return *_p; }
    explicit operator bool() const { return _p != nullptr; }
    void reset() { RefPtr().swap(*this); }
    void swap(RefPtr& o) noexcept { std::swap(_p, o._p); }

    friend bool operator==(const RefPtr& a, const RefPtr& b) { return a._p == b._p; }
    friend bool operator!=(const RefPtr& a, const RefPtr& b) { return a._p != b._p; }
    friend bool operator==(const RefPtr& a, const T* b) { return a._p == b; }
    friend bool operator!=(const RefPtr& a, const T* b) { return a._p != b; }

private:
    T* _p = nullptr;
};

// Takes over a reference the caller already holds (a freshly constructed object) without retaining again.
template <class T>
RefPtr<T> adopt(T* p) {
    RefPtr<T> r(p);
    if (p) p->release();
    return r;
}

// Hands a new object's first reference to the autorelease pool and passes it on.
template <class T>
T* autoreleased(T* p) {
    p->autorelease();
    return p;
}

// Builds the usual "create" of an engine class: construct, run init(), autorelease; null when init fails.
template <class T, class... Args>
T* createAutoreleased(Args&&... args) {
    T* p = new T();
    if (p->init(std::forward<Args>(args)...)) {
        p->autorelease();
        return p;
    }
    delete p;
    return nullptr;
}

}  // namespace eng
