/*
 * Shows one station for editing: its own values on the left, and its input parts, output parts and
 * toolings on the right. Show copies the document's data into row vectors and draws the widgets
 * from them, and the edit handlers write accepted values back at once. The buffer sizes and the
 * cells of both part grids depend on each other, so they go through AllBufferSizeCheck, which
 * writes all of them or none. Refused input stays marked on its box or column header, and
 * CheckAllVerified keeps the window open while a mark is left.
 */
#include "app/layout/dialogs/station_attribute_pane.h"

#include "app/controls/color_picker.h"
#include "app/controls/document_text.h"
#include "app/controls/ex_text_box.h"
#include "app/controls/input_text.h"
#include "app/controls/texts.h"
#include "app/controls/theme.h"
#include "app/layout/dialogs/attribute_dialog_support.h"
#include "app/layout/dialogs/station_buffer_check.h"
#include "app/layout/elements/station_element.h"
#include "app/layout/layout_pane.h"
#include "app/shell/project_pane.h"
#include "app/shell/qvk_service_ex.h"
#include "base/collation.h"
#include "models/document/document.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>

namespace quorvik::app {

namespace {

// Four pieces of which the alpha is empty. fillColor shows this text as the first item of the
// picker, the same as a station without a colour.
const QString TRANSPARENT_COLOR_TEXT = QStringLiteral(",255,255,255");
const QColor HEADER_ERROR_FILL(0xff, 0xc0, 0xcb);
const QColor HEADER_ERROR_TEXT(0xb0, 0x1c, 0x1c);
// Room for a stock or a buffer of a few digits in its box; a longer caption widens its column.
constexpr int NUMBER_COLUMN_WIDTH = 56;
constexpr int ID_COLUMN_WIDTH = 90;

// A missing number gives an empty box, while a zero is still written out. Only the parallel box
// treats zero as empty, and it does so in fillStationBoxes.
QString numberText(std::optional<int> value)
{
    return value ? LocaleIntText(*value) : QString();
}

// Blank is allowed here because most of the values are optional and an empty box stands for no
// value. The name box switches this off again. The box has no parent until a layout or a grid
// takes it.
ExTextBoxControl* makeBox(const char* name, ValidationType validation)
{
    auto* box = new ExTextBoxControl;
    box->setObjectName(QString::fromLatin1(name));
    box->SetValidation(validation);
    box->SetBlankAllowed(true);
    return box;
}

QLabel* sectionLabel(const char* id)
{
    auto* label = new QLabel(Texts::Get(id));
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

StationAttributePane::StationAttributePane(QWidget* pane) : FloatingDialogBase(pane)
{
    // The widgets must exist before applyParallelRule shows or hides them. With no station set,
    // that rule gives the narrow form.
    buildForm();
    SetUpFrame({.titleId = QStringLiteral("StationAttributePane__Title"), .resizable = true},
               [this] { CloseWindow(); });
    applyParallelRule();
}

StationAttributePane::~StationAttributePane() = default;

Ptr<models::Station> StationAttributePane::MyStation() const
{
    return Ptr<models::Station>(_station);
}

// Builds the widgets and their connections once, in the constructor. Show only refills them, so a
// handler always works on the station that is current when it runs and captures none.
void StationAttributePane::buildForm()
{
    auto* columns = new QHBoxLayout(this);
    columns->setContentsMargins(Spacing::LARGE, Spacing::MEDIUM, Spacing::LARGE, Spacing::LARGE);
    columns->setSpacing(Spacing::SECTION);

    auto* left = new QWidget;
    left->setObjectName(QStringLiteral("StackPanel_Column_Left"));
    auto* form = new QFormLayout(left);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(Spacing::MEDIUM);
    form->setRowWrapPolicy(QFormLayout::DontWrapRows);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);

    Station_Name = makeBox("Station_Name", ValidationType::None);
    Station_Name->SetBlankAllowed(false);
    Station_Desc = makeBox("Station_Desc", ValidationType::None);
    Station_Parallel = makeBox("Station_Parallel", ValidationType::Integer);
    Station_WorkingHourGroup = new QComboBox;
    Station_WorkingHourGroup->setObjectName(QStringLiteral("Station_WorkingHourGroup"));
    Station_Color = new ComboBoxColorPicker;
    Station_Color->setObjectName(QStringLiteral("Station_Color"));
    Station_TotalBufferSize = makeBox("Station_TotalBufferSize", ValidationType::PositiveInteger);
    Station_InputBufferSize = makeBox("Station_InputBufferSize", ValidationType::PositiveInteger);
    Station_OutputBufferSize = makeBox("Station_OutputBufferSize", ValidationType::PositiveInteger);

    form->addRow(Texts::Get("StationAttributePane__Name"), Station_Name);
    form->addRow(Texts::Get("StationAttributePane__Desc"), Station_Desc);
    _parallelLabel = new QLabel(Texts::Get("StationAttributePane__Parallel"));
    _parallelLabel->setObjectName(QStringLiteral("TextBlock_Parallel"));
    form->addRow(_parallelLabel, Station_Parallel);
    form->addRow(Texts::Get("StationAttributePane__WorkingHourGroup"), Station_WorkingHourGroup);
    form->addRow(Texts::Get("StationAttributePane__Color"), Station_Color);
    form->addRow(sectionLabel("StationAttributePane__BufferSizes"));
    form->addRow(Texts::Get("StationAttributePane__TotalBufferSize"), Station_TotalBufferSize);
    form->addRow(Texts::Get("StationAttributePane__InputBufferSize"), Station_InputBufferSize);
    form->addRow(Texts::Get("StationAttributePane__OutputBufferSize"), Station_OutputBufferSize);
    columns->addWidget(left, 0, Qt::AlignTop);

    // Both part grids and the tooling list sit in this one widget, so that applyParallelRule can
    // hide the whole right side with a single call.
    Grid_Column_Right = new QWidget;
    Grid_Column_Right->setObjectName(QStringLiteral("Grid_Column_Right"));
    auto* right = new QVBoxLayout(Grid_Column_Right);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(Spacing::SMALL);
    Station_InputGrid = makePartGrid("Station_InputGrid");
    Station_OutputGrid = makePartGrid("Station_OutputGrid");
    right->addWidget(sectionLabel("StationAttributePane__InputParts"));
    right->addWidget(Station_InputGrid, 1);
    right->addSpacing(Spacing::MEDIUM);
    right->addWidget(sectionLabel("StationAttributePane__OutputParts"));
    right->addWidget(Station_OutputGrid, 1);

    Stack_Tooling = new QWidget;
    Stack_Tooling->setObjectName(QStringLiteral("Stack_Tooling"));
    auto* tooling = new QVBoxLayout(Stack_Tooling);
    tooling->setContentsMargins(0, Spacing::MEDIUM, 0, 0);
    tooling->setSpacing(Spacing::SMALL);
    Station_Tooling = new QTableWidget(0, 1);
    Station_Tooling->setObjectName(QStringLiteral("Station_Tooling"));
    Station_Tooling->setHorizontalHeaderLabels({Texts::Get("StationAttributePane__ToolingName")});
    Station_Tooling->horizontalHeader()->setStretchLastSection(true);
    Station_Tooling->verticalHeader()->hide();
    Station_Tooling->setSelectionMode(QAbstractItemView::NoSelection);
    Station_Tooling->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tooling->addWidget(sectionLabel("StationAttributePane__Toolings"));
    tooling->addWidget(Station_Tooling);
    right->addWidget(Stack_Tooling);
    columns->addWidget(Grid_Column_Right, 1);

    connect(Station_Name, &ExTextBoxControl::TextEdited, this, &StationAttributePane::Station_Name_TextChanged);
    connect(Station_Desc, &ExTextBoxControl::TextEdited, this, &StationAttributePane::Station_Desc_TextChanged);
    connect(Station_Parallel, &ExTextBoxControl::TextEdited, this, &StationAttributePane::Station_Parallel_TextChanged);
    // activated reports only the user's choices, so the setCurrentIndex calls made while the pane
    // is filled do not write a group or a colour back to the station.
    connect(Station_WorkingHourGroup, &QComboBox::activated, this,
            &StationAttributePane::Station_WorkingHourGroup_SelectionChanged);
    connect(Station_Color, &QComboBox::activated, this, &StationAttributePane::Station_Color_SelectionChanged);
    // The three sizes share one handler because they are judged together, along with the rows of
    // both grids.
    for (ExTextBoxControl* box : {Station_TotalBufferSize, Station_InputBufferSize, Station_OutputBufferSize})
        connect(box, &ExTextBoxControl::TextEdited, this, [this, box] { Station_BufferSize_TextChanged(box); });
    // itemChanged also reports changes made by code. DrawInitialTooling blocks it while it draws,
    // and an item without an index under UserRole is ignored here.
    connect(Station_Tooling, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (item->data(Qt::UserRole).isValid())
            Tooling_Set_Click();
    });
}

// Makes an empty grid for either side; drawParts fills it. The captions have to stand in the order
// of PartColumn, by whose values the cells and headers are addressed later.
QTableWidget* StationAttributePane::makePartGrid(const char* objectName)
{
    auto* grid = new QTableWidget(0, 4);
    grid->setObjectName(QString::fromLatin1(objectName));
    grid->setHorizontalHeaderLabels(
        {Texts::Get("StationAttributePane__PartId"), Texts::Get("StationAttributePane__PartName"),
         Texts::Get("StationAttributePane__Initial"), Texts::Get("StationAttributePane__BufferSize")});
    grid->verticalHeader()->hide();
    grid->setSelectionMode(QAbstractItemView::NoSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QHeaderView* header = grid->horizontalHeader();
    header->setSectionResizeMode(ColumnId, QHeaderView::Interactive);
    grid->setColumnWidth(ColumnId, ID_COLUMN_WIDTH);
    header->setSectionResizeMode(ColumnName, QHeaderView::Stretch);
    // The number columns are as wide as their captions in the window's language, so that the name keeps the rest.
    for (PartColumn column : {ColumnInitial, ColumnBufferSize}) {
        header->setSectionResizeMode(column, QHeaderView::Fixed);
        // A caption that needs 80 pixels gets 80, and one that needs 40 still gets 56.
        grid->setColumnWidth(column, std::max(NUMBER_COLUMN_WIDTH, header->sectionSizeHint(column)));
    }
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->verticalHeader()->setDefaultSectionSize(30);
    grid->setMinimumHeight(90);
    return grid;
}

// Gives null for the id and name columns, which hold plain items and no box, and for a row that
// does not exist.
ExTextBoxControl* StationAttributePane::CellBox(QTableWidget* grid, int row, PartColumn column) const
{
    return qobject_cast<ExTextBoxControl*>(grid->cellWidget(row, column));
}

// Switches the pane to another station. Without a project pane around the frame, an element or its
// station, it returns before changing anything, so the station shown before stays in place.
void StationAttributePane::Show(StationElement* element)
{
    auto* projectPane = QVKServiceEx::GetParent<ProjectPane>(&Frame());
    if (!projectPane || !element || !element->MyStation())
        return;
    // The rows go before the station changes. The cells drawn for the old station remain until
    // drawParts, and a handler of such a cell then finds no row and writes nothing.
    _inputParts.clear();
    _outputParts.clear();
    _toolings.clear();
    _project = projectPane->MyProject();
    _layout = element->MyParent() ? element->MyParent()->MyLayout : Ptr<models::Layout>();
    _station = element->MyStation();
    _element = element;
    // The status belongs to the old station and must not receive values of the new one. A write
    // that needs it while it is null fetches it for the current station.
    _status = nullptr;
    _inputInitialError = _inputBufferSizeError = _outputInitialError = _outputBufferSizeError = false;
    _filled = true;

    fillStationBoxes();
    fillWorkingHourGroups();
    fillColor();

    _status = models::Share(Ptr<models::StationStatus>(FindOrAddStationStatus(*_project, *_station)));
    // The order matters: the rows are collected first, then get their stock and buffer values from
    // the status, and only then are drawn, since drawParts copies what the rows hold.
    StationParts parts = CollectStationParts(*_project, *_station, *_status);
    _inputParts = std::move(parts.InputParts);
    _outputParts = std::move(parts.OutputParts);
    _toolings = std::move(parts.Toolings);
    FillRowValues(*_status, _inputParts, true);
    FillRowValues(*_status, _outputParts, false);
    drawParts(true);
    drawParts(false);
    DrawInitialTooling();
    // Column headers change their look only in setColumnError, so this takes away the marks that
    // the station shown before may have left.
    for (bool inputSide : {true, false})
        for (PartColumn column : {ColumnInitial, ColumnBufferSize})
            setColumnError(inputSide, column, false);
    applyParallelRule();
}

void StationAttributePane::fillStationBoxes()
{
    const models::Station& station = *_station;
    AttributeDialogSupport::FillBox(*Station_Name, TextOf(station.Name()));
    AttributeDialogSupport::FillBox(*Station_Desc, TextOf(station.Desc()));
    // A parallel of 0 is shown as an empty box, the counterpart of Station_Parallel_TextChanged,
    // which writes 0 for an empty text.
    const std::optional<int> parallel = station.Parallel();
    AttributeDialogSupport::FillBox(*Station_Parallel,
                                    parallel && *parallel != 0 ? LocaleIntText(*parallel) : QString());
    AttributeDialogSupport::FillBox(*Station_TotalBufferSize, numberText(station.TotalBufferSize()));
    AttributeDialogSupport::FillBox(*Station_InputBufferSize, numberText(station.InputBufferSize()));
    AttributeDialogSupport::FillBox(*Station_OutputBufferSize, numberText(station.OutputBufferSize()));
}

// Item 0 stands for no group of its own, so the group at index i becomes item i + 1: a station
// whose group is the third one, index 2, selects item 3. A station without a group, or with a
// nameless one, stays on item 0.
void StationAttributePane::fillWorkingHourGroups()
{
    Station_WorkingHourGroup->clear();
    Station_WorkingHourGroup->addItem(Texts::Get("StationAttributePane__DefaultGroup"));
    const auto& groups = _project->Masters().WorkingHourGroups();
    int selected = 0;
    const Ptr<models::WorkingHourGroup> own = _station->WorkingHourGroup();
    const std::string ownName = own ? own->Name().value_or(std::string()) : std::string();
    for (int i = 0; i < groups.Count(); ++i) {
        Station_WorkingHourGroup->addItem(TextOf(groups[i]->Name()), i);
        // Groups are matched by name, and the test for 0 lets the first of several equal names
        // win.
        if (selected == 0 && !ownName.empty() && groups[i]->Name().value_or(std::string()) == ownName)
            selected = i + 1;
    }
    Station_WorkingHourGroup->setCurrentIndex(selected);
}

void StationAttributePane::fillColor()
{
    const QString color = TextOf(_station->Color());
    // No colour and the transparent text both select the first item, and nothing needs to be
    // looked up.
    if (color.isEmpty() || color == TRANSPARENT_COLOR_TEXT) {
        Station_Color->setCurrentIndex(0);
        return;
    }
    const QStringList pieces = color.split(QLatin1Char(','));
    // The alpha piece is kept for Station_Color_SelectionChanged, which passes it on with the
    // picked colour. In ",255,0,0" the first piece is empty, and the default alpha takes its
    // place.
    _alphaColor = pieces.front().isEmpty() ? DefaultAlphaColor : pieces.front();
    int index = -1;
    // A text without its three colour pieces matches no named colour.
    if (pieces.size() >= 4) {
        // The lookup ignores the station's alpha by putting 255 in its place: "160,255,0,0" is
        // sought as "255,255,0,0", so a translucent station still finds its named colour.
        const std::string opaque =
            QStringList{QStringLiteral("255"), pieces[1], pieces[2], pieces[3]}.join(QLatin1Char(',')).toStdString();
        const QString hex =
            QString::fromStdString(ColorExtensions::HexFromColor(ColorExtensions::ColorFromARGBString(opaque)));
        index = Station_Color->findData(hex);
    }
    // An index of -1, for a colour the picker does not list, leaves the picker without a
    // selection. The station's own colour is not touched.
    Station_Color->setCurrentIndex(index);
}

// Chooses between the wide form and the narrow one, which has no parallel box and no right column.
// It also resizes the frame to the default of that form, so each Show gives up a size the user has
// dragged.
void StationAttributePane::applyParallelRule()
{
    // What counts is that a number is present, not its value: a parallel of 0 gives the wide form,
    // and only a station without the number gets the narrow one.
    const bool wide = _station && _station->Parallel().has_value();
    Grid_Column_Right->setVisible(wide);
    _parallelLabel->setVisible(wide);
    Station_Parallel->setVisible(wide);
    DialogFloatingContent& frame = Frame();
    frame.WindowSizeMinWidth = wide ? 400 : 210;
    frame.WindowSizeMinHeight = wide ? 400 : 300;
    frame.DefaultWidth = wide ? 600 : 300;
    frame.DefaultHeight = wide ? 500 : 340;
    frame.resize(int(frame.DefaultWidth), int(frame.DefaultHeight));
}

// Draws one side's rows sorted by part name, while the vector keeps its collected order. Only a
// list of indexes is sorted, so a cell must remember its place in the vector and not the line it
// is shown on.
void StationAttributePane::drawParts(bool inputSide)
{
    QTableWidget* grid = inputSide ? Station_InputGrid : Station_OutputGrid;
    const std::vector<IOPart>& rows = inputSide ? _inputParts : _outputParts;
    std::vector<int> order(rows.size());
    // With rows named "Gear" and "Axle" the order turns from 0, 1 into 1, 0. The top line then
    // shows "Axle", and its cells carry index 1. The stable sort leaves equal names in collected
    // order.
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return CompareText(rows[a].Name, rows[b].Name) < 0; });
    grid->clearContents();
    grid->setRowCount(int(order.size()));
    for (int shown = 0; shown < int(order.size()); ++shown) {
        const int index = order[shown];
        const IOPart& row = rows[index];
        grid->setItem(shown, ColumnId, new QTableWidgetItem(QString::fromStdString(row.Id)));
        grid->setItem(shown, ColumnName, new QTableWidgetItem(QString::fromStdString(row.Name)));
        for (PartColumn column : {ColumnInitial, ColumnBufferSize}) {
            // The box does not check for a number itself, since Cell_TextChanged parses the text
            // and marks the column header instead.
            auto* cell = makeBox(column == ColumnInitial ? "Initial" : "BufferSize", ValidationType::None);
            cell->SetTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // A grid cell has no room for the restore button.
            for (QToolButton* restore : cell->findChildren<QToolButton*>())
                restore->hide();
            AttributeDialogSupport::FillBox(*cell, numberText(column == ColumnInitial ? row.Initial : row.BufferSize));
            // Connected only after the box is filled, so that drawing a row cannot start a buffer
            // check. The lambda carries the vector index, which stays right however the lines are
            // sorted.
            connect(cell, &ExTextBoxControl::TextEdited, this,
                    [this, inputSide, column, index, cell] { Cell_TextChanged(inputSide, column, index, cell); });
            grid->setCellWidget(shown, column, cell);
        }
    }
    grid->clearSelection();
}

