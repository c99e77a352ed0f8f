/*
 * Shows a project's line parameters in editable grids, writes the edits back to the project and
 * lists the results of runs. show() takes the project from the pane, and DisplayLineParameters
 * then reads the first processes, from which the process rows are calculated, followed by the
 * transport rows. The grids and the parameter vectors share the same row objects, so an edited
 * cell changes the object, and its PropertyChanged signal leads to OnEdited, which enables
 * updating and disables rendering. A successful update writes the rows to the project and reads
 * everything again, which sets the buttons back.
 */
#include "app/study/brisko_main_dialog.h"

#include "app/controls/data_grid.h"
#include "app/controls/empty_view_hint.h"
#include "app/controls/msg_dialog.h"
#include "app/controls/tasks.h"
#include "app/controls/texts.h"
#include "app/controls/theme.h"
#include "app/layout/layout_pane.h"
#include "app/production/subdialog/frame_placement.h"
#include "app/shell/main_page.h"
#include "app/shell/project_pane.h"
#include "app/shell/qvk_service_ex.h"
#include "app/study/br_chart_window.h"
#include "app/study/brisko_write_back.h"
#include "base/number_text.h"
#include "models/document/document.h"
#include "models/results/rendering_result.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

#include <numeric>
#include <optional>
#include <type_traits>

namespace quorvik::app {

namespace {

// The sizes below are lower bounds: the layout may give the dialog and its grids more room, and a
// long header may widen a column.
constexpr int DIALOG_WIDTH = 960;
constexpr int PROCESS_GRID_HEIGHT = 170;
constexpr int TRANSPORT_GRID_HEIGHT = 90;
constexpr int RESULT_GRID_HEIGHT = 100;
constexpr int NAME_COLUMN_WIDTH = 130;
constexpr int NUMBER_COLUMN_WIDTH = 80;

QString Number(double value)
{
    return QString::fromStdString(NumberText(value));
}

// Blanks around the text are dropped before parsing. Text that does not parse gives an empty
// value, which the column setters answer by refusing the edit.
std::optional<double> ReadDecimal(const QVariant& value)
{
    return TryParseDouble(value.toString().trimmed().toStdString());
}

std::optional<int> ReadInteger(const QVariant& value)
{
    return TryParseInt(value.toString().trimmed().toStdString());
}

/// A figure typed into a cell, read as the kind of value it sets.
template <class Value>
std::optional<Value> ReadFigure(const QVariant& value)
{
    // The branch is chosen at compile time from the type of the column's figure, so a whole number
    // is parsed as one and never by way of a double.
    if constexpr (std::is_same_v<Value, int>)
        return ReadInteger(value);
    else
        return ReadDecimal(value);
}

// An int reaches the grid as a number and a double as formatted text. The getter's return type
// picks the overload in the column builders.
QVariant ShownFigure(int value)
{
    return value;
}

QVariant ShownFigure(double value)
{
    return Number(value);
}

// Compares the objects held, not their names or ids, so two products with the same name stay
// distinct.
bool SameEntry(const ProductProcessInfo& a, const ProductProcessInfo& b)
{
    return a.Product.Get() == b.Product.Get() && a.Process.Get() == b.Process.Get();
}

/// A grid of the dialog under the name tests find it by, never lower than `minimumHeight`.
ExDataGridTemplateControl* NewGrid(QWidget* dialog, const QString& name, int minimumHeight)
{
    // The dialog is passed as the parent, so the caller gets a plain pointer that it does not have
    // to delete.
    auto* grid = new ExDataGridTemplateControl(dialog);
    grid->setObjectName(name);
    grid->setMinimumHeight(minimumHeight);
    return grid;
}

/// The rows of a result table, which stand for the results by their place.
std::vector<int> RowNumbers(std::size_t count)
{
    // A count of 3 gives 0, 1, 2, which the column getters use as indexes into the result vectors.
    std::vector<int> rows(count);
    std::iota(rows.begin(), rows.end(), 0);
    return rows;
}

// The first nameColumns columns get at least 130 pixels and the others at least 80. With
// nameColumns at 2, columns 0 and 1 are the wide ones. It is called after Bind, because the column
// count is read from the view's model.
void SizeColumns(ExDataGridTemplateControl& grid, int nameColumns)
{
    QHeaderView* header = grid.View()->horizontalHeader();
    // Wide enough for the header, in either language.
    for (int column = 0; column < grid.View()->model()->columnCount(); ++column)
        grid.View()->setColumnWidth(column, std::max(column < nameColumns ? NAME_COLUMN_WIDTH : NUMBER_COLUMN_WIDTH,
                                                     header->sectionSizeHint(column)));
    header->setStretchLastSection(true);
}

} // namespace

BriskoMainDialog::BriskoMainDialog(MainPage* mainPage, QWidget* pane) : AbstractDialog(pane), MyMainPage(mainPage)
{
    SetUpFrame({.titleId = QStringLiteral("BriskoMainDialog__Title"), .resizable = true}, [this] { CloseWindow(); });
    buildForm();
    // The tables edit the pane's project: when another object stands for it, they are read from that one.
    if (auto* owner = qobject_cast<ProjectPane*>(pane))
        connect(owner, &ProjectPane::ProjectReplaced, this, [this] {
            // A hidden dialog is read anew by show() anyway, and during a run a reload would clear
            // the rows and results being worked with.
            if (Frame().isVisible() && !IsRunning())
                Tasks::Spawn(this, show());
        });
}

BriskoMainDialog::~BriskoMainDialog()
{
    // The runs of a study that has gone would go on for nobody, those started ahead of their turn too.
    cancelStudy();
}

// The pane is looked up at each call and may be null, which the callers here check before using
// it.
ProjectPane* BriskoMainDialog::pane() const
{
    return QVKServiceEx::GetParent<ProjectPane>(this);
}

// Stays empty when there is no pane or no layout pane, and is handed on like that to the transport
// calculation instead of a made-up size.
std::optional<double> BriskoMainDialog::cellSize() const
{
    ProjectPane* owner = pane();
    LayoutPane* layout = owner ? owner->MyLayoutPane() : nullptr;
    return layout ? std::optional<double>(layout->CellSize) : std::nullopt;
}

void BriskoMainDialog::buildForm()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(Spacing::LARGE, Spacing::MEDIUM, Spacing::LARGE, Spacing::LARGE);
    layout->setSpacing(Spacing::MEDIUM);

