#include "service/qvk_service.h"

#include "base/not_built.h"

namespace quorvik::service {

QCoro::Task<> QVKService::ExecRenderingAsync(Ref<models::RenderingResult>, Ref<models::Project>, OptionalText)
{
    NotBuilt("QVKService::ExecRenderingAsync");
    co_return;
}

void QVKService::Execute(Ref<models::RenderingResult>, Ref<models::Project>, OptionalText)
{
    NotBuilt("QVKService::Execute");
}

void QVKService::ClearCache()
{
    NotBuilt("QVKService::ClearCache");
}

} // namespace quorvik::service