// Draws the toolings in the order of their vector, so line i belongs to _toolings[i];
// Tooling_Set_Click relies on that. The list is hidden when the station has none.
void StationAttributePane::DrawInitialTooling()
{
    Stack_Tooling->setVisible(!_toolings.empty());
    // Without the blocker, filling the list could reach Tooling_Set_Click, which reads every line
    // and would come upon lines that have no item yet.
    const QSignalBlocker quiet(Station_Tooling);
    Station_Tooling->setRowCount(int(_toolings.size()));
    for (int i = 0; i < int(_toolings.size()); ++i) {
        auto* item = new QTableWidgetItem(QString::fromStdString(_toolings[i].Name));
        // The flags leave out editing and selecting, so a tick is the only thing the user can
        // change.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(_toolings[i].IsSet ? Qt::Checked : Qt::Unchecked);
        // The index also marks the item as completely drawn: the itemChanged handler passes over
        // items that do not have it.
        item->setData(Qt::UserRole, i);
        Station_Tooling->setItem(i, 0, item);
    }
}

// Handlers call this after they have written, because both the listeners and the redrawn element
// may read the station. The listeners are told first.
void StationAttributePane::OnParameterUpdated()
{
    Q_EMIT ParameterUpdated();
    if (_element)
        _element->Redraw_ElementInfo();
}

