#pragma once

#include "base/ptr.h"
#include "base/ref.h"
#include "base/slot_map.h"
#include "base/slot_set.h"
#include "base/symbol.h"
#include "engine/plugins/contracts/i_token.h"
#include "engine/plugins/contracts/parameter_types.h"
#include "engine/plugins/decision/neutral_plug_in.h"
#include "engine/plugins/lcs/product_uses.h"
#include "engine/support/randomizer.h"

#include <array>
#include <memory>
#include <optional>
#include <string_view>

namespace quorvik::engine::LCS_VC_1st {

/// A consumer of the first life-cycle design: who uses a product for how long, and how much its state suffers for
/// each second of use. While it uses a product it travels as the product's attachment.
class LcsConsumer final : public IPartOption
{
public:
    LcsConsumer(Symbol teamId, Symbol id, double coefficient, double usageTime)
        : TeamId(teamId), Id(id), Coefficient(coefficient), UsageTime(usageTime)
    {
    }

    Symbol TeamId;
    Symbol Id;
    double Coefficient;
    /// Drawn once, when the consumer is made.
    double UsageTime;
};

/// What the first-design agents of one model share: the generator of usage times, and by team the consumers who
/// hold no product now. Each model, and so each run, has its own.
struct LcsConsumersContext
{
    using Pool = SlotSet<Ref<LcsConsumer>>;

    std::optional<Randomizer> Random;
    SlotMap<Symbol, Ref<Pool>> ConsumersTable;
};

/// The first life-cycle design: hands finished products to consumers, lowers each part's state value by its use, and
/// sends returning parts to the destination whose window holds that value.
class LcsVcAgent final : public NeutralPlugIn
{
public:
    static constexpr std::string_view STATE_VALUE = "STATE_VALUE";
    static constexpr std::string_view CONSUMER_TABLE = "CONSUMER_TABLE";
    static constexpr std::string_view ID = "ID";
    static constexpr std::string_view NUMBER_OF_CONSUMERS = "NUMBER_OF_CONSUMERS";
    static constexpr std::string_view ATTENUATION_COEFFICIENT = "ATTENUATION_COEFFICIENT";
    static constexpr std::string_view USAGE_TIME = "USAGE_TIME";
    static constexpr std::string_view VARIATION_IN_USAGE_TIME = "VARIATION_IN_USAGE_TIME";
    static constexpr std::string_view SELECT_PRODUCT_UNIT = "SELECT_PRODUCT_UNIT";
    static constexpr std::string_view CONSUMER_ID = "CONSUMER_ID";
    static constexpr std::string_view SELECT_ROUTE_UNIT = "SELECT_ROUTE_UNIT";
    static constexpr std::string_view DEST_COND_SETTING_UNIT = "DESTINATION_CONDITION_SETTING_UNIT";
    static constexpr std::string_view GROUP = "GROUP";
    static constexpr std::string_view MINIMUM_STATUS_QUANTITY = "MINIMUM_STATUS_QUANTITY";
    static constexpr std::string_view MAXIMUM_STATUS_QUANTITY = "MAXIMUM_STATUS_QUANTITY";
    /// The key under which the agents of one model share their consumers.
    static constexpr std::string_view CONTEXT_KEY = "LCS_VC_1st";

    /// The lowest state value accepted and the value that states must stay below; a missing bound does not restrict.
    using Window = std::array<std::optional<double>, 2>;

    LcsVcAgent() = default;

    Symbol AgentModel() const override;
    /// Joins the consumers of the agent's model, with a generator seeded afresh, and makes the teams of the agent's
    /// table that the model does not have yet.
    void Initialize(IAgent& agent, double startTime, int seed) override;
    Ref<IAgentPlugIn> Clone() const override;

    Symbol SelectRoutingLogic(IModel& model, IAgent& agent, Symbol stationId, IToken& token) override;
    Tokens SelectProductLogic(IModel& model, IAgent& agent, Symbol stationId, const Tokens& offered) override;

    /// The teams' free consumers; none before `Initialize`.
    Ptr<LcsConsumersContext> Context() const { return _context; }
    const SlotMap<Symbol, Window>& RouteConditions() const { return _routeConditions; }

private:
    void createConsumersTable(const ParameterTable<std::string>& rows);
    static double nextUniform(Randomizer& random, double mean, double variation);

    static List<double> getProductStateValues(IToken& token);
    static void createInitialStateValue(IToken& token);
    void updatePartParamsAfterUse(IToken& token);
    Ref<LcsConsumer> selectProductConsumer(IToken& token) const;
    static void roundUserParameters(IToken& token);
    Symbol getDestinationId(const IAgent& agent, Symbol stationId, const IToken& token);
    bool isEnabledRouting(const IAgent& agent, Symbol destinationId, const std::optional<std::string>& group);

    Ptr<LcsConsumersContext> _context;
    /// For an agent outside any model.
    std::unique_ptr<LcsConsumersContext> _ownContext;
    SlotMap<Symbol, Window> _routeConditions;
    ProductUses<LcsConsumer> _productUses;
};

} // namespace quorvik::engine::LCS_VC_1st
