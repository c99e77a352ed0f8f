/*
 * Holds the decisions behind the master dialogs as free functions that keep no state between
 * calls: they take the document or typed texts and give back a value, or change the document they
 * were handed. Text readers turn input into optionals or fall back to 0, and working times travel
 * as moments on day 1 or day 2 of year 1. The group functions work on one flat list in which a
 * parent must stand before its children. MoveWorkingGroup restores that order through
 * CheckSortOrder and SortGroups, while CanDeleteWorkingGroup is the question to ask before
 * DeleteWorkingGroup.
 */
#include "app/masters/master_rules.h"

#include "app/controls/input_text.h"
#include "base/text.h"
#include "models/document/document.h"

#include <algorithm>
#include <cmath>

namespace quorvik::app::MasterRules {
namespace {

constexpr int HOURS_PER_DAY = 24;
// The highest hour that ToTime48 accepts: 24 to 47 are the hours 0 to 23 of the next day.
constexpr int LAST_HOUR_OF_TWO_DAYS = 47;
// The day of the month that WorkingMoment writes and Time48Text reads back, so both must use the
// same value.
constexpr int WORKING_DAY = 1;
constexpr int NEXT_DAY = 2;

QString twoDigits(int value)
{
    // Pads with zeros to at least two digits and never cuts: 7 gives "07" and 31 gives "31".
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

/// The moment on 0001-01-01 plus whole days and a time of day.
DateTime onDay(int dayNumber, const QTime& time)
{
    // Hours and minutes alone count, so seconds in the time are dropped: 08:30 gives 30600
    // seconds.
    const std::int64_t seconds = time.hour() * 3600LL + time.minute() * 60LL;
    return DateTime(dayNumber * DateTime::TICKS_PER_DAY + seconds * DateTime::TICKS_PER_SECOND);
}

std::optional<int> readDayNumber(const QString& text)
{
    const std::optional<int> day = ParseLocaleInt(text);
    // Both 0 and LAST_DAY_NUMBER are accepted. The bound keeps a typed number from reaching onDay
    // as a date beyond the last day.
    if (!day || *day < 0 || *day > LAST_DAY_NUMBER)
        return std::nullopt;
    return day;
}

bool sameParent(const models::WorkingHourGroup& group, Ptr<models::WorkingHourGroup> parent)
{
    // Compares which group it is, not its name. A null parent matches the top-level groups.
    return group.Parent() == parent;
}

void appendBranch(const List<Ref<models::WorkingHourGroup>>& groups, Ptr<models::WorkingHourGroup> parent,
                  List<Ref<models::WorkingHourGroup>>& sorted)
{
    // Depth comes from the file, so the branch is walked with a stack of pending children, not by recursion.
    std::vector<Ref<models::WorkingHourGroup>> pending;
    // Scans the whole list for the direct children of one group, so children are found wherever
    // they stand in it.
    auto pushChildren = [&](Ptr<models::WorkingHourGroup> of) {
        const std::size_t at = pending.size();
        for (const Ref<models::WorkingHourGroup>& group : groups)
            if (sameParent(*group, of))
                pending.push_back(group);
        // The stack is emptied from its back, so the new children are reversed to come off in list
        // order: A, B is stored as B, A and A is taken first. Entries below `at` belong to
        // branches still waiting and must keep their places.
        std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(at), pending.end());
    };
    pushChildren(parent);
    while (!pending.empty()) {
        // A copy, because the entry is popped next and pushChildren may move the vector's storage.
        Ref<models::WorkingHourGroup> next = pending.back();
        pending.pop_back();
        // A group that is listed twice is placed once, and its children are not walked again.
        if (sorted.Contains(next))
            continue;
        sorted.push_back(next);
        pushChildren(next);
    }
}

} // namespace

QString GenerateName(const QString& prefix, int start, const std::function<bool(const QString&)>& taken)
{
    // There is no upper limit: the loop ends only when `taken` answers false. With "Product",
    // start 0 and Product0 and Product1 taken, the result is "Product2".
    for (int number = start;; ++number) {
        QString name = prefix + QString::number(number);
        if (!taken(name))
            return name;
    }
}

bool IsStorableName(const QString& text)
{
    // Blank as the model sees it, so that the dialogs never hand it a name that it refuses.
    return !IsBlank(text.toStdString());
}

bool DeleteStaticTransportActivities(models::Project& project, const models::Product& product)
{
    // The first layout is read by index below, so a project without layouts has to leave here.
    if (project.Layouts().IsEmpty())
        return false;
    bool removed = false;
    for (const Ref<models::StaticTransportActivity>& activity : project.Layouts()[0]->StaticTransportActivities()) {
        const auto& materials = activity->TransportMaterials();
        for (int at = 0; at < materials.Count(); ++at) {
            const models::Part& part = *materials[at];
            // Only a material with an empty id can stand for the product; a part that has an id
            // stays even if its name is the same.
            if (models::OrEmpty(part.Id()).empty() && part.Name() == product.Name()) {
                activity->TransportMaterials().RemoveAt(at);
                // Uses the same index as the material just removed, so that the loads at the stops
                // stay in line with the remaining materials.
                activity->RemoveOperationsAt(at);
                removed = true;
                // One match per activity is dropped. Stopping here also avoids going on with an
                // index that the removal has shifted.
                break;
            }
        }
    }
    return removed;
}

bool IsSetTooling(const models::Project& project, Ptr<models::Tooling> tooling)
{
    // Without this, a null argument would match a tooling activity that has no tooling set.
    if (!tooling)
        return false;
    for (const Ref<models::StationActivity>& activity : project.StationActivities())
        for (const Ref<models::ToolingActivity>& setup : activity->ToolingActivities())
            if (setup->Tooling() == tooling)
                return true;
    return false;
}

int StockOf(const QString& text)
{
    return ParseLocaleInt(text).value_or(0);
}

double NumberOf(const QString& text)
{
    return ParseLocaleDouble(text).value_or(0.0);
}

double LifeOf(const QString& text, models::ToolingUnit unit)
{
    const double life = NumberOf(text);
    // With the unit Count a life of 12.7 is stored as 12; with another unit it stays 12.7.
    return unit == models::ToolingUnit::Count ? std::floor(life) : life;
}

QString NumberText(double value)
{
    return LocaleDoubleText(value);
}

std::optional<QTime> ToTime(const QString& text)
{
    const std::optional<int> seconds = ParseClockTime(text, false);
    if (!seconds)
        return std::nullopt;
    // The parser gives seconds since midnight: 30600 becomes 08:30.
    return QTime(0, 0).addSecs(*seconds);
}

Time48 ToTime48(const QString& text)
{
    Time48 read;
    const auto hoursMinutes = ParseHoursMinutes(text, LAST_HOUR_OF_TWO_DAYS);
    // Text that does not read gives the untouched result: no time, an empty time24 and nextDay
    // false.
    if (!hoursMinutes)
        return read;
    auto [hours, minutes] = *hoursMinutes;
    // "31:15" becomes 07:15 with nextDay set, and "24:00" becomes 00:00 of the next day.
    if (hours >= HOURS_PER_DAY) {
        hours -= HOURS_PER_DAY;
        read.nextDay = true;
    }
    read.time24 = twoDigits(hours) + QLatin1Char(':') + twoDigits(minutes);
    // Read from the rebuilt text, so that `time` and `time24` cannot disagree.
    read.time = ToTime(read.time24);
    return read;
}

QString HourMinuteText(DateTime moment)
{
    return twoDigits(moment.Hour()) + QLatin1Char(':') + twoDigits(moment.Minute());
}

QString Time48Text(DateTime moment)
{
    // The reverse of ToTime48: 07:15 on day 2 is shown as "31:15". A day other than 1 adds 24
    // hours once, however late it is.
    const int hours = moment.Day() == WORKING_DAY ? moment.Hour() : moment.Hour() + HOURS_PER_DAY;
    return twoDigits(hours) + QLatin1Char(':') + twoDigits(moment.Minute());
}

DateTime WorkingMoment(const QTime& time, bool nextDay)
{
    // Year 1 and month 1 are fixed, and seconds are set to 0, so moments of different bands
    // compare directly.
    return DateTime(1, 1, nextDay ? NEXT_DAY : WORKING_DAY, time.hour(), time.minute(), 0);
}

std::optional<std::pair<DateTime, DateTime>> ReadBand(const QString& start24, bool startNextDay, const QString& end24,
                                                      bool endNextDay)
{
    const std::optional<QTime> start = ToTime(start24);
    const std::optional<QTime> end = ToTime(end24);
    // The texts are in 24-hour form and the flags alone carry the day, so "31:15" has to pass
    // through ToTime48 first.
    if (!start || !end)
        return std::nullopt;
    return std::pair{WorkingMoment(*start, startNextDay), WorkingMoment(*end, endNextDay)};
}

bool Overlaps(const std::pair<DateTime, DateTime>& a, const std::pair<DateTime, DateTime>& b)
{
    // Relies on each pair holding its earlier moment first. For 08:00-12:00 and 12:00-13:00 both
    // comparisons hold, the second as 12:00 >= 12:00, so they overlap.
    return a.first <= b.second && a.second >= b.first;
}

int DayNumber(DateTime moment)
{
    // The whole-number division drops the time of day: day 3 at 18:00 is 3.75 days and gives 3.
    return static_cast<int>(moment.Ticks() / DateTime::TICKS_PER_DAY);
}

std::optional<std::pair<DateTime, DateTime>> ReadHoliday(const QString& startDay, const QString& startTime,
                                                         const QString& endDay, const QString& endTime)
{
    const std::optional<QTime> start = ToTime(startTime);
    const std::optional<QTime> end = ToTime(endTime);
    const std::optional<int> first = readDayNumber(startDay);
    const std::optional<int> last = readDayNumber(endDay);
    if (!start || !end || !first || !last)
        return std::nullopt;
    return std::pair{onDay(*first, *start), onDay(*last, *end)};
}

int PeriodicityOf(const QString& text)
{
    return ParseLocaleInt(text).value_or(0);
}

bool AreSiblings(const models::WorkingHourGroup& a, const models::WorkingHourGroup& b)
{
    return a.Parent() == b.Parent();
}

bool IsCheckParentWorkingHourGroup(const models::WorkingHourGroup& group, const models::WorkingHourGroup& target)
{
    // Starts at the group itself, so a group counts as its own ancestor. The parents must not form
    // a ring, or a target outside it would never end the walk.
    for (const models::WorkingHourGroup* at = &group; at; at = at->Parent().Get())
        if (at == &target)
            return true;
    return false;
}

int GetParentNumWorkingHourGroup(const models::Masters& masters)
{
    return static_cast<int>(
        std::ranges::count_if(masters.WorkingHourGroups(), [](const auto& group) { return !group->Parent(); }));
}

bool IsSetAssetOnStation(const models::Project& project, const models::WorkingHourGroup& group)
{
    if (project.Layouts().IsEmpty())
        return false;
    // An exact match only: a station in a sub-group does not count here, unlike for members in
    // IsSetAssetOnAgentDesigner.
    for (const Ref<models::Station>& station : project.Layouts()[0]->Stations())
        if (station->WorkingHourGroup().Get() == &group)
            return true;
    return false;
}

bool IsSetAssetOnAgentDesigner(const models::Project& project, const models::WorkingHourGroup& group)
{
    for (const Ref<models::Member>& member : project.Assets().Members())
        if (const Ptr<models::WorkingHourGroup> own = member->WorkingHourGroup();
            own && IsCheckParentWorkingHourGroup(*own, group))
            return true;
    return false;
}

bool CanDeleteWorkingGroup(const models::Project& project, const models::WorkingHourGroup& group)
{
    // The count matters only for a top-level group; a sub-group goes straight to the test of its
    // users.
    if (!group.Parent() && GetParentNumWorkingHourGroup(project.Masters()) == 1)
        return false;
    return !IsSetAssetOnAgentDesigner(project, group) && !IsSetAssetOnStation(project, group);
}

void ResetAgentDesignerForWorkingGroup(models::Project& project, const models::WorkingHourGroup& parent,
                                       models::WorkingHourGroup& group)
{
    // `group` is expected to be in the masters already, so it counts itself: 1 means that it is
    // the first child, and at 2 or more the members of `parent` stay where they are.
    const auto children = std::ranges::count_if(project.Masters().WorkingHourGroups(),
                                                [&](const auto& other) { return other->Parent().Get() == &parent; });
    if (children > 1)
        return;
    for (const Ref<models::Member>& member : project.Assets().Members())
        if (member->WorkingHourGroup().Get() == &parent)
            member->SetWorkingHourGroup(&group);
}

bool CheckWorkingGroupMoveUp(const models::Masters& masters, const models::WorkingHourGroup& group)
{
    // The list order decides: a sibling met before the group itself stands above it.
    for (const Ref<models::WorkingHourGroup>& other : masters.WorkingHourGroups()) {
        if (other.Get() == &group)
            return false;
        if (AreSiblings(*other, group))
            return true;
    }
    return false;
}

bool CheckWorkingGroupMoveDown(const models::Masters& masters, const models::WorkingHourGroup& group)
{
    int count = 0;
    int position = -1;
    for (const Ref<models::WorkingHourGroup>& other : masters.WorkingHourGroups()) {
        if (!AreSiblings(*other, group))
            continue;
        if (other.Get() == &group)
            position = count;
        ++count;
    }
    // Both numbers count siblings only, the group included. As the second of three, it has count 3
    // and position 1, which is not the last place 2, so it can move. A group missing from the list
    // keeps -1 and cannot.
    return count >= 2 && position >= 0 && position != count - 1;
}

bool MoveWorkingGroup(models::Masters& masters, const models::WorkingHourGroup& group, bool up)
{
    List<Ref<models::WorkingHourGroup>> order = masters.WorkingHourGroups().ToList();
    const auto found = std::ranges::find_if(order, [&](const auto& other) { return other.Get() == &group; });
    if (found == order.end())
        return false;
    const int at = static_cast<int>(found - order.begin());
    const int step = up ? -1 : 1;
    int sibling = at + step;
    // Steps over children and other branches that stand between two siblings.
    while (sibling >= 0 && sibling < order.Count() && !AreSiblings(*order[sibling], group))
        sibling += step;
    if (sibling < 0 || sibling >= order.Count())
        return false;
    // Only the two groups change places, not their branches. With A, its child A1, and B, moving B
    // up gives B, A1, A; A1 now stands before its parent, so SortGroups makes it B, A, A1.
    std::swap(order[at], order[sibling]);
    if (!CheckSortOrder(order))
        order = SortGroups(order);
    masters.WorkingHourGroups().Reorder(order);
    return true;
}

bool CheckSortOrder(const List<Ref<models::WorkingHourGroup>>& groups)
{
    for (int at = 0; at < groups.Count(); ++at)
        if (const Ptr<models::WorkingHourGroup> parent = groups[at]->Parent()) {
            const int parentAt = groups.IndexOf(parent);
            // A parent that is not in the list has an index below 0 and so does not break the
            // order.
            if (parentAt > at)
                return false;
        }
    return true;
}

List<Ref<models::WorkingHourGroup>> SortGroups(const List<Ref<models::WorkingHourGroup>>& groups)
{
    List<Ref<models::WorkingHourGroup>> sorted;
    // A null parent starts the walk at the top-level groups.
    appendBranch(groups, nullptr, sorted);
    // A group whose parent is not in the list would be lost; it keeps its place at the end.
    for (const Ref<models::WorkingHourGroup>& group : groups)
        if (!sorted.Contains(group))
            sorted.push_back(group);
    return sorted;
}

void DeleteWorkingGroup(models::Project& project, const models::WorkingHourGroup& group)
{
    auto& groups = project.Masters().WorkingHourGroups();
    List<Ref<models::WorkingHourGroup>> branch;
    // The branch is collected before anything is removed, since removing inside this loop would
    // change the list being walked. Members are not detached here, which is why
    // CanDeleteWorkingGroup must have ruled them out.
    for (const Ref<models::WorkingHourGroup>& other : groups)
        if (IsCheckParentWorkingHourGroup(*other, group))
            branch.push_back(other);
    // A station left on a removed group would be written as naming whichever group then held its place.
    for (const Ref<models::Layout>& layout : project.Layouts())
        for (const Ref<models::Station>& station : layout->Stations())
            if (const Ptr<models::WorkingHourGroup> own = station->WorkingHourGroup(); own && branch.Contains(own))
                station->SetWorkingHourGroup(nullptr);
    for (const Ref<models::WorkingHourGroup>& removed : branch)
        groups.Remove(removed);
}

} // namespace quorvik::app::MasterRules

namespace quorvik::app {

QFont::Weight TextBoldConverter::Convert(const QVariant& value)
{
    // The type must be exactly Int: a zero held as text or as a 64-bit number gives the normal
    // weight.
    if (value.typeId() == QMetaType::Int && value.toInt() == 0)
        return QFont::ExtraBold;
    return QFont::Normal;
}

} // namespace quorvik::app
