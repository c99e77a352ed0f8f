#pragma once

#include "base/date_time.h"
#include "base/list.h"
#include "base/ptr.h"
#include "base/ref.h"

#include <QFont>
#include <QString>
#include <QTime>
#include <QVariant>

#include <functional>
#include <optional>
#include <utility>

namespace quorvik::models {
class Masters;
class Product;
class Project;
class Tooling;
class WorkingHourGroup;
enum class ToolingUnit;
} // namespace quorvik::models

namespace quorvik::app {

/// The rules of the master-data dialogs, over the document and plain texts, so that they hold without a window.
namespace MasterRules {

// Names

/// The first of prefix + start, prefix + (start + 1), ... that `taken` refuses to claim.
QString GenerateName(const QString& prefix, int start, const std::function<bool(const QString&)>& taken);

/// A name that the masters can store: not empty and not made of blanks only, which the model refuses.
bool IsStorableName(const QString& text);

// Products

/// Drops the product from the static transports of the first floor: the first material that stands for a product
/// of that name, and its load at every stop. True when anything was dropped.
bool DeleteStaticTransportActivities(models::Project& project, const models::Product& product);

// Toolings

/// Whether a tooling activity of some station activity uses this very tooling.
bool IsSetTooling(const models::Project& project, Ptr<models::Tooling> tooling);
/// A typed stock: the whole number, or 0 when the text is none.
int StockOf(const QString& text);
/// A typed time or life in the user's culture, or 0 when the text is no number.
double NumberOf(const QString& text);
/// The life to store: as typed for hours, rounded down to a whole count for counts.
double LifeOf(const QString& text, models::ToolingUnit unit);
/// A stored number as the boxes show it.
QString NumberText(double value);

// Working times (a day's band may run into the next day, typed as hours 0 to 47)

/// A time of day typed exactly as "HH:mm" or "H:mm", hours 0 to 23.
std::optional<QTime> ToTime(const QString& text);

/// A time read in the 48-hour form.
struct Time48
{
    /// The time of day, or nothing when the text does not read.
    std::optional<QTime> time;
    /// The time of day as "HH:mm"; empty when the text does not read.
    QString time24;
    bool nextDay = false;
};
Time48 ToTime48(const QString& text);
/// The time of day of a moment as "HH:mm".
QString HourMinuteText(DateTime moment);
/// A stored moment in the 48-hour form: day 2 counts its hours from 24.
QString Time48Text(DateTime moment);
/// The moment of a working band's end on the working day or the next day.
DateTime WorkingMoment(const QTime& time, bool nextDay);

/// The ends of a working band as its row holds them, or nothing when either does not read.
std::optional<std::pair<DateTime, DateTime>> ReadBand(const QString& start24, bool startNextDay, const QString& end24,
                                                      bool endNextDay);
/// Whether two bands overlap; their ends count as inside, so bands that touch overlap.
bool Overlaps(const std::pair<DateTime, DateTime>& a, const std::pair<DateTime, DateTime>& b);

// Holidays (day numbers count from 0001-01-01, which is day 0)

inline constexpr int LAST_DAY_NUMBER = 3'652'058;
/// The whole days from 0001-01-01 to the moment's date.
int DayNumber(DateTime moment);
/// A holiday's period from its four texts, or nothing when any does not read.
std::optional<std::pair<DateTime, DateTime>> ReadHoliday(const QString& startDay, const QString& startTime,
                                                         const QString& endDay, const QString& endTime);
/// A periodicity as typed, or 0 when it is no whole number.
int PeriodicityOf(const QString& text);

// Working-hour groups

/// Whether two groups share their parent, or are both at the top.
bool AreSiblings(const models::WorkingHourGroup& a, const models::WorkingHourGroup& b);
/// Whether `target` is the group or one of its ancestors.
bool IsCheckParentWorkingHourGroup(const models::WorkingHourGroup& group, const models::WorkingHourGroup& target);
/// The number of top-level groups.
int GetParentNumWorkingHourGroup(const models::Masters& masters);
/// Whether a station of the first floor works in this very group.
bool IsSetAssetOnStation(const models::Project& project, const models::WorkingHourGroup& group);
/// Whether an asset entry works in the group or in a group below it.
bool IsSetAssetOnAgentDesigner(const models::Project& project, const models::WorkingHourGroup& group);
/// Whether a group may be deleted: not the last top-level group, and used by no asset entry and no station of the
/// first floor.
bool CanDeleteWorkingGroup(const models::Project& project, const models::WorkingHourGroup& group);
/// When `parent` has just got its first sub-group, the asset entries of `parent` move to `group`.
void ResetAgentDesignerForWorkingGroup(models::Project& project, const models::WorkingHourGroup& parent,
                                       models::WorkingHourGroup& group);
/// Whether a sibling stands before (or after) the group in the list.
bool CheckWorkingGroupMoveUp(const models::Masters& masters, const models::WorkingHourGroup& group);
bool CheckWorkingGroupMoveDown(const models::Masters& masters, const models::WorkingHourGroup& group);
/// Swaps the group with its nearest sibling before (up) or after it, then restores the order in which every group
/// stands after its parent. False when there is no such sibling.
bool MoveWorkingGroup(models::Masters& masters, const models::WorkingHourGroup& group, bool up);
/// False when a group stands before its parent.
bool CheckSortOrder(const List<Ref<models::WorkingHourGroup>>& groups);
/// The groups depth first, each parent before its children, siblings in list order.
List<Ref<models::WorkingHourGroup>> SortGroups(const List<Ref<models::WorkingHourGroup>>& groups);
/// Takes a group and every group below it out of the masters. A station on one of them, on any floor, no longer
/// names it.
void DeleteWorkingGroup(models::Project& project, const models::WorkingHourGroup& group);

} // namespace MasterRules

/// The font weight of a working-hour group's name: extra bold for a value of 0 (a group without sub-groups), normal
/// for any other value.
struct TextBoldConverter
{
    static QFont::Weight Convert(const QVariant& value);
    /// The weight says nothing back about the count.
    static QVariant ConvertBack(const QVariant&) { return {}; }
};

} // namespace quorvik::app