bool StationAttributePane::CheckAllVerified() const
{
    // Before the first Show the boxes hold no station, and an empty name box must not keep the
    // window open.
    if (!_filled)
        return true;
    for (const ExTextBoxControl* box : {Station_Name, Station_Desc, Station_Parallel, Station_TotalBufferSize,
                                        Station_InputBufferSize, Station_OutputBufferSize})
        if (!box->Verified())
            return false;
    // The grid cells are not asked, because Cell_TextChanged always marks them valid. The four
    // column flags stand for them.
    return !(_inputInitialError || _inputBufferSizeError || _outputInitialError || _outputBufferSizeError);
}

// Nothing has to be saved here, since accepted values were written while the user typed. A refused
// one keeps the window open, and the station still has its last accepted value.
void StationAttributePane::CloseWindow()
{
    if (CheckAllVerified())
        Frame().hide();
}

// Writes the name on each accepted edit. A refused text only marks the box, so the station keeps
// the last good name while the user types on.
void StationAttributePane::Station_Name_TextChanged(const QString& text)
{
    if (!_station || !Station_Name->Verified())
        return;
    // The station's own name is always accepted, even one made before names were restricted.
    if (text.toStdString() == _station->Name().value_or(std::string()))
        return;
    // At least one character is needed, and only unaccented letters, digits, underscore and hyphen
    // pass: "Press_2" is accepted, "Press 2" is not.
    static const QRegularExpression pattern(QStringLiteral("^[a-zA-Z0-9_-]+$"));
    bool taken = false;
    if (_layout)
        for (const Ref<models::Station>& other : _layout->Stations())
            if (other.Get() != _station.Get() && other->Name() == std::optional(text.toStdString()))
                taken = true;
    // The name the pane opened with is taken back too, so that the restore button undoes a rename of a name made
    // before names were restricted, rather than leave the station under a name the user did not want.
    const bool opened = text == Station_Name->OriginText();
    // A taken name is refused even when it is the one the pane opened with, because another
    // station may have been given it since this one was renamed.
    if ((!opened && !pattern.match(text).hasMatch()) || taken) {
        Station_Name->SetVerified(false);
        return;
    }
    _station->SetName(text.toStdString());
    OnParameterUpdated();
}

