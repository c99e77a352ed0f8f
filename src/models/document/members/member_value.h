#pragma once

#include "base/date_time.h"
#include "models/document/core/extended_values.h"

#include <variant>

namespace quorvik::models {

/// The value of any member of any document class. Enumerations are ints; lists and arrays are Arrays.
class MemberValue
{
public:
    using Array = std::vector<MemberValue>;
    using Variant = std::variant<std::monostate, bool, int, std::int64_t, double, std::string, DateTime,
                                 Ref<DocumentObject>, Array, Bytes, Ptr<ExtendedValues>>;

    /// The absent value.
    MemberValue() = default;
    MemberValue(bool flag) : _value(flag) {}
    MemberValue(int number) : _value(number) {}
    MemberValue(std::int64_t number) : _value(number) {}
    MemberValue(double number) : _value(number) {}
    MemberValue(std::string text) : _value(std::move(text)) {}
    MemberValue(const char* text) : _value(std::string(text)) {}
    MemberValue(DateTime date) : _value(date) {}
    MemberValue(Array items) : _value(std::move(items)) {}
    MemberValue(Bytes bytes) : _value(std::move(bytes)) {}
    MemberValue(Ptr<ExtendedValues> values) : _value(values) {}

    /// An empty reference gives the absent value.
    template <class T>
    MemberValue(Ref<T> object)
    {
        if (object)
            _value = Ref<DocumentObject>(std::move(object));
    }

    bool IsAbsent() const { return Is<std::monostate>(); }

    template <class T>
    bool Is() const
    {
        return std::holds_alternative<T>(_value);
    }

    /// The value as a T; throws when it is something else.
    template <class T>
    const T& As() const
    {
        if (!Is<T>())
            ThrowCastError();
        return std::get<T>(_value);
    }

    /// The object; empty for the absent value.
    Ref<DocumentObject> Object() const { return IsAbsent() ? nullptr : As<Ref<DocumentObject>>(); }

    /// For std::visit.
    const Variant& Content() const { return _value; }

    friend bool operator==(const MemberValue& a, const MemberValue& b) { return a._value == b._value; }

private:
    Variant _value;
};

} // namespace quorvik::models
