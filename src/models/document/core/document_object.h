#pragma once

#include "base/base64.h"
#include "base/observable_list.h"
#include "base/ref.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorvik::models {

class ClassInfo;

/// A text of the document. Absent differs from empty, in memory and in the files.
using OptionalText = std::optional<std::string>;

template <class T>
using ObjectList = ObservableList<Ref<T>>;
template <class T>
using ObjectChange = ListChange<Ref<T>>;

/// An array that is replaced as a whole, raises no notifications and may be absent.
template <class T>
using OptionalArray = std::optional<List<T>>;

/// A name or id was absent or blank. The message names the member, such as "Process.Name".
class MissingArgumentError : public ArgumentError
{
public:
    using ArgumentError::ArgumentError;
};

/// The operation is never allowed.
class NotSupportedError : public Error
{
public:
    using Error::Error;
};

/// The base of everything that a project holds, and of the project itself. Always make one with MakeRef.
///
/// Objects own downwards, through their lists and their references to masters. References to owners and to the
/// elements of the process and path graphs are weak.
class DocumentObject : public RefCounted<DocumentObject>
{
public:
    DocumentObject() = default;
    DocumentObject(const DocumentObject&) = delete;
    DocumentObject& operator=(const DocumentObject&) = delete;
    virtual ~DocumentObject() = default;

    /// The member table of the object's class.
    virtual const ClassInfo& Class() const = 0;
    static const ClassInfo& StaticClass();

    /// The object's position in `list`, or -1. It takes constant time when RememberPositions is up to date.
    template <class T>
    int PositionIn(const ObjectList<T>& list) const
    {
        if (_lastPosition < list.Count() && list[_lastPosition].Get() == this)
            return _lastPosition;
        return list.IndexOf(static_cast<const T*>(this));
    }

    /// Lets the objects of the list that owns them note where they stand.
    template <class T>
    static void RememberPositions(const ObjectList<T>& list)
    {
        for (int position = 0; position < list.Count(); ++position)
            list[position]->_lastPosition = position;
    }

private:
    int _lastPosition = 0;
};

/// A reference to an object of the document that is at hand as a pointer; an empty pointer gives an empty one.
template <class T>
Ref<T> Share(Ptr<T> object)
{
    return object ? Ref<T>(std::static_pointer_cast<T>(object->SelfRef().Shared())) : nullptr;
}

/// The text, or "" when it is absent.
const std::string& OrEmpty(const OptionalText& text);

/// True for a text that is absent, empty or only white space.
bool IsAbsentOrBlank(const OptionalText& text);

/// The text, or an absent one when it is empty.
OptionalText UnlessEmpty(const OptionalText& text);

/// Returns a time stamp as it is, and refuses a count of ticks that is no date.
std::optional<std::int64_t> CheckedTicks(std::optional<std::int64_t> ticks);

/// The first object of the list with this name; none for an absent name.
template <class T>
Ptr<T> FindByName(const ObjectList<T>& list, const OptionalText& name)
{
    return name ? list.FindIf([&](const Ref<T>& item) { return item->Name() == name; }) : nullptr;
}

} // namespace quorvik::models
