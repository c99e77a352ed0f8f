/*
 * Small helpers that let callers treat absent and empty texts alike, and one that tests a time
 * stamp by making a date of it.
 */
#include "models/document/core/document_object.h"

#include "base/date_time.h"
#include "base/text.h"

namespace quorvik::models {

const std::string& OrEmpty(const OptionalText& text)
{
    // Static because a reference to it is returned. A present text is not copied, so the result
    // lives only as long as `text`.
    static const std::string EMPTY;
    return text ? text.value() : EMPTY;
}

bool IsAbsentOrBlank(const OptionalText& text)
{
    return IsBlank(OrEmpty(text));
}

OptionalText UnlessEmpty(const OptionalText& text)
{
    return OrEmpty(text).empty() ? std::nullopt : text;
}

std::optional<std::int64_t> CheckedTicks(std::optional<std::int64_t> ticks)
{
    return ticks ? std::optional(DateTime(ticks.value()).Ticks()) : std::nullopt;
}

} // namespace quorvik::models
