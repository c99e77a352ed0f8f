#include "app/bulk/engine/model_access.h"

#include "app/controls/texts.h"

#include "base/number_text.h"
#include "base/text.h"
#include "models/document/core/document_object.h"

#include <fmt/format.h>

namespace quorvik::app {

using models::MemberValue;
using models::ValueKind;

Instance::Instance(Ref<models::DocumentObject> object) : _object(std::move(object)) {}

Instance::Instance(Ref<models::DocumentObject> owner, Ptr<const models::MemberInfo> member)
    : _object(std::move(owner)), _member(member)
{
}

Instance Instance::Collection(Ref<models::DocumentObject> owner, const models::MemberInfo& member)
{
    return {std::move(owner), &member};
}

Ptr<const models::ClassInfo> Instance::ElementClass() const
{
    if (IsObject())
        return &_object->Class();
    if (!IsCollection() || !_member->type->element)
        return nullptr;
    const auto& element = *_member->type->element;
    return element.kind == ValueKind::Object && element.objectClass ? &element.objectClass() : nullptr;
}

bool Instance::IsList() const
{
    return IsCollection() && _member->type->kind == ValueKind::List;
}

namespace {

MemberValue::Array arrayOf(models::DocumentObject& owner, const models::MemberInfo& member)
{
    const MemberValue value = member.get(owner);
    return value.IsAbsent() ? MemberValue::Array() : value.As<MemberValue::Array>();
}

void storeArray(models::DocumentObject& owner, const models::MemberInfo& member, MemberValue::Array items)
{
    if (!member.IsWritable())
        throw models::NotSupportedError(std::string(member.name) + " cannot be written.");
    member.set(owner, MemberValue(std::move(items)));
}

} // namespace

int Instance::Count() const
{
    if (!IsCollection())
        return 0;
    if (_member->sequence)
        return _member->sequence->Count(*_object);
    return static_cast<int>(arrayOf(*_object, *_member).size());
}

MemberValue Instance::At(int index) const
{
    if (!IsCollection())
        throw InvalidOperationError("There is no collection to read.");
    if (_member->sequence)
        return _member->sequence->At(*_object, index);
    return List<MemberValue>(arrayOf(*_object, *_member))[index];
}

int Instance::IndexOf(const models::DocumentObject& element) const
{
    const int count = Count();
    for (int position = 0; position < count; ++position)
        if (At(position).Object().Get() == &element)
            return position;
    return -1;
}

void Instance::Append(Ref<models::DocumentObject> element) const
{
    if (!IsCollection())
        throw InvalidOperationError("There is no collection to add to.");
    if (_member->sequence) {
        _member->sequence->Append(*_object, MemberValue(std::move(element)));
        return;
    }
    auto items = arrayOf(*_object, *_member);
    items.push_back(MemberValue(std::move(element)));
    storeArray(*_object, *_member, std::move(items));
}

void Instance::Replace(int index, Ref<models::DocumentObject> element) const
{
    if (!IsCollection())
        throw InvalidOperationError("There is no collection to change.");
    if (_member->sequence) {
        _member->sequence->Replace(*_object, index, MemberValue(std::move(element)));
        return;
    }
    List<MemberValue> items(arrayOf(*_object, *_member));
    items[index] = MemberValue(std::move(element));
    storeArray(*_object, *_member, MemberValue::Array(items.begin(), items.end()));
}

bool Instance::Remove(const models::DocumentObject& element) const
{
    // Only lists remove; an array is replaced as a whole by whoever owns it.
    if (!IsCollection() || !_member->sequence)
        return false;
    const int position = IndexOf(element);
    if (position < 0)
        return false;
    _member->sequence->RemoveAt(*_object, position);
    return true;
}

List<Ref<models::DocumentObject>> Instance::Objects() const
{
    List<Ref<models::DocumentObject>> objects;
    const int count = Count();
    for (int position = 0; position < count; ++position) {
        const MemberValue item = At(position);
        if (item.Is<Ref<models::DocumentObject>>())
            objects.push_back(item.Object());
    }
    return objects;
}

namespace ModelAccess {

Ptr<const models::MemberInfo> FindProperty(const models::DocumentObject& object, std::string_view name)
{
    return object.Class().FindMember(name);
}

MemberValue Read(models::DocumentObject& object, const models::MemberInfo& member)
{
    return member.get(object);
}

Instance ReadInstance(models::DocumentObject& object, const models::MemberInfo& member)
{
    if (member.type->IsPlural())
        return Instance::Collection(object.SelfRef(), member);
    const MemberValue value = member.get(object);
    if (value.Is<Ref<models::DocumentObject>>())
        return value.Object();
    return {};
}

namespace {

std::string enumeratorName(int value, const models::ValueType& type)
{
    for (const auto& enumerator : type.enumerators)
        if (enumerator.value == value)
            return std::string(enumerator.name);
    return std::to_string(value);
}

/// "2026/03/09", "2026/03/09 07:05" or "2026/03/09 07:05:00"; "-" may stand for "/", "T" for the blank.
std::optional<DateTime> readDate(std::string_view text)
{
    const std::string normal = ReplaceAll(ReplaceAll(Trim(text), "-", "/"), "T", " ");
    const auto halves = Split(normal, ' ', EmptyPieces::Drop);
    if (halves.IsEmpty() || halves.Count() > 2)
        return std::nullopt;
    const auto date = Split(halves[0], '/');
    if (date.Count() != 3)
        return std::nullopt;
    List<std::string> time = halves.Count() == 2 ? Split(halves[1], ':') : List<std::string>{"0", "0"};
    if (time.Count() < 2 || time.Count() > 3)
        return std::nullopt;
    if (time.Count() == 2)
        time.push_back("0");
    std::array<std::optional<int>, 6> parts = {TryParseInt(date[0]), TryParseInt(date[1]), TryParseInt(date[2]),
                                               TryParseInt(time[0]), TryParseInt(time[1]), TryParseInt(time[2])};
    for (const auto& part : parts)
        if (!part || part.value() < 0)
            return std::nullopt;
    if (parts[3].value() > 23 || parts[4].value() > 59 || parts[5].value() > 59)
        return std::nullopt;
    try {
        return DateTime(parts[0].value(), parts[1].value(), parts[2].value(), parts[3].value(), parts[4].value(),
                        parts[5].value());
    } catch (const ArgumentError&) {
        return std::nullopt;
    }
}

/// The value, or a failure that tells the user, in their language, what the text should have been.
template <class T>
T required(std::optional<T> value, const std::string& text, const char* typeId)
{
    if (!value)
        throw FormatError(app::Texts::Format(app::Texts::Get("BulkSettingsDialog__InputFailed_NotAValidValue"),
                                             {QString::fromStdString(text), app::Texts::Get(typeId)})
                              .toStdString());
    return value.value();
}

} // namespace

std::string ValueText(const MemberValue& value, Ptr<const models::ValueType> type)
{
    return std::visit(
        [&](const auto& content) -> std::string {
            using T = std::decay_t<decltype(content)>;
            if constexpr (std::is_same_v<T, bool>)
                return std::string(BoolText(content));
            else if constexpr (std::is_same_v<T, int>)
                return type && type->kind == ValueKind::Enumeration ? enumeratorName(content, *type)
                                                                    : std::to_string(content);
            else if constexpr (std::is_same_v<T, std::int64_t>)
                return std::to_string(content);
            else if constexpr (std::is_same_v<T, double>)
                return RoundTripText(content);
            else if constexpr (std::is_same_v<T, std::string>)
                return content;
            else if constexpr (std::is_same_v<T, DateTime>)
                return content.Text();
            else if constexpr (std::is_same_v<T, Ref<models::DocumentObject>>)
                return content ? std::string(content->Class().Name()) : std::string();
            else
                return std::string();
        },
        value.Content());
}

MemberValue ConvertText(const std::string& text, const models::ValueType& type)
{
    switch (type.kind) {
    case ValueKind::Flag:
        return required(TryParseBool(text), text, "BulkSettingsDialog__ValueKind_Boolean");
    case ValueKind::Integer:
    case ValueKind::Enumeration:
        return required(TryParseInt(text), text, "BulkSettingsDialog__ValueKind_Int32");
    case ValueKind::Long:
        return required(TryParseInt64(text), text, "BulkSettingsDialog__ValueKind_Int64");
    case ValueKind::Number:
        return required(TryParseDouble(text), text, "BulkSettingsDialog__ValueKind_Double");
    case ValueKind::Text:
        return text;
    case ValueKind::Date:
        return required(readDate(text), text, "BulkSettingsDialog__ValueKind_DateTime");
    default:
        throw FormatError(fmt::format("\"{}\" cannot be converted to {}.", text, ClassName(type)));
    }
}

std::string ClassName(const models::ValueType& type)
{
    switch (type.kind) {
    case ValueKind::Flag:
        return "Boolean";
    case ValueKind::Integer:
        return "Int32";
    case ValueKind::Long:
        return "Int64";
    case ValueKind::Number:
        return "Double";
    case ValueKind::Text:
        return "String";
    case ValueKind::Date:
        return "DateTime";
    case ValueKind::Enumeration:
        return std::string(type.enumerationName);
    case ValueKind::Object:
        return type.objectClass ? std::string(type.objectClass().Name()) : std::string("Object");
    case ValueKind::Array:
    case ValueKind::List:
        return type.element ? ClassName(*type.element) : std::string("Object");
    case ValueKind::Binary:
        return "Byte[]";
    case ValueKind::Extended:
        return "ExtendedValues";
    }
    return {};
}

} // namespace ModelAccess

} // namespace quorvik::app
