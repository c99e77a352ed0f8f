/*
 * Stores the new picture data first, then signals, so listeners read the new value.
 */
#include "models/document/layouts/image_info.h"

namespace quorvik::models {

void ImageInfo::SetData(const std::optional<Bytes>& data)
{
    _data = data;
    DataUpdated.Emit();
}

} // namespace quorvik::models
