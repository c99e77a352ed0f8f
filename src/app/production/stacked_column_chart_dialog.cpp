/*
 * Shows stacked column charts on two tabs: one over the checked products, one for the single
 * product selected in the list. Opening the dialog takes the project and the panes from the
 * project pane, refills units and product rows, then draws both charts from data that
 * StackedColumnChartRules works out. Check marks redraw the floor chart and the current row the
 * process chart, with IsLoadProductItems muting those handlers while code changes the list.
 * Hovering a piece uses the data of the last draw for its text and for highlighting elements in
 * the other panes.
 */
#include "app/production/stacked_column_chart_dialog.h"

#include "app/controls/document_text.h"
#include "app/controls/input_text.h"
#include "app/controls/texts.h"
#include "app/controls/theme.h"
#include "app/layout/elements/station_element.h"
#include "app/layout/layout_pane.h"
#include "app/process/process_element.h"
#include "app/process/process_pane.h"
#include "app/production/subdialog/frame_placement.h"
#include "app/shell/project_pane.h"
#include "app/shell/qvk_service_ex.h"
#include "base/collation.h"
#include "models/document/document.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QTabWidget>
#include <QVBoxLayout>
#include <qcustomplot.h>

#include <algorithm>

namespace quorvik::app {
namespace {

// Narrow enough that the dialog opens whole in the project pane of a window 1122 pixels wide.
constexpr int CHART_WIDTH = 600;
constexpr int CHART_HEIGHT = 400;
// List and chart together need 240 + 600 = 840 pixels before margins and spacing, so widening
// either one uses up room in the 1122 pixel window.
constexpr int LIST_WIDTH = 240;
constexpr int SWATCH_SIZE = 12;
constexpr int UNIT_BOX_WIDTH = 100;

QColor colorOf(const Argb& argb)
{
    return QColor(argb.r, argb.g, argb.b, argb.a);
}

/// A piece's value as it was worked out; its height in the stack may differ in the last place.
double valueOf(const ColumnChartData& data, const ColumnSegment& segment)
{
    // Both indexes are checked before use, and a piece outside the data falls back to its own
    // height. With two series, index 2 is already outside.
    if (segment.series < 0 || segment.series >= static_cast<int>(data.series.size()))
        return segment.Value();
    const std::vector<double>& values = data.series[static_cast<std::size_t>(segment.series)].values;
    return segment.category >= 0 && segment.category < static_cast<int>(values.size())
               ? values[static_cast<std::size_t>(segment.category)]
               : segment.Value();
}

} // namespace

// The dialog

StackedColumnChartDialog::StackedColumnChartDialog(QWidget* pane) : FloatingDialogBase(pane)
{
    SetUpFrame({.titleId = QStringLiteral("StackedColumnChartDialog__Title")}, [this] { CloseWindow(); });
    buildForm();
}

StackedColumnChartDialog::~StackedColumnChartDialog() = default;

void StackedColumnChartDialog::buildForm()
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(Spacing::LARGE, Spacing::MEDIUM, Spacing::LARGE, Spacing::LARGE);
    layout->setSpacing(Spacing::LARGE);

    auto* products = new QVBoxLayout;
    products->setSpacing(Spacing::SMALL);
    CBox_AllProduct = new QCheckBox(Texts::Get("StackedColumnChartDialog__AllProduct"), this);
    CBox_AllProduct->setObjectName(QStringLiteral("CBox_AllProduct"));
    products->addWidget(CBox_AllProduct);
    List_ProductList = new QListWidget(this);
    List_ProductList->setObjectName(QStringLiteral("List_ProductList"));
    List_ProductList->setFixedWidth(LIST_WIDTH);
    List_ProductList->setToolTip(Texts::Get("StackedColumnChartDialog__ProductListTip"));
    products->addWidget(List_ProductList, 1);
    layout->addLayout(products);

