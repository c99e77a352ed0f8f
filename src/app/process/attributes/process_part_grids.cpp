/*
 * Builds the input and output part grids of a process and fills them from the document.
 * DrawInputParts and DrawOutputParts turn the flows of MyProcess into groups of rows; publish
 * refreshes the names, sorts the rows and stores the groups, and fillGrid flattens them into the
 * lines of the table. Edits go the other way, from the columns' set callbacks to the handlers for
 * id, name and quantity. In the shared steps a bool picks the side, and buildGrid must have run
 * for a side before it is filled, because it creates the table.
 */
#include "app/controls/data_grid.h"
#include "app/controls/texts.h"
#include "app/process/attributes/part_cell_delegate.h"
#include "app/process/attributes/process_attribute_pane.h"
#include "base/collation.h"
#include "base/number_text.h"
#include "models/document/document.h"

#include <QHeaderView>

#include <algorithm>

namespace quorvik::app {

namespace process_attributes {

IOPart::IOPart(Ptr<models::Part> part) : Part(part) {}

// The three results are distinct, and idRank relies on that: an empty string for a row without a
// part, no value for a part without an id, otherwise the part's id.
std::optional<QString> IOPart::Id() const
{
    if (!Part)
        return QString();
    if (!Part->Id())
        return std::nullopt;
    return QString::fromStdString(*Part->Id());
}

} // namespace process_attributes

namespace {

// Must match the columns that addColumns adds: refreshLine derives the last column from it, 3 - 1
// = 2.
constexpr int COLUMN_COUNT = 3;
constexpr int ID_WIDTH = 150;
constexpr int QUANTITY_WIDTH = 110;

QString partName(const models::Part& part)
{
    return QString::fromStdString(part.Name().value_or(std::string()));
}

/// A row for one material of a line: its part and counts, and which of the counts the grid shows and edits.
std::shared_ptr<ProcessAttributePane::IOPart>
materialRow(const Ref<models::Material>& material, Ptr<models::InOut> link, const QString& key, bool dispProduction)
{
    auto row = std::make_shared<ProcessAttributePane::IOPart>(material->Part());
    row->GroupName = key;
    row->Production = material->Production();
    row->Quantity = material->Quantity();
    // With a production of 4 and a quantity of 7 the row shows 4 if dispProduction is set, else 7.
    row->DispQuantity = dispProduction ? row->Production : row->Quantity;
    row->DispProduction = dispProduction;
    row->MyMaterial = material;
    row->Link = link;
    return row;
}

/// Product parts first, then rows without a part, then the rest by id.
int idRank(const std::optional<QString>& id)
{
    if (!id)
        return 0;
    return id->isEmpty() ? 1 : 2;
}

// Ids are compared only when both have rank 2, so an optional without a value is never read. Two
// rows that share rank 0 or 1 count as equal, and a stable sort leaves them in their given order.
bool idLess(const ProcessAttributePane::IOPart& a, const ProcessAttributePane::IOPart& b)
{
    const auto idA = a.Id();
    const auto idB = b.Id();
    if (idRank(idA) != idRank(idB))
        return idRank(idA) < idRank(idB);
    return idRank(idA) == 2 && CompareText(idA->toStdString(), idB->toStdString()) < 0;
}

bool sameProduction(const models::Process& a, const models::Process& b)
{
    return a.Parent() == b.Parent();
}

} // namespace

// The view's callbacks hold the side rather than the new grid, and look up grid and lines through
// gridOf and linesOf when they run.
ExDataGridTemplateControl* ProcessAttributePane::buildGrid(bool output)
{
    auto* grid = new ExDataGridTemplateControl(this);
    grid->setObjectName(output ? QStringLiteral("Process_OutputGrid") : QStringLiteral("Process_InputGrid"));
    // The lines keep the order of their groups: these grids are neither filtered nor sorted.
    for (int column = 0; column < COLUMN_COUNT; ++column) {
        ColumnHeaderFilterViewModel fixed;
        fixed.Index = column;
        fixed.ButtonVisible = false;
        grid->FilterCustomSettings.push_back(fixed);
    }
    auto* table = new GridTable(grid);
    // A line without a Row is a group heading at depth 0, and the rows below it sit at depth 1.
    // fillGrid builds its lines to this rule.
    table->IsGroup = [table](int line) { return !table->RowAt(line).Row; };
    table->Depth = [table](int line) { return table->RowAt(line).Row ? 1 : 0; };
    addColumns(output, *table);
    (output ? OutputLines : InputLines) = table;
    grid->SetItemsSource(table);

    GridView* view = grid->View();
    auto* delegate = new PartCellDelegate(*view);
    delegate->Tab = [this, output](const QModelIndex& index, bool back, const std::function<void()>& close) {
        // The delegate passes a row of the view; SourceRow turns it into a line of the table,
        // which is what cellTab is given.
        const int line = gridOf(output).SourceRow(index.row());
        return cellTab(output, line, static_cast<GridColumn>(index.column()), back, close);
    };
    // A row keeps showing that its id is wanting, also once the grid has been drawn anew.
    delegate->Refused = [this, output](const QModelIndex& index) {
        const int line = gridOf(output).SourceRow(index.row());
        // Marks nothing outside the id column or for a row that maps to no line. A heading, which
        // has no Row, is ruled out below.
        if (index.column() != ID_COLUMN || line < 0 || line >= linesOf(output).rowCount())
            return false;
        const auto& row = linesOf(output).RowAt(line).Row;
        return row && !row->IdVerified;
    };
    view->setItemDelegate(delegate);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                          QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this, [this, output](QPoint at) {
        if (QMenu* menu = BuildGridMenu(output, at))
            menu->popup(gridOf(output).View()->viewport()->mapToGlobal(at));
    });
    // Leaving a name cell tells the other grid's rows of that part.
    const auto nameLeft = [this, output](const QModelIndex& index) {
        if (index.column() != NAME_COLUMN)
            return;
        const int line = gridOf(output).SourceRow(index.row());
        // The local copy of the pointer keeps the row alive while nameLostFocus runs, even if the
        // lines are refilled meanwhile.
        if (line >= 0 && line < linesOf(output).rowCount())
            if (const auto row = linesOf(output).RowAt(line).Row)
                nameLostFocus(output, *row);
    };
    // Names are committed at each keystroke, so an edit that ends in a cancel may already have
    // passed texts to nameEdited. Both endings are therefore followed up.
    connect(view, &GridView::EditCommitted, this, nameLeft);
    connect(view, &GridView::EditCancelled, this, nameLeft);
    QHeaderView* header = view->horizontalHeader();
    header->setStretchLastSection(false);
    // These calls address single sections, which exist only once the table and its columns have
    // been set as the grid's source.
    header->setSectionResizeMode(ID_COLUMN, QHeaderView::Interactive);
    header->setSectionResizeMode(NAME_COLUMN, QHeaderView::Stretch);
    header->setSectionResizeMode(QUANTITY_COLUMN, QHeaderView::Interactive);
    view->setColumnWidth(ID_COLUMN, ID_WIDTH);
    view->setColumnWidth(QUANTITY_COLUMN, QUANTITY_WIDTH);
    return grid;
}

