/*
 * Turns the lines of a member table into MemberInfo records and supplies the rules that decide
 * whether a member is written. A declaration starts with a camel-cased key and no edit rule; the
 * chained calls then adjust that one record and return the same object. DescribeClass finally
 * copies the records into a ClassInfo. Array members get their access by position here, built from
 * their own getter and setter.
 */
#include "models/document/members/declare.h"

#include "base/camel_case.h"

namespace quorvik::models {

namespace {

double numberOf(const MemberValue& value)
{
    // An int widens to double without loss. Anything else that is not a double, the absent value
    // included, raises a CastError, so the number rules do not suit nullable members.
    return value.Is<int>() ? value.As<int>() : value.As<double>();
}

/// Changes an array by setting a changed copy of it.
class ArrayAccess final : public SequenceAccess
{
public:
    ArrayAccess(MemberDeclaration::Getter get, MemberDeclaration::Setter set)
        : _get(std::move(get)), _set(std::move(set))
    {
    }

    int Count(DocumentObject& owner) const override { return itemsOf(owner).Count(); }
    MemberValue At(DocumentObject& owner, int index) const override { return itemsOf(owner)[index]; }

    void Append(DocumentObject& owner, const MemberValue& item) const override
    {
        change(owner, [&](List<MemberValue>& items) { items.push_back(item); });
    }

    void Replace(DocumentObject& owner, int index, const MemberValue& item) const override
    {
        change(owner, [&](List<MemberValue>& items) { items[index] = item; });
    }

    void RemoveAt(DocumentObject& owner, int index) const override
    {
        change(owner, [&](List<MemberValue>& items) { items.RemoveAt(index); });
    }

private:
    List<MemberValue> itemsOf(DocumentObject& owner) const
    {
        // An absent array reads as an empty one, so Count gives 0 and Append to it sets an array
        // of one item. Removing the last item leaves an empty array, not an absent one.
        const MemberValue array = _get(owner);
        return array.IsAbsent() ? List<MemberValue>() : List<MemberValue>(array.As<MemberValue::Array>());
    }

    void change(DocumentObject& owner, const std::function<void(List<MemberValue>&)>& edit) const
    {
        if (!_set)
            throw NotSupportedError("The array cannot be changed.");
        // The edit works on a copy, so the owner sees one call of its setter with the whole new
        // array, and nothing is changed if the edit throws.
        List<MemberValue> items = itemsOf(owner);
        edit(items);
        _set(owner, MemberValue::Array(items.begin(), items.end()));
    }