    TabView_StackedColumnChart = new QTabWidget(this);
    TabView_StackedColumnChart->setObjectName(QStringLiteral("TabView_StackedColumnChart"));
    // Builds one tab page and hands its unit box and chart back through the reference parameters,
    // so the member pointers are set only once this has run. The optional note starts hidden and
    // has the chart's minimum size, so that swapping the two keeps the room.
    const auto page = [this](QComboBox*& units, StackedColumnChart*& chart, QLabel** note) {
        auto* widget = new QWidget(TabView_StackedColumnChart);
        auto* column = new QVBoxLayout(widget);
        column->setContentsMargins(Spacing::MEDIUM, Spacing::MEDIUM, Spacing::MEDIUM, Spacing::MEDIUM);
        column->setSpacing(Spacing::MEDIUM);
        auto* line = new QHBoxLayout;
        line->addStretch();
        units = new QComboBox(widget);
        units->setFixedWidth(UNIT_BOX_WIDTH);
        units->setToolTip(Texts::Get("StackedColumnChartDialog__UnitTip"));
        line->addWidget(units);
        column->addLayout(line);
        chart = new StackedColumnChart(widget);
        chart->setMinimumSize(CHART_WIDTH, CHART_HEIGHT);
        column->addWidget(chart, 1);
        if (note) {
            *note = new QLabel(Texts::Get("StackedColumnChartDialog__NoProduct"), widget);
            (*note)->setAlignment(Qt::AlignCenter);
            (*note)->setMinimumSize(CHART_WIDTH, CHART_HEIGHT);
            (*note)->setVisible(false);
            column->addWidget(*note, 1);
        }
        return widget;
    };
    TabView_StackedColumnChart->addTab(page(CBox_UnitList_Floor, PlotAreaFloor, &TextBlock_NoProduct),
                                       Texts::Get("StackedColumnChartDialog__Tab_Floor"));
    TextBlock_NoProduct->setObjectName(QStringLiteral("TextBlock_NoProduct"));
    TabView_StackedColumnChart->addTab(page(CBox_UnitList_Process, PlotAreaProcess, nullptr),
                                       Texts::Get("StackedColumnChartDialog__Tab_Process"));
    CBox_UnitList_Floor->setObjectName(QStringLiteral("CBox_UnitList_Floor"));
    CBox_UnitList_Process->setObjectName(QStringLiteral("CBox_UnitList_Process"));
    PlotAreaFloor->setObjectName(QStringLiteral("PlotAreaFloor"));
    PlotAreaProcess->setObjectName(QStringLiteral("PlotAreaProcess"));
    PlotAreaFloor->HoverText = [this](const ColumnSegment& segment) { return FloorModel_TrackerChanged(segment); };
    PlotAreaProcess->HoverText = [this](const ColumnSegment& segment) {
        return ProcessData.categories.value(segment.category) + QLatin1Char('\n') +
               LocaleDoubleText(valueOf(ProcessData, segment));
    };
    layout->addWidget(TabView_StackedColumnChart, 1);

    // Connected after both pages are in, because adding the first tab already emits currentChanged
    // and would start a draw during construction.
    connect(TabView_StackedColumnChart, &QTabWidget::currentChanged, this,
            [this](int tab) { TabView_StackedColumnChart_SelectionChanged(tab); });
    // The activated signal fires only on a choice by the user, so refilling the boxes in
    // ReloadUnitList draws nothing.
    connect(CBox_UnitList_Floor, &QComboBox::activated, this, [this] { CBox_UnitList_Floor_SelectionChanged(); });
    connect(CBox_UnitList_Process, &QComboBox::activated, this, [this] { CBox_UnitList_Process_SelectionChanged(); });
    // Unlike toggled, clicked does not fire on setChecked, so adjusting this box from the row
    // handlers does not check or uncheck all rows in turn.
    connect(CBox_AllProduct, &QCheckBox::clicked, this,
            [this](bool checked) { checked ? CBox_AllProduct_Checked() : CBox_AllProduct_Unchecked(); });
    // Changes of an item's flags or tool tip arrive here too, so showList would trigger this for
    // rows it is still building; the flag stops that. A real tick goes to the row of the same
    // index, whose signals lead to OnChangeChecked or OnChangeUnchecked.
    connect(List_ProductList, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (IsLoadProductItems)
            return;
        const int row = List_ProductList->row(item);
        if (row >= 0 && row < static_cast<int>(ProductItems.size()))
            ProductItems[static_cast<std::size_t>(row)]->SetIsChecked(item->checkState() == Qt::Checked);
    });
    // Clearing the list also moves the current row, which without the flag would change the
    // selected product during a refill.
    connect(List_ProductList, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!IsLoadProductItems)
            List_ProductList_SelectionChanged(row);
    });
    connect(PlotAreaFloor, &StackedColumnChart::HoveredChanged, this,
            [this](const std::optional<ColumnSegment>& segment) { FloorModel_MouseMove(segment); });
    connect(PlotAreaProcess, &StackedColumnChart::HoveredChanged, this,
            [this](const std::optional<ColumnSegment>& segment) { ProcessModel_MouseMove(segment); });
}

