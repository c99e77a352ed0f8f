#pragma once

#include "base/list.h"
#include "base/ref.h"
#include "base/slot_map.h"
#include "base/symbol.h"

#include <any>
#include <memory>
#include <optional>
#include <string>

namespace quorvik::engine {

class IAgent;
class IModel;
class IStation;
class IToken;

/// What the decision plug-ins of one model share, by key, such as the consumer pools of all agents of one design. A
/// model's copy for a run starts without any, so that each run builds its own afresh.
class PlugInContexts
{
public:
    /// The context filed under the key, made on the first request. Asking for it as another type fails.
    template <class T>
    T& GetOrMake(Symbol key)
    {
        if (const Ptr<std::any> filed = _contexts.Find(key))
            return *std::any_cast<const std::shared_ptr<T>&>(*filed);
        const auto made = std::make_shared<T>();
        _contexts.Add(key, made);
        return *made;
    }

private:
    SlotMap<Symbol, std::any> _contexts;
};

/// A decision plug-in: the strategy that a generic agent asks what to pick up, where to take it and when.
class IAgentPlugIn
{
public:
    using Tokens = List<Ref<IToken>>;
    using TokensByPart = SlotMap<Symbol, Tokens>;

    virtual ~IAgentPlugIn() = default;

    virtual Symbol AgentModel() const = 0;
    /// Comes before every other call, both after construction and after `Clone`.
    virtual void Initialize(IAgent& agent, double startTime, int seed) = 0;
    /// A new plug-in of the same kind, without any of this one's state.
    virtual Ref<IAgentPlugIn> Clone() const = 0;

    /// The station to which a waiting part goes; absent or empty while there is none.
    virtual Symbol SelectRoutingLogic(IModel& model, IAgent& agent, Symbol stationId, IToken& token) = 0;
    // What the agent takes now out of what is offered. A plug-in without such a selection takes nothing.
    virtual Tokens SelectPartsLogic(IModel& model, IAgent& agent, Symbol stationId, const TokensByPart& offered) = 0;
    virtual List<Tokens> SelectGroupPartLogic(IModel& model, IAgent& agent, Symbol stationId,
                                              const TokensByPart& offered) = 0;
    virtual Tokens SelectProductLogic(IModel& model, IAgent& agent, Symbol stationId, const Tokens& offered) = 0;

    /// Whether the agent may move parts from the station now.
    virtual bool IsSatisfyCondition(IAgent& agent, IStation& station) = 0;
    /// Whether the agent may act at the station now. A `nextTime` set later than `now` has it woken then.
    virtual bool IsExecuteEventTime(IAgent& agent, Symbol stationId, double now, double& nextTime) = 0;
    virtual std::optional<std::string> OutputResult() = 0;
};

} // namespace quorvik::engine
