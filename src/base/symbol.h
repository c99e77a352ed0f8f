#pragma once

#include <algorithm>
#include <compare>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace quorvik {

/// An interned text of pointer size, for ids and names: copying, comparing for equality and hashing cost next to
/// nothing. Making one takes a lock, so symbols are made while a model is built, not while it runs.
///
/// A symbol can be absent, which differs from the empty text. Symbols order by the collation, the absent one first;
/// the collation key of a text is worked out when it is first compared, since most symbols are never sorted.
class Symbol
{
public:
    constexpr Symbol() = default;
    explicit Symbol(std::string_view text);

    bool IsAbsent() const { return _entry == nullptr; }
    bool IsPresent() const { return _entry != nullptr; }
    /// Absent, or the empty text.
    bool IsEmpty() const { return !_entry || _entry->text.empty(); }

    /// Empty for the absent symbol. The text lives as long as the process.
    const std::string& Text() const { return _entry ? _entry->text : noText(); }

    friend bool operator==(Symbol a, Symbol b) { return a._entry == b._entry; }
    friend bool operator==(Symbol a, std::string_view text) { return a._entry && a._entry->text == text; }
    friend std::strong_ordering operator<=>(Symbol a, Symbol b) { return a.compare(b); }

private:
    friend struct std::hash<Symbol>;

    struct Entry
    {
        std::string text;
    };
    struct KeyedEntry; ///< An entry with its collation key, as the pool keeps it.

    static const Entry* intern(std::string_view text);
    static const std::string& noText();
    std::strong_ordering compare(Symbol other) const;

    const Entry* _entry = nullptr;
};

std::ostream& operator<<(std::ostream& out, Symbol symbol);

/// A string literal as a template argument.
template <std::size_t N>
struct SymbolLiteral
{
    constexpr SymbolLiteral(const char (&literal)[N]) { std::copy_n(literal, N, text); }

    char text[N];
};

/// "WORK"_sym is interned once, the first time it is reached.
template <SymbolLiteral LITERAL>
Symbol operator""_sym()
{
    static const Symbol symbol(std::string_view(LITERAL.text, sizeof LITERAL.text - 1));
    return symbol;
}

} // namespace quorvik

template <>
struct std::hash<quorvik::Symbol>
{
    std::size_t operator()(quorvik::Symbol symbol) const noexcept { return std::hash<const void*>()(symbol._entry); }
};

template <>
struct fmt::formatter<quorvik::Symbol> : fmt::formatter<fmt::string_view>
{
    template <class Context>
    auto format(quorvik::Symbol symbol, Context& context) const
    {
        return fmt::formatter<fmt::string_view>::format(symbol.Text(), context);
    }
};