// The order matters: both charts read a unit index and the product rows, so the lists are filled
// before anything is drawn. Without a project pane above the dialog nothing happens.
void StackedColumnChartDialog::show()
{
    ProjectPane* pane = QVKServiceEx::GetParent<ProjectPane>(this);
    if (!pane)
        return;
    MyProject = pane->MyProject();
    MyLayoutPane = pane->MyLayoutPane();
    MyProcessPane = pane->MyProcessPane();
    ReloadUnitList();
    ReloadProductList();
    DrawChartFloor();
    DrawChartProcess();
    FitFrame(Frame(), _placed);
}

void StackedColumnChartDialog::CloseWindow()
{
    if (ProjectPane* pane = QVKServiceEx::GetParent<ProjectPane>(this))
        pane->ToggleStackedColumnChart();
}

// Entry positions must equal the unit numbers, counted from 0, because drawing passes the box's
// current index as the unit. Both boxes return to TypeUnit::MIN on each call, so an earlier choice
// is not kept.
void StackedColumnChartDialog::ReloadUnitList()
{
    UnitList.clear();
    for (int unit = 0; unit < static_cast<int>(StackedColumnChartRules::UnitName().size()); ++unit)
        UnitList[unit] = StackedColumnChartRules::UnitName()[static_cast<std::size_t>(unit)];
    for (QComboBox* box : {CBox_UnitList_Floor, CBox_UnitList_Process}) {
        box->clear();
        for (const auto& [unit, name] : UnitList)
            box->addItem(name, unit);
        box->setCurrentIndex(static_cast<int>(TypeUnit::MIN));
    }
}

void StackedColumnChartDialog::ReloadProductList()
{
    // Each new row starts checked, so this box does too; check marks from an earlier opening are
    // not kept.
    CBox_AllProduct->setChecked(true);
    _rowConnections.clear();
    ProductItems.clear();
    if (!MyProject)
        return;
    // Colours are handed out in project order, as the process diagram hands them out, so that both agree.
    std::map<const models::ProductionProcess*, QColor> colors;
    // Production processes without an id take 0, 1, 2 and so on as their colour number: ids 5,
    // none, none give 5, 0 and 1. Counting in the order of names instead would change these
    // colours.
    int withoutId = 0;
    for (const Ref<models::ProductionProcess>& productionProcess : MyProject->ProductionProcesses())
        colors[productionProcess.Get()] = colorOf(
            MyProductionStyle.LoadColorStyle(productionProcess->Id() ? *productionProcess->Id() : withoutId++).Border);

    List<Ref<models::ProductionProcess>> byName = MyProject->ProductionProcesses().ToList();
    std::ranges::stable_sort(byName, [](const auto& a, const auto& b) {
        return CompareText(models::OrEmpty(a->Name()), models::OrEmpty(b->Name())) < 0;
    });
    for (const Ref<models::ProductionProcess>& productionProcess : byName) {
        for (const Ref<models::Product>& product : productionProcess->Products()) {
            // There is one row per pair, so a product made by two production processes gets two
            // rows, told apart by names such as "Assembly.Table" and "Packing.Table".
            auto row = std::make_shared<ProductListItem>();
            // Set before the signals are connected; afterwards it could reach OnChangeChecked and
            // redraw the floor chart while the rows are still being made.
            row->SetIsChecked(true);
            row->Name = TextOf(productionProcess->Name()) + QLatin1Char('.') + TextOf(product->Name());
            row->ProducttionProcessId = productionProcess->Id().value_or(0);
            row->ProducttionProcessName = TextOf(productionProcess->Name());
            row->ProducttionProcessColor = colors[productionProcess.Get()];
            row->Processes =
                StackedColumnChartRules::GetProductProcesses(*product, productionProcess->Processes().ToList());
            row->Product = product;
            row->BaseProductionProcess = productionProcess;
            _rowConnections.push_back(row->OnChangeChecked.Connect([this] { OnChangeChecked(); }));
            _rowConnections.push_back(row->OnChangeUnchecked.Connect([this] { OnChangeUnchecked(); }));
            ProductItems.push_back(std::move(row));
        }
    }
    showList();
    // The rows are new, so the first one is selected.
    const auto kept = std::ranges::find(ProductItems, SelectedProductItem);
    if (ProductItems.empty())
        SelectedProductItem.reset();
    else if (kept == ProductItems.end())
        SelectedProductItem = ProductItems.front();
    // Raised again because showList has lowered it. Setting the current row therefore draws
    // nothing, and show() draws the process chart itself afterwards.
    IsLoadProductItems = true;
    const auto selected = std::ranges::find(ProductItems, SelectedProductItem);
    List_ProductList->setCurrentRow(selected == ProductItems.end() ? -1
                                                                   : static_cast<int>(selected - ProductItems.begin()));
    IsLoadProductItems = false;
}