void ProcessAttributePane::addColumns(bool output, GridTable& table)
{
    // The heading is taken from the first row's GroupName and falls back to Key only in a group
    // without rows, so a changed heading has to reach the rows as well.
    const auto title = [](const GroupInfoCollection& group) {
        return group.Items.empty() ? group.Key : group.Items.front()->GroupName;
    };
    table.AddColumn({
        .header = Texts::Get("ProcessAttributePane__Grid_Id"),
        .get = [title](const GridLine& line) -> QVariant {
            return line.Row ? line.Row->Id().value_or(QString()) : title(*line.Group);
        },
        // Every text reaches the commit, which refuses what is not a part id and marks the cell.
        .set = [this, output](GridLine& line,
                              const QVariant& value) { return idLostFocus(output, *line.Row, value.toString()); },
        .kind = CellKind::ValidatedText,
        .editable = [](const GridLine& line) { return line.Row && line.Row->IdEnabled; },
    });
    table.AddColumn({
        .header = Texts::Get("ProcessAttributePane__Grid_Name"),
        .get = [](const GridLine& line) -> QVariant { return line.Row ? line.Row->Name : QString(); },
        .set = [this, output](GridLine& line,
                              const QVariant& value) { return nameEdited(output, *line.Row, value.toString()); },
        .kind = CellKind::ValidatedText,
        .commit = CommitMode::PerKeystroke,
        // A row without a part has nothing to carry a name; it gets one with its id.
        .editable = [](const GridLine& line) { return line.Row && line.Row->NameEnabled && line.Row->Part; },
    });
    // Unlike id and name, the count can be edited in every row, also where IdEnabled and
    // NameEnabled are off. A missing count shows as an empty cell, not as 0.
    table.AddColumn({
        .header = Texts::Get(output ? "ProcessAttributePane__Grid_Production" : "ProcessAttributePane__Grid_Quantity"),
        .get = [](const GridLine& line) -> QVariant {
            return line.Row && line.Row->DispQuantity ? QString::number(*line.Row->DispQuantity) : QString();
        },
        .set = [this](GridLine& line, const QVariant& value) { return quantityEdited(*line.Row, value.toString()); },
        .kind = CellKind::ValidatedText,
        .validation = ValidationType::PositiveInteger,
        .commit = CommitMode::PerKeystroke,
        .editable = [](const GridLine& line) { return line.Row != nullptr; },
    });
}

