#pragma once

#include "base/slot_map.h"
#include "base/slot_set.h"
#include "engine/plugins/decision/defective_distribution.h"
#include "engine/plugins/decision/neutral_plug_in.h"

#include <optional>
#include <utility>

namespace quorvik::engine {

/// The decision of an agent that takes parts away from inspection stations: each part is found good or defective by
/// its station's law and goes to a station with a good-part or a defect-part unit. A defect may put the agent into a
/// caution mode, in which a number of the following parts, good or not, go to the caution ports.
class DefectInspector : public NeutralPlugIn
{
public:
    /// The inspection settings of one station.
    struct RoutingInfo
    {
        DefectiveDistribution DefectiveDist;
        bool SwitchCaution = false;
    };

    DefectInspector() = default;

    Symbol AgentModel() const override;
    void Initialize(IAgent& agent, double startTime, int seed) override;
    Ref<IAgentPlugIn> Clone() const override;

    Symbol SelectRoutingLogic(IModel& model, IAgent& agent, Symbol stationId, IToken& token) override;

    // What the inspector has set, for the tests
    const std::optional<SlotSet<Symbol>>& CautionPlaceIds() const { return _cautionPlaceIds; }
    int CautionCount() const { return _nCautionCount; }
    bool IsCautionMode() const { return _bCautionMode; }
    Ptr<const RoutingInfo> FindRoutingInfo(Symbol stationId) const { return _routeInfos.Find(stationId); }

private:
    using ProcessPairs = List<std::pair<Symbol, Symbol>>;

    static std::optional<SlotSet<Symbol>> GetCautionDesignedPortIds(IAgent& agent);
    RoutingInfo& SetInspectionUnitParams(IModel& model, IAgent& agent, Symbol stationId);
    Symbol SelectNext(IAgent& agent, bool good, bool switchCaution, const ProcessPairs& pairs);
    Symbol SelectNextOnCautionMode(IAgent& agent, bool good, const ProcessPairs& pairs);

    std::optional<SlotSet<Symbol>> _cautionPlaceIds;
    int _nCautionCount = 0;
    int _nActualCount = 0;
    bool _bCautionMode = false;
    SlotMap<Symbol, RoutingInfo> _routeInfos;
};

} // namespace quorvik::engine