// Rebuilds the widget in the order of ProductItems, so that list row i stands for ProductItems[i];
// the list's handlers look rows up by that index. The flag ends lowered whatever it was before, so
// callers cannot rely on it staying raised.
void StackedColumnChartDialog::showList()
{
    IsLoadProductItems = true;
    // Read before the clear, which loses the current row; -1 for no row is passed back unchanged.
    const int current = List_ProductList->currentRow();
    List_ProductList->clear();
    for (const std::shared_ptr<ProductListItem>& row : ProductItems) {
        QPixmap swatch(SWATCH_SIZE, SWATCH_SIZE);
        swatch.fill(row->ProducttionProcessColor);
        auto* item = new QListWidgetItem(QIcon(swatch), row->Name, List_ProductList);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(row->IsChecked() == true ? Qt::Checked : Qt::Unchecked);
        item->setToolTip(row->Name);
    }
    List_ProductList->setCurrentRow(current);
    IsLoadProductItems = false;
}

void StackedColumnChartDialog::List_ProductList_SelectionChanged(int row)
{
    if (row < 0 || row >= static_cast<int>(ProductItems.size()))
        return;
    SelectedProductItem = ProductItems[static_cast<std::size_t>(row)];
    DrawChartProcess();
}

// The index is compared with TypeTab, so the pages must be added in the order of its values.
void StackedColumnChartDialog::TabView_StackedColumnChart_SelectionChanged(int tab)
{
    if (tab == static_cast<int>(TypeTab::FLOOR))
        DrawChartFloor();
    else if (tab == static_cast<int>(TypeTab::PROCESS))
        DrawChartProcess();
}

// The raised flag keeps the rows' signals from redrawing the chart one by one: 20 products cost
// one draw at the end, not up to 20. The visible check marks are then brought in line by showList.
void StackedColumnChartDialog::setAllChecked(bool checked)
{
    IsLoadProductItems = true;
    CBox_AllProduct->setChecked(checked);
    for (const std::shared_ptr<ProductListItem>& row : ProductItems)
        row->SetIsChecked(checked);
    IsLoadProductItems = false;
    showList();
    DrawChartFloor();
}

// The box for all products changes only at the extremes. With three checked rows, clearing one or
// two leaves it checked and clearing the third unchecks it; it is checked again once all three
// are.
void StackedColumnChartDialog::OnChangeChecked()
{
    if (IsLoadProductItems)
        return;
    if (std::ranges::none_of(ProductItems, [](const auto& row) { return row->IsChecked() == false; }))
        CBox_AllProduct->setChecked(true);
    DrawChartFloor();
}

void StackedColumnChartDialog::OnChangeUnchecked()
{
    if (IsLoadProductItems)
        return;
    if (std::ranges::none_of(ProductItems, [](const auto& row) { return row->IsChecked() == true; }))
        CBox_AllProduct->setChecked(false);
    DrawChartFloor();
}

// Shared by both charts. Titles, columns and series all come from the prepared data, so the caller
// has to rebuild that first for a new unit or product to show.
void StackedColumnChartDialog::draw(StackedColumnChart& chart, const ColumnChartData& data)
{
    QCustomPlot& plot = *chart.Plot();
    plot.legend->setVisible(false);
    chart.SetValueLabel(data.valueTitle);
    plot.xAxis->setLabel(data.categoryTitle);
    // The labels would crowd the axis; the hover text names the column.
    plot.xAxis->setTickLabelColor(Qt::transparent);
    plot.yAxis->grid()->setSubGridVisible(true);
    plot.yAxis->grid()->setSubGridPen(QPen(ThemeColor::BORDER, 1, Qt::DashLine));
    chart.SetData(data.categories, data.series);
}