void StationAttributePane::Station_Desc_TextChanged(const QString& text)
{
    if (!_station)
        return;
    if (Station_Desc->Verified())
        _station->SetDesc(text.isEmpty() ? models::OptionalText() : models::OptionalText(text.toStdString()));
    OnParameterUpdated();
}

void StationAttributePane::Station_Parallel_TextChanged(const QString& text)
{
    if (!_station)
        return;
    if (Station_Parallel->Verified()) {
        // Emptying the box writes 0 and does not remove the number. Without a number,
        // applyParallelRule would hide this box and the right column at the next Show.
        if (text.isEmpty())
            _station->SetParallel(0);
        else if (const std::optional<int> value = ParseLocaleInt(text))
            _station->SetParallel(value);
        else
            Station_Parallel->SetVerified(false);
    }
    OnParameterUpdated();
}

// Writes the chosen group to the station. The group is found by the item's text, and the first of
// several equal names is taken, as in fillWorkingHourGroups.
void StationAttributePane::Station_WorkingHourGroup_SelectionChanged(int index)
{
    if (!_station || index < 0)
        return;
    const auto& groups = _project->Masters().WorkingHourGroups();
    const std::string chosen = Station_WorkingHourGroup->itemText(index).toStdString();
    // The default item is recognised by its place and not by its text, so a group that happens to
    // have the same caption is not mistaken for it.
    if (index == 0) {
        _station->SetWorkingHourGroup(nullptr);
        OnParameterUpdated();
        return;
    }
    for (const Ref<models::WorkingHourGroup>& group : groups)
        if (group->Name().value_or(std::string()) == chosen) {
            _station->SetWorkingHourGroup(Ptr<models::WorkingHourGroup>(group));
            OnParameterUpdated();
            break;
        }
}

