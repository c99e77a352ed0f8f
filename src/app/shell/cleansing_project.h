#pragma once

#include "base/list.h"
#include "base/ref.h"

#include <QCoro/QCoroTask>

#include <string>

namespace quorvik::models {
class Project;
class WorkingHourGroup;
} // namespace quorvik::models

class QWidget;

namespace quorvik::app {

/// The repair that every opened project passes before anyone works on it: it removes entries that are empty or
/// point at nothing, and puts the teams in parent-before-child order. It never adds data and never asks.
class CleansingProject
{
public:
    /// Runs every rule in order and gives, in the same order, the message keys of the rules that removed something.
    /// The caller shows them one after another before the project's pane is built.
    static List<std::string> Cleansing(models::Project& project);
    /// The whole repair, then its messages one after another.
    static QCoro::Task<> Repair(QWidget* parent, Ref<models::Project> project);

    /// Working time bands that begin when they end.
    static bool CleanWorktime(models::Project& project);
    /// Holidays that begin when they end.
    static bool CleanCalendar(models::Project& project);
    /// Arcs without a name or without a destination.
    static bool CleanArc(models::Project& project);
    /// Initial station states whose station is not on any layout.
    static bool CleanStationStatus(models::Project& project);
    /// Goals and orders whose product is not a master product.
    static bool CleanProductionSchedule(models::Project& project);
    /// Output lines to a process that has no name.
    static bool CleanIndividualProductSetting(models::Project& project);
    /// Puts each team after the team it belongs to.
    static void CleanWorkingHourGroups(models::Project& project);

    static bool CheckSortOrder(const List<Ptr<models::WorkingHourGroup>>& groups);
    /// Appends to `sorted`, depth first, the teams below `parent` (the top-level ones for none).
    static void SortGroups(models::Project& project, List<Ptr<models::WorkingHourGroup>>& sorted,
                           Ptr<models::WorkingHourGroup> parent);
};

} // namespace quorvik::app
