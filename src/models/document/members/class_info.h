#pragma once

#include "models/document/members/member_value.h"

#include <functional>
#include <memory>

namespace quorvik::models {

/// Gives a class's table. Tables refer to each other in circles, so they name each other by function.
using ClassHandle = const ClassInfo& (*)();

/// What the bulk editor may do with a member. It has no effect on the files.
struct EditRuleAttribute
{
    /// The member must hold a value.
    bool Mandatory = false;
    /// Only an existing object may be chosen.
    bool DisableNew = false;
    /// The contents are edited, never the list or object as a whole.
    bool EditBelowOnly = false;
    /// The member refers to an object that is held elsewhere.
    bool ReferOnly = false;
    bool ReadOnly = false;
    /// Editors leave the member out.
    bool Ignore = false;
    /// The classes that a reference may point to, where there are several.
    List<ClassHandle> ObjectType;
};

/// The kinds of value, each with the alternative of MemberValue that carries it.
enum class ValueKind
{
    Flag,        ///< bool
    Integer,     ///< int
    Long,        ///< std::int64_t
    Number,      ///< double
    Text,        ///< std::string
    Date,        ///< DateTime
    Enumeration, ///< int
    Object,      ///< Ref<DocumentObject>
    Array,       ///< Array; the member is replaced as a whole
    List,        ///< Array; the member is an ObservableList
    Binary,      ///< Bytes
    Extended     ///< Ptr<ExtendedValues>
};

struct Enumerator
{
    std::string_view name;
    int value = 0;
};

/// The declared type of a member.
struct ValueType
{
    ValueKind kind = ValueKind::Text;
    /// Whether the value may be absent.
    bool nullable = false;
    /// Of an enumeration.
    std::string_view enumerationName = {};
    List<Enumerator> enumerators = {};
    /// Of an object.
    ClassHandle objectClass = nullptr;
    /// Of an array or a list.
    Ptr<const ValueType> element = {};

    bool IsPlural() const { return kind == ValueKind::Array || kind == ValueKind::List; }
};

/// Which of the JSON forms of a document is written.
struct JsonForm
{
    bool includeAgentModels = true;
    /// The patch form writes absent values as null; the storage forms leave them out.
    bool forPatch = false;
    bool includeBackgroundImageData = true;
};

/// A member that is about to be written.
struct WriteCase
{
    const DocumentObject& owner;
    const MemberValue& value;
    const JsonForm& form;
};

/// Decides whether a member is written.
using WriteRule = bool (*)(const WriteCase&);

/// The operations by position on a member that is a list or an array. They run the list's checks and handlers.
class SequenceAccess
{
public:
    virtual ~SequenceAccess() = default;

    /// 0 for an absent array.
    virtual int Count(DocumentObject& owner) const = 0;
    virtual MemberValue At(DocumentObject& owner, int index) const = 0;
    virtual void Append(DocumentObject& owner, const MemberValue& item) const = 0;
    virtual void Replace(DocumentObject& owner, int index, const MemberValue& item) const = 0;
    virtual void RemoveAt(DocumentObject& owner, int index) const = 0;
};

/// One member of a document class, usable without knowing the class. A wrong owner or value raises a CastError.
struct MemberInfo
{
    std::string_view name;
    /// The name of the class that declares the member.
    std::string_view declaringClass;
    /// Empty for a member that is never written.
    std::string jsonKey;
    Ptr<const ValueType> type;
    std::optional<EditRuleAttribute> editRule;
    /// True for the stored form of another member, such as StationValue, and for back references.
    bool isInternal = false;
    /// Without a rule the member is always written.
    WriteRule storageRule = nullptr;
    WriteRule patchRule = nullptr;

    std::function<MemberValue(DocumentObject&)> get;
    /// Empty for a member that cannot be set; lists are changed through `sequence`.
    std::function<void(DocumentObject&, const MemberValue&)> set;
    /// Of a list or an array.
    Ref<const SequenceAccess> sequence;

    bool IsWritable() const { return set != nullptr; }
    /// Whether the bulk editor shows the member.
    bool IsOffered() const { return !isInternal && !(editRule && editRule->Ignore); }
    /// Whether the member refers to objects that are held elsewhere.
    bool IsReference() const { return editRule && editRule->ReferOnly; }
};

/// The member table of a document class. The JSON writer, the reader and the bulk editor all work from it.
class ClassInfo
{
public:
    /// Makes an object; with a key, through the constructor that takes texts.
    using Factory = Ref<DocumentObject> (*)(const OptionalText& key);

    ClassInfo(std::string_view name, Ptr<const ClassInfo> base, List<MemberInfo> members, Factory factory,
              bool takesKey);
    ClassInfo(const ClassInfo&) = delete;
    ClassInfo& operator=(const ClassInfo&) = delete;

    /// Every class of the document, by name.
    static const List<Ptr<const ClassInfo>>& All();
    static Ptr<const ClassInfo> Find(std::string_view name);

    std::string_view Name() const { return _name; }
    Ptr<const ClassInfo> Base() const { return _base; }

    /// In declaration order, the class's own members before the inherited ones.
    const List<MemberInfo>& Members() const { return _members; }
    Ptr<const MemberInfo> FindMember(std::string_view name) const;
    /// The members that have a JSON key, in the order they are written and read: the inherited ones first.
    const List<Ptr<const MemberInfo>>& StoredMembers() const { return _storedMembers; }

    /// A blank object. Throws for a class that only serves as a base.
    Ref<DocumentObject> Create() const { return create(std::nullopt); }
    /// Whether users make the class's objects with a name or an id.
    bool TakesKey() const { return _takesKey; }
    /// An object as a user would make it, with `key` for every text that the constructor takes.
    Ref<DocumentObject> Create(const std::string& key) const { return create(key); }

private:
    Ref<DocumentObject> create(const OptionalText& key) const;

    std::string_view _name;
    Ptr<const ClassInfo> _base;
    List<MemberInfo> _members;
    List<Ptr<const MemberInfo>> _storedMembers;
    Factory _factory;
    bool _takesKey;
};

} // namespace quorvik::models
