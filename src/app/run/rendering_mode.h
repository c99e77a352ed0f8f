#pragma once

#include "base/list.h"
#include "base/ref.h"
#include "models/results/exec_mode.h"

#include <functional>
#include <optional>
#include <string>

namespace quorvik::models {
class Order;
class Project;
} // namespace quorvik::models

namespace quorvik::app {

/// The four switches of the run-parameter pane that shape what a run includes.
struct RenderingSwitches
{
    /// Keep the stations' initial stocks.
    bool Initial = true;
    /// Keep the buffer capacities.
    bool Buffer = true;
    /// Keep the assignments of assets to activities.
    bool Agent = true;
    /// Trace only the first part of each lot.
    bool FirstLot = true;
};

/// What a run is asked to collect and on which version of the project it runs.
class RenderingMode
{
public:
    /// Everything but lead times; with first lots only, also without the full material flow and the order times.
    static models::ExecMode GetRenderingMode(bool firstLot);

    /// The JSON Patch that turns the project into the one to run, or nothing when it runs as it is. The changes are
    /// made on a copy, so the project keeps its stocks, buffers and assignments.
    static std::optional<std::string>
    ApplyRenderingMode(models::Project& project, const RenderingSwitches& switches,
                       const std::function<Ref<models::Project>(models::Project&)>& clone);

    /// Production processes whose one end process is not marked final, although it evidently is. With `apply` they
    /// are marked; without, the answer comes at the first one found.
    static bool NeedTerminationProcess(models::Project& project, bool apply);

    /// The orders by start time, stable, those without one first.
    static List<Ref<models::Order>> SortedByStart(const List<Ref<models::Order>>& orders);
};

} // namespace quorvik::app
