#pragma once

#include "models/document/core/document_object.h"

namespace quorvik::models {

/// A named web link on a station or a process.
struct Hyperlink : DocumentObject
{
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    OptionalText Name;
    OptionalText Href;
};

} // namespace quorvik::models
