#pragma once

#include "base/ptr.h"
#include "base/ref.h"
#include "base/slot_map.h"
#include "base/slot_set.h"
#include "base/symbol.h"
#include "engine/plugins/contracts/i_agent_ex.h"
#include "engine/plugins/contracts/parameter_types.h"
#include "engine/plugins/decision/neutral_plug_in.h"
#include "engine/plugins/lcs/lcs_agent_unit_info.h"
#include "engine/plugins/lcs/product_uses.h"

#include <string_view>

namespace quorvik::engine {

class LcsConditionJudge;
class LcsConsumer;
class LcsConsumerInfo;

namespace LCS_VC {

/// The second life-cycle design: hands finished products to the members of consumer teams, brings the status values
/// of the parts up to date by the rules of the stations they leave, and routes them by those values.
class LcsVcAgent final : public NeutralPlugIn, public IAgentEx
{
public:
    static constexpr std::string_view CONSUMER_MASTER = "CONSUMER_MASTER";
    static constexpr std::string_view STATUS_MASTER = "STATUS_MASTER";
    static constexpr std::string_view PART_STATUS_MATTING_TABLE = "PART_STATUS_MATTING_TABLE";
    static constexpr std::string_view CONSUMER_STATUS_TABLE = "CONSUMER_STATUS_TABLE";
    static constexpr std::string_view ID = "ID";
    static constexpr std::string_view NUMBER_OF_CONSUMERS = "NUMBER_OF_CONSUMERS";
    static constexpr std::string_view DISTRIBUTION = "DISTRIBUTION";
    static constexpr std::string_view USAGE_TIME = "USAGE_TIME";
    static constexpr std::string_view VARIATION_IN_USAGE_TIME = "VARIATION_IN_USAGE_TIME";
    static constexpr std::string_view CONSUMER_ID = "CONSUMER_ID";
    static constexpr std::string_view GROUP = "GROUP";
    static constexpr std::string_view PART_ID = "PART_ID";
    static constexpr std::string_view STATUS = "STATUS";
    static constexpr std::string_view CONDITION = "CONDITION";
    static constexpr std::string_view STATUS_NAME = "STATUS_NAME";
    static constexpr std::string_view INITIAL_VALUE = "INITIAL_VALUE";
    static constexpr std::string_view ROUTE_CONDITION_TABLE = "ROUTE_CONDITION_TABLE";
    static constexpr std::string_view INITIALIZE_STATUS_UNIT = "INITIALIZE_STATUS_UNIT";
    static constexpr std::string_view UPDATE_STATUS_UNIT = "UPDATE_STATUS_UNIT";
    static constexpr std::string_view SELECT_PRODUCT_UNIT = "SELECT_PRODUCT_UNIT";
    static constexpr std::string_view SELECT_ROUTE_UNIT = "SELECT_ROUTE_UNIT";
    static constexpr std::string_view DEST_COND_SETTING_UNIT = "DESTINATION_CONDITION_SETTING_UNIT";

    using UnitTable = SlotMap<Symbol, Ref<LcsAgentUnitInfo>>;
    using ConditionTable = SlotMap<Symbol, Ref<LcsConditionJudge>>;

    LcsVcAgent() = default;

    /// The text of the first design, which the host never reads.
    Symbol AgentModel() const override;
    void Initialize(IAgent& /*agent*/, double /*startTime*/, int /*seed*/) override {}
    /// An empty plug-in: the agent's copy binds it to its model's controller and copies the rules into it.
    Ref<IAgentPlugIn> Clone() const override;

    Symbol SelectRoutingLogic(IModel& model, IAgent& agent, Symbol stationId, IToken& token) override;
    Tokens SelectProductLogic(IModel& model, IAgent& agent, Symbol stationId, const Tokens& offered) override;

    Ptr<IPlugInController> PlugInController() const override { return _plugInController; }
    void SetPlugInController(Ptr<IPlugInController> controller) override { _plugInController = controller; }
    LcsAgentUnitInfo& CreateLcsAgentUnitInfoIfNA(Symbol stationId) override;

    /// A condition for the parts that any team may take: for one part, or for every part without a part id.
    void SetRequiredPartCondition(Ref<LcsConditionJudge> condition, Symbol partName);

    const UnitTable& AgentUnitTable() const { return _agentUnitTable; }
    Ref<LcsConditionJudge> DefaultSelectPartCondition() const { return _defaultSelectPartCondition; }
    const ConditionTable& SelectPartConditionTable() const { return _selectPartConditionTable; }

    /// Gives `copy`, the plug-in of this one's agent in another model, that model's controller and copies of the rules
    /// bound to its teams.
    void TakeOverInto(LcsVcAgent& copy, Ptr<IPlugInController> controller) const;

private:
    bool isEnabledSelectPart(const LcsConsumerInfo& team, const IToken& token) const;
    static Ptr<const ParameterTable<std::string>> getAgentUnitParameterTable(const IAgent& agent, Symbol stationId,
                                                                             Symbol unitName, Symbol tableName);

    // Status values
    void initializeStatusValue(IToken& token) const;
    static void createStatusTableIfNA(IToken& token);
    Ptr<const SlotSet<Symbol>> getTargetStatusNames(const IToken& token) const;
    void tryUpdateStatusValuesFromConmponentParts(IToken& token) const;
    static void tryUpdateStatusValuesFromHistory(const List<Ref<IToken>>& components, const SlotSet<Symbol>& names,
                                                 IToken& token);
    void updateStatusValueOfPart(Symbol stationId, IToken& token);
    Ptr<const LcsAgentUnitInfo::Formulas> getUpdateStatusConditions(Symbol stationId, Symbol statusName,
                                                                    const IToken& token) const;
    static Ref<LcsCalculator> selectUpdateFomula(const IToken& token, const LcsAgentUnitInfo::Formulas& formulas);
    void removeMappingIfExist(IToken& token);
    Ref<LcsConsumer> selectProductConsumer(IToken& token) const;

    // Routing
    Symbol getDestinationId(const IAgent& agent, Symbol stationId, const IToken& token) const;
    Symbol getNextStationId(const IAgent& agent, Symbol stationId, const IToken& token, Symbol processId) const;
    Ptr<const LcsAgentUnitInfo::Conditions> createTransportConditionsIfNA(Symbol stationId, Symbol partId) const;

    // The controller's tables
    template <class Table>
    Ptr<Table> controllerTable(Symbol name) const;

    Ptr<IPlugInController> _plugInController;
    UnitTable _agentUnitTable;
    Ref<LcsConditionJudge> _defaultSelectPartCondition;
    ConditionTable _selectPartConditionTable;
    ProductUses<LcsConsumer> _productUses;
};

} // namespace LCS_VC
} // namespace quorvik::engine
