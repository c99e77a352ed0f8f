#pragma once

#include "base/ref.h"
#include "base/symbol.h"
#include "engine/kernel/kernel_types.h"

#include <string>

namespace quorvik::engine {

struct ActivityStatusLogParameters;

/// What a model is told about its runs when it is built. Times are simulated seconds.
struct ModelSettings
{
    std::string Project = {};
    engine::UnitOfLength UnitOfLength = engine::UnitOfLength::m;
    int Seed = 0;
    double SimulationStartTime = 0.0;
    double OutStartTime = -1.0; ///< When the logs begin; negative for the start of the run.
    double Sampling = 1.0;      ///< Between two part logs.
    double DataInterval = 60.0; ///< Between two statistical samples.
    double Period = 86400.0;    ///< The time at which the run ends.
    Ref<engine::ActivityStatusLogParameters> ActivityStatusLogParameters = nullptr; ///< None for no such log.
    SimMode Mode = SimMode::Mining_Min;
    Symbol UnitOfTime = "SECOND"_sym;
};

} // namespace quorvik::engine
