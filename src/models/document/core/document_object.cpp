#include "models/document/core/document_object.h"

#include "base/text.h"

namespace quorvik::models {

const std::string& OrEmpty(const OptionalText& text)
{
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

} // namespace quorvik::models