    auto* choice = new QHBoxLayout;
    choice->setSpacing(Spacing::MEDIUM);
    choice->addWidget(new QLabel(Texts::Get("BriskoMainDialog__FirstProcess"), this));
    ComboBox_FirstProcess = new QComboBox(this);
    ComboBox_FirstProcess->setObjectName(QStringLiteral("ComboBox_FirstProcess"));
    ComboBox_FirstProcess->setToolTip(Texts::Get("BriskoMainDialog__FirstProcessToolTip"));
    ComboBox_FirstProcess->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The box adjusts to its contents, so this keeps a usable width while the list is still empty,
    // before the first reading.
    ComboBox_FirstProcess->setMinimumContentsLength(24);
    choice->addWidget(ComboBox_FirstProcess);
    choice->addStretch();
    layout->addLayout(choice);

    // The grids have to exist before the group boxes below are made, since those only place the
    // member pointers.
    buildProcessGrid();
    buildTransportGrid();
    buildResultGrids();
    // Adding the content to the inner layout makes the box its parent, although the grids were
    // created as children of the dialog.
    const auto group = [this](const char* title, QWidget* content) {
        auto* box = new QGroupBox(Texts::Get(title), this);
        auto* inner = new QVBoxLayout(box);
        inner->setContentsMargins(Spacing::SMALL, Spacing::SMALL, Spacing::SMALL, Spacing::SMALL);
        inner->addWidget(content);
        return box;
    };
    // The last arguments share out the spare height: 3 parts for the process table, 2 for the
    // transport table and 2 for the results.
    layout->addWidget(group("BriskoMainDialog__ProcessTable", DataGrid_ProcessParameters), 3);
    layout->addWidget(group("BriskoMainDialog__TransportTable", DataGrid_TransportParameters), 2);

