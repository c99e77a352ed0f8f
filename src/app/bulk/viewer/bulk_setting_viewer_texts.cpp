/*
 * Builds the header lines and fixed words that the bulk setting tabs share. Columns are separated
 * by tabs, and the text tabs are recognised by these headers when they are read back, so a changed
 * name or order also changes which texts an update accepts. The constants are set up in the order
 * they stand here, and later ones use earlier ones.
 */
#include "app/bulk/viewer/bulk_setting_viewer_dialog.h"

#include <QStringList>

namespace quorvik::app {

namespace {

// Puts a tab between names but none after the last, so n names give n - 1 tabs.
QString joined(std::initializer_list<const char*> names)
{
    QStringList list;
    for (const char* name : names)
        list << QString::fromLatin1(name);
    return list.join(QLatin1Char('\t'));
}

} // namespace

// The tab at the end adds an eleventh, empty column after the ten names when the line is split.
const QString BulkSettingViewerTexts::ProcessHeader =
    joined({"Name", "Product", "ProcessName", "WorkTime", "SetupWork", "FrequencyWork", "X", "Y", "FinalProcess",
            "Individual"}) +
    QLatin1Char('\t');
const QString BulkSettingViewerTexts::PlacementHeader =
    joined({"Type", "ID", "Name", "X", "Y", "H", "V", "Color", "Parallel", "WorkingGroup", "MTBF", "MTTR",
            "TotalBufferSize", "InputBufferSize", "InputBuffer", "OutputBufferSize", "OutputBuffer", "Tooling"});
const QString BulkSettingViewerTexts::TransportActivityHeader = joined(
    {"Enabled", "Product", "Station", "StationName", "Process", "ProcessName", "NextStation", "NextStationName",
     "NextProcess", "NextProcessName", "TransferTime", "Assignments", "Headcount", "WorkerBehavior", "Behavior"});
const QString BulkSettingViewerTexts::StationActivityHeader1 =
    joined({"Product", "Station", "StationName", "Process", "ProcessName", "Assignments", "Headcount", "WorkerBehavior",
            "WorkTime", "Dispersion", "Defectives", "WorkPosition", "Behavior", "Activation"});
// The leading tab leaves the first column empty, which makes 11 fields out of ten names and sets
// tooling lines apart from station lines.
const QString BulkSettingViewerTexts::StationActivityHeader2 =
    QLatin1Char('\t') + joined({"StartupCondition", "ToolingResource", "UsageQuantity", "Operation", "Assignments",
                                "Headcount", "WorkerBehavior", "WorkTime", "WorkPosition", "Behavior"});
const QString BulkSettingViewerTexts::PlanningHeader = QStringLiteral("[Planning]");
const QString BulkSettingViewerTexts::LocalIn = QStringLiteral("LocalIn");
const QString BulkSettingViewerTexts::LocalOut = QStringLiteral("LocalOut");
const QString BulkSettingViewerTexts::FinalProduction;
const QString BulkSettingViewerTexts::AddIndividualProcessColumnName = QStringLiteral("Configured");
// Must stay below the column name and ProcessHeader: statics of one source file are initialised
// from top to bottom, and it would otherwise be joined from strings not yet constructed.
const QString BulkSettingViewerTexts::AddIndividualProcessHeader =
    AddIndividualProcessColumnName + QLatin1Char('\t') + ProcessHeader;

} // namespace quorvik::app
