/*
 * Spells single values as report text and takes single fields out of tab-separated text.
 */
#include "models/reports/report_text.h"

#include "base/errors.h"
#include "base/number_text.h"

namespace quorvik::models {

std::string Quoted(std::string_view text)
{
    return fmt::format("\"{}\"", text);
}

std::string SurroundDoubleQuatationIfNotNull(Symbol text)
{
    return text.IsEmpty() ? std::string() : Quoted(text.Text());
}

std::string NameWithId(Symbol name, Symbol id)
{
    return fmt::format("{}({})", name, id);
}

void AppendValue(std::string& text, int value)
{
    // The characters live inside this object, so it must last until they are appended.
    const fmt::format_int digits(value);
    text.append(digits.data(), digits.size());
}

void AppendValue(std::string& text, double value)
{
    text += NumberText(value);
}

void AppendValue(std::string& text, const IdText& value)
{
    text += value.Text();
}

std::optional<std::string_view> FindTabField(std::string_view text, int index)
{
    // Each round cuts one field off the front: for index 1, "a", "b" and "c" become "b" and "c".
    for (; index > 0; --index) {
        const std::size_t tab = text.find('\t');
        if (tab == std::string_view::npos)
            return std::nullopt;
        text.remove_prefix(tab + 1);
    }
    // Without a further tab the rest of the text is the field. An empty field counts as present,
    // not as absent.
    return text.substr(0, text.find('\t'));
}

std::string_view TabField(std::string_view text, int index)
{
    if (const auto field = FindTabField(text, index))
        return *field;
    throw FormatError(fmt::format("\"{}\" has fewer than {} tab-separated fields.", text, index + 1));
}

} // namespace quorvik::models
