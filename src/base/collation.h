#pragma once

#include <string>
#include <string_view>

namespace quorvik {

// The one order in which texts are sorted for people: letters first, then accents, then case (lower first); digits
// one by one, so "St10" precedes "St9". It is the same whatever the user's locale, and total: texts that the rules
// cannot tell apart are ordered by their bytes.

/// Negative, zero or positive as `a` comes before, equals or comes after `b`.
int CompareText(std::string_view a, std::string_view b);

/// Bytes that order as the text does under CompareText.
std::string CollationKey(std::string_view text);

struct CollationLess
{
    bool operator()(std::string_view a, std::string_view b) const { return CompareText(a, b) < 0; }
};

} // namespace quorvik
