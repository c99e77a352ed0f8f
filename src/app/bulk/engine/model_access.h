#pragma once

#include "models/document/members/class_info.h"

#include <optional>
#include <string>

namespace quorvik::models {
class DocumentObject;
}

namespace quorvik::app {

/// What a grid cell or a level of a grid row stands on: nothing, a document object, or the list or array member of
/// an object (the collection whose elements the rows are). The bulk editor reads and writes through it by member
/// name, so that it works on any class of the document.
class Instance
{
public:
    /// Nothing.
    Instance() = default;
    Instance(Ref<models::DocumentObject> object);
    static Instance Collection(Ref<models::DocumentObject> owner, const models::MemberInfo& member);

    bool IsNothing() const { return !_object; }
    bool IsObject() const { return _object && !_member; }
    bool IsCollection() const { return _object && _member; }

    /// The object; empty for nothing and for a collection.
    Ref<models::DocumentObject> Object() const { return IsObject() ? _object : nullptr; }
    /// The object that holds the collection; empty for anything else.
    Ref<models::DocumentObject> Owner() const { return IsCollection() ? _object : nullptr; }
    /// The list or array member; empty for anything else.
    Ptr<const models::MemberInfo> Member() const { return _member; }

    /// The class of the object, or of the collection's elements; empty for nothing or elements that are no objects.
    Ptr<const models::ClassInfo> ElementClass() const;
    /// Whether the collection is a list that raises notifications (as against an array replaced as a whole).
    bool IsList() const;

    // The elements of a collection. An absent array has none.
    int Count() const;
    models::MemberValue At(int index) const;
    int IndexOf(const models::DocumentObject& element) const;
    void Append(Ref<models::DocumentObject> element) const;
    void Replace(int index, Ref<models::DocumentObject> element) const;
    /// Removes the first element that is this very object; false when there is none.
    bool Remove(const models::DocumentObject& element) const;
    /// The elements as objects, in order; absent elements are left out.
    List<Ref<models::DocumentObject>> Objects() const;

    friend bool operator==(const Instance& a, const Instance& b)
    {
        return a._object == b._object && a._member == b._member;
    }

private:
    Instance(Ref<models::DocumentObject> owner, Ptr<const models::MemberInfo> member);

    Ref<models::DocumentObject> _object;
    Ptr<const models::MemberInfo> _member;
};

namespace ModelAccess {

/// The member of the object's class with that name, or none.
Ptr<const models::MemberInfo> FindProperty(const models::DocumentObject& object, std::string_view name);

/// What the object's member holds: a list or array member gives the collection, an object member its object, any
/// other member its value.
models::MemberValue Read(models::DocumentObject& object, const models::MemberInfo& member);
Instance ReadInstance(models::DocumentObject& object, const models::MemberInfo& member);

/// The text a user sees for a value of the given type: enumerators by name, flags as "True" and "False", numbers so
/// that they read back the same, dates as "2026/03/09 07:05:00". Nothing gives the empty text.
std::string ValueText(const models::MemberValue& value, Ptr<const models::ValueType> type = {});

/// Reads a text as a value of the type; throws a FormatError with the reason when it does not read.
models::MemberValue ConvertText(const std::string& text, const models::ValueType& type);

/// The name users know a type by: the class of an object, the element class of a list or array, else the name of the
/// value kind ("String", "Int32", "Double", ...).
std::string ClassName(const models::ValueType& type);

} // namespace ModelAccess

} // namespace quorvik::app
