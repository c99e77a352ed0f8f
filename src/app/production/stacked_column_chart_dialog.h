#pragma once

#include "app/controls/column_chart.h"
#include "app/controls/dialog_bases.h"
#include "app/controls/notify_base.h"
#include "app/controls/production_style.h"
#include "app/production/stacked_column_chart_rules.h"
#include "base/list.h"
#include "base/ref.h"
#include "base/signal.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QTabWidget;

namespace quorvik::models {
class Process;
class Product;
class ProductionProcess;
class Project;
class Station;
} // namespace quorvik::models

namespace quorvik::app {

class LayoutPane;
class ProcessPane;

/// The tabs of the chart dialog.
enum class TypeTab
{
    FLOOR = 0,
    PROCESS = 1,
};

/// Charts the work that the goals cause: per station, stacked by product (the floor chart), and per process of one
/// product (the process chart). Pointing at a piece lights its station on the floor plan and its process in the
/// process diagram. The dialog only reads the project.
class StackedColumnChartDialog : public FloatingDialogBase
{
    Q_OBJECT

public:
    explicit StackedColumnChartDialog(QWidget* pane);
    ~StackedColumnChartDialog() override;

    /// Rebuilds the unit lists, the product list and both charts from the project.
    void show();
    void CloseWindow();

    void ReloadUnitList();
    void ReloadProductList();
    void DrawChartFloor();
    void DrawChartProcess();

    /// Lights the station and process of a floor chart piece, after putting out all others.
    void FloorModel_MouseMove(const std::optional<ColumnSegment>& segment);
    /// Lights the process of a process chart column; off the columns, puts out all processes.
    void ProcessModel_MouseMove(const std::optional<ColumnSegment>& segment);
    /// The hover text of a floor chart piece.
    QString FloorModel_TrackerChanged(const ColumnSegment& segment) const;

    /// The check box above the list checks or unchecks every product.
    void CBox_AllProduct_Checked() { setAllChecked(true); }
    void CBox_AllProduct_Unchecked() { setAllChecked(false); }
    /// The floor chart is drawn on its tab, the process chart on its own.
    void TabView_StackedColumnChart_SelectionChanged(int tab);
    /// A unit chosen by the user redraws its chart in that unit.
    void CBox_UnitList_Floor_SelectionChanged() { DrawChartFloor(); }
    void CBox_UnitList_Process_SelectionChanged() { DrawChartProcess(); }
    /// Selects a product for the process chart.
    void List_ProductList_SelectionChanged(int row);

    Ref<models::Project> MyProject;
    QPointer<LayoutPane> MyLayoutPane;
    QPointer<ProcessPane> MyProcessPane;
    ProductionStyle MyProductionStyle;
    std::vector<std::shared_ptr<ProductListItem>> ProductItems;
    std::shared_ptr<ProductListItem> SelectedProductItem;
    std::map<int, QString> UnitList;
    bool IsLoadProductItems = false;
    std::vector<BarGraphItem> BarGraphItemListFloor;
    std::vector<BarGraphItem> BarGraphItemListProcess;
    ColumnChartData FloorData;
    ColumnChartData ProcessData;

private:
    QTabWidget* TabView_StackedColumnChart = nullptr;
    QComboBox* CBox_UnitList_Floor = nullptr;
    QComboBox* CBox_UnitList_Process = nullptr;
    StackedColumnChart* PlotAreaFloor = nullptr;
    StackedColumnChart* PlotAreaProcess = nullptr;
    QLabel* TextBlock_NoProduct = nullptr;
    QCheckBox* CBox_AllProduct = nullptr;
    QListWidget* List_ProductList = nullptr;

    void buildForm();
    void setAllChecked(bool checked);
    void showList();
    void OnChangeChecked();
    void OnChangeUnchecked();
    /// Draws the data into a chart with the dialog's look: no legend, no category labels on the axis.
    static void draw(StackedColumnChart& chart, const ColumnChartData& data);
    const BarGraphItem* itemOf(const std::vector<BarGraphItem>& items, const ColumnSegment& segment) const;

    std::vector<Connection> _rowConnections;
    bool _placed = false;
};

} // namespace quorvik::app
