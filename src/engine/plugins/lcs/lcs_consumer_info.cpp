/*
 * Draws usage times for the members of a team, chooses the condition a part is judged by, and
 * copies and prints teams, members and statuses. A member holds one usage time drawn ahead:
 * reading it hands that value out and, while the team redraws, asks the team for the next. Draws
 * can be rejected and repeated, so one usage time may take several numbers from the team's
 * generator.
 */
#include "engine/plugins/lcs/lcs_consumer_info.h"

#include "base/number_text.h"
#include "base/rounding.h"
#include "engine/plugins/lcs/lcs_binary_searcher.h"
#include "engine/support/randomizer.h"

#include <cmath>
#include <numbers>

namespace quorvik::engine {

namespace {

constexpr int USAGE_TIME_DECIMALS = 4;
constexpr int STATUS_DECIMALS = 6;

/// Without spread there is nothing to draw: the mean, or nothing for a negative one.
double meanWithoutSpread(double mean)
{
    return mean >= 0 ? mean : 0.0;
}

} // namespace

LcsConsumerInfo::LcsConsumerInfo(Symbol teamId, std::string distribution, double meanTime, double variation,
                                 Randomizer& random, Ref<LcsConditionJudge> defaultCondition, ConditionTable conditions)
    : _teamId(teamId), _distribution(std::move(distribution)), _meanTime(meanTime), _variation(variation),
      _random(&random), _defaultSelectPartCondition(std::move(defaultCondition)),
      _selectPartConditionTable(std::move(conditions))
{
}

double LcsConsumerInfo::UpdateUsageTime()
{
    return _distribution == UNIFORM_DIST ? nextUniform() : nextNormal();
}

/// Within mean ± variation. A negative draw is tried again, except one that lands exactly on the lower bound.
double LcsConsumerInfo::nextUniform()
{
    if (_variation <= 0)
        return meanWithoutSpread(_meanTime);
    double x = 0.0;
    do {
        const double u = _random->NextDouble();
        // Stretches u over the window around the mean: with mean 10 and variation 2, u = 0.75
        // gives 0.5 * 2 + 10 = 11.
        x = (2 * u - 1) * _variation + _meanTime;
    } while (x < 0 && x <= _meanTime + _variation && x > _meanTime - _variation);
    return RoundHalfEven(x, USAGE_TIME_DECIMALS);
}

/// The sine branch of Box and Muller, tried again until it is above nothing.
double LcsConsumerInfo::nextNormal()
{
    if (_variation <= 0)
        return meanWithoutSpread(_meanTime);
    double x = 0.0;
    do {
        double u1 = _random->NextDouble();
        // A draw of exactly 0 has no logarithm.
        while (u1 == 0.0)
            u1 = _random->NextDouble();
        const double u2 = _random->NextDouble();
        // The sine times the root is a standard normal value, so the variation acts as the
        // standard deviation: u2 = 0.25 and u1 = 0.6065 give about 1 * 1, one variation above the
        // mean.
        x = std::sin(2 * std::numbers::pi * u2) * std::sqrt(-2 * std::log(u1)) * _variation + _meanTime;
    } while (!(x > 0));
    return RoundHalfEven(x, USAGE_TIME_DECIMALS);
}

Ref<LcsConditionJudge> LcsConsumerInfo::GetSelectPartCondition(Symbol partName) const
{
    if (partName.IsAbsent())
        throw ArgumentError("A part condition was asked for without a part name.");
    // An entry for the part wins even when it holds no condition; the default serves only parts
    // without an entry.
    if (const auto found = _selectPartConditionTable.Find(partName))
        return *found;
    return _defaultSelectPartCondition;
}

Ref<LcsConsumerInfo> LcsConsumerInfo::Clone(Randomizer& random) const
{
    ConditionTable conditions;
    // Entries without a condition are copied too, as dropping one would hand its part to the
    // default.
    for (const auto& [partName, condition] : _selectPartConditionTable)
        conditions.Add(partName, condition ? condition->Clone() : nullptr);
    auto copy = MakeRef<LcsConsumerInfo>(_teamId, _distribution, _meanTime, _variation, random,
                                         _defaultSelectPartCondition ? _defaultSelectPartCondition->Clone() : nullptr,
                                         std::move(conditions));
    // Members are cloned once the new team exists, since each keeps a pointer to its team.
    for (const Ref<LcsConsumer>& consumer : _lcsConsumers)
        copy->_lcsConsumers.Add(consumer->Clone(*copy));
    // A new team starts with redrawing on, so a team that had it removed must pass that on.
    copy->_redraws = _redraws;
    return copy;
}

std::string LcsConsumerInfo::ToString() const
{
    std::string text = fmt::format("{}\t{}\t{}\t", _teamId, NumberText(_meanTime), NumberText(_variation));
    bool first = true;
    for (const auto& [partName, condition] : _selectPartConditionTable) {
        if (!first)
            text += ",";
        first = false;
        text += fmt::format("{}@{}", partName, condition ? condition->Contents() : std::string());
    }
    text += "\t";
    if (_defaultSelectPartCondition)
        text += _defaultSelectPartCondition->Contents();
    return text;
}

double LcsConsumer::UsageTime()
{
    const double prepared = _usageTime;
    // With 5 prepared and 7 drawn here, this call returns 5 and the next one 7.
    if (_team->HasUpdateUsageTimeEvent())
        _usageTime = _team->UpdateUsageTime();
    return prepared;
}

Ref<LcsConsumer> LcsConsumer::Clone(LcsConsumerInfo& team) const
{
    // Nothing is drawn here, so copying a member does not advance the generator.
    return MakeRef<LcsConsumer>(_id, _usageTime, team);
}

std::string LcsConsumer::ToString() const
{
    return fmt::format("{},{},{}", _team->TeamId(), _id, NumberText(_usageTime));
}

LcsStatusInfo::LcsStatusInfo(Symbol name, double initialValue)
    : _name(name), _initialValue(RoundHalfEven(initialValue, STATUS_DECIMALS))
{
}

std::string LcsStatusInfo::ToString() const
{
    return fmt::format("{}\t{}", _name, NumberText(_initialValue));
}

} // namespace quorvik::engine
