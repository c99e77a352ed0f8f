#pragma once

#include "app/controls/column_chart.h"
#include "app/controls/notify_base.h"
#include "base/list.h"
#include "base/ref.h"
#include "base/signal.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace quorvik::models {
class Process;
class Product;
class ProductionProcess;
class Project;
class Station;
} // namespace quorvik::models

namespace quorvik::app {

/// A product of a production process in the product list: checked when it enters the floor chart.
class ProductListItem : public Observable
{
public:
    /// Raised when the check changes to yes, or to anything else.
    Signal<> OnChangeChecked;
    Signal<> OnChangeUnchecked;

    std::optional<bool> IsChecked() const { return _IsChecked; }
    /// Setting the value it has already does nothing.
    void SetIsChecked(std::optional<bool> checked);

    /// The production process's name, ".", the product's name.
    QString Name;
    int ProducttionProcessId = 0;
    QString ProducttionProcessName;
    QColor ProducttionProcessColor;
    Ref<models::Product> Product;
    /// The processes by which the production process makes this product: its own variant where it has one.
    List<Ref<models::Process>> Processes;
    Ref<models::ProductionProcess> BaseProductionProcess;

private:
    std::optional<bool> _IsChecked;
};

/// A column, or a piece of one, and what it stands for.
struct BarGraphItem
{
    QString Name;
    /// The piece in the chart.
    ColumnSegment Item;
    Ptr<models::Station> Station;
    Ptr<models::Process> Process;
};

/// What a chart shows, worked out from the project before anything is drawn.
struct ColumnChartData
{
    QStringList categories;
    std::vector<ColumnSeries> series;
    /// One per piece with a value, by category and series.
    std::vector<BarGraphItem> items;
    QString valueTitle;
    QString categoryTitle;
    /// Whether the unit can be chosen: not while several products are compared in percent.
    bool unitVisible = true;
};

/// The time units of the value axis.
enum class TypeUnit
{
    SEC = 0,
    MIN = 1,
    HOUR = 2,
    DAY = 3,
};

/// The arithmetic of the chart dialog, over the document.
namespace StackedColumnChartRules {

inline const QString TRACKER_PRODUCTION_PROCESS = QStringLiteral("#PRODUCTIONPROCESS#");
/// The floor chart's hover text: product, station, "#PRODUCTIONPROCESS#" and the value, a line each.
inline const QString TRACKER_FORMAT = QStringLiteral("{0}\n{1}\n#PRODUCTIONPROCESS#\n{2}");

/// The unit names, by unit.
const std::array<QString, 4>& UnitName();
/// Seconds in the unit: minutes and seconds to 2 decimals, hours to 4, days to 5; an unknown unit gives 0.
double ConvertUnitWorkTime(double seconds, int unit);
/// "description(name)", or "(name)" without a description.
QString GetToolTipTextFloorChart(const QString& name, const QString& description);
/// The process's name, or that of the named process with its id in the production process; else empty.
QString GetProcessName(const models::ProductionProcess& productionProcess, const models::Process& process);
/// The ordinary processes of the list in order, each replaced by the product's own variant where there is one.
List<Ref<models::Process>> GetProductProcesses(const models::Product& product,
                                               const List<Ref<models::Process>>& processes);
/// The goal quantity of the product in the current production schedule; 1 without one.
int GetProductionNum(const models::Project& project, const models::Product& product);

/// One stacked column per station with activities, one piece per chosen product with its work for the goal
/// quantity. Several products are compared in percent of the tallest column; one is shown in the unit.
ColumnChartData FloorChart(const models::Project& project, const std::vector<std::shared_ptr<ProductListItem>>& chosen,
                           int unit);
/// One column per process of the product with its work time in the unit: the time of the first station that has
/// one of its own for the process, else the process's.
ColumnChartData ProcessChart(const models::Project& project, const ProductListItem& product, int unit);

} // namespace StackedColumnChartRules

} // namespace quorvik::app
