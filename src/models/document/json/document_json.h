#pragma once

#include "models/document/members/class_info.h"

#include <iosfwd>
#include <stop_token>

namespace quorvik::models {

/// Nothing that is read may nest deeper, so that walking it can recurse.
inline constexpr int MAX_JSON_DEPTH = 64;

/// Parses untrusted text. Raises a FormatError that says what is wrong and where, and a CancelledError once the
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
