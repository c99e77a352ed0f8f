#pragma once

#include "models/document/core/document_object.h"

#include <functional>

namespace quorvik::models {

/// A reference to another object together with the key (an id, a name or a position) by which a file names it.
///
/// The reader stores the key and the loader then sets the object. From then on the key follows the object, and is
/// gone once the reference is cleared. A key that never resolved is kept, so that it is written back.
template <class T, class Holder, class Key>
class Link
{
public:
    Ptr<T> Get() const { return _target.Get(); }

    void Set(Ptr<T> target)
    {
        if (_target || target)
            _stored = none();
        _target = Share(target);
    }

    /// Like Set, but an object that is no T is ignored.
    void SetIfOfKind(Ptr<DocumentObject> target)
    {
        if (!target || target.Is<T>())
            Set(target.As<T>());
    }

    /// Empties the link and hands over its hold on the object.
    Holder Release() { return std::exchange(_target, nullptr); }

    void Store(Key key) { _stored = std::move(key); }

    /// What `keyOf` gives for the object; the stored key when there is no object or it has no key.
    template <class KeyOf>
    Key Value(KeyOf keyOf) const
    {
        if (const Ptr<T> target = Get())
            if (Key key = std::invoke(keyOf, *target); key != none())
                return key;
        return _stored;
    }

private:
    static Key none()
    {
        if constexpr (std::is_same_v<Key, int>)
            return -1;
        else
            return std::nullopt;
    }

    Holder _target;
    Key _stored = none();
};

/// A link to a master record.
template <class T, class Key = OptionalText>
using StrongLink = Link<T, Ref<T>, Key>;

/// A link to an element of the process graph or of a layout.
template <class T, class Key = OptionalText>
using WeakLink = Link<T, WeakRef<T>, Key>;

} // namespace quorvik::models