void StationAttributePane::Station_Color_SelectionChanged(int index)
{
    if (!_station)
        return;
    if (index < 0) {
        Station_Color->setCurrentIndex(-1);
        OnParameterUpdated();
        return;
    }
    _station->SetColor(AttributeDialogSupport::PickedColorText(Station_Color->itemData(index).toString(), _alphaColor,
                                                               DefaultAlphaColor));
    OnParameterUpdated();
}

void StationAttributePane::Station_BufferSize_TextChanged(ExTextBoxControl* box)
{
    // A text that the box itself refuses must stop here, because AllBufferSizeCheck begins by
    // marking all three boxes valid and would wipe out that verdict.
    if (box->Verified())
        AllBufferSizeCheck();
}

// Takes the edit into the row vector only. The station and its status get it from
// AllBufferSizeCheck, once everything else fits as well.
void StationAttributePane::Cell_TextChanged(bool inputSide, PartColumn column, int rowIndex, ExTextBoxControl* cell)
{
    std::vector<IOPart>& rows = inputSide ? _inputParts : _outputParts;
    // While Show changes the station, the vectors are already empty though old cells still exist,
    // so an index may point past the end.
    if (rowIndex >= int(rows.size()))
        return;
    IOPart& row = rows[rowIndex];
    // A cell is never shown pink: its column's header tells.
    cell->SetVerified(true);
    // Clearing the mark is only provisional. If another row of the column is still wrong, its
    // parse flag makes the check below set the mark again.
    setColumnError(inputSide, column, false);
    const QString text = cell->LiveText();
    // The two references choose the field once, so that the three cases below serve both columns.
    bool& parseError = column == ColumnInitial ? row.InitParseError : row.BuffParseError;
    std::optional<int>& value = column == ColumnInitial ? row.Initial : row.BufferSize;
    if (text.isEmpty()) {
        parseError = false;
        value.reset();
    } else if (const std::optional<int> number = ParseLocaleInt(text)) {
        parseError = false;
        value = number;
    } else {
        // An unreadable text leaves the row without a value, just like an empty one. The flag
        // tells the two apart, so that later checks do not take this cell for a blank. Nothing is
        // written to the document here.
        parseError = true;
        value.reset();
        setColumnError(inputSide, column, true);
        return;
    }
    AllBufferSizeCheck();
}

