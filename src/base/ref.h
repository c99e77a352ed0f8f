#pragma once

#include "base/ptr.h"

#include <memory>
#include <utility>

namespace quorvik {

/// Shares the ownership of an object. It may be empty; following an empty one throws.
template <class T>
class Ref
{
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    explicit Ref(std::shared_ptr<T> object) : _object(std::move(object)) {}

    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(Ref<U> other) : _object(std::move(other._object))
    {
    }

    T& operator*() const { return *operator->(); }
    T* operator->() const
    {
        if (!_object)
            ThrowNullError();
        return _object.get();
    }

    /// The address, unchecked: null when empty.
    T* Get() const { return _object.get(); }
    const std::shared_ptr<T>& Shared() const { return _object; }
    explicit operator bool() const { return _object != nullptr; }

    /// True when dropping this reference destroys the object. Long chains use it to unlink themselves in a loop.
    bool IsSoleOwner() const { return _object.use_count() == 1; }

    template <class U>
    bool Is() const
    {
        return dynamic_cast<const U*>(Get()) != nullptr;
    }

    /// The object as a U; empty when it is something else.
    template <class U>
    Ref<U> As() const
    {
        return Ref<U>(std::dynamic_pointer_cast<U>(_object));
    }

    /// The object as a U; throws when it is something else. An empty reference stays empty.
    template <class U>
    Ref<U> Cast() const
    {
        Ref<U> cast = As<U>();
        if (_object && !cast)
            ThrowCastError();
        return cast;
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return !a; }

private:
    template <class U>
    friend class Ref;

    std::shared_ptr<T> _object;
};

template <class T, class... Args>
Ref<T> MakeRef(Args&&... args)
{
    return Ref<T>(std::make_shared<T>(std::forward<Args>(args)...));
}

/// Remembers an object that others own, and becomes empty when they let go of it. Following an empty one throws.
template <class T>
class WeakRef
{
public:
    WeakRef() = default;
    WeakRef(std::nullptr_t) {}

    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    WeakRef(const Ref<U>& owner) : _object(owner.Shared())
    {
    }

    Ref<T> Lock() const { return Ref<T>(_object.lock()); }
    T* Get() const { return _object.lock().get(); }
    T& operator*() const { return *Ptr<T>(Get()); }
    T* operator->() const { return &**this; }
    explicit operator bool() const { return !_object.expired(); }

    friend bool operator==(const WeakRef& a, const WeakRef& b) { return a.Get() == b.Get(); }

private:
    std::weak_ptr<T> _object;
};

/// The base of a class whose objects are made by MakeRef and hand out references to themselves.
template <class T>
class RefCounted : public std::enable_shared_from_this<T>
{
public:
    Ref<T> SelfRef() { return Ref<T>(this->shared_from_this()); }
    Ref<const T> SelfRef() const { return Ref<const T>(this->shared_from_this()); }
};

} // namespace quorvik

template <class T>
struct std::hash<quorvik::Ref<T>>
{
    std::size_t operator()(const quorvik::Ref<T>& ref) const noexcept { return std::hash<T*>()(ref.Get()); }
};