// Makes the group of one flow and leaves out materials without a part: three materials of which
// one has no part give two rows. A null link gives a heading with no rows.
std::shared_ptr<ProcessAttributePane::GroupInfoCollection>
ProcessAttributePane::partsGroup(const QString& key, Ptr<models::Process> dest, Ptr<models::InOut> link, bool idEnabled,
                                 bool dispProduction)
{
    auto group = std::make_shared<GroupInfoCollection>(GroupInfoCollection{key, dest, link, {}});
    if (!link)
        return group;
    for (const Ref<models::Material>& material : link->Materials()) {
        if (!material->Part())
            continue;
        auto row = materialRow(material, link, key, dispProduction);
        row->Name = partName(*material->Part());
        row->IdEnabled = idEnabled;
        group->Items.push_back(std::move(row));
    }
    return group;
}

std::shared_ptr<ProcessAttributePane::GroupInfoCollection>
ProcessAttributePane::GetPartsGroup(const QString& key, Ptr<models::Process> dest, Ptr<models::InOut> link,
                                    bool idEnabled, bool dispProduction)
{
    return partsGroup(key, dest, link, idEnabled, dispProduction);
}

std::shared_ptr<ProcessAttributePane::GroupInfoCollection>
ProcessAttributePane::GetOutPartsGroup(const QString& key, Ptr<models::Process> dest, Ptr<models::InOut> link,
                                       bool idEnabled, bool dispProduction)
{
    return partsGroup(key, dest, link, idEnabled, dispProduction);
}

// Lists the flow's materials including those without a part, and needs a link that is not null.
// With Part cleared, Id() gives an empty string for each row, so the rows rank equal and keep the
// order of the materials, and publish leaves their names alone.
std::shared_ptr<ProcessAttributePane::GroupInfoCollection>
ProcessAttributePane::GetPartsGroupDifferentProduction(const QString& key, Ptr<models::Process> dest,
                                                       Ptr<models::InOut> link)
{
    auto group = std::make_shared<GroupInfoCollection>(GroupInfoCollection{key, dest, link, {}});
    for (const Ref<models::Material>& material : link->Materials()) {
        // Another flow's part is not this one's to name: only the quantity is shown.
        auto row = materialRow(material, link, key, false);
        row->Part = nullptr;
        row->IdEnabled = false;
        row->NameEnabled = false;
        group->Items.push_back(std::move(row));
    }
    return group;
}

// Looks at the rows and not at Key, so a group that consists of a heading alone does not count as
// present.
bool ProcessAttributePane::IsExistGroupName(const QString& name, const Groups& groups)
{
    return std::ranges::any_of(groups, [&](const auto& group) {
        return std::ranges::any_of(group->Items, [&](const auto& row) { return row->GroupName == name; });
    });
}

