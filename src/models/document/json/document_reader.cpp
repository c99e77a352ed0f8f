#include "models/document/json/document_json.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <limits>

namespace quorvik::models {

namespace {

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    const auto lower = [](char character) {
        return character >= 'A' && character <= 'Z' ? character - 'A' + 'a' : character;
    };
    return std::ranges::equal(a, b, {}, lower, lower);
}

/// The value of the member called `key`: the exact match, else one that differs in case.
Ptr<const Json> findValue(const Json::object_t& members, const std::string& key)
{
    Ptr<const Json> found;
    for (const auto& [name, value] : members) {
        if (name == key)
            return value;
        if (!found && equalsIgnoringAsciiCase(name, key))
            found = value;
    }
    return found;
}

/// Fills the objects of a document by their member tables, and knows at every moment where in the text it is.
///
/// Members are read in the order of the table, so the result does not depend on the order of the keys.
class ObjectReader
{
    using Expected = DocumentValueError::Expected;

public:
    void Fill(const Json& json, DocumentObject& object)
    {
        require(json.is_object(), Expected::Object, json);
        for (const Ptr<const MemberInfo> member : object.Class().StoredMembers()) {
            if (const Ptr<const Json> value = findValue(json.get_ref<const Json::object_t&>(), member->jsonKey)) {
                _path.push_back({member->jsonKey});
                readMember(*value, object, *member);
                _path.pop_back();
            }
        }
    }

private:
    /// A member by its key, or an element by its index.
    struct Step
    {
        std::string_view key;
        std::size_t index = 0;
    };

    void readMember(const Json& json, DocumentObject& owner, const MemberInfo& member)
    {
        const ValueType& type = *member.type;
        if (json.is_null() && (type.nullable || type.IsPlural() || !member.IsWritable())) {
            if (type.nullable && !member.get(owner).IsAbsent())
                set(owner, member, {});
        } else if (member.IsWritable()) {
            set(owner, member, read(json, type));
        } else if (type.kind == ValueKind::List) {
            forEachElement(json,
                           [&](const Json& element) { member.sequence->Append(owner, read(element, *type.element)); });
        } else if (type.kind == ValueKind::Extended) {
            readExtended(json, *member.get(owner).As<Ptr<ExtendedValues>>());
        } else {
            Fill(json, *member.get(owner).Object());
        }
    }

    /// The refusals of the lists name their item, but those of the setters need the place added.
    void set(DocumentObject& owner, const MemberInfo& member, const MemberValue& value) const
    {
        try {
            member.set(owner, value);
        } catch (const MissingArgumentError&) {
            std::string blank = fmt::format("{}.{}", owner.Class().Name(), member.name);
            const std::string message = fmt::format("{} must not be blank at {}.", blank, place());
            throw BlankMemberError(message, std::move(blank), path());
        } catch (const ArgumentError& error) {
            throw ArgumentError(fmt::format("{} (at {})", error.what(), place()));
        }
    }

    MemberValue read(const Json& json, const ValueType& type)
    {
        switch (type.kind) {
        case ValueKind::Flag:
            require(json.is_boolean(), Expected::Flag, json);
            return json.get<bool>();
        case ValueKind::Integer:
        case ValueKind::Enumeration:
            return readInteger<int>(json);
        case ValueKind::Long:
            return readInteger<std::int64_t>(json);
        case ValueKind::Date:
            return DateTime(readInteger<std::int64_t>(json));
        case ValueKind::Number:
            return readNumber(json);
        case ValueKind::Text:
            require(json.is_string(), Expected::Text, json);
            return json.get<std::string>();
        case ValueKind::Binary:
            return readBytes(json);
        case ValueKind::Object:
            return readObject(json, type.objectClass());
        case ValueKind::Array:
        case ValueKind::List:
            return readArray(json, *type.element);
        case ValueKind::Extended:
            break;
        }
        throw NotSupportedError("Extended values are read in place.");
    }

