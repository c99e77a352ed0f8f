#include "base/camel_case.h"
#include "base/json_writer.h"
#include "models/document/json/document_json.h"

#include <nlohmann/json.hpp>

namespace quorvik::models {

namespace {

enum class Keys
{
    AsTheyAre,
    CamelCased
};

void writeTree(JsonWriter& out, const Json& value, Keys keys)
{
    if (value.is_object()) {
        out.BeginObject();
        for (const auto& [key, member] : value.get_ref<const Json::object_t&>()) {
            out.Key(keys == Keys::CamelCased ? ToCamelCase(key) : key);
            writeTree(out, member, keys);
        }
        out.EndObject();
    } else if (value.is_array()) {
        out.BeginArray();
        for (const Json& element : value)
            writeTree(out, element, keys);
        out.EndArray();
    } else if (value.is_string()) {
        out.Value(std::string_view(value.get_ref<const std::string&>()));
    } else if (value.is_number_float()) {
        out.Value(value.get<double>());
    } else if (value.is_number_unsigned()) {
        out.Value(value.get<std::uint64_t>());
    } else if (value.is_number_integer()) {
        out.Value(value.get<std::int64_t>());
    } else if (value.is_boolean()) {
        out.Value(value.get<bool>());
    } else {
        out.Null();
    }
}

/// Writes the objects of a document by their member tables. Its call operators visit a MemberValue.
class ObjectWriter
{
public:
    explicit ObjectWriter(const JsonForm& form) : _form(form) {}
    ObjectWriter(const JsonForm& form, std::ostream& out) : _form(form), _out(out) {}

    std::string TakeText() { return _out.TakeText(); }
    void Flush() { _out.Flush(); }

    void Write(DocumentObject& object)
    {
        _out.BeginObject();
        for (const Ptr<const MemberInfo> member : object.Class().StoredMembers()) {
            const MemberValue value = member->get(object);
            if (isWritten(*member, {object, value, _form})) {
                _out.Key(member->jsonKey);
                std::visit(*this, value.Content());
            }
        }
        _out.EndObject();
    }

    void operator()(std::monostate) { _out.Null(); }
    void operator()(const std::string& text) { _out.Value(std::string_view(text)); }
    void operator()(DateTime date) { _out.Value(date.Ticks()); }
    void operator()(const Bytes& bytes) { (*this)(ToBase64(bytes)); }
    void operator()(const Ref<DocumentObject>& object) { Write(*object); }
    void operator()(Ptr<ExtendedValues> values) { writeTree(_out, std::as_const(*values).Entries(), Keys::CamelCased); }

    template <class Number>
    requires std::is_arithmetic_v<Number>
    void operator()(Number number) { _out.Value(number); }

    void operator()(const MemberValue::Array& items)
    {
        _out.BeginArray();
        for (const MemberValue& item : items)
            if (!item.IsAbsent())
                std::visit(*this, item.Content());
        _out.EndArray();
    }

private:
    bool isWritten(const MemberInfo& member, const WriteCase& written) const
    {
        if (!_form.forPatch && written.value.IsAbsent())
            return false;
        const WriteRule rule = _form.forPatch ? member.patchRule : member.storageRule;
        return !rule || rule(written);
    }

    JsonForm _form;
    JsonWriter _out;
};

} // namespace

std::string WriteJson(const Json& value)
{
    JsonWriter out;
    writeTree(out, value, Keys::AsTheyAre);
    return out.TakeText();
}

std::string WriteObject(DocumentObject& object, const JsonForm& form)
{
    ObjectWriter writer(form);
    writer.Write(object);
    return writer.TakeText();
}

void WriteObject(DocumentObject& object, const JsonForm& form, std::ostream& out)
{
    ObjectWriter writer(form, out);
    writer.Write(object);
    writer.Flush();
}

} // namespace quorvik::models
