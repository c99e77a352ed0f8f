#pragma once

#include "models/document/core/document_object.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>

namespace quorvik::models {

using Json = nlohmann::ordered_json;

/// The free-form values of an object: one JSON object for each application that keeps something there.
///
/// Member names are written in camel case and read as they stand, so give them a lower-case first letter.
class ExtendedValues
{
public:
    ExtendedValues();
    ExtendedValues(const ExtendedValues& other);
    ExtendedValues& operator=(const ExtendedValues& other);
    ~ExtendedValues();

    bool IsEmpty() const;

    /// All entries, as one JSON object.
    Json& Entries();
    const Json& Entries() const;

    /// This application's entry, made when it is missing. Making it changes the project: views use the Find family.
    Json& Own();

    /// A member of this application's entry; none when it is missing.
    Ptr<const Json> Find(std::string_view member) const;
    std::optional<double> FindNumber(std::string_view member) const;

private:
    std::unique_ptr<Json> _entries;
};

/// The second base of the classes that carry free-form values.
class Extensible
{
public:
    ExtendedValues& ExtendedValue() { return _extendedValue; }
    const ExtendedValues& ExtendedValue() const { return _extendedValue; }

    /// This application's entry of ExtendedValue; see ExtendedValues::Own.
    Json& Extended() { return _extendedValue.Own(); }

private:
    ExtendedValues _extendedValue;
};

} // namespace quorvik::models
