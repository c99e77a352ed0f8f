#pragma once

#include "base/list.h"
#include "base/ptr.h"
#include "base/ref.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <optional>
#include <utility>

namespace quorvik::models {
class Assignee;
class Order;
class ProductionProcess;
class ProductionSchedule;
class Project;
class StationActivity;
class ToolingActivity;
class TransportActivity;
enum class ToolingCondition;
enum class ToolingOperation;
} // namespace quorvik::models

namespace quorvik::app {

/// The rules of the viewer's three text tabs (transport activities, station activities and planning): how the
/// project is written as tab-separated lines, how a line is checked, and how a checked line becomes project
/// objects. Names are matched exactly; stations are looked up in the first layout.
namespace ViewerTextTabs {

constexpr const char* LINE_END = "\r\n";

/// The names of the conditions and operations of tooling activities, as the viewer lists them.
using ConditionTexts = std::map<models::ToolingCondition, QString>;
using OperationTexts = std::map<models::ToolingOperation, QString>;

/// The lines of an edited text, at any line break, empty lines kept.
QStringList SplitLines(const QString& text);
/// The positions of the lines that an update reads: each line whose first occurrence is not a header position and
/// that holds more than tabs.
List<int> DataLinePositions(const QStringList& lines, int headerLines);
/// The fields of a line, empty ones kept.
QStringList Fields(const QString& line);

/// The members and working-hour groups of an assignment list, by name, joined by backslashes; a member without a
/// name is "EMPTY".
QString GetAssignmentsValue(const List<Ref<models::Assignee>>& assignments);
/// Whether every piece of an assignment text names a member or a working-hour group.
bool AssignmentsHold(const models::Project& project, const QString& text);

// Transport activities

/// The header and one line for each transport activity of the production process, then a line to fill in for each
/// hop between two of its station activities that has no transport activity; the header alone without one.
QString TransportActivityText(const models::Project& project, Ptr<models::ProductionProcess> productionProcess);
bool SingleCheckTransportActivity(const models::Project& project, Ptr<models::ProductionProcess> productionProcess,
                                  const QString& line);
void SetTransportActivityParam(const models::Project& project, models::TransportActivity& activity,
                               const QStringList& fields, const models::ProductionProcess& productionProcess);

// Station activities

QString StationActivityText(const models::Project& project, Ptr<models::ProductionProcess> productionProcess,
                            const ConditionTexts& conditions, const OperationTexts& operations);
/// Whether a line stands for a station activity rather than for one of its tooling activities.
bool IsStationActivityLine(const QStringList& fields);
/// `index` is the position of the line's first occurrence; a tooling line may not come first after the headers.
bool SingleCheckStationActivity(const models::Project& project, Ptr<models::ProductionProcess> productionProcess,
                                const QString& line, int index, const ConditionTexts& conditions,
                                const OperationTexts& operations);
void SetStationActivityParam(const models::Project& project, models::StationActivity& activity,
                             const QStringList& fields, const models::ProductionProcess& productionProcess);
void SetToolingActivityParam(const models::Project& project, models::ToolingActivity& activity,
                             const QStringList& fields, const ConditionTexts& conditions,
                             const OperationTexts& operations);

// Planning

QString PlanningText(Ptr<models::ProductionSchedule> schedule);
/// Whether a line is a goal rather than an order; a line of fewer than two fields is neither.
bool IsGoalLine(const QStringList& fields);
bool SingleCheckPlanning(const models::Project& project, const QString& line);
void SetOrderParam(const models::Project& project, models::Order& order, const QStringList& fields);
/// The start of an order as a day and a time of day "HH:mm:ss"; both empty without one.
std::pair<QString, QString> DaytimeTexts(std::optional<std::int64_t> ticks);
/// The start read from a day and a time of day; none when either is empty or does not read.
std::optional<std::int64_t> DaytimeOf(const QString& day, const QString& time);

} // namespace ViewerTextTabs

} // namespace quorvik::app