    auto* results = new QWidget(this);
    auto* resultLayout = new QHBoxLayout(results);
    resultLayout->setContentsMargins(0, 0, 0, 0);
    resultLayout->setSpacing(Spacing::MEDIUM);
    resultLayout->addWidget(DataGrid_ProductionRenderingResults, 1);
    resultLayout->addWidget(DataGrid_StationRenderingResults, 2);
    layout->addWidget(group("BriskoMainDialog__ResultTable", results), 2);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(Spacing::MEDIUM);
    buttons->addStretch();
    const auto button = [this, buttons](const char* name, const char* text, const char* tip) {
        auto* pushed = new QPushButton(Texts::Get(text), this);
        pushed->setObjectName(QString::fromLatin1(name));
        pushed->setToolTip(Texts::Get(tip));
        buttons->addWidget(pushed);
        return pushed;
    };
    UpdateButton = button("UpdateButton", "BriskoMainDialog__UpdateButton", "BriskoMainDialog__UpdateButtonToolTip");
    RenderingButton =
        button("RenderingButton", "BriskoMainDialog__RenderingButton", "BriskoMainDialog__RenderingButtonToolTip");
    CopyButton = button("CopyButton", "BriskoMainDialog__CopyButton", "BriskoMainDialog__CopyButtonToolTip");
    GraphButton = button("GraphButton", "BriskoMainDialog__GraphButton", "BriskoMainDialog__GraphButtonToolTip");
    layout->addLayout(buttons);
    // Until parameters have been read there is nothing to write, copy or plot.
    // DisplayLineParameters and OnEdited switch the update and rendering buttons from then on.
    UpdateButton->setEnabled(false);
    CopyButton->setEnabled(false);
    GraphButton->setEnabled(false);
    setMinimumWidth(DIALOG_WIDTH);

    // UpdateButton_Click is a coroutine and has to be spawned, while the other handlers are plain
    // calls.
    connect(UpdateButton, &QPushButton::clicked, this, [this] { Tasks::Spawn(this, UpdateButton_Click()); });
    connect(RenderingButton, &QPushButton::clicked, this, [this] { RenderingButton_Click(); });
    connect(CopyButton, &QPushButton::clicked, this, [this] { CopyButton_Click(); });
    connect(GraphButton, &QPushButton::clicked, this, [this] { GraphButton_Click(); });
    // Qt emits activated for a choice made by the user, not for an index set by code, so filling
    // the list does not start a reordering through this connection.
    connect(ComboBox_FirstProcess, &QComboBox::activated, this,
            [this](int index) { FirstProcess_SelectionChanged(index); });
}

