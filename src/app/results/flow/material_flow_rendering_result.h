#pragma once

#include "base/list.h"
#include "base/ref.h"
#include "models/results/logs.h"

#include <optional>

namespace quorvik::models {
class Agent;
class Member;
class RenderingResult;
} // namespace quorvik::models

namespace quorvik::app {

/// A run result as the material-flow views receive it, with the members the project had when the result came, so
/// that the asset choice lists the assets of that run.
class MaterialFlowRenderingResult
{
public:
    explicit MaterialFlowRenderingResult(Ref<models::RenderingResult> result) : RenderingResult(std::move(result)) {}

    /// Set until the asset choice has made its rows for this result.
    bool FirstInit = true;
    Ref<models::RenderingResult> RenderingResult;
    /// Not filled by the views that read this result.
    std::optional<List<models::StatusLog>> StatusLogs;
    List<Ref<models::Agent>> Agents;
    List<Ref<models::Member>> Members;
};

} // namespace quorvik::app
