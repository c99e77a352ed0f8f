/*
 * Turns the text items of a start condition into a type with values, and answers when or whether
 * an activity may start. Clock schedules keep their times in Values and a cursor with a day step
 * in SubValues; moving past the last time either shifts the whole list by days or ends the
 * schedule. Inventory conditions are handed to a parsed expression tree instead.
 */
#include "engine/elements/production/work_units/cause_condition.h"

#include "base/number_text.h"
#include "engine/elements/production/expressions/binary_tree.h"
#include "engine/kernel/cpn_transition.h"
#include "engine/model/cpn_model.h"

namespace quorvik::engine {
namespace {

// The positions in the SubValues of a schedule.
constexpr int NEXT_INDEX = 0;
constexpr int DAY_STEP = 1;

// Stands in Values as the only time of a schedule that is over.
constexpr double ENDED = -1.0;
/// More start times than this can only be a typing error, and would exhaust the memory.
constexpr int MAX_INTERVAL_STARTS = 10'000'000;

} // namespace

void CauseCondition::SetCondition(CpnModel& model, Symbol layoutId, const List<std::string>& items)
{
    const std::string& kind = items[0];
    if (kind == "ST") {
        setListedTimes(items);
    } else if (kind == "FT") {
        setIntervalTimes(items);
    } else if (kind == "PULL") {
        Type = CauseType::PULL;
        Values = {ParseDouble(items[1])};
        SubValues = {0};
        WaitLoad = false;
    } else if (kind == "PUSH") {
        Type = CauseType::PUSH;
        SubValues = {ParseInt(items[1])};
        WaitLoad = true;
    } else if (kind == "INV" || kind == "INVENTORY") {
        setInventory(model, layoutId, items);
    } else if (kind == "OBOP" || kind == "ONE BY ONE PRODUCTION") {
        Type = CauseType::OBOP;
    }
}

double CauseCondition::GetNextStartTime() const
{
    return IsScheduled() ? Values[SubValues[NEXT_INDEX]] : 0.0;
}

// With times 100 and 200, a day step of 1 and time 250, two moves wrap the round and give 86500.
// With a day step of 0 the second move ends the schedule and the result is negative. A schedule
// with a single time is not moved here.
double CauseCondition::GetNextStartTime(double time)
{
    // The size is read afresh: the schedule may end on the way.
    for (int step = 0; Values.Count() > 1 && step < Values.Count() && time > GetNextStartTime(); ++step)
        moveToNextStartTime();
    return GetNextStartTime();
}

void CauseCondition::UpdateCondition(double time)
{
    if (IsScheduled() && time >= GetNextStartTime())
        moveToNextStartTime();
}

bool CauseCondition::IsSatisfyCondition(double time)
{
    if (IsScheduled())
        return GetNextStartTime() <= time;
    // Pulled, pushed and one-by-one conditions also give true, as their stock or count is not
    // examined here.
    return Type != CauseType::INV || IsSatisfyInvCondition();
}

bool CauseCondition::IsSatisfyStartTime(double time)
{
    // Asking moves the schedule, so a missed start is not made up: with times 100 and 200, time
    // 150 skips to 200 and gives false.
    return time >= GetNextStartTime(time);
}

bool CauseCondition::IsSatisfyInvCondition() const
{
    return !Condition || Condition->IsSatisfied();
}

void CauseCondition::WaitSatisfyInvCondition(CpnTransition& transition) const
{
    transition.NoteUntrackedWait();
    if (Condition)
        Condition->WaitSatisfyCondition(transition);
}

Ptr<const SlotSet<Ptr<Station>>> CauseCondition::RelatedStations() const
{
    return Condition ? &Condition->Stations() : nullptr;
}

Ref<CauseCondition> CauseCondition::Clone(CpnModel& clonedModel) const
{
    auto copy = MakeRef<CauseCondition>(*this);
    // The places belong to the source model and must not be carried into the copy. The expression
    // is cloned and parsed again for the same reason: the plain copy still shares the source's
    // tree.
    copy->WaitPlaces.Clear();
    if (Condition) {
        copy->Condition = Condition->Clone(clonedModel);
        copy->Condition->Parse();
    }
    return copy;
}

Ref<IStartActionCondition> CauseCondition::Clone(INvnModel& clonedModel) const
{
    return Clone(*Ptr<INvnModel>(clonedModel).Cast<CpnModel>());
}

/// ST, day step, time, ..., time, flag
void CauseCondition::setListedTimes(const List<std::string>& items)
{
    Type = CauseType::ST;
    Values.Clear();
    // The times lie between the day step and the closing flag: ST, 1, 100, 200, TRUE gives 100 and
    // 200.
    for (int i = 2; i < items.Count() - 1; ++i)
        Values.push_back(ParseDouble(items[i]));
    SubValues = {0, ParseInt(items[1])};
    WaitLoad = ParseBool(items.back());
    if (Values.IsEmpty())
        endSchedule();
}

/// FT, start, end, step, flag
void CauseCondition::setIntervalTimes(const List<std::string>& items)
{
    const double start = ParseDouble(items[1]);
    const double end = ParseDouble(items[2]);
    const double step = ParseDouble(items[3]);
    // A step of zero or less would never reach the end. The negated test also rejects a step that
    // is not a number.
    if (start < end && !(step > 0.0))
        throw ArgumentError("The interval of a start condition must be greater than 0.");

    Type = CauseType::FT;
    Values.Clear();
    // The end is excluded: 0 to 90 by 30 gives 0, 30 and 60. A start at or after the end gives no
    // times, and the schedule ends at once.
    for (double time = start; time < end; time += step) {
        if (Values.Count() == MAX_INTERVAL_STARTS)
            throw ArgumentError("The interval of a start condition is too short for its period.");
        Values.push_back(time);
    }
    // An interval schedule repeats daily.
    SubValues = {0, 1};
    WaitLoad = ParseBool(items.back());
    if (Values.IsEmpty())
        endSchedule();
}

/// INV, threshold or nothing, expression, flag
void CauseCondition::setInventory(CpnModel& model, Symbol layoutId, const List<std::string>& items)
{
    // A threshold takes precedence: the condition then becomes a pull, the expression is not read,
    // and any earlier tree is dropped.
    if (items[1].empty()) {
        Type = CauseType::INV;
        Condition = MakeRef<BinaryTree>(model, layoutId, items[2]);
        Condition->Parse();
    } else {
        Type = CauseType::PULL;
        Values = {ParseDouble(items[1])};
        Condition = nullptr;
    }
    WaitLoad = items[3] == "TRUE";
}

void CauseCondition::moveToNextStartTime()
{
    if (++SubValues[NEXT_INDEX] < Values.Count())
        return;
    SubValues[NEXT_INDEX] = 0;
    updateToNextDayTimeSchedule();
}

void CauseCondition::updateToNextDayTimeSchedule()
{
    const int days = SubValues[DAY_STEP];
    if (days <= 0)
        return endSchedule();
    // All times shift together, so their spacing stays: 100 and 200 with a step of 2 days become
    // 172900 and 173000.
    for (double& time : Values)
        time += days * OneDaySecond;
}

void CauseCondition::endSchedule()
{
    // The type stays, so the schedule still counts as one. The day step of 0 makes any later move
    // end it again rather than shift the marker to a real time.
    Values = {ENDED};
    SubValues = {0, 0};
}

} // namespace quorvik::engine
