#pragma once

#include "base/list.h"
#include "base/ptr.h"
#include "base/ref.h"
#include "base/slot_map.h"
#include "base/slot_set.h"
#include "base/symbol.h"
#include "engine/plugins/contracts/i_plug_in_controller.h"
#include "engine/plugins/contracts/parameter_types.h"
#include "engine/plugins/lcs/lcs_agent_unit_info.h"
#include "engine/support/randomizer.h"

#include <string>
#include <string_view>
#include <utility>

namespace quorvik::engine {

class BaseAgent;
class CpnModel;
class IAgent;
class IAgentEx;
class IAgentUnit;
class LcsConditionJudge;
class LcsStatusInfo;

/// The master tables that the second life-cycle agents of one model share: the consumer teams with their members,
/// the statuses and their initial values, and which statuses each part carries. Filled once from the agents' tables
/// when the model is built; each run works on its own copy.
class BaseAgentController final : public IPlugInController
{
public:
    /// By part id, the status names in the order of their columns.
    using PartStatusTable = SlotMap<Symbol, SlotSet<Symbol>>;
    using StatusInfoTable = SlotMap<Symbol, Ref<LcsStatusInfo>>;
    using ConsumerTable = LcsAgentUnitInfo::ConsumerTable;
    /// A team's condition for every part, and those for single parts.
    using RequiredPartConditions = std::pair<Ref<LcsConditionJudge>, SlotMap<Symbol, Ref<LcsConditionJudge>>>;

    static constexpr std::string_view CONSUMER_MASTER = "CONSUMER_MASTER";
    static constexpr std::string_view CONSUMER_STATUS_TABLE = "CONSUMER_STATUS_TABLE";
    static constexpr std::string_view STATUS_MASTER = "STATUS_MASTER";
    static constexpr std::string_view PART_STATUS_MATTING_TABLE = "PART_STATUS_MATTING_TABLE";
    static constexpr std::string_view ID = "ID";
    static constexpr std::string_view NUMBER_OF_CONSUMERS = "NUMBER_OF_CONSUMERS";
    static constexpr std::string_view DISTRIBUTION = "DISTRIBUTION";
    static constexpr std::string_view USAGE_TIME = "USAGE_TIME";
    static constexpr std::string_view VARIATION_IN_USAGE_TIME = "VARIATION_IN_USAGE_TIME";
    /// Spelt so in stored projects.
    static constexpr std::string_view REQUIRED_UPDATE = "REQUIRED_UPATE";
    static constexpr std::string_view CONSUMER_ID = "CONSUMER_ID";
    static constexpr std::string_view PART_ID = "PART_ID";
    static constexpr std::string_view STATUS = "STATUS";
    static constexpr std::string_view CONDITION = "CONDITION";
    static constexpr std::string_view CALCULATION = "CALCULATION";
    static constexpr std::string_view STATUS_NAME = "STATUS_NAME";
    static constexpr std::string_view INITIAL_VALUE = "INITIAL_VALUE";
    /// Spelt so in stored projects.
    static constexpr std::string_view FOMULA_TABLE = "FOMULA_TABLE";
    static constexpr std::string_view ROUTE_CONDITION_TABLE = "ROUTE_CONDITION_TABLE";
    static constexpr std::string_view UPDATE_STATUS_UNIT = "UPDATE_STATUS_UNIT";
    static constexpr std::string_view DEST_COND_SETTING_UNIT = "DESTINATION_CONDITION_SETTING_UNIT";
    /// The only controller that the converter makes, for the agents of the second life-cycle design.
    static constexpr std::string_view LCS_VC2_AGENT = "LCS_VC2_AGENT";

    BaseAgentController(Symbol id, Symbol name, int seed);
    BaseAgentController(const BaseAgentController&) = delete;
    BaseAgentController& operator=(const BaseAgentController&) = delete;

    Symbol Id() const { return _id; }
    Symbol Name() const { return _name; }
    int Seed() const { return _seed; }
    /// Every team of the controller draws its usage times from it.
    Randomizer& Random() { return _random; }

    PartStatusTable& GetPartStatusTable() { return _partStatusTable; }
    StatusInfoTable& GetStatusInfoTable() { return _statusInfoTable; }
    ConsumerTable& LcsConsumerTable() { return _lcsConsumerTable; }

    /// The live table: a `Ptr` to the part statuses, the status master or the consumer teams; empty for other names.
    std::any GetParameters(Symbol name) override;

    /// Reads the master tables of the agents, in their order, and files their stations' rules with their plug-ins.
    void Initialize(const List<Ptr<BaseAgent>>& agents);
    /// The same for one agent; its plug-in takes the station rules, none takes nothing.
    void InitializeAgent(const IAgent& agent, Ptr<IAgentEx> plugIn);

    /// A copy in `model`, with a generator started afresh from the seed of `model` and copies of every table.
    Ptr<BaseAgentController> Clone(CpnModel& model) const;
    /// The tables as tab-separated text, a section each.
    std::string OutputResult() const;

private:
    void createConsumersMaster(const ParameterTable<std::string>& texts, const ParameterTable<double>& reals,
                               const ParameterTable<int>& integers, const ParameterTable<bool>& booleans,
                               const ParameterTable<std::string>& conditions);
    static RequiredPartConditions createRequiredPartConditions(const ParameterTable<std::string>& rows, Symbol teamId);
    void createStatusMaster(const ParameterTable<std::string>& texts, const ParameterTable<double>& reals);
    void createPartStatusTable(const ParameterTable<std::string>& texts);
    void createUpdateStatusTable(IAgentEx& plugIn, const IAgentUnit& unit);
    void creatSelectRouteConditions(IAgentEx& plugIn, const IAgentUnit& unit);
    /// The members' first usage times are drawn as the teams are made, from the seed of the model converted, and its
    /// copies keep them. A copy of another seed draws them as the teams made with its own seed would have, and then
    /// starts its generator afresh, as every copy does.
    void drawFirstUsageTimes();

    Symbol _id;
    Symbol _name;
    int _seed;
    Randomizer _random;
    PartStatusTable _partStatusTable;
    StatusInfoTable _statusInfoTable;
    ConsumerTable _lcsConsumerTable;
};

} // namespace quorvik::engine
