#pragma once

#include "base/errors.h"

#include <cstddef>
#include <functional>
#include <type_traits>

namespace quorvik {

template <class T>
class Ref;

/// Points at an object without owning it. It may be empty; following an empty one throws.
template <class T>
class Ptr
{
public:
    constexpr Ptr() = default;
    constexpr Ptr(std::nullptr_t) {}
    constexpr Ptr(T* object) : _object(object) {}
    constexpr Ptr(T& object) : _object(&object) {}

    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    constexpr Ptr(Ptr<U> other) : _object(other.Get())
    {
    }

    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ptr(const Ref<U>& owner) : _object(owner.Get())
    {
    }

    T& operator*() const { return *operator->(); }
    T* operator->() const
    {
        if (!_object)
            ThrowNullError();
        return _object;
    }

    /// The address, unchecked: null when empty.
    constexpr T* Get() const { return _object; }
    constexpr explicit operator bool() const { return _object != nullptr; }

    template <class U>
    bool Is() const
    {
        return dynamic_cast<const U*>(_object) != nullptr;
    }

    /// The object as a U; empty when it is something else.
    template <class U>
    Ptr<U> As() const
    {
        return dynamic_cast<U*>(_object);
    }

    /// The object as a U; throws when it is something else. An empty pointer stays empty.
    template <class U>
    Ptr<U> Cast() const
    {
        const Ptr<U> cast = As<U>();
        if (_object && !cast)
            ThrowCastError();
        return cast;
    }

    friend constexpr bool operator==(Ptr a, Ptr b) { return a._object == b._object; }

private:
    T* _object = nullptr;
};

} // namespace quorvik

template <class T>
struct std::hash<quorvik::Ptr<T>>
{
    std::size_t operator()(quorvik::Ptr<T> pointer) const noexcept { return std::hash<T*>()(pointer.Get()); }
};
