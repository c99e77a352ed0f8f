#pragma once

#include "models/document/core/document_object.h"

#include <QString>

namespace quorvik::app {

/// A document text as the interface shows it: an absent text is empty.
inline QString TextOf(const models::OptionalText& text)
{
    return QString::fromStdString(models::OrEmpty(text));
}

} // namespace quorvik::app
