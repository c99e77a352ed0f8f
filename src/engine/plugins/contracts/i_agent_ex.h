#pragma once

#include "base/ptr.h"
#include "base/symbol.h"

namespace quorvik::engine {

class IPlugInController;
class LcsAgentUnitInfo;

/// What a decision plug-in that works with a controller offers besides `IAgentPlugIn`.
class IAgentEx
{
public:
    virtual ~IAgentEx() = default;

    virtual Ptr<IPlugInController> PlugInController() const = 0;
    virtual void SetPlugInController(Ptr<IPlugInController> controller) = 0;
    /// The plug-in's information on the station, made on the first request.
    virtual LcsAgentUnitInfo& CreateLcsAgentUnitInfoIfNA(Symbol stationId) = 0;
};

} // namespace quorvik::engine