    template <class Integer>
    Integer readInteger(const Json& json) const
    {
        if (json.is_number_unsigned()) {
            if (std::in_range<Integer>(json.get<std::uint64_t>()))
                return json.get<Integer>();
        } else if (json.is_number_integer()) {
            if (std::in_range<Integer>(json.get<std::int64_t>()))
                return json.get<Integer>();
        } else if (json.is_number_float()) {
            const double number = json.get<double>();
            const auto lowest = static_cast<double>(std::numeric_limits<Integer>::min());
            if (number == std::trunc(number) && number >= lowest && number < -lowest)
                return static_cast<Integer>(number);
        }
        fail(Expected::WholeNumber, json, static_cast<int>(sizeof(Integer) * 8));
    }

    double readNumber(const Json& json) const
    {
        if (json.is_number())
            return json.get<double>();
        if (json == "NaN")
            return std::numeric_limits<double>::quiet_NaN();
        if (json == "Infinity")
            return std::numeric_limits<double>::infinity();
        require(json == "-Infinity", Expected::Number, json);
        return -std::numeric_limits<double>::infinity();
    }

    Bytes readBytes(const Json& json) const
    {
        std::optional<Bytes> bytes = json.is_string() ? FromBase64(json.get_ref<const std::string&>()) : std::nullopt;
        require(bytes.has_value(), Expected::Base64, json);
        return std::move(bytes).value();
    }

    Ref<DocumentObject> readObject(const Json& json, const ClassInfo& objectClass)
    {
        const Ref<DocumentObject> object = objectClass.Create();
        Fill(json, *object);
        return object;
    }

    MemberValue::Array readArray(const Json& json, const ValueType& elementType)
    {
        MemberValue::Array items;
        forEachElement(json, [&](const Json& element) { items.push_back(read(element, elementType)); });
        return items;
    }

    void readExtended(const Json& json, ExtendedValues& values)
    {
        require(json.is_object(), Expected::Object, json);
        for (const auto& [key, entry] : json.get_ref<const Json::object_t&>()) {
            _path.push_back({key});
            require(entry.is_object() || entry.is_null(), Expected::Object, entry);
            _path.pop_back();
        }
        if (values.IsEmpty())
            values.Entries() = json;
        else
            values.Entries().update(json);
    }

    template <class Action>
    void forEachElement(const Json& json, Action action)
    {
        require(json.is_array(), Expected::Array, json);
        for (std::size_t index = 0; index < json.size(); ++index) {
            _path.push_back({{}, index});
            action(json[index]);
            _path.pop_back();
        }
    }

    void require(bool holds, Expected expected, const Json& found) const
    {
        if (!holds)
            fail(expected, found);
    }

    [[noreturn]] void fail(Expected expected, const Json& found, int bits = 0) const
    {
        std::string actual = found.is_number() ? WriteJson(found) : found.type_name();
        const std::string wanted = expected == Expected::WholeNumber
                                       ? fmt::format("a whole number of {} bits", bits)
                                       : std::string(EXPECTED_TEXTS[static_cast<std::size_t>(expected)]);
        std::string message = fmt::format("Expected {} but found {} at {}.", wanted, actual, place());
        throw DocumentValueError(std::move(message), expected, bits, std::move(actual), path());
    }

    /// In the order of DocumentValueError::Expected; a whole number names its bits.
    static constexpr std::array<std::string_view, 7> EXPECTED_TEXTS{
        "true or false", "a text", "a whole number", "a number", "Base64", "an object", "an array"};

    /// Such as "layouts[0].stations[2].x"; empty at the top level.
    std::string path() const
    {
        std::string text;
        for (const Step& step : _path)
            text += step.key.empty() ? fmt::format("[{}]", step.index)
                                     : fmt::format("{}{}", text.empty() ? "" : ".", step.key);
        return text;
    }

    std::string place() const
    {
        std::string text = path();
        return text.empty() ? "the top level" : text;
    }

    std::vector<Step> _path;
};

} // namespace

void ReadObject(const Json& json, DocumentObject& object)
{
    ObjectReader().Fill(json, object);
}

} // namespace quorvik::models