void StackedColumnChartDialog::DrawChartFloor()
{
    std::vector<std::shared_ptr<ProductListItem>> chosen;
    for (const std::shared_ptr<ProductListItem>& row : ProductItems)
        if (row->IsChecked() == true)
            chosen.push_back(row);
    // Without a chosen product the note takes the chart's place. Data and items are emptied as
    // well, so that no lookup finds a piece of the previous chart.
    if (chosen.empty() || !MyProject) {
        CBox_UnitList_Floor->setVisible(false);
        PlotAreaFloor->setVisible(false);
        TextBlock_NoProduct->setVisible(true);
        FloorData = {};
        BarGraphItemListFloor.clear();
        return;
    }
    CBox_UnitList_Floor->setVisible(true);
    PlotAreaFloor->setVisible(true);
    TextBlock_NoProduct->setVisible(false);
    FloorData = StackedColumnChartRules::FloorChart(*MyProject, chosen, CBox_UnitList_Floor->currentIndex());
    BarGraphItemListFloor = FloorData.items;
    // Has to follow FloorChart, whose result decides whether the unit box is shown, overriding the
    // setting made above.
    CBox_UnitList_Floor->setVisible(FloorData.unitVisible);
    draw(*PlotAreaFloor, FloorData);
}

// Draws the selected product whether or not it is checked; check marks count only for the floor
// chart.
void StackedColumnChartDialog::DrawChartProcess()
{
    if (!SelectedProductItem)
        return;
    if (!MyProject)
        return;
    ProcessData =
        StackedColumnChartRules::ProcessChart(*MyProject, *SelectedProductItem, CBox_UnitList_Process->currentIndex());
    BarGraphItemListProcess = ProcessData.items;
    draw(*PlotAreaProcess, ProcessData);
}

// Column and series together identify a piece. The pointer leads into the given vector, so it must
// not be kept beyond the next draw, which replaces that list.
const BarGraphItem* StackedColumnChartDialog::itemOf(const std::vector<BarGraphItem>& items,
                                                     const ColumnSegment& segment) const
{
    const auto found = std::ranges::find_if(items, [&](const BarGraphItem& item) {
        return item.Item.category == segment.category && item.Item.series == segment.series;
    });
    return found == items.end() ? nullptr : &*found;
}

// The format first takes series, column and value; the placeholder left in the text is then
// replaced by the name, which comes from the matching item. A series index outside the data gives
// an empty name.
QString StackedColumnChartDialog::FloorModel_TrackerChanged(const ColumnSegment& segment) const
{
    const QString series = segment.series >= 0 && segment.series < static_cast<int>(FloorData.series.size())
                               ? FloorData.series[static_cast<std::size_t>(segment.series)].name
                               : QString();
    QString text =
        Texts::Format(StackedColumnChartRules::TRACKER_FORMAT, {series, FloorData.categories.value(segment.category),
                                                                LocaleDoubleText(valueOf(FloorData, segment))});
    if (const BarGraphItem* item = itemOf(BarGraphItemListFloor, segment))
        text.replace(StackedColumnChartRules::TRACKER_PRODUCTION_PROCESS, item->Name);
    return text;
}

void StackedColumnChartDialog::FloorModel_MouseMove(const std::optional<ColumnSegment>& segment)
{
    if (!MyLayoutPane || !MyProcessPane)
        return;
    // Cleared before the lookup, so moving straight from one piece to the next lights only the new
    // one's elements, and moving off the pieces leaves none lit.
    MyLayoutPane->ClearHighlightStationElement();
    MyProcessPane->ClearHighlightProcessElement();
    const BarGraphItem* item = segment ? itemOf(BarGraphItemListFloor, *segment) : nullptr;
    if (!item)
        return;
    if (StationElement* station = MyLayoutPane->GetStationElement(item->Station.Get()))
        station->SetIsHighlight(true);
    if (ProcessElement* process = MyProcessPane->GetProcessElement(item->Process))
        process->SetIsHighlight(true);
}

// An empty segment means that no piece is hovered, and it clears the process highlights. Stations
// play no part here, so the layout pane is not needed.
void StackedColumnChartDialog::ProcessModel_MouseMove(const std::optional<ColumnSegment>& segment)
{
    if (!MyProcessPane)
        return;
    const BarGraphItem* item = segment ? itemOf(BarGraphItemListProcess, *segment) : nullptr;
    if (!segment) {
        MyProcessPane->ClearHighlightProcessElement();
        return;
    }
    if (item)
        if (ProcessElement* process = MyProcessPane->GetProcessElement(item->Process))
            process->SetIsHighlight(true);
}

} // namespace quorvik::app
