/*
 * Maps the C++ type of a document member to a runtime ValueType and moves its values into and out
 * of MemberValue. The compiler picks the ValueTraits specialisation; Describe supplies the
 * description that TypeOf caches, Pack wraps a value and Unpack restores it. Wrapper types
 * delegate to the traits of what they contain, so List<std::optional<int>> is described as an
 * Array whose element is a nullable Integer. Observable lists, extended values and objects held in
 * place have no Unpack, so generic code that calls it does not compile for them.
 */
#pragma once

#include "models/document/members/class_info.h"

#include <type_traits>

namespace quorvik::models {

/// The name and the enumerators of an enumeration. Each table that has such a member specialises it.
template <class Enum>
ValueType DescribeEnumeration();

inline ValueType EnumerationType(std::string_view name, List<Enumerator> enumerators)
{
    return {.kind = ValueKind::Enumeration, .enumerationName = name, .enumerators = std::move(enumerators)};
}

/// Describes the C++ type of a member and converts between it and MemberValue.
template <class T>
struct ValueTraits;

template <class T>
const ValueType& TypeOf()
{
    // Describe runs once for each T; later calls return a reference to the same object, which
    // lives until the program ends. Callers that need a variant must copy it first.
    static const ValueType type = ValueTraits<T>::Describe();
    return type;
}

/// For the types that MemberValue holds as they are.
template <class T, ValueKind KIND>
struct PlainValueTraits
{
    static ValueType Describe() { return {.kind = KIND}; }
    static MemberValue Pack(const T& value) { return value; }
    static T Unpack(const MemberValue& value) { return value.As<T>(); }
};

// clang-format off
template <> struct ValueTraits<bool> : PlainValueTraits<bool, ValueKind::Flag> {};
template <> struct ValueTraits<int> : PlainValueTraits<int, ValueKind::Integer> {};
template <> struct ValueTraits<std::int64_t> : PlainValueTraits<std::int64_t, ValueKind::Long> {};
template <> struct ValueTraits<double> : PlainValueTraits<double, ValueKind::Number> {};
template <> struct ValueTraits<std::string> : PlainValueTraits<std::string, ValueKind::Text> {};
template <> struct ValueTraits<DateTime> : PlainValueTraits<DateTime, ValueKind::Date> {};
template <> struct ValueTraits<Bytes> : PlainValueTraits<Bytes, ValueKind::Binary> {};
// clang-format on

template <class Enum>
requires std::is_enum_v<Enum>
struct ValueTraits<Enum>
{
    // Needs a DescribeEnumeration specialisation for Enum, because the general template has no
    // body here.
    static ValueType Describe() { return DescribeEnumeration<Enum>(); }
    // The value is held as a plain int, so only the ValueType tells an enumeration from an
    // Integer.
    static MemberValue Pack(Enum value) { return static_cast<int>(value); }
    static Enum Unpack(const MemberValue& value) { return static_cast<Enum>(value.As<int>()); }
};

template <class T>
struct ValueTraits<std::optional<T>>
{
    static ValueType Describe()
    {
        // A copy, because TypeOf returns the shared description of T itself. std::optional<int>
        // thus yields a nullable Integer while int stays non-nullable.
        ValueType type = TypeOf<T>();
        type.nullable = true;
        return type;
    }

    static MemberValue Pack(const std::optional<T>& value)
    {
        return value ? ValueTraits<T>::Pack(value.value()) : MemberValue();
    }

    static std::optional<T> Unpack(const MemberValue& value)
    {
        // Absence has to be tested before the traits of T are asked, since they expect a value to
        // be there.
        if (value.IsAbsent())
            return std::nullopt;
        return ValueTraits<T>::Unpack(value);
    }
};

template <class T>
struct ValueTraits<Ref<T>>
{
    static ValueType Describe()
    {
        // Stores the address of the function instead of calling it. Classes that refer to
        // themselves or to each other can therefore be described without endless recursion.
        return {.kind = ValueKind::Object, .nullable = true, .objectClass = &T::StaticClass};
    }
    static MemberValue Pack(const Ref<T>& object) { return object; }
    static Ref<T> Unpack(const MemberValue& value) { return value.Object().Cast<T>(); }
};

// Describe and Unpack come from Ref<T>, so unpacking yields a Ref<T>; only Pack differs, as a Ptr
// must first be turned into a shared reference.
template <class T>
struct ValueTraits<Ptr<T>> : ValueTraits<Ref<T>>
{
    static MemberValue Pack(Ptr<T> object) { return Share(object); }
};

// Described exactly like a strong reference. Pack hides the inherited version because the weak
// reference has to be locked first.
template <class T>
struct ValueTraits<WeakRef<T>> : ValueTraits<Ref<T>>
{
    static MemberValue Pack(const WeakRef<T>& object) { return object.Lock(); }
};

/// An object that is always there and is filled in place, such as a project's Masters.
template <std::derived_from<DocumentObject> T>
struct ValueTraits<T>
{
    // Unlike a Ref<T>, this is not marked nullable, since the object is part of its owner.
    static ValueType Describe() { return {.kind = ValueKind::Object, .objectClass = &T::StaticClass}; }
    static MemberValue Pack(T& object) { return object.SelfRef(); }
};

template <>
struct ValueTraits<ExtendedValues>
{
    static ValueType Describe() { return {.kind = ValueKind::Extended}; }
    static MemberValue Pack(ExtendedValues& values) { return Ptr<ExtendedValues>(values); }
};

template <class T>
struct ValueTraits<List<T>>
{
    // The element description is built recursively, so nested lists work: List<List<int>> is an
    // Array of Array of Integer.
    static ValueType Describe() { return {.kind = ValueKind::Array, .element = TypeOf<T>()}; }

    static MemberValue Pack(const List<T>& items)
    {
        MemberValue::Array values;
        values.reserve(items.size());
        for (const T& item : items)
            values.push_back(ValueTraits<T>::Pack(item));
        return values;
    }

    static List<T> Unpack(const MemberValue& value)
    {
        List<T> items;
        for (const MemberValue& item : value.As<MemberValue::Array>())
            items.push_back(ValueTraits<T>::Unpack(item));
        return items;
    }
};

template <class T>
struct ValueTraits<ObservableList<T>>
{
    // Described as List rather than Array, which lets readers of the ValueType tell the two apart,
    // although both are packed as a MemberValue::Array.
    static ValueType Describe() { return {.kind = ValueKind::List, .element = TypeOf<T>()}; }
    static MemberValue Pack(const ObservableList<T>& list) { return ValueTraits<List<T>>::Pack(list.Items()); }
};

/// The icon catalogue, which is shared and so held by reference.
template <class T>
struct ValueTraits<Ref<List<T>>>
{
    // More specialised than the version for Ref<T>, so the compiler prefers it and the member is
    // described as an optional array, not as an object.
    static ValueType Describe() { return TypeOf<OptionalArray<T>>(); }
    static MemberValue Pack(const Ref<List<T>>& items)
    {
        return items ? ValueTraits<List<T>>::Pack(*items) : MemberValue();
    }
};

} // namespace quorvik::models
