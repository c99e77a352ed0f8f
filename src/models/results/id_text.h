#pragma once

#include "base/symbol.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace quorvik::models {

/// An id that is written as text but is nearly always a number: a part's serial number or an order's index.
///
/// A run issues millions of them, so a number stays an integer until an output needs its digits. The few ids that are
/// names (a plug-in agent's) are symbols, and like a symbol the id may be absent or empty. A number never equals a
/// name.
class IdText
{
public:
    IdText() = default;
    IdText(int number) : _number(number) {}
    IdText(std::optional<int> number) : _number(number) {}
    IdText(Symbol name) : _name(name) {}

    bool IsAbsent() const { return !_number && _name.IsAbsent(); }
    /// Absent, or the empty name.
    bool IsEmpty() const { return !_number && _name.IsEmpty(); }
    std::optional<int> Number() const { return _number; }
    /// The digits or the name; empty when absent.
    std::string Text() const { return _number ? std::to_string(*_number) : std::string(_name.Text()); }
    std::size_t Hash() const { return _number ? std::hash<int>()(*_number) : std::hash<Symbol>()(_name); }

    bool operator==(const IdText&) const = default;

private:
    Symbol _name;
    std::optional<int> _number;
};

} // namespace quorvik::models

template <>
struct std::hash<quorvik::models::IdText>
{
    std::size_t operator()(const quorvik::models::IdText& id) const { return id.Hash(); }
};