// Lists the process's own inputs first. The flows arriving from elsewhere are found from the far
// end, by scanning the project's processes for outputs whose destination is MyProcess.
void ProcessAttributePane::DrawInputParts()
{
    if (!MyProcess)
        return;
    Groups groups;
    // Without inputs the heading must still appear, so a group with no rows is added.
    if (MyProcess->Inputs().IsEmpty())
        groups.push_back(GetPartsGroup(LocalInMessage, nullptr, nullptr, true, true));
    for (const Ref<models::InOut>& input : MyProcess->Inputs())
        groups.push_back(GetPartsGroup(LocalInMessage, nullptr, input, true, false));

    // Without a production or a project there is nothing to scan, and the grid shows the own
    // inputs alone.
    const Ptr<models::Project> project = MyProduction ? MyProduction->Parent() : nullptr;
    if (project) {
        for (const Ref<models::ProductionProcess>& production : project->ProductionProcesses()) {
            for (const Ref<models::Process>& source : production->Processes()) {
                if (source.Get() == MyProcess.Get() || source->Product())
                    continue;
                for (const Ref<models::InOut>& output : source->Outputs()) {
                    if (output->Destination() != MyProcess)
                        continue;
                    const QString name = QString::fromStdString(source->Name().value_or(std::string()));
                    if (sameProduction(*source, *MyProcess)) {
                        groups.push_back(GetPartsGroup(name, source, output, true, false));
                    } else {
                        // A source "Cut" in the production "Frame" gets the heading "Cut of
                        // Frame", which keeps it apart from a "Cut" elsewhere.
                        const QString key = name + QStringLiteral(" of ") +
                                            QString::fromStdString(production->Name().value_or(std::string()));
                        groups.push_back(GetPartsGroupDifferentProduction(key, source, output));
                    }
                }
            }
        }
    }
    publish(std::move(groups), false);
}

// An output into the same production gets a group named after its destination. Any other output
// goes into the own group, except in a final process when its materials are empty or start with
// one that has no part; then its rows are split into finished and own ones.
void ProcessAttributePane::DrawOutputParts()
{
    if (!MyProcess)
        return;
    Groups groups;
    // Also true when there are no outputs at all. Otherwise the first output into the same
    // production puts an empty own heading ahead of the destination groups and clears the flag, so
    // that happens once.
    bool noOwnOutput = std::ranges::all_of(MyProcess->Outputs().Items(),
                                           [](const auto& o) { return static_cast<bool>(o->Destination()); });
    bool anyOutput = false;
    bool partFound = false;
    bool finalAdded = false;
    int finalCount = 0;
    for (const Ref<models::InOut>& output : MyProcess->Outputs()) {
        anyOutput = true;
        const Ptr<models::Process> dest = output->Destination();
        if (dest && sameProduction(*dest, *MyProcess)) {
            if (noOwnOutput) {
                groups.push_back(GetOutPartsGroup(LocalOutMessage, nullptr, nullptr, true, true));
                noOwnOutput = false;
            }
            if (!dest->Product())
                groups.push_back(GetOutPartsGroup(QString::fromStdString(dest->Name().value_or(std::string())), dest,
                                                  output, true, true));
            continue;
        }
        const auto& materials = output->Materials();
        // The emptiness test has to come before front(). In a final process an empty list takes
        // the other branch, where neither group gets a row and so neither is added.
        if ((!materials.IsEmpty() && materials.front()->Part()) || !MyProcess->IsFinal()) {
            groups.push_back(GetOutPartsGroup(LocalOutMessage, nullptr, output, true, true));
        } else {
            Process_Final->setChecked(true);
            if (Process_Final->isChecked()) {
                auto finalGroup = std::make_shared<GroupInfoCollection>(
                    GroupInfoCollection{FinalProductionMessage, nullptr, output, {}});
                auto ownGroup =
                    std::make_shared<GroupInfoCollection>(GroupInfoCollection{LocalOutMessage, nullptr, output, {}});
                for (const Ref<models::Material>& material : materials) {
                    // A material without a part stands for the finished product: its id and name
                    // are locked, while its count stays editable.
                    const bool finished = !material->Part();
                    auto row = materialRow(material, output, finished ? FinalProductionMessage : LocalOutMessage, true);
                    if (finished) {
                        row->IdEnabled = false;
                        row->NameEnabled = false;
                        finalGroup->Items.push_back(std::move(row));
                    } else {
                        row->Name = partName(*material->Part());
                        row->IdEnabled = true;
                        partFound = true;
                        ownGroup->Items.push_back(std::move(row));
                    }
                }
                // At most one final group is shown, from the first output that has finished
                // materials.
                if (!finalGroup->Items.empty() && !finalAdded) {
                    groups.push_back(std::move(finalGroup));
                    finalAdded = true;
                }
                if (!ownGroup->Items.empty())
                    groups.push_back(std::move(ownGroup));
            }
        }
        // Take a final process with one output whose only material has no part: it yields a final
        // group of one row and a count of 1. No row then carries LocalOutMessage, so the check
        // after the loop adds an empty own heading.
        if (MyProcess->IsFinal() && !partFound)
            ++finalCount;
    }
    if (finalCount >= 1 && !IsExistGroupName(LocalOutMessage, groups))
        groups.push_back(GetOutPartsGroup(LocalOutMessage, nullptr, nullptr, true, true));
    // Covers a process without outputs, for which the loop above never ran.
    if (!anyOutput && !IsExistGroupName(LocalOutMessage, groups))
        groups.push_back(GetOutPartsGroup(LocalOutMessage, nullptr, nullptr, true, true));
    publish(std::move(groups), true);
}

