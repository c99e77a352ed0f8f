#pragma once

#include "base/ptr.h"
#include "base/ref.h"
#include "base/slot_map.h"
#include "base/slot_set.h"
#include "base/symbol.h"
#include "engine/plugins/contracts/i_token.h"

#include <optional>
#include <string>
#include <string_view>

namespace quorvik::engine {

class LcsConditionJudge;
class LcsConsumer;
class Randomizer;

/// A team of consumers of the second life-cycle design: how long its members use a product, which products they
/// take, and those of them who hold none now.
class LcsConsumerInfo
{
public:
    static constexpr std::string_view UNIFORM_DIST = "UNIFORM";
    static constexpr std::string_view NORMAL_DIST = "NORMAL";

    using ConditionTable = SlotMap<Symbol, Ref<LcsConditionJudge>>;
    /// Walked from the lowest slot held; a member put back takes the slot freed last.
    using ConsumerPool = SlotSet<Ref<LcsConsumer>>;

    /// Usage times are drawn uniformly for "UNIFORM", exactly so written, and normally for any other word.
    LcsConsumerInfo(Symbol teamId, std::string distribution, double meanTime, double variation, Randomizer& random,
                    Ref<LcsConditionJudge> defaultCondition, ConditionTable conditions);

    Symbol TeamId() const { return _teamId; }
    const std::string& Distribution() const { return _distribution; }
    double MeanTime() const { return _meanTime; }
    double Variation() const { return _variation; }
    Randomizer& Random() const { return *_random; }

    /// Whether each use of a product prepares a fresh usage time; without, the members keep their first.
    bool HasUpdateUsageTimeEvent() const { return _redraws; }
    void RemoveUpdateUsageTimeEvent() { _redraws = false; }
    /// A fresh usage time, by the team's distribution.
    double UpdateUsageTime();

    /// The condition for that part, or else the team's default; none accepts every part.
    Ref<LcsConditionJudge> GetSelectPartCondition(Symbol partName) const;
    Ref<LcsConditionJudge> DefaultSelectPartCondition() const { return _defaultSelectPartCondition; }
    const ConditionTable& SelectPartConditionTable() const { return _selectPartConditionTable; }

    ConsumerPool& LcsConsumers() { return _lcsConsumers; }
    const ConsumerPool& LcsConsumers() const { return _lcsConsumers; }
    int Count() const { return _lcsConsumers.Count(); }
    void Remove(const Ref<LcsConsumer>& consumer) { _lcsConsumers.Remove(consumer); }

    /// The same team over another generator, with copies of its members in pool order and of its conditions.
    Ref<LcsConsumerInfo> Clone(Randomizer& random) const;
    /// Id, mean and variation, then the part conditions as "part@rule" and the default rule, tab-separated.
    std::string ToString() const;

private:
    double nextUniform();
    double nextNormal();

    bool _redraws = true;
    Symbol _teamId;
    std::string _distribution;
    double _meanTime;
    double _variation;
    Ptr<Randomizer> _random;
    Ref<LcsConditionJudge> _defaultSelectPartCondition;
    ConditionTable _selectPartConditionTable;
    ConsumerPool _lcsConsumers;
};

/// One member of a second-design team. While it uses a product it travels as the product's attachment.
class LcsConsumer final : public IPartOption
{
public:
    LcsConsumer(Symbol id, double usageTime, LcsConsumerInfo& team) : _id(id), _usageTime(usageTime), _team(&team) {}

    Symbol Id() const { return _id; }
    /// Hands out the usage time prepared for this use and, where the team redraws, prepares the next one: read it
    /// once per use.
    double UsageTime();
    /// The usage time prepared, without drawing.
    double PreparedUsageTime() const { return _usageTime; }
    /// Prepares the usage time of the next use.
    void PrepareUsageTime(double usageTime) { _usageTime = usageTime; }
    LcsConsumerInfo& ConsumerInfo() const { return *_team; }

    /// The same member, with its prepared usage time, in another team.
    Ref<LcsConsumer> Clone(LcsConsumerInfo& team) const;
    /// Team, member and usage time, as the flow log shows the product's user.
    std::string ToString() const override;

private:
    Symbol _id;
    double _usageTime;
    Ptr<LcsConsumerInfo> _team;
};

/// A status that parts carry, with the value it starts from.
class LcsStatusInfo
{
public:
    /// The initial value is kept to 6 decimals.
    LcsStatusInfo(Symbol name, double initialValue);

    Symbol Name() const { return _name; }
    double InitialValue() const { return _initialValue; }
    /// The name and the initial value, tab-separated.
    std::string ToString() const;

private:
    Symbol _name;
    double _initialValue;
};

} // namespace quorvik::engine
