#pragma once

#include "models/document/core/document_object.h"

namespace quorvik::models {

/// The bits of IconData::Type.
namespace ImageType {
inline constexpr int Member = 0x100;
inline constexpr int Device = 0x200;
inline constexpr int Parts = 0x300;
inline constexpr int CategoryMask = 0xFF00;
inline constexpr int DataMask = 0xFF;
inline constexpr int UserMask = 0x80;
inline constexpr int SequenceMask = 0x7F;
} // namespace ImageType

/// One icon image of the account, as the service delivers it.
struct IconData : DocumentObject
{
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    int Id = 0;
    int Type = 0;
    OptionalText Name;
    OptionalText Desc;
    std::optional<Bytes> Data;
};

/// The account's icons. The service and all its projects share one list object.
using IconCatalogue = List<Ref<IconData>>;

} // namespace quorvik::models
