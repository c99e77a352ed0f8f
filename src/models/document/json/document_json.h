#pragma once

#include "base/errors.h"
#include "models/document/core/document_object.h"
#include "models/document/members/class_info.h"

#include <iosfwd>
#include <stop_token>
#include <string>

namespace quorvik::models {

/// Nothing that is read may nest deeper, so that walking it can recurse.
inline constexpr int MAX_JSON_DEPTH = 64;

/// Text that is no JSON, with where its reading stopped, so that a user can be told in the user's own words.
class JsonSyntaxError : public FormatError
{
public:
    enum class Fault
    {
        /// Something other than JSON stands at the place.
        Damaged,
        /// The text ends before its JSON does.
        CutShort,
        /// Containers nest more than MAX_JSON_DEPTH levels deep.
        TooDeep,
    };

    JsonSyntaxError(std::string message, Fault fault, std::size_t line, std::size_t column)
        : FormatError(std::move(message)), _fault(fault), _line(line), _column(column)
    {
    }

    Fault Kind() const { return _fault; }
    /// Where the reading stopped, from 1; the column counts characters.
    std::size_t Line() const { return _line; }
    std::size_t Column() const { return _column; }

private:
    Fault _fault;
    std::size_t _line;
    std::size_t _column;
};

/// A value of a document that is not of the kind its place takes, with what stood there and where, so that a user can
/// be told in the user's own words.
class DocumentValueError : public FormatError
{
public:
    enum class Expected
    {
        Flag,
        Text,
        /// A whole number of Bits() bits.
        WholeNumber,
        Number,
        Base64,
        Object,
        Array,
    };

    DocumentValueError(std::string message, Expected expected, int bits, std::string found, std::string place)
        : FormatError(std::move(message)), _expected(expected), _bits(bits), _found(std::move(found)),
          _place(std::move(place))
    {
    }

    Expected Wanted() const { return _expected; }
    int Bits() const { return _bits; }
    /// A number as the document has it, else the kind of value that stood there ("null", "string", "object" ...).
    const std::string& Found() const { return _found; }
    /// Such as "layouts[0].stations[2].x"; empty at the top level.
    const std::string& Place() const { return _place; }

private:
    Expected _expected;
    int _bits;
    std::string _found;
    std::string _place;
};

/// A name or id that a document leaves blank, with where.
class BlankMemberError : public MissingArgumentError
{
public:
    BlankMemberError(const std::string& message, std::string member, std::string place)
        : MissingArgumentError(message), _member(std::move(member)), _place(std::move(place))
    {
    }

    /// Such as "Process.Name".
    const std::string& Member() const { return _member; }
    /// Such as "processes[0]"; empty at the top level.
    const std::string& Place() const { return _place; }

private:
    std::string _member;
    std::string _place;
};

/// Parses untrusted text. Raises a JsonSyntaxError that says what is wrong and where, and a CancelledError once the
/// cancellation is asked for: a text of a hundred megabytes takes a while.
Json ParseJson(std::string_view text, const std::stop_token& cancellation = {});

/// The value as text without white space, with numbers as the document has them.
std::string WriteJson(const Json& value);

/// Any object of the document as text, by its member table. Projects are written by Project::SerializeToJson.
std::string WriteObject(DocumentObject& object, const JsonForm& form = {});
/// The same text, passed on to `out` as it is written.
void WriteObject(DocumentObject& object, const JsonForm& form, std::ostream& out);

/// Fills `object` from a JSON object, by its member table. Keys match in any case, and unknown ones are ignored.
void ReadObject(const Json& json, DocumentObject& object);

/// A new T, such as an AgentModel or an IconData, from a JSON object.
template <class T>
Ref<T> ReadObject(const Json& json)
{
    const Ref<T> object = MakeRef<T>();
    ReadObject(json, *object);
    return object;
}

} // namespace quorvik::models