    MemberDeclaration::Getter _get;
    MemberDeclaration::Setter _set;
};

MemberDeclaration declareExtendedValues(std::string_view name)
{
    return {name, TypeOf<ExtendedValues>(), [](DocumentObject& owner) {
                return ValueTraits<ExtendedValues>::Pack(OwnerAs<Extensible>(owner).ExtendedValue());
            }};
}

} // namespace

namespace when {

bool Never(const WriteCase&)
{
    return false;
}

bool Present(const WriteCase& member)
{
    return !member.value.IsAbsent();
}

bool NotEmpty(const WriteCase& member)
{
    // Extended values are not carried as an Array, so they must be handled before the cast below,
    // which would throw for them.
    if (member.value.Is<Ptr<ExtendedValues>>())
        return !member.value.As<Ptr<ExtendedValues>>()->IsEmpty();
    return Present(member) && !member.value.As<MemberValue::Array>().empty();
}

bool NotBlank(const WriteCase& member)
{
    // The presence test comes first because the cast to text throws for an absent value.
    return Present(member) && !IsAbsentOrBlank(member.value.As<std::string>());
}

bool NotZero(const WriteCase& member)
{
    return numberOf(member.value) != 0;
}

bool NotNegative(const WriteCase& member)
{
    // Zero is written here but not under Positive: of -1, 0 and 1 this rule keeps 0 and 1,
    // Positive keeps 1, and NotZero keeps -1 and 1.
    return numberOf(member.value) >= 0;
}

bool Positive(const WriteCase& member)
{
    return numberOf(member.value) > 0;
}

bool True(const WriteCase& member)
{
    return member.value == true;
}

bool False(const WriteCase& member)
{
    // An absent flag equals neither true nor false, so both this rule and True leave it out
    // without throwing.
    return member.value == false;
}

} // namespace when

MemberDeclaration::MemberDeclaration(std::string_view name, const ValueType& type, Getter get, Setter set,
                                     Ref<const SequenceAccess> sequence)
{
    _info.name = name;
    _info.jsonKey = ToCamelCase(name);
    // Only a pointer to the type is kept, so the type must outlive the table.
    _info.type = type;
    // ArrayAccess takes copies of get and set, so it has to be made before they are moved from
    // below. For an array the sequence argument is ignored.
    _info.sequence = type.kind == ValueKind::Array ? MakeRef<ArrayAccess>(get, set) : std::move(sequence);
    _info.get = std::move(get);
    _info.set = std::move(set);
}

MemberDeclaration& MemberDeclaration::WrittenAs(std::string_view jsonKey)
{
    _info.jsonKey = jsonKey;
    return Internal();
}

MemberDeclaration& MemberDeclaration::Unwritten()
{
    // ClassInfo leaves members with an empty key out of its stored members.
    _info.jsonKey.clear();
    return *this;
}

MemberDeclaration& MemberDeclaration::Internal()
{
    _info.isInternal = true;
    return *this;
}

MemberDeclaration& MemberDeclaration::StoredWhen(WriteRule rule)
{
    _info.storageRule = rule;
    return *this;
}

MemberDeclaration& MemberDeclaration::PatchedWhen(WriteRule rule)
{
    _info.patchRule = rule;
    return *this;
}

MemberDeclaration& MemberDeclaration::Mandatory()
{
    editRule().Mandatory = true;
    return *this;
}

MemberDeclaration& MemberDeclaration::DisableNew()
{
    editRule().DisableNew = true;
    return *this;
}

MemberDeclaration& MemberDeclaration::EditBelowOnly()
{
    editRule().EditBelowOnly = true;
    return *this;
}

MemberDeclaration& MemberDeclaration::ReferOnly()
{
    editRule().ReferOnly = true;
    return *this;
}

MemberDeclaration& MemberDeclaration::Ignore()
{
    editRule().Ignore = true;
    return *this;
}

MemberDeclaration& MemberDeclaration::Reference(List<ClassHandle> classes)
{
    // The class list is replaced, not extended, so a later BackReference, which passes none,
    // clears it.
    editRule().ObjectType = std::move(classes);
    return Unwritten().ReferOnly();
}

MemberDeclaration& MemberDeclaration::BackReference()
{
    return Reference().DisableNew().Ignore().Internal();
}

EditRuleAttribute& MemberDeclaration::editRule()
{
    // The rule is created by the first call that needs it, and later calls add to the same one.
    if (!_info.editRule)
        _info.editRule.emplace();
    return _info.editRule.value();
}

MemberDeclaration DeclareExtendedValue()
{
    // This member and Extended read the same values. This one is written but not offered, and the
    // other is neither written nor offered, so the values reach the file once.
    return declareExtendedValues("ExtendedValue")
        .WrittenAs("extended")
        .StoredWhen(when::NotEmpty)
        .PatchedWhen(when::NotEmpty);
}

MemberDeclaration DeclareExtended()
{
    return declareExtendedValues("Extended").Unwritten().Ignore();
}

ClassInfo DescribeClass(std::string_view name, const ClassInfo& base, std::initializer_list<MemberDeclaration> members,
                        ClassInfo::Factory factory, bool takesKey)
{
    List<MemberInfo> infos;
    for (const MemberDeclaration& member : members)
        infos.push_back(member.Info());
    // The table is constructed directly in the caller's object. It cannot be copied, which keeps
    // its pointers to its own members valid.
    return {name, base, std::move(infos), factory, takesKey};
}

} // namespace quorvik::models
