#pragma once

#include "models/document/core/document_object.h"

#include <QString>

#include <optional>

namespace quorvik::app {

/// A stored text as a cell shows it: an absent text is empty.
inline QString TextOf(const models::OptionalText& value)
{
    return value ? QString::fromStdString(*value) : QString();
}

} // namespace quorvik::app
