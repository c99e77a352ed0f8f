#pragma once

#include "models/document/members/value_traits.h"

namespace quorvik::models {

// The vocabulary in which the classes write their member tables.

/// The conditions under which a member is written.
namespace when {
bool Never(const WriteCase& member);
bool Present(const WriteCase& member);
/// Of a list, an array or the extended values.
bool NotEmpty(const WriteCase& member);
bool NotBlank(const WriteCase& member);
bool NotZero(const WriteCase& member);
bool NotNegative(const WriteCase& member);
bool Positive(const WriteCase& member);
bool True(const WriteCase& member);
bool False(const WriteCase& member);
} // namespace when

/// One line of a member table. Unless told otherwise the member is offered and written under its camel-cased name.
class MemberDeclaration
{
public:
    using Getter = decltype(MemberInfo::get);
    using Setter = decltype(MemberInfo::set);

    MemberDeclaration(std::string_view name, const ValueType& type, Getter get, Setter set = {},
                      Ref<const SequenceAccess> sequence = {});

    /// The member is only there to be written, under `jsonKey`, in place of another.
    MemberDeclaration& WrittenAs(std::string_view jsonKey);
    MemberDeclaration& Unwritten();
    /// The member is not offered to the bulk editor, whatever its rule.
    MemberDeclaration& Internal();
    MemberDeclaration& StoredWhen(WriteRule rule);
    MemberDeclaration& PatchedWhen(WriteRule rule);

    MemberDeclaration& Mandatory();
    MemberDeclaration& DisableNew();
    MemberDeclaration& EditBelowOnly();
    MemberDeclaration& ReferOnly();
    MemberDeclaration& Ignore();
    /// An unwritten reference to an object held elsewhere, of one of `classes` where there are several.
    MemberDeclaration& Reference(List<ClassHandle> classes = {});
    /// The reference to the object's owner.
    MemberDeclaration& BackReference();

    const MemberInfo& Info() const { return _info; }

private:
    EditRuleAttribute& editRule();

    MemberInfo _info;
};

template <class Owner>
Owner& OwnerAs(DocumentObject& object)
{
    return *Ptr<DocumentObject>(object).Cast<Owner>();
}

/// Changes a list that an accessor of its owner hands out.
template <class Owner, class T>
class ListAccess final : public SequenceAccess
{
public:
    using Accessor = ObservableList<T>& (Owner::*)();
    using Traits = ValueTraits<T>;

    explicit ListAccess(Accessor accessor) : _accessor(accessor) {}

    int Count(DocumentObject& owner) const override { return listOf(owner).Count(); }
    MemberValue At(DocumentObject& owner, int index) const override { return Traits::Pack(listOf(owner)[index]); }
    void Append(DocumentObject& owner, const MemberValue& item) const override
    {
        listOf(owner).Add(Traits::Unpack(item));
    }
    void Replace(DocumentObject& owner, int index, const MemberValue& item) const override
    {
        listOf(owner).Replace(index, Traits::Unpack(item));
    }
    void RemoveAt(DocumentObject& owner, int index) const override { listOf(owner).RemoveAt(index); }

private:
    ObservableList<T>& listOf(DocumentObject& owner) const { return (OwnerAs<Owner>(owner).*_accessor)(); }

    Accessor _accessor;
};

template <class Owner, class Accessor>
using AccessedType = std::remove_cvref_t<std::invoke_result_t<Accessor, Owner&>>;

template <class Owner, class Accessor>
MemberDeclaration::Getter GetterOf(Accessor accessor)
{
    return [accessor](DocumentObject& owner) {
        return ValueTraits<AccessedType<Owner, Accessor>>::Pack(std::invoke(accessor, OwnerAs<Owner>(owner)));
    };
}

/// A property that can only be read.
template <class Owner, class Value>
MemberDeclaration Declare(std::string_view name, Value (Owner::*get)() const)
{
    return {name, TypeOf<std::remove_cvref_t<Value>>(), GetterOf<Owner>(get)};
}

/// A property.
template <class Owner, class Value, class SetterOwner, class Argument>
MemberDeclaration Declare(std::string_view name, Value (Owner::*get)() const, void (SetterOwner::*set)(Argument))
{
    const auto setter = [set](DocumentObject& owner, const MemberValue& value) {
        (OwnerAs<SetterOwner>(owner).*set)(ValueTraits<std::remove_cvref_t<Argument>>::Unpack(value));
    };
    return {name, TypeOf<std::remove_cvref_t<Value>>(), GetterOf<Owner>(get), setter};
}

/// A field of a plain record.
template <class Owner, class Value>
requires std::is_object_v<Value> MemberDeclaration Declare(std::string_view name, Value Owner::*field)
{
    const auto setter = [field](DocumentObject& owner, const MemberValue& value) {
        OwnerAs<Owner>(owner).*field = ValueTraits<Value>::Unpack(value);
    };
    return {name, TypeOf<Value>(), GetterOf<Owner>(field), setter};
}

template <class Owner, class T>
MemberDeclaration DeclareList(std::string_view name, ObservableList<T>& (Owner::*list)())
{
    return {name, TypeOf<ObservableList<T>>(), GetterOf<Owner>(list), {}, MakeRef<ListAccess<Owner, T>>(list)};
}

/// The two members that every Extensible class has.
MemberDeclaration DeclareExtendedValue();
MemberDeclaration DeclareExtended();

template <class T>
Ref<DocumentObject> CreateObject(const OptionalText& key)
{
    if constexpr (std::is_constructible_v<T, OptionalText, OptionalText>) {
        return key ? MakeRef<T>(key, key) : MakeRef<T>();
    } else if constexpr (std::is_constructible_v<T, OptionalText>) {
        return key ? MakeRef<T>(key) : MakeRef<T>();
    } else {
        return MakeRef<T>();
    }
}

ClassInfo DescribeClass(std::string_view name, const ClassInfo& base, std::initializer_list<MemberDeclaration> members,
                        ClassInfo::Factory factory = nullptr, bool takesKey = false);

/// The table of T, which inherits the members of Base's table.
template <class T, class Base = DocumentObject>
ClassInfo Describe(std::string_view name, std::initializer_list<MemberDeclaration> members)
{
    const bool takesKey =
        std::is_constructible_v<T, OptionalText, OptionalText> || std::is_constructible_v<T, OptionalText>;
    return DescribeClass(name, Base::StaticClass(), members, CreateObject<T>, takesKey);
}

} // namespace quorvik::models