// Headings and processes go through the same columns: a line without a Row is the heading of a
// product, and a line with one is a process beneath it. The getters therefore test Row before
// reading from it.
void BriskoMainDialog::buildProcessGrid()
{
    DataGrid_ProcessParameters = NewGrid(this, QStringLiteral("DataGrid_ProcessParameters"), PROCESS_GRID_HEIGHT);
    auto* table = new RowTable<ProcessLine>(DataGrid_ProcessParameters);
    ProductProcessParametersCollectionViewSource = table;
    // Headings lie at depth 0 and processes at depth 1. The captured pointer is to the table that
    // stores these functions, so it lasts as long as they do.
    table->IsGroup = [table](int line) { return !table->RowAt(line).Row; };
    table->Depth = [table](int line) { return table->RowAt(line).Row ? 1 : 0; };
    using Row = ProcessLine;
    // On a heading this column shows the product's name in place of the field, which is how the
    // group gets its title.
    const auto text = [](QString BriskoProcessParameter::*field) {
        return [field](const Row& line) { return QVariant(line.Row ? (*line.Row).*field : line.Product); };
    };
    // Wraps a reader of a process row so that headings show an empty cell in the column.
    const auto shown = [](auto read) {
        return [read](const Row& line) { return line.Row ? QVariant(read(*line.Row)) : QVariant(); };
    };
    table->AddColumn({.header = Texts::Get("BriskoMainDialog__ProcessTable_Column_ProcessName"),
                      .get = text(&BriskoProcessParameter::ProcessName)});
    table->AddColumn({.header = Texts::Get("BriskoMainDialog__ProcessTable_Column_StationName"),
                      .get = shown([](const BriskoProcessParameter& row) { return row.StationName; })});
    // Work times, dispersions and stocks are zero or more; a cell that is not keeps the last figure that was.
    const auto atLeastZero = [shown]<class Value>(const char* header, Value (BriskoProcessParameter::*get)() const,
                                                  void (BriskoProcessParameter::*set)(Value)) {
        // The figure's type is deduced from the getter and setter, so one builder serves both the
        // int and the double columns and picks the matching validation.
        return RowTable<Row>::Column{
            .header = Texts::Get(header),
            .get = shown([get](const BriskoProcessParameter& row) { return ShownFigure((row.*get)()); }),
            .set =
                [set](Row& line, const QVariant& value) {
                    // In a whole-number column, typing 12 or 0 stores the figure and returns true.
                    // Typing -1 or letters leaves the row as it was and returns false.
                    const std::optional<Value> read = ReadFigure<Value>(value);
                    if (read && *read >= 0)
                        ((*line.Row).*set)(*read);
                    return read && *read >= 0;
                },
            .kind = CellKind::ValidatedText,
            .validation =
                std::is_same_v<Value, int> ? ValidationType::PositiveInteger : ValidationType::PositiveDecimal,
            .blankAllowed = false};
    };
    table->AddColumn(atLeastZero("BriskoMainDialog__ProcessTable_Column_WorkTime", &BriskoProcessParameter::WorkTime,
                                 &BriskoProcessParameter::SetWorkTime));
    table->AddColumn(atLeastZero("BriskoMainDialog__ProcessTable_Column_Dispersion",
                                 &BriskoProcessParameter::Dispersion, &BriskoProcessParameter::SetDispersion));
    // Capacities travel as text, not as numbers, because a blank cell is an allowed entry that a
    // plain figure could not express.
    const auto capacity = [](const char* header, QString (BriskoProcessParameter::*get)() const,
                             void (BriskoProcessParameter::*set)(const QString&)) {
        return RowTable<Row>::Column{
            .header = Texts::Get(header),
            .get = [get](const Row& line) { return line.Row ? QVariant(((*line.Row).*get)()) : QVariant(); },
            .set =
                [set](Row& line, const QVariant& value) {
                    // The entry is parsed only to decide whether it is usable. The row then
                    // receives the text as it was typed, not the parsed result.
                    const CapacityEntry entry = CapacityEntry::Read(value.toString());
                    if (entry.Usable)
                        ((*line.Row).*set)(value.toString());
                    return entry.Usable;
                },
            .kind = CellKind::ValidatedText,
            .validation = ValidationType::PositiveInteger,
            .blankAllowed = true};
    };
    table->AddColumn(atLeastZero("BriskoMainDialog__ProcessTable_Column_InputIniInventory",
                                 &BriskoProcessParameter::InputIniInventory,
                                 &BriskoProcessParameter::SetInputIniInventory));
    table->AddColumn(capacity("BriskoMainDialog__ProcessTable_Column_InputCapacity",
                              &BriskoProcessParameter::InputCapacity, &BriskoProcessParameter::SetInputCapacity));
    table->AddColumn(atLeastZero("BriskoMainDialog__ProcessTable_Column_OutputIniInventory",
                                 &BriskoProcessParameter::OutputIniInventory,
                                 &BriskoProcessParameter::SetOutputIniInventory));
    table->AddColumn(capacity("BriskoMainDialog__ProcessTable_Column_OutputCapacity",
                              &BriskoProcessParameter::OutputCapacity, &BriskoProcessParameter::SetOutputCapacity));
    table->AddColumn(capacity("BriskoMainDialog__ProcessTable_Column_TotalCapacity",
                              &BriskoProcessParameter::TotalCapacity, &BriskoProcessParameter::SetTotalCapacity));
    table->Bind(*DataGrid_ProcessParameters);
    SizeColumns(*DataGrid_ProcessParameters, 2);
}

