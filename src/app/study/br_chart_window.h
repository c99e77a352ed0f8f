#pragma once

#include "app/controls/dialog_bases.h"
#include "engine/run/br_static_data.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <QVector>

#include <array>
#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QCustomPlot;
class QRadioButton;
class QTabWidget;

namespace quorvik::app {

/// One line of a chart: its legend title, colour and points.
struct BRChartLine
{
    QString Title;
    QColor Color;
    QVector<double> X;
    QVector<double> Y;
};

/// The stacked columns of station state times: one category per row, one series per state.
struct BRChartColumns
{
    QStringList Categories;
    /// The seconds of each state, one value per category, in the order of OperationRateColumnNames.
    std::vector<QVector<double>> Values;
};

/// The charts of a line study's runs: production over time, the time spent in each station state, and buffer
/// stock over time, each per run or per station. It only reads the study's statistics.
class BRChartWindow : public AbstractDialog
{
    Q_OBJECT

public:
    static constexpr std::array<const char*, 16> LineColors = {
        "#f44336", "#e91e63", "#9c27b0", "#673ab7", "#3f51b5", "#2196f3", "#03a9f4", "#00bcd4",
        "#009688", "#4caf50", "#8bc34a", "#cddc39", "#ffeb3b", "#ffc107", "#ff9800", "#ff5722"};
    static constexpr const char* GreyColor = "#9e9e9e";
    /// The states stacked from the bottom, each named as the field of the station row it shows.
    static constexpr std::array<const char*, 7> OperationRateColumnNames = {
        "Working", "Idling", "BreakDown", "Failure", "Maintenance", "Resting", "OutOfHours"};
    /// Line colours 4, 0, 12, 3, 7 and 9, and grey for the hours out of work.
    static constexpr std::array<const char*, 7> OperationRateColors = {"#3f51b5", "#f44336", "#ffeb3b", "#673ab7",
                                                                       "#00bcd4", "#4caf50", "#9e9e9e"};

    explicit BRChartWindow(QWidget* pane);
    ~BRChartWindow() override;

    /// The statistics shown; the study owns them.
    std::shared_ptr<engine::BRStaticData> StaticData;

    /// "#rrggbb" (any "#" dropped) as an opaque colour.
    static QColor HextoColor(const QString& text);

    // The lines and columns of each chart, from the statistics.

    /// One line per completely read run; run k takes the colour (5 k) mod 16.
    static std::vector<BRChartLine> ProductionLines(const engine::BRStaticData& data);
    /// Every station of one run, colours in turn.
    static std::vector<BRChartLine> NumberInventoryLines(const engine::BRStaticData& data, const std::string& run);
    /// One station in every run that has it, colours 0, 5, 10, 15 and again.
    static std::vector<BRChartLine> StationInventoryLines(const engine::BRStaticData& data, const std::string& station);
    /// The state times of the rows, labelled by station (per run) or by run (per station).
    static BRChartColumns OperationRateColumns(const std::vector<engine::BRStationOperationRate>& rows,
                                               bool labelByRun);

    // What the owner calls when it shows the window

    void SetupCharts();
    void SetData(std::shared_ptr<engine::BRStaticData> data);
    void UpdateProductionChartData();
    void UpdateOperationRate();
    void UpdateInventory();
    void ClearGraphData();
    void CloseWindow();

    // The charts

    void UpdateInventoryChartData();
    void SetNumberInventoryChart(const std::string& run);
    void SetStationInventoryChart(const std::string& station);
    void SetNumberOperationRateChart(const std::string& run);
    void SetStationOperationRateChart(const std::string& station);
    void InventoryComboBox_SelectionChanged();
    void InventoryRadioButton_Checked();
    void OperationRateComboBox_SelectionChanged();
    void OperationRateRadioButton_Checked();

private:
    QTabWidget* TabView = nullptr;
    QWidget* ProductionTabItem = nullptr;
    QWidget* OperationTimeTabItem = nullptr;
    QWidget* InventoryTabItem = nullptr;
    QCustomPlot* ProductionChart = nullptr;
    QCustomPlot* OperationRateChart = nullptr;
    QCustomPlot* InventoryChart = nullptr;
    QComboBox* OperationRateComboBox = nullptr;
    QComboBox* InventoryComboBox = nullptr;
    QRadioButton* OperationRateNumberRadioButton = nullptr;
    QRadioButton* OperationRateStationRadioButton = nullptr;
    QRadioButton* InventoryNumberRadioButton = nullptr;
    QRadioButton* InventoryStationRadioButton = nullptr;

    QWidget* buildTab(QCustomPlot*& chart, QComboBox** selector, QRadioButton** perRun, QRadioButton** perStation);
    void SetupProductionChart();
    void SetupInventoryChart();
    void SetupOperationRateChart(const char* titleKey, const char* xKey, const char* yKey,
                                 const BRChartColumns& columns, double labelRotation);
    void AddProductionChart(const BRChartLine& line);
    void AddInventoryChartline(const BRChartLine& line);
    void AddOperationRateColumn(int state, const BRChartColumns& columns, const QColor& color);
    std::string selected(const QComboBox& box) const;

    bool _placed = false;
};

} // namespace quorvik::app
