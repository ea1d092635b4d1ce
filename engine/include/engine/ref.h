#pragma once

#include <cassert>
#include <cstddef>
#include <utility>

namespace engine {

/// The flag an object's weak handles share: it outlives the object and reads as dead from the
/// moment the object starts to be destroyed. Counted by the handles and by the object itself.
class LifeFlag {
public:
    /// True until the object's destruction begins.
    bool alive() const { return m_alive; }
    /// Adds a handle's share.
    void retain() { ++m_count; }
    /// Drops a share; the last one frees the flag.
    void release() {
        if (--m_count == 0) delete this;
    }

private:
    friend class Ref;
    int m_count = 1; // the object's own share
    bool m_alive = true;
};

/// Intrusive reference count. Objects start at 0 and are deleted when the last RefPtr lets go.
/// Not thread-safe: everything reference counted lives on the main thread.
class Ref {
public:
    Ref() = default;
    Ref(const Ref&) : Ref() {}
    Ref& operator=(const Ref&) { return *this; }
    virtual ~Ref() { expire(); }

    /// Adds one owner.
    void retain() const { ++m_refCount; }
    /// Drops one owner; deletes the object when none is left.
    void release() const {
        assert(m_refCount > 0);
        if (--m_refCount == 0) {
            expire(); // before any destructor runs, so no weak handle sees a half-destroyed object
            delete this;
        }
    }
    /// Current number of owners.
    int getRefCount() const { return m_refCount; }
    /// The flag weak handles to this object share, made on first use.
    LifeFlag* lifeFlag() const {
        if (!m_life) m_life = new LifeFlag;
        return m_life;
    }

private:
    void expire() const {
        if (!m_life) return;
        m_life->m_alive = false;
        std::exchange(m_life, nullptr)->release();
    }

    mutable int m_refCount = 0;
    mutable LifeFlag* m_life = nullptr;
};

/// Owning smart pointer over a Ref. Raw pointers to the same object do not own it.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    /// Takes a share of an object (raw pointer: adds an owner).
    RefPtr(T* p) : m_ptr(p) {
        if (m_ptr) m_ptr->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o.m_ptr) {}
    RefPtr(RefPtr&& o) noexcept : m_ptr(std::exchange(o.m_ptr, nullptr)) {}
    template <class U>
    RefPtr(const RefPtr<U>& o) : RefPtr(static_cast<T*>(o.get())) {}
    template <class U>
    RefPtr(RefPtr<U>&& o) noexcept : m_ptr(o.detach()) {}
    ~RefPtr() {
        if (m_ptr) m_ptr->release();
    }

    RefPtr& operator=(RefPtr o) noexcept {
        std::swap(m_ptr, o.m_ptr);
        return *this;
    }

    /// The object, or null.
    T* get() const { return m_ptr; }
    T* operator->() const { return m_ptr; }
    T& operator*() const { return *m_ptr; }
    explicit operator bool() const { return m_ptr != nullptr; }
    /// Drops the share held.
    void reset() { RefPtr().swap(*this); }
    void swap(RefPtr& o) noexcept { std::swap(m_ptr, o.m_ptr); }
    /// Gives up ownership without releasing: the caller takes over the share.
    T* detach() { return std::exchange(m_ptr, nullptr); }

    friend bool operator==(const RefPtr& x, const RefPtr& y) { return x.m_ptr == y.m_ptr; }
    friend bool operator==(const RefPtr& x, std::nullptr_t) { return x.m_ptr == nullptr; }
    friend bool operator==(const RefPtr& x, const T* y) { return x.m_ptr == y; }

private:
    T* m_ptr = nullptr;
};

/// Constructs a T and returns its first owner.
template <class T, class... Args>
RefPtr<T> makeRef(Args&&... args) {
    return RefPtr<T>(new T(std::forward<Args>(args)...));
}

} // namespace engine
