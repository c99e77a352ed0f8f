#pragma once

#include "base/list.h"
#include "base/slot_map.h"
#include "engine/plugins/decision/neutral_plug_in.h"

#include <optional>
#include <string_view>

namespace quorvik::engine {

class IActivity;

/// The decision of an agent that chooses, for each waiting part, one of the transports that may carry it from the
/// station, by an ordered list of conditions set for the station or for the whole agent. A destination that holds an
/// incomplete set of the part is taken at once, and one that holds more complete sets of the process's other inputs
/// is preferred before any condition.
class SetSelectConditionAgent : public NeutralPlugIn
{
public:
    /// A condition turns a candidate destination into a number; the smaller, the better.
    enum class ConditionType
    {
        SameLotOrZeroStock = 0, ///< "LSSZ": where the order's earlier parts went, else an empty station.
        MinWorkTime = 1,        ///< "MNWT"
        MinOperationTime = 2,   ///< "MNOP"
        MinStockSize = 3,       ///< "MNSS"
        MinSetupTime = 4,       ///< "MNST"
        MaxToolingLife = 5,     ///< "MXTL"
        Priority = 6,           ///< "PRTY": the priority of the destination's priority unit.
    };

    using Conditions = List<ConditionType>;

    /// The conditions of a list such as "MNWT,LSSZ", in the order written. A piece that, in upper case, is not
    /// exactly one of the codes is left out; pieces are not trimmed.
    static Conditions createSelectConditions(std::string_view text);
    /// The code of a condition, as a user writes it.
    static std::string_view ConditionCode(ConditionType condition);

    Symbol AgentModel() const override;
    void Initialize(IAgent& agent, double startTime, int seed) override;
    Ref<IAgentPlugIn> Clone() const override;

    Symbol SelectRoutingLogic(IModel& model, IAgent& agent, Symbol stationId, IToken& token) override;

    /// The destination that the order's first part was sent to by the same-lot rule; none before that.
    Symbol RoutedStationByLssz(Symbol processId, int orderIndex) const;

private:
    using Activities = List<Ptr<IActivity>>;
    using Values = List<double>;

    Ptr<IActivity> selectNextActivity(IModel& model, IAgent& agent, IToken& token, const Activities& activities,
                                      Symbol stationId, Symbol processId, double now);
    Ptr<IActivity> selectNextBySelectConditions(IModel& model, IAgent& agent, IToken& token,
                                                const Activities& candidates, Symbol stationId);
    bool calculateEvaluateValues(IModel& model, IAgent& agent, IToken& token, IActivity& activity,
                                 const Conditions& conditions, int lot);
    Ptr<IActivity> selectTargetActivity(Ptr<IActivity> best, Ptr<IActivity> candidate);
    const Conditions& getSelectCondition(IAgent& agent, Symbol stationId);
    double calculateLsszValue(IModel& model, IActivity& activity, IToken& token) const;
    void setRoutedStationByLssz(Symbol processId, int orderIndex, Symbol stationId);

    Activities _targetActs;
    Activities _subTargetActs;
    std::optional<Conditions> _defaultSelectConditions;
    SlotMap<Symbol, Conditions> _selectConditionsTable;
    Values _targetConditionValues;
    Values _conditionValues;
    SlotMap<Symbol, bool> _hasLsszStationTable;
    std::optional<SlotMap<Symbol, SlotMap<int, Symbol>>> _routedLotByLssz;
};

} // namespace quorvik::engine