// Sorts within each group and keeps the order of the groups. Rows with the ids B, then a part
// without an id, then A, then no part come out as the part without an id, the row without a part,
// A, B.
void ProcessAttributePane::publish(Groups groups, bool output)
{
    for (const auto& group : groups) {
        for (const auto& row : group->Items)
            if (row->Part)
                row->Name = partName(*row->Part);
        std::ranges::stable_sort(group->Items, [](const auto& a, const auto& b) { return idLess(*a, *b); });
    }
    // Has to be stored before fillGrid, which reads the groups back through groupsOf.
    groupsOf(output) = std::move(groups);
    fillGrid(output);
}

// A group with two rows takes three lines: its heading, then the rows. If no groups are stored,
// the grid is emptied.
void ProcessAttributePane::fillGrid(bool output)
{
    std::vector<GridLine> lines;
    if (const auto& groups = groupsOf(output))
        for (const auto& group : *groups) {
            lines.push_back({group, nullptr});
            for (const auto& row : group->Items)
                lines.push_back({group, row});
        }
    linesOf(output).SetRows(std::move(lines));
    // The line numbers now stand for other rows, so the old current cell and selection are
    // dropped.
    gridOf(output).View()->setCurrentIndex({});
    gridOf(output).View()->clearSelection();
}

int ProcessAttributePane::LineOf(bool output, const IOPart& row) const
{
    const GridTable& table = linesOf(output);
    for (int line = 0; line < table.rowCount(); ++line)
        if (table.RowAt(line).Row.get() == &row)
            return line;
    return -1;
}

// Has the row's cells redrawn without the reset that fillGrid brings. A row that is no longer in
// the table is ignored.
void ProcessAttributePane::refreshLine(bool output, const IOPart& row)
{
    GridTable& table = linesOf(output);
    if (const int line = LineOf(output, row); line >= 0)
        Q_EMIT table.dataChanged(table.index(line, 0), table.index(line, COLUMN_COUNT - 1));
}

// Returns whether an editor is open in the cell. The cell becomes current and is scrolled into
// view even if it then proves not to be editable.
bool ProcessAttributePane::EditCell(bool output, const IOPart& row, GridColumn column)
{
    ExDataGridTemplateControl& grid = gridOf(output);
    const int shown = grid.ShownRow(LineOf(output, row));
    if (shown < 0)
        return false;
    const QModelIndex index = grid.Proxy()->index(shown, column);
    grid.View()->setCurrentIndex(index);
    grid.View()->scrollTo(index);
    if (!(index.flags() & Qt::ItemIsEditable))
        return false;
    // An editor that is already open only needs the focus; it is not opened a second time.
    if (QWidget* open = grid.View()->indexWidget(index)) {
        open->setFocus(Qt::OtherFocusReason);
        return true;
    }
    // The cast selects the base class's edit slot that takes just an index. It returns nothing, so
    // success is read from whether the cell now has a widget.
    static_cast<QAbstractItemView*>(grid.View())->edit(index);
    return grid.View()->indexWidget(index) != nullptr;
}

} // namespace quorvik::app
