/*
 * Turns the results of simulation runs into three charts: production over time, the time stations
 * spend in each state, and inventory over time. `SetData` resets the charts, stores the shared
 * data and fills the tabs. On the last two tabs a pair of radio buttons decides whether the box
 * lists runs or stations; filling the box selects its first item, and that selection signal draws
 * the chart. The static functions turn data into plain lines or columns, and the other methods
 * hand these to QCustomPlot.
 */
#include "app/study/br_chart_window.h"

#include "app/controls/texts.h"
#include "app/controls/theme.h"
#include "app/production/subdialog/frame_placement.h"
#include "app/shell/project_pane.h"
#include "app/shell/qvk_service_ex.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <qcustomplot.h>

namespace quorvik::app {

namespace {

constexpr int WINDOW_WIDTH = 900;
constexpr int WINDOW_HEIGHT = 560;
constexpr int LINE_COLOR_COUNT = static_cast<int>(BRChartWindow::LineColors.size());
/// Runs after one another take every fifth colour, so that neighbours differ.
constexpr int RUN_COLOR_STEP = 5;
constexpr double PER_RUN_LABEL_ROTATION = -60;

QColor LineColor(int index)
{
    return BRChartWindow::HextoColor(
        QString::fromLatin1(BRChartWindow::LineColors.at(static_cast<std::size_t>(index))));
}

// Fills X and Y in step, so they have equal length. The points keep their order, and it must be by
// rising time because the graphs are later told that their keys are sorted.
BRChartLine InventoryLine(const QString& title, const QColor& color, const std::vector<engine::BRTimeInventory>& points)
{
    BRChartLine line{title, color, {}, {}};
    for (const engine::BRTimeInventory& point : points) {
        line.X.append(point.Time);
        line.Y.append(point.Inventory);
    }
    return line;
}

// Picks a time by position, so that callers can loop over the states. The order here must match
// `OperationRateColumnNames` and `OperationRateColors`, which are read with the same index, and
// `state` must lie between 0 and 6.
double StateTime(const engine::BRStationOperationRate& row, int state)
{
    const double engine::BRStationOperationRate::*fields[] = {
        &engine::BRStationOperationRate::Working,     &engine::BRStationOperationRate::Idling,
        &engine::BRStationOperationRate::BreakDown,   &engine::BRStationOperationRate::Failure,
        &engine::BRStationOperationRate::Maintenance, &engine::BRStationOperationRate::Resting,
        &engine::BRStationOperationRate::OutOfHours};
    return row.*fields[state];
}

QPen DottedGrid()
{
    return QPen(ThemeColor::BORDER, 1, Qt::DotLine);
}

/// Gives a plot a title row above it and its legend beside the plot area, once.
void LayOutPlot(QCustomPlot& plot)
{
    // The new row pushes the axis rectangle from row 0 to row 1, which is why the legend column is
    // added at row 1 below.
    plot.plotLayout()->insertRow(0);
    plot.plotLayout()->addElement(0, 0, new QCPTextElement(&plot, QString(), QFont(QString(), 11, QFont::Bold)));
    // The legend starts out inside the axis rectangle, where it would cover the curves. Taking it
    // from there frees it for a column of its own.
    plot.axisRect()->insetLayout()->take(plot.legend);
    // The legend stands at the top of its column, with empty room below it.
    auto* side = new QCPLayoutGrid;
    plot.plotLayout()->addElement(1, 1, side);
    side->addElement(0, 0, plot.legend);
    side->addElement(1, 0, new QCPLayoutElement(&plot));
    // QCustomPlot accepts only stretch factors above zero, so 0.001 stands for next to none: the
    // empty element below takes the spare height. The same value on the column further down leaves
    // the spare width to the plot.
    side->setRowStretchFactor(0, 0.001);
    side->setMargins(QMargins(0, 0, 6, 0));
    plot.plotLayout()->setColumnStretchFactor(1, 0.001);
    plot.legend->setVisible(false);
}

// Works only on a plot that `LayOutPlot` has been through, since that puts the text element at row
// 0, column 0; `buildTab` does so as soon as it creates a plot.
QCPTextElement& TitleOf(QCustomPlot& plot)
{
    return *qobject_cast<QCPTextElement*>(plot.plotLayout()->element(0, 0));
}

/// Empties a plot and gives it its title, axis titles and dotted grids.
void PreparePlot(QCustomPlot& plot, const char* titleKey, const char* xKey, const char* yKey)
{
    plot.clearPlottables();
    plot.clearItems();
    TitleOf(plot).setText(Texts::Get(titleKey));
    // Legend and axes are switched on each time because `ClearGraphData` hides them on the
    // operation-rate chart.
    plot.legend->setVisible(true);
    plot.xAxis->setVisible(true);
    plot.yAxis->setVisible(true);
    plot.xAxis->setLabel(Texts::Get(xKey));
    plot.yAxis->setLabel(Texts::Get(yKey));
    // A fresh numeric ticker and level labels undo what an earlier `SetupOperationRateChart` set
    // on the same plot; that method puts its own in place after this call.
    plot.xAxis->setTicker(QSharedPointer<QCPAxisTicker>::create());
    plot.xAxis->setTickLabelRotation(0);
    for (QCPAxis* axis : {plot.xAxis, plot.yAxis}) {
        axis->grid()->setPen(DottedGrid());
        axis->grid()->setSubGridVisible(true);
        axis->grid()->setSubGridPen(DottedGrid());
    }
}

void Redraw(QCustomPlot& plot)
{
    plot.rescaleAxes();
    plot.replot();
}

} // namespace

BRChartWindow::BRChartWindow(QWidget* pane) : AbstractDialog(pane)
{
    SetUpFrame({.titleId = QStringLiteral("BRChartWindow__Title"), .resizable = true}, [this] { CloseWindow(); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(Spacing::MEDIUM, Spacing::MEDIUM, Spacing::MEDIUM, Spacing::MEDIUM);
    TabView = new QTabWidget(this);
    TabView->setObjectName(QStringLiteral("TabView"));
    ProductionTabItem = buildTab(ProductionChart, nullptr, nullptr, nullptr);
    ProductionChart->setObjectName(QStringLiteral("ProductionChart"));
    ProductionTabItem->setObjectName(QStringLiteral("ProductionTabItem"));
    OperationTimeTabItem = buildTab(OperationRateChart, &OperationRateComboBox, &OperationRateNumberRadioButton,
                                    &OperationRateStationRadioButton);
    OperationRateChart->setObjectName(QStringLiteral("OperationRateChart"));
    OperationRateStationRadioButton->setObjectName(QStringLiteral("OperationRateStationRadioButton"));
    OperationRateNumberRadioButton->setObjectName(QStringLiteral("OperationRateNumberRadioButton"));
    OperationRateComboBox->setObjectName(QStringLiteral("OperationRateComboBox"));
    OperationTimeTabItem->setObjectName(QStringLiteral("OperationTimeTabItem"));
    InventoryTabItem =
        buildTab(InventoryChart, &InventoryComboBox, &InventoryNumberRadioButton, &InventoryStationRadioButton);
    InventoryChart->setObjectName(QStringLiteral("InventoryChart"));
    InventoryStationRadioButton->setObjectName(QStringLiteral("InventoryStationRadioButton"));
    InventoryNumberRadioButton->setObjectName(QStringLiteral("InventoryNumberRadioButton"));
    InventoryComboBox->setObjectName(QStringLiteral("InventoryComboBox"));
    InventoryTabItem->setObjectName(QStringLiteral("InventoryTabItem"));
    TabView->addTab(ProductionTabItem, Texts::Get("BRChartWindow__ProductionTab"));
    TabView->addTab(OperationTimeTabItem, Texts::Get("BRChartWindow__OperationTimeTab"));
    TabView->addTab(InventoryTabItem, Texts::Get("BRChartWindow__InventoryTab"));
    layout->addWidget(TabView);
    setMinimumSize(WINDOW_WIDTH, WINDOW_HEIGHT);
    // The starting choices are made before the signals are connected, so no handler runs while the
    // window is still being built.
    OperationRateNumberRadioButton->setChecked(true);
    InventoryStationRadioButton->setChecked(true);

    connect(InventoryComboBox, &QComboBox::currentIndexChanged, this, [this] { InventoryComboBox_SelectionChanged(); });
    connect(OperationRateComboBox, &QComboBox::currentIndexChanged, this,
            [this] { OperationRateComboBox_SelectionChanged(); });
    // A switch makes both buttons of a pair send `toggled`, one going off and one going on. Acting
    // only on the one going on refills the box once per switch.
    for (QRadioButton* button : {InventoryNumberRadioButton, InventoryStationRadioButton})
        connect(button, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                InventoryRadioButton_Checked();
        });
    for (QRadioButton* button : {OperationRateNumberRadioButton, OperationRateStationRadioButton})
        connect(button, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                OperationRateRadioButton_Checked();
        });
}

BRChartWindow::~BRChartWindow() = default;

// Creates a tab and hands its widgets back through the parameters. A null `selector` gives a tab
// with the chart alone, and then the two radio button parameters are not touched; with a selector,
// both must be valid.
QWidget* BRChartWindow::buildTab(QCustomPlot*& chart, QComboBox** selector, QRadioButton** perRun,
                                 QRadioButton** perStation)
{
    auto* tab = new QWidget(this);
    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(Spacing::SMALL, Spacing::SMALL, Spacing::SMALL, Spacing::SMALL);
    if (selector) {
        auto* bar = new QHBoxLayout;
        // Radio buttons with the same parent exclude one another. Each pair has its own tab as
        // parent, so a choice on one tab leaves the other tab's pair alone.
        bar->setSpacing(Spacing::MEDIUM);
        *perRun = new QRadioButton(Texts::Get("BRChartWindow__PerRun"), tab);
        *perStation = new QRadioButton(Texts::Get("BRChartWindow__PerStation"), tab);
        *selector = new QComboBox(tab);
        (*selector)->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        (*selector)->setMinimumContentsLength(16);
        bar->addWidget(*perRun);
        bar->addWidget(*perStation);
        bar->addWidget(*selector);
        bar->addStretch();
        layout->addLayout(bar);
    }
    chart = new QCustomPlot(tab);
    LayOutPlot(*chart);
    layout->addWidget(chart, 1);
    return tab;
}

// Reads red, green and blue as three pairs of hex digits, with or without the leading #: "#1E90FF"
// gives 30, 144 and 255. A pair that is missing or is not hex counts as 0, and the colour is
// always opaque.
QColor BRChartWindow::HextoColor(const QString& text)
{
    QString digits = text;
    digits.remove(QLatin1Char('#'));
    const auto byte = [&digits](int at) { return digits.mid(at, 2).toInt(nullptr, 16); };
    return QColor(byte(0), byte(2), byte(4), 255);
}

std::vector<BRChartLine> BRChartWindow::ProductionLines(const engine::BRStaticData& data)
{
    std::vector<BRChartLine> lines;
    // The colour follows from the run's position: runs 0, 1 and 2 take colours 0, 5 and 10, and
    // the remainder brings higher numbers back into the table. A run without points still yields
    // an empty line, so it keeps its colour and its legend entry.
    for (std::size_t k = 0; k < data.ChartNames.size(); ++k) {
        const std::string& run = data.ChartNames[k];
        BRChartLine line{
            QString::fromStdString(run), LineColor(static_cast<int>(RUN_COLOR_STEP * k % LINE_COLOR_COUNT)), {}, {}};
        if (const auto* points = data.TimeProductions.Find(run))
            for (const engine::BRTimeProduction& point : *points) {
                line.X.append(point.Time);
                line.Y.append(point.Production);
            }
        lines.push_back(std::move(line));
    }
    return lines;
}

// Gives one line per station of a single run, with colours taken one after another and starting
// over at the end of the table. An unknown run gives no lines.
std::vector<BRChartLine> BRChartWindow::NumberInventoryLines(const engine::BRStaticData& data, const std::string& run)
{
    std::vector<BRChartLine> lines;
    const auto* stations = data.TimeInventories.Find(run);
    if (!stations)
        return lines;
    int color = 0;
    for (const auto& [station, points] : *stations) {
        lines.push_back(InventoryLine(QString::fromStdString(station), LineColor(color), points));
        color = (color + 1) % LINE_COLOR_COUNT;
    }
    return lines;
}

std::vector<BRChartLine> BRChartWindow::StationInventoryLines(const engine::BRStaticData& data,
                                                              const std::string& station)
{
    std::vector<BRChartLine> lines;
    int color = 0;
    for (const auto& [run, stations] : data.TimeInventories) {
        // A run that lacks the station is passed over and uses up no colour, so the colour here
        // depends on the lines drawn before, not on the run's position.
        const auto* points = stations.Find(station);
        if (!points)
            continue;
        lines.push_back(InventoryLine(QString::fromStdString(run), LineColor(color), *points));
        color += RUN_COLOR_STEP;
        // Past the end the index returns to 0 instead of carrying the remainder. With a table of
        // 12, say, the lines would take 0, 5, 10, 0, where `ProductionLines` would go on with 3.
        if (color >= LINE_COLOR_COUNT)
            color = 0;
    }
    return lines;
}

// Turns rows into columns: `Values` is indexed by state first and by category second. Two rows for
// stations A and B give the categories A, B, and `Values[0]` holds the working times of A and B.
// Each row adds one value to every state, so all the lists stay as long as `Categories`.
BRChartColumns BRChartWindow::OperationRateColumns(const std::vector<engine::BRStationOperationRate>& rows,
                                                   bool labelByRun)
{
    BRChartColumns columns;
    columns.Values.resize(OperationRateColumnNames.size());
    for (const engine::BRStationOperationRate& row : rows) {
        columns.Categories.append(QString::fromStdString(labelByRun ? row.ChartName : row.Station));
        for (std::size_t state = 0; state < OperationRateColumnNames.size(); ++state)
            columns.Values[state].append(StateTime(row, static_cast<int>(state)));
    }
    return columns;
}

void BRChartWindow::SetupCharts()
{
    SetupProductionChart();
    SetupInventoryChart();
    // Comes last, as it also hides the legend and axes of the operation-rate chart and redraws all
    // three empty.
    ClearGraphData();
}

void BRChartWindow::SetData(std::shared_ptr<engine::BRStaticData> data)
{
    SetupCharts();
    FitFrame(Frame(), _placed);
    if (!data)
        return;
    // Holding a share keeps the data alive after this call, for the handlers that read it whenever
    // another item is chosen.
    StaticData = std::move(data);
    // This goes first because it resets the radio buttons that the next two calls read. Those
    // calls are still needed: setting a button that is already checked sends no signal, and the
    // boxes would keep the items of the former data.
    UpdateProductionChartData();
    UpdateOperationRate();
    UpdateInventory();
}

void BRChartWindow::SetupProductionChart()
{
    PreparePlot(*ProductionChart, "BRChartWindow__SetupProductionChart_Model_Title",
                "BRChartWindow__SetupProductionChart_Xaxis_Title", "BRChartWindow__SetupProductionChart_Yaxis_Title");
    ProductionChart->replot();
}

void BRChartWindow::SetupInventoryChart()
{
    PreparePlot(*InventoryChart, "BRChartWindow__SetupInventoryChart_Model_Title",
                "BRChartWindow__SetupInventoryChart_Xaxis_Title", "BRChartWindow__SetupInventoryChart_Yaxis_Title");
    InventoryChart->replot();
}

void BRChartWindow::ClearGraphData()
{
    ProductionChart->clearPlottables();
    ProductionChart->replot();
    InventoryChart->clearPlottables();
    InventoryChart->replot();
    // The operation-rate chart has no plot until a run or a station is chosen.
    OperationRateChart->clearPlottables();
    TitleOf(*OperationRateChart).setText(QString());
    OperationRateChart->legend->setVisible(false);
    OperationRateChart->xAxis->setVisible(false);
    OperationRateChart->yAxis->setVisible(false);
    OperationRateChart->replot();
}

// The window does not close itself but asks the project pane above it to switch it off; without
// such a pane nothing happens.
void BRChartWindow::CloseWindow()
{
    if (ProjectPane* pane = QVKServiceEx::GetParent<ProjectPane>(this))
        pane->ToggleBRChartWindow(false);
}

void BRChartWindow::AddProductionChart(const BRChartLine& line)
{
    QCPGraph* graph = ProductionChart->addGraph();
    graph->setName(line.Title);
    graph->setPen(QPen(line.Color, 2));
    // The last argument says that the times are already in rising order, so QCustomPlot does not
    // sort them.
    graph->setData(line.X, line.Y, true);
}

void BRChartWindow::AddInventoryChartline(const BRChartLine& line)
{
    QCPGraph* graph = InventoryChart->addGraph();
    graph->setName(line.Title);
    graph->setPen(QPen(line.Color, 2));
    graph->setData(line.X, line.Y, true);
}

void BRChartWindow::UpdateProductionChartData()
{
    // Without any run this returns before the radio buttons are reset, so the choices stay as they
    // were.
    if (!StaticData || StaticData->ChartNames.empty())
        return;
    // Every showing starts with the rates per run and the stocks per station.
    OperationRateNumberRadioButton->setChecked(true);
    InventoryStationRadioButton->setChecked(true);
    for (const BRChartLine& line : ProductionLines(*StaticData))
        AddProductionChart(line);
    Redraw(*ProductionChart);
}

void BRChartWindow::UpdateInventory()
{
    // Clearing moves the index to -1 and so signals a change, which `UpdateInventoryChartData`
    // ignores. It also ensures that the first new item counts as a change and is drawn, even if it
    // has the same text as before.
    InventoryComboBox->clear();
    if (!StaticData || StaticData->ChartNames.empty())
        return;
    QStringList items;
    if (InventoryNumberRadioButton->isChecked()) {
        for (const std::string& run : StaticData->ChartNames)
            items.append(QString::fromStdString(run));
    } else if (const auto* stations = StaticData->TimeInventories.Find(StaticData->ChartNames.front())) {
        // The stations offered are those of the first run; if that run has no inventories the box
        // stays empty.
        for (const auto& [station, points] : *stations)
            items.append(QString::fromStdString(station));
    }
    // Selecting the first item draws the chart.
    InventoryComboBox->addItems(items);
}

// The item's text serves as the key into the data, so the items must be the bare run or station
// names. Both conversions use UTF-8, which brings the name back unchanged.
std::string BRChartWindow::selected(const QComboBox& box) const
{
    return box.currentText().toStdString();
}

void BRChartWindow::UpdateInventoryChartData()
{
    if (!StaticData || StaticData->ChartNames.empty() || InventoryComboBox->currentIndex() < 0)
        return;
    // The same text means a run or a station depending on the radio button, so the box has to be
    // refilled whenever the button changes.
    if (InventoryNumberRadioButton->isChecked())
        SetNumberInventoryChart(selected(*InventoryComboBox));
    else
        SetStationInventoryChart(selected(*InventoryComboBox));
}

void BRChartWindow::InventoryComboBox_SelectionChanged()
{
    UpdateInventoryChartData();
}

void BRChartWindow::SetNumberInventoryChart(const std::string& run)
{
    // The old lines go first, since the new ones are added to whatever the plot holds. A name
    // without data therefore leaves an empty chart, not the previous one.
    InventoryChart->clearPlottables();
    if (StaticData)
        for (const BRChartLine& line : NumberInventoryLines(*StaticData, run))
            AddInventoryChartline(line);
    Redraw(*InventoryChart);
}

void BRChartWindow::SetStationInventoryChart(const std::string& station)
{
    InventoryChart->clearPlottables();
    if (StaticData)
        for (const BRChartLine& line : StationInventoryLines(*StaticData, station))
            AddInventoryChartline(line);
    Redraw(*InventoryChart);
}

void BRChartWindow::InventoryRadioButton_Checked()
{
    if (StaticData && !StaticData->ChartNames.empty())
        UpdateInventory();
}

void BRChartWindow::UpdateOperationRate()
{
    OperationRateComboBox->clear();
    if (!StaticData)
        return;
    QStringList items;
    if (OperationRateNumberRadioButton->isChecked()) {
        for (const std::string& run : StaticData->ChartNames)
            items.append(QString::fromStdString(run));
    } else {
        // Here the stations come from the rates regrouped by station, not from the first run as
        // for the inventories.
        for (const auto& [station, rows] : StaticData->StationOperationRates())
            items.append(QString::fromStdString(station));
    }
    OperationRateComboBox->addItems(items);
}

void BRChartWindow::OperationRateComboBox_SelectionChanged()
{
    // The index is -1 while the box is being cleared; drawing then would look up an empty name.
    if (!StaticData || OperationRateComboBox->currentIndex() < 0)
        return;
    if (OperationRateNumberRadioButton->isChecked())
        SetNumberOperationRateChart(selected(*OperationRateComboBox));
    else
        SetStationOperationRateChart(selected(*OperationRateComboBox));
}

void BRChartWindow::OperationRateRadioButton_Checked()
{
    UpdateOperationRate();
}

void BRChartWindow::SetNumberOperationRateChart(const std::string& run)
{
    // A run without rates yields no rows, and the chart is then drawn with its titles but without
    // columns. The `false` below labels the columns by station, as the run is the same for all of
    // them.
    const auto* rows = StaticData ? StaticData->OperationRate.Find(run) : nullptr;
    SetupOperationRateChart("BRChartWindow__SetNumberOperationRateChart_Model_Title",
                            "BRChartWindow__SetNumberOperationRateChart_Xaxis_Title",
                            "BRChartWindow__SetNumberOperationRateChart_Yaxis_Title",
                            OperationRateColumns(rows ? *rows : std::vector<engine::BRStationOperationRate>{}, false),
                            PER_RUN_LABEL_ROTATION);
}

void BRChartWindow::SetStationOperationRateChart(const std::string& station)
{
    const auto* rows = StaticData ? StaticData->StationOperationRates().Find(station) : nullptr;
    SetupOperationRateChart("BRChartWindow__SetStationOperationRateChart_Model_Title",
                            "BRChartWindow__SetStationOperationRateChart_Xaxis_Title",
                            "BRChartWindow__SetStationOperationRateChart_Yaxis_Title",
                            OperationRateColumns(rows ? *rows : std::vector<engine::BRStationOperationRate>{}, true),
                            0);
}

void BRChartWindow::SetupOperationRateChart(const char* titleKey, const char* xKey, const char* yKey,
                                            const BRChartColumns& columns, double labelRotation)
{
    QCustomPlot& plot = *OperationRateChart;
    // Also removes the columns of the previous choice, which `AddOperationRateColumn` relies on
    // when it looks up the column set below its own.
    PreparePlot(plot, titleKey, xKey, yKey);
    auto ticker = QSharedPointer<QCPAxisTickerText>::create();
    // Category n stands at position n on the axis and shows its name there instead of a number.
    for (int category = 0; category < columns.Categories.size(); ++category)
        ticker->addTick(category, columns.Categories[category]);
    plot.xAxis->setTicker(ticker);
    plot.xAxis->setTickLabelRotation(labelRotation);
    plot.xAxis->grid()->setPen(QPen(ThemeColor::BORDER, 1, Qt::SolidLine));
    // States must be added in rising order, because each set of columns is stacked on the one
    // added just before it.
    for (int state = 0; state < static_cast<int>(OperationRateColumnNames.size()); ++state)
        AddOperationRateColumn(
            state, columns, HextoColor(QString::fromLatin1(OperationRateColors.at(static_cast<std::size_t>(state)))));
    plot.rescaleAxes();
    // Columns are 1 wide and centred on whole numbers, so half a unit on either side shows the
    // outer ones in full: three categories give -0.5 to 2.5. The minimum of 1 gives an empty chart
    // -0.5 to 0.5 instead of a range without width. Both axis limits are set after `rescaleAxes`,
    // which would otherwise replace them.
    plot.xAxis->setRange(-0.5, std::max<double>(columns.Categories.size(), 1) - 0.5);
    plot.yAxis->setRangeLower(0);
    plot.replot();
}

void BRChartWindow::AddOperationRateColumn(int state, const BRChartColumns& columns, const QColor& color)
{
    QCustomPlot& plot = *OperationRateChart;
    // The constructor registers the columns with the plot of its axes, which then owns them and
    // deletes them in `clearPlottables`.
    auto* bars = new QCPBars(plot.xAxis, plot.yAxis);
    bars->setName(QString::fromLatin1(OperationRateColumnNames.at(static_cast<std::size_t>(state))));
    // The width is in axis units, so neighbouring categories touch.
    bars->setWidth(1);
    bars->setBrush(color);
    bars->setPen(QPen(color.darker(120)));
    // Each state stands on the one before it.
    if (state > 0)
        bars->moveAbove(qobject_cast<QCPBars*>(plot.plottable(plot.plottableCount() - 2)));
    QVector<double> keys;
    for (int category = 0; category < columns.Categories.size(); ++category)
        keys.append(category);
    // Keys run 0, 1, 2 and so on, hence already sorted, and there is one for each value of the
    // state.
    bars->setData(keys, columns.Values.at(static_cast<std::size_t>(state)), true);
}

} // namespace quorvik::app