// Works like the process grid but has no headings, so every line stands for a transport and the
// getters read it without a test. The table is also kept in a member, through which showRows fills
// it.
void BriskoMainDialog::buildTransportGrid()
{
    DataGrid_TransportParameters = NewGrid(this, QStringLiteral("DataGrid_TransportParameters"), TRANSPORT_GRID_HEIGHT);
    auto* table = new RowTable<BriskoTransportRow>(DataGrid_TransportParameters);
    _transportTable = table;
    using Row = BriskoTransportRow;
    table->AddColumn({.header = Texts::Get("BriskoMainDialog__TransportTable_Column_LoadLocName"),
                      .get = [](const Row& row) { return QVariant(row->LoadLocName); }});
    table->AddColumn({.header = Texts::Get("BriskoMainDialog__TransportTable_Column_UnloadLocName"),
                      .get = [](const Row& row) { return QVariant(row->UnloadLocName); }});
    // A lot, a transport time and a crew are all above zero; a cell that is not keeps the last figure that was.
    const auto aboveZero = []<class Value>(const char* header, Value (BriskoTransportParameter::*get)() const,
                                           void (BriskoTransportParameter::*set)(Value)) {
        return RowTable<Row>::Column{.header = Texts::Get(header),
                                     .get = [get](const Row& row) { return ShownFigure(((*row).*get)()); },
                                     .set =
                                         [set](Row& row, const QVariant& value) {
                                             // The process grid uses the same validation kinds and
                                             // accepts 0, so a zero has to be turned away here: 0
                                             // returns false and the old figure stays, while 1 is
                                             // stored.
                                             const std::optional<Value> read = ReadFigure<Value>(value);
                                             if (read && *read > 0)
                                                 ((*row).*set)(*read);
                                             return read && *read > 0;
                                         },
                                     .kind = CellKind::ValidatedText,
                                     .validation = std::is_same_v<Value, int> ? ValidationType::PositiveInteger
                                                                              : ValidationType::PositiveDecimal,
                                     .blankAllowed = false};
    };
    table->AddColumn(aboveZero("BriskoMainDialog__TransportTable_Column_LotSize", &BriskoTransportParameter::LotSize,
                               &BriskoTransportParameter::SetLotSize));
    table->AddColumn(aboveZero("BriskoMainDialog__TransportTable_Column_TransportTime",
                               &BriskoTransportParameter::TransportTime, &BriskoTransportParameter::SetTransportTime));
    table->AddColumn(aboveZero("BriskoMainDialog__TransportTable_Column_MemberNumber",
                               &BriskoTransportParameter::MemberNumber, &BriskoTransportParameter::SetMemberNumber));
    table->Bind(*DataGrid_TransportParameters);
    SizeColumns(*DataGrid_TransportParameters, 2);
    ShowHintWhileEmpty(*DataGrid_TransportParameters->View(), Texts::Get("BriskoMainDialog__TransportTable_Empty"));
}

// The rows of both result tables are only indexes, and the text is looked up in the result vectors
// whenever a cell is asked for. The lookup with at() throws for an index past the end, so
// showResults has to follow each change in the size of those vectors.
void BriskoMainDialog::buildResultGrids()
{
    DataGrid_ProductionRenderingResults =
        NewGrid(this, QStringLiteral("DataGrid_ProductionRenderingResults"), RESULT_GRID_HEIGHT);
    _productionTable = new RowTable<int>(DataGrid_ProductionRenderingResults);
    _productionTable->AddColumn({.header = Texts::Get("BriskoMainDialog__ProductionResultTable_Column_ProductAvg"),
                                 .get = [this](const int& row) {
                                     return QVariant(
                                         QString::fromStdString(ProductionRenderingResults.at(row).ProductAvg));
                                 }});
    _productionTable->Bind(*DataGrid_ProductionRenderingResults);
    DataGrid_ProductionRenderingResults->View()->horizontalHeader()->setStretchLastSection(true);

    DataGrid_StationRenderingResults =
        NewGrid(this, QStringLiteral("DataGrid_StationRenderingResults"), RESULT_GRID_HEIGHT);
    _stationTable = new RowTable<int>(DataGrid_StationRenderingResults);
    _stationTable->AddColumn({.header = Texts::Get("BriskoMainDialog__StationResultTable_Column_StationName"),
                              .get = [this](const int& row) {
                                  return QVariant(QString::fromStdString(StationRenderingResults.at(row).StationName));
                              }});
    _stationTable->AddColumn(
        {.header = Texts::Get("BriskoMainDialog__StationResultTable_Column_OpRateAvg"), .get = [this](const int& row) {
             return QVariant(QString::fromStdString(StationRenderingResults.at(row).OpRateAvg));
         }});
    _stationTable->AddColumn(
        {.header = Texts::Get("BriskoMainDialog__StationResultTable_Column_InventAvg"), .get = [this](const int& row) {
             return QVariant(QString::fromStdString(StationRenderingResults.at(row).InventAvg));
         }});
    _stationTable->Bind(*DataGrid_StationRenderingResults);
    SizeColumns(*DataGrid_StationRenderingResults, 1);
    // Has to come after SizeColumns, which would set this column back to its own width. Station
    // names get 2 × 130 = 260 pixels here.
    DataGrid_StationRenderingResults->View()->setColumnWidth(0, 2 * NAME_COLUMN_WIDTH);
}

