#pragma once

#include "engine/ref.h"

#include <cassert>
#include <cstddef>
#include <utility>

namespace engine {

/// A handle that does not own: it reads as null once its object has been freed (from the
/// moment its destruction begins). For pointers kept outside the scene graph, such as a
/// screen's widgets held in a process-wide variable. Main thread only, like Ref.
template <class T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(std::nullptr_t) {}
    /// A handle to `object` (null: an empty handle).
    WeakRef(T* object) : m_object(object), m_flag(object ? object->lifeFlag() : nullptr) {
        if (m_flag) m_flag->retain();
    }
    WeakRef(const RefPtr<T>& object) : WeakRef(object.get()) {}
    WeakRef(const WeakRef& o) : m_object(o.m_object), m_flag(o.m_flag) {
        if (m_flag) m_flag->retain();
    }
    WeakRef(WeakRef&& o) noexcept
        : m_object(std::exchange(o.m_object, nullptr)), m_flag(std::exchange(o.m_flag, nullptr)) {}
    ~WeakRef() {
        if (m_flag) m_flag->release();
    }

    WeakRef& operator=(WeakRef o) noexcept {
        swap(o);
        return *this;
    }

    /// The object, or null once it has been freed.
    T* get() const { return m_flag && m_flag->alive() ? m_object : nullptr; }
    T* operator->() const {
        assert(get() && "the object behind this handle has been freed");
        return get();
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    /// Forgets the object.
    void reset() { WeakRef().swap(*this); }
    void swap(WeakRef& o) noexcept {
        std::swap(m_object, o.m_object);
        std::swap(m_flag, o.m_flag);
    }

    friend bool operator==(const WeakRef& x, std::nullptr_t) { return x.get() == nullptr; }
    friend bool operator==(const WeakRef& x, const T* y) { return x.get() == y; }

private:
    T* m_object = nullptr;
    LifeFlag* m_flag = nullptr;
};

} // namespace engine
