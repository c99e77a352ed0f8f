#pragma once

#include "base/list.h"
#include "base/ptr.h"
#include "base/ref.h"
#include "base/rounding.h"
#include "base/slot_set.h"
#include "base/symbol.h"
#include "engine/elements/production/work_units/selection_types.h"
#include "engine/plugins/contracts/i_start_action_condition.h"

#include <string>

namespace quorvik::engine {

class BinaryTree;
class CpnModel;
class CpnPlace;
class CpnTransition;
class Station;

/// The condition under which an activity starts: by the clock, by stock, pulled, pushed or one by one.
class CauseCondition : public IStartActionCondition
{
public:
    static constexpr double OneDaySecond = 86400.0;

    CauseType Type = CauseType::ANY;
    /// ST, FT: the start times. PULL: the threshold.
    List<double> Values;
    /// ST, FT: the index of the next start time and the days after which the times repeat. PUSH: the count.
    List<int> SubValues;
    Ref<BinaryTree> Condition;
    bool WaitLoad = false;
    SlotSet<Ptr<CpnPlace>> WaitPlaces;

    /// The first item names the kind, the others are its parameters. An unknown kind changes nothing.
    void SetCondition(CpnModel& model, Symbol layoutId, const List<std::string>& items);

    /// The stock at or below which a station pulls: the first value without its fraction.
    int PullThreshold() const { return TruncateToInt(Values[0]); }

    bool IsScheduled() const { return Type == CauseType::ST || Type == CauseType::FT; }
    /// Negative once the schedule has ended; 0 when there is no schedule.
    double GetNextStartTime() const override;
    /// Skips the start times before `time`, but at most one round of them.
    double GetNextStartTime(double time);
    /// Moves on to the next start time after a start.
    void UpdateCondition(double time) override;
    bool IsSatisfyCondition(double time) override;
    bool IsSatisfyStartTime(double time);

    bool HasInventoryCondition() const override { return static_cast<bool>(Condition); }
    bool IsSatisfyInvCondition() const;
    void WaitSatisfyInvCondition(CpnTransition& transition) const;
    /// Empty without an inventory expression.
    Ptr<const SlotSet<Ptr<Station>>> RelatedStations() const;

    Ref<CauseCondition> Clone(CpnModel& clonedModel) const;
    Ref<IStartActionCondition> Clone(INvnModel& clonedModel) const override;

private:
    void setListedTimes(const List<std::string>& items);
    void setIntervalTimes(const List<std::string>& items);
    void setInventory(CpnModel& model, Symbol layoutId, const List<std::string>& items);
    void moveToNextStartTime();
    void updateToNextDayTimeSchedule();
    void endSchedule();
};

} // namespace quorvik::engine