// Takes the project from the pane at each showing, so a replaced project object is picked up.
// MyProject has to be set before the reading starts, because the reading dereferences it.
QCoro::Task<> BriskoMainDialog::show()
{
    ProjectPane* owner = pane();
    if (!owner)
        co_return;
    MyProject = owner->MyProject();
    auto reading = DisplayLineParameters(true);
    const bool read = co_await Tasks::Guard(this, std::move(reading));
    // When the reading fails, the dialog closes instead of staying open over incomplete tables.
    if (!read)
        CloseWindow();
    else
        FitFrame(Frame(), _placed);
}

// Brings the dialog to the state of parameters as stored in the project and no results. The rows
// are replaced by new ones, so edits not yet written are dropped.
QCoro::Task<bool> BriskoMainDialog::DisplayLineParameters(bool allowWarnings)
{
    // Results of earlier runs belong to the parameters read before.
    ProductionRenderingResults.clear();
    StationRenderingResults.clear();
    showResults();
    auto reading = initializeLineParameters(allowWarnings);
    if (!co_await Tasks::Guard(this, std::move(reading)))
        co_return false;
    // Has to be reset along with the buttons: if it stayed true, OnEdited would return early at
    // the next edit and the update button would remain disabled.
    Edited = false;
    UpdateButton->setEnabled(false);
    RenderingButton->setEnabled(true);
    CopyButton->setEnabled(false);
    GraphButton->setEnabled(false);
    co_return true;
}

