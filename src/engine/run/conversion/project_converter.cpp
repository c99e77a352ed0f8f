// Kept apart from the run driver, so that the driver can be built and tried without the converter.
#include "engine/run/project_converter.h"

#include "engine/convert/converter.h"
#include "engine/model/cpn_model.h"

namespace quorvik::engine {

ConvertFunction ProjectConverter()
{
    return [](const std::stop_token& token, models::Project& project, models::RenderingResult& result,
              std::optional<std::int64_t> room) { return Converter().Execute(token, project, result, room); };
}

} // namespace quorvik::engine