// Keeps the flag that CheckAllVerified reads and the look of the header in step, so the flags
// should change through this method once the grids are drawn.
void StationAttributePane::setColumnError(bool inputSide, PartColumn column, bool error)
{
    QTableWidget* grid = inputSide ? Station_InputGrid : Station_OutputGrid;
    (column == ColumnInitial ? (inputSide ? _inputInitialError : _outputInitialError)
                             : (inputSide ? _inputBufferSizeError : _outputBufferSizeError)) = error;
    QTableWidgetItem* header = grid->horizontalHeaderItem(column);
    if (!header)
        return;
    // An empty QVariant removes the header's own value for the role, which brings back the normal
    // look without having to remember it.
    header->setData(Qt::BackgroundRole, error ? QVariant(QBrush(HEADER_ERROR_FILL)) : QVariant());
    header->setData(Qt::ForegroundRole, error ? QVariant(QBrush(HEADER_ERROR_TEXT)) : QVariant());
    QFont font = grid->horizontalHeader()->font();
    font.setBold(error);
    header->setData(Qt::FontRole, error ? QVariant(font) : QVariant());
    header->setToolTip(error ? Texts::Get("StationAttributePane__ColumnErrorTip") : QString());
}

// Judges the three sizes and all rows of both sides as one set, and writes either the whole set or
// nothing. A good value entered while another is wrong therefore waits in its box or row until a
// later check passes. It returns true only after writing.
bool StationAttributePane::AllBufferSizeCheck()
{
    if (!_station)
        return false;
    // A box refused by an earlier check can become right through a change elsewhere, with its own
    // text unchanged, so each check starts without marks.
    for (ExTextBoxControl* box : {Station_TotalBufferSize, Station_InputBufferSize, Station_OutputBufferSize})
        box->SetVerified(true);
    // The parse flags go along with the numbers, since a row holds no value both for an empty cell
    // and for an unreadable one.
    auto values = [](const std::vector<IOPart>& rows) {
        std::vector<BufferRowValues> out;
        for (const IOPart& row : rows)
            out.push_back({row.Initial, row.BufferSize, row.InitParseError, row.BuffParseError});
        return out;
    };
    const BufferCheckResult result =
        CheckStationBuffers(Station_TotalBufferSize->LiveText(), Station_InputBufferSize->LiveText(),
                            Station_OutputBufferSize->LiveText(), values(_inputParts), values(_outputParts));
    if (result.TotalWrong)
        Station_TotalBufferSize->SetVerified(false);
    if (result.InputWrong)
        Station_InputBufferSize->SetVerified(false);
    if (result.OutputWrong)
        Station_OutputBufferSize->SetVerified(false);
    // All four headers are set on every run, to wrong or to right, so marks that no longer hold
    // disappear here too.
    setColumnError(true, ColumnInitial, result.InputInitialError);
    setColumnError(true, ColumnBufferSize, result.InputBufferSizeError);
    setColumnError(false, ColumnInitial, result.OutputInitialError);
    setColumnError(false, ColumnBufferSize, result.OutputBufferSizeError);
    // The marks are already set at this point, so a failed check still shows the user what is
    // wrong, while the document keeps its last consistent values.
    if (!result.Ok)
        return false;

    _station->SetTotalBufferSize(result.Total);
    _station->SetInputBufferSize(result.Input);
    _station->SetOutputBufferSize(result.Output);
    if (!_status)
        _status = models::Share(Ptr<models::StationStatus>(FindOrAddStationStatus(*_project, *_station)));
    // Every row is written, not only the edited one, because earlier edits may have been held back
    // by a failed check.
    for (const IOPart& row : _inputParts)
        WriteInventory(*_status, row, true);
    for (const IOPart& row : _outputParts)
        WriteInventory(*_status, row, false);
    OnParameterUpdated();
    return true;
}

// Reads the ticks of all lines again instead of only the changed one, and hands over the complete
// list. Line and vector index agree because, unlike the part grids, this list is drawn unsorted.
void StationAttributePane::Tooling_Set_Click()
{
    if (!_station)
        return;
    for (int i = 0; i < Station_Tooling->rowCount() && i < int(_toolings.size()); ++i)
        _toolings[i].IsSet = Station_Tooling->item(i, 0)->checkState() == Qt::Checked;
    if (!_status)
        _status = models::Share(Ptr<models::StationStatus>(FindOrAddStationStatus(*_project, *_station)));
    WriteToolings(*_status, _toolings);
}

} // namespace quorvik::app