// Both steps add to one list of warnings, shown together at the end. With allowWarnings false, as
// after an update, they are gathered but not shown, so writing back does not raise them again.
QCoro::Task<bool> BriskoMainDialog::initializeLineParameters(bool allowWarnings)
{
    std::vector<std::string> warnings;
    // C++ does not allow co_await inside a catch handler, so the error text is kept here and the
    // message is shown after the try block. The other coroutines with a failure variable do the
    // same.
    std::optional<QString> failure;
    auto finding = initializeTopProcesses(warnings);
    if (!co_await Tasks::Guard(this, std::move(finding)))
        co_return false;
    try {
        // Uses the entries found by initializeTopProcesses, which therefore has to finish first.
        ProcessParameters = BriskoProcessRows(*MyProject).CalcProcessParameters(TopProcessess, warnings);
        TransportParameters = BriskoTransports(*MyProject, cellSize()).CalcTransportParameters(warnings);
        // Both row vectors have been replaced by now, so the change handlers are attached to the
        // new rows before the user can edit them.
        watchRows();
        CreateProcessTableData();
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    if (failure) {
        // The exception may have come from any of the steps above, so the grids are filled again
        // from whatever the dialog holds at this point.
        showRows();
        auto telling =
            MsgDialog::SimpleDialog(this, QStringLiteral("BriskoMainDialog__GetProcessFailedMessage"), failure);
        co_await Tasks::Guard(this, std::move(telling));
        co_return false;
    }
    if (allowWarnings && !warnings.empty())
        if (ProjectPane* owner = pane())
            owner->ToggleBriskoWarning(true, List<std::string>(std::move(warnings)));
    co_return true;
}

QCoro::Task<bool> BriskoMainDialog::initializeTopProcesses(std::vector<std::string>& warnings)
{
    std::optional<QString> failure;
    try {
        // Emptied before the search, so a failure leaves no entries from an earlier reading
        // behind.
        TopProcessess.clear();
        FirstProcess.reset();
        std::vector<MultiProductProcess> multiProducts;
        TopProcessess = BriskoLine::TopProcesses(*MyProject, multiProducts);
        for (const MultiProductProcess& process : multiProducts)
            warnings.push_back(Texts::Format(Texts::Get("BriskoMainDialog__MultiProductsToProductionProcess"),
                                             {QString::fromStdString(process.ProcessName),
                                              QString::fromStdString(process.ProductNames)})
                                   .toStdString());
        // While this is set, FirstProcess_SelectionChanged returns at once. It is lowered on the
        // normal path and in the handler, since a flag left set would make the dialog ignore the
        // user's choices from then on.
        _fillingChoice = true;
        ComboBox_FirstProcess->clear();
        for (const ProductProcessInfo& entry : TopProcessess)
            ComboBox_FirstProcess->addItem(QString::fromStdString(entry.Name()));
        if (!TopProcessess.empty()) {
            ComboBox_FirstProcess->setCurrentIndex(0);
            // Recorded without reordering the rows, which are calculated only after this. Picking
            // the first entry again then counts as no change.
            FirstProcess = TopProcessess.front();
        }
        _fillingChoice = false;
    } catch (const std::exception& error) {
        _fillingChoice = false;
        failure = QString::fromUtf8(error.what());
    }
    if (failure) {
        auto telling =
            MsgDialog::SimpleDialog(this, QStringLiteral("BriskoMainDialog__GetTopProcessFailedMessage"), failure);
        co_await Tasks::Guard(this, std::move(telling));
        co_return false;
    }
    co_return true;
}

void BriskoMainDialog::FirstProcess_SelectionChanged(int index)
{
    // An index stands for the same place in TopProcessess, because the list is filled with one
    // item per entry in that order. An index of -1 means no selection.
    if (_fillingChoice || index < 0 || index >= static_cast<int>(TopProcessess.size()))
        return;
    const ProductProcessInfo& chosen = TopProcessess[static_cast<std::size_t>(index)];
    if (FirstProcess && SameEntry(*FirstProcess, chosen))
        return;
    FirstProcess = chosen;
    // The coroutine takes its entry by value, so it keeps its own copy and does not depend on the
    // reference into TopProcessess.
    Tasks::Spawn(this, changeProcessOrder(chosen));
}

// Puts the existing row objects into a new order instead of calculating them again, so edits not
// yet written and the attached change handlers are kept.
QCoro::Task<> BriskoMainDialog::changeProcessOrder(std::optional<ProductProcessInfo> first)
{
    std::optional<QString> failure;
    try {
        const ProductProcessInfo* start = nullptr;
        // BriskoLine::Build tells its first entry from the others by address, so the copy is
        // traced back to its element in TopProcessess. Without a match, start stays null and the
        // line follows the order of the list.
        if (first)
            for (const ProductProcessInfo& entry : TopProcessess)
                if (SameEntry(entry, *first)) {
                    start = &entry;
                    break;
                }
        const std::vector<ProductProcessInfo> line = BriskoLine::Build(TopProcessess, start);
        // Copied before the member is cleared. The copy holds the same row objects, so nothing the
        // user typed is lost with the clearing.
        const std::vector<BriskoProcessRow> rows = ProcessParameters;
        ProcessParameters.clear();
        for (const ProductProcessInfo& entry : line) {
            const QString product = QString::fromStdString(models::OrEmpty(entry.Product->Name()));
            const QString process = QString::fromStdString(models::OrEmpty(entry.Process->Id()));
            // Rows are found by product name and process id. If the line reads p2, p1 and the rows
            // of that product were p1, p2, they are added as p2, p1. An entry without a row adds
            // nothing.
            for (const BriskoProcessRow& row : rows)
                if (row->ProductName == product && row->ProcessID == process)
                    ProcessParameters.push_back(row);
        }
        CreateProcessTableData();
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    if (failure) {
        showRows();
        auto telling =
            MsgDialog::SimpleDialog(this, QStringLiteral("BriskoMainDialog__ProcessReorderFailedMessage"), failure);
        co_await Tasks::Guard(this, std::move(telling));
    }
}

// Groups the rows by product in the order in which each product first appears. Rows A1, B1, A2
// become the groups A1, A2 and B1, so a changed process order also shows in the order of the
// groups.
void BriskoMainDialog::CreateProcessTableData()
{
    ProductProcessParametersCollections.clear();
    std::vector<QString> products;
    for (const BriskoProcessRow& row : ProcessParameters) {
        const auto known = std::ranges::find(products, row->ProductName);
        if (known == products.end()) {
            products.push_back(row->ProductName);
            ProductProcessParametersCollections.push_back({row});
        } else {
            // The products and the groups grow together, so the place of a name in one is the
            // place of its group in the other.
            ProductProcessParametersCollections[static_cast<std::size_t>(known - products.begin())].push_back(row);
        }
    }
    showRows();
}

// The rows of a group share one product name, so the first row can speak for the group. An empty
// group gives an empty title.
QString BriskoMainDialog::DataGrid_ProcessParameter_LoadingRowGroup(const std::vector<BriskoProcessRow>& group)
{
    return group.empty() ? QString() : group.front()->ProductName;
}

// Flattens the groups into one list in which each heading is followed by its rows: groups of 2 and
// 3 rows give 7 lines. The transport table is refilled as well, so one call brings both grids up
// to date.
void BriskoMainDialog::showRows()
{
    std::vector<ProcessLine> lines;
    for (const std::vector<BriskoProcessRow>& group : ProductProcessParametersCollections) {
        if (group.empty())
            continue;
        lines.push_back({nullptr, DataGrid_ProcessParameter_LoadingRowGroup(group)});
        for (const BriskoProcessRow& row : group)
            lines.push_back({row, row->ProductName});
    }
    ProductProcessParametersCollectionViewSource->SetRows(std::move(lines));
    _transportTable->SetRows(TransportParameters);
}

void BriskoMainDialog::showResults()
{
    _productionTable->SetRows(RowNumbers(ProductionRenderingResults.size()));
    _stationTable->SetRows(RowNumbers(StationRenderingResults.size()));
}

// The list is emptied first, so it ends up with one connection for each current row. Reordering
// keeps the same row objects and needs no new call.
void BriskoMainDialog::watchRows()
{
    _rowConnections.clear();
    for (const BriskoProcessRow& row : ProcessParameters)
        _rowConnections.push_back(row->PropertyChanged.Connect(
            [this](const QString& property) { ProcessParameter_PropertyChanged(property); }));
    for (const BriskoTransportRow& row : TransportParameters)
        _rowConnections.push_back(row->PropertyChanged.Connect(
            [this](const QString& property) { TransportParameter_PropertyChanged(property); }));
}

// The property's name does not matter here, since a change to whichever one makes the rows differ
// from the project.
void BriskoMainDialog::ProcessParameter_PropertyChanged(const QString&)
{
    OnEdited();
}

void BriskoMainDialog::TransportParameter_PropertyChanged(const QString&)
{
    OnEdited();
}

void BriskoMainDialog::OnEdited()
{
    // A setter may have held another value of the row to the one entered.
    DataGrid_ProcessParameters->View()->viewport()->update();
    DataGrid_TransportParameters->View()->viewport()->update();
    // Only the first edit after a reading switches the buttons. The repaint has to stay above this
    // return, or later edits would not show the values a setter adjusted.
    if (Edited)
        return;
    Edited = true;
    UpdateButton->setEnabled(true);
    // Stays off until DisplayLineParameters enables it again, so the button cannot start a run
    // while the rows differ from the project.
    RenderingButton->setEnabled(false);
}

void BriskoMainDialog::CloseWindow()
{
    // ToggleBrisko is not told which state is wanted, so it is called only while the frame is
    // visible. Closing a hidden dialog does nothing.
    if (ProjectPane* owner = pane(); owner && Frame().isVisible())
        owner->ToggleBrisko();
}

QCoro::Task<> BriskoMainDialog::UpdateButton_Click()
{
    // The project is taken over in show(), so there is nothing to write to before the first
    // showing.
    if (!MyProject)
        co_return;
    std::optional<QString> failure;
    try {
        const BriskoWriteBack writing(*MyProject);
        writing.UpdateProjectFromProcessParameters(ProcessParameters);
        writing.UpdateProjectFromTransportParameters(TransportParameters);
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    // After a failure the rows, the Edited flag and the buttons stay as they are, so the user can
    // correct a figure and press the button again.
    if (failure) {
        auto telling =
            MsgDialog::SimpleDialog(this, QStringLiteral("BriskoMainDialog__UpdateProjectFailedMessage"), failure);
        co_await Tasks::Guard(this, std::move(telling));
        co_return;
    }
    // Reading back shows the figures as the project now holds them. It also replaces the row
    // objects and sets the choice of first process back to the first entry.
    auto reading = DisplayLineParameters(false);
    co_await Tasks::Guard(this, std::move(reading));
}

} // namespace quorvik::app
