/*
 * Edits the project's toolings in a grid whose row at index i belongs to ToolingMasters[i]. Show
 * fills the choice lists first, then makes one ToolingMaster per tooling and the cells for it. The
 * text handlers write to the tooling and copy back what it stored, so the row holds the accepted
 * value and not the raw input. Adding, moving and deleting change both the project's list and
 * ToolingMasters, and moves and deletions then rebuild the cells. Menu and drag both end in
 * MoveTooling, which does the range checks.
 */
#include "app/masters/tooling_master_dialog.h"

#include "app/controls/empty_view_hint.h"
#include "app/controls/ex_text_box.h"
#include "app/controls/input_text.h"
#include "app/controls/texts.h"
#include "app/controls/theme.h"
#include "app/masters/master_grid.h"
#include "app/masters/master_rules.h"
#include "app/production/subdialog/frame_placement.h"
#include "app/shell/project_pane.h"
#include "app/shell/qvk_service_ex.h"
#include "models/document/document.h"

#include <QComboBox>
#include <QHeaderView>
#include <QMenu>
#include <QTableWidget>
#include <QVBoxLayout>

namespace quorvik::app {
namespace {

// Sizes in pixels; the first two are the least that the grid may shrink to.
constexpr int TOOLING_GRID_WIDTH = 820;
constexpr int TOOLING_GRID_HEIGHT = 320;
constexpr int TOOLING_NAME_WIDTH = 160;
constexpr int NUMBER_WIDTH = 100;
constexpr int CHOICE_WIDTH = 130;

std::vector<std::pair<int, QString>> choicesOf(const std::map<int, QString>& items)
{
    // A map runs in order of its keys, so the choices appear by ascending enum value. The key goes
    // along as the value that the selection handlers get.
    return {items.begin(), items.end()};
}

} // namespace

// Shared by all instances of the dialog, and empty until the first Show.
std::map<int, QString> ToolingMasterDialog::LifeUnitItems;
std::map<int, QString> ToolingMasterDialog::UsagePolicyItems;

// Copies a tooling into the texts that the cells show. A null tooling gives placeholder values,
// but such a row must not enter ToolingMasters, because the handlers there use ProjectTooling
// without testing it.
ToolingMaster::ToolingMaster(Ptr<models::Tooling> tooling) : ProjectTooling(tooling)
{
    if (!tooling) {
        Name = QStringLiteral("Tool");
        // The unit and the policy are not set here and keep their initial values.
        Stock = SetTime = ReleaseTime = Life = QStringLiteral("0");
        return;
    }
    Name = QString::fromStdString(tooling->Name().value_or(std::string()));
    // Written in the user's number format, the same one in which StockOf and NumberOf read the
    // boxes.
    Stock = LocaleIntText(tooling->Stock());
    SetTime = MasterRules::NumberText(tooling->SetTime());
    ReleaseTime = MasterRules::NumberText(tooling->ReleaseTime());
    Life = MasterRules::NumberText(tooling->Life());
    // Kept as a number so that it matches the keys of LifeUnitItems.
    LifeUnit = static_cast<int>(tooling->Unit());
    UsagePolicy = static_cast<int>(tooling->Policy());
}

ToolingMasterDialog::ToolingMasterDialog(QWidget* pane) : FloatingDialogBase(pane)
{
    QVBoxLayout* layout =
        MasterGrid::FrameGridDialog(*this, QStringLiteral("ToolingMaster__Title"), [this] { CloseWindow(); });
    DataGrid_ToolingMaster = MasterGrid::MakeGrid(
        this, QStringLiteral("DataGrid_ToolingMaster"),
        {Texts::Get("ToolingMaster__Column_Name"), Texts::Get("ToolingMaster__Column_Quantity"),
         Texts::Get("ToolingMaster__Column_SetTime"), Texts::Get("ToolingMaster__Column_ReleaseTime"),
         Texts::Get("ToolingMaster__Column_Life"), Texts::Get("ToolingMaster__Column_LifeUnit"),
         Texts::Get("ToolingMaster__Column_UsagePolicy")});
    DataGrid_ToolingMaster->setMinimumSize(TOOLING_GRID_WIDTH, TOOLING_GRID_HEIGHT);
    MasterGrid::FitColumn(*DataGrid_ToolingMaster, COLUMN_NAME, TOOLING_NAME_WIDTH);
    // The four number columns share one width, so a new number column belongs in this list.
    for (int column : {COLUMN_QUANTITY, COLUMN_SET_TIME, COLUMN_RELEASE_TIME, COLUMN_LIFE})
        MasterGrid::FitColumn(*DataGrid_ToolingMaster, column, NUMBER_WIDTH);
    MasterGrid::FitColumn(*DataGrid_ToolingMaster, COLUMN_LIFE_UNIT, CHOICE_WIDTH);
    MasterGrid::FitColumn(*DataGrid_ToolingMaster, COLUMN_USAGE_POLICY, CHOICE_WIDTH);
    MasterGrid::FitWidth(*DataGrid_ToolingMaster);
    DataGrid_ToolingMaster->setToolTip(Texts::Get("ToolingMaster__GridTip"));
    // Takes its text from the tooltip, which therefore has to be set first.
    ShowHintWhileEmpty(*DataGrid_ToolingMaster, DataGrid_ToolingMaster->toolTip());
    layout->addWidget(DataGrid_ToolingMaster);
    MasterGrid::RouteGridContextMenu(*DataGrid_ToolingMaster, [this](int row, QPoint at) { openMenu(row, at); });
    // A finished drag arrives as one call with both rows. Grid_DragStarting has to run first,
    // since Grid_Drop does nothing without the row that it remembers.
    MasterGrid::RouteRowDrag(*DataGrid_ToolingMaster, [this](int from, int to) {
        Grid_DragStarting(from);
        Grid_Drop(to);
    });
}

ToolingMasterDialog::~ToolingMasterDialog() = default;

ProjectPane* ToolingMasterDialog::pane() const
{
    // Null when the dialog has no such pane above it; the callers test for that.
    return QVKServiceEx::GetParent<ProjectPane>(this);
}

void ToolingMasterDialog::Show()
{
    ProjectPane* owner = pane();
    if (!owner)
        return;
    MyProject = owner->MyProject();
    // Both lists must be filled before showRows, because the choice cells copy their entries when
    // they are made.
    LifeUnitItems = {{static_cast<int>(models::ToolingUnit::Hour), Texts::Get("ToolingMaster__LifeSelect_Hours")},
                     {static_cast<int>(models::ToolingUnit::Count), Texts::Get("ToolingMaster__LifeSelect_Count")}};
    UsagePolicyItems = {
        {static_cast<int>(models::ToolingPolicy::ShorterFirst), Texts::Get("ToolingMaster__UsagePolicySelect_Shorter")},
        {static_cast<int>(models::ToolingPolicy::LongerFirst), Texts::Get("ToolingMaster__UsagePolicySelect_Longer")}};
    ToolingMasters.clear();
    for (const Ref<models::Tooling>& tooling : MyProject->Assets().Toolings())
        ToolingMasters.push_back(std::make_shared<ToolingMaster>(tooling));
    showRows();
    DataGrid_ToolingMaster->clearSelection();
    // Leaves no row current, so DeleteTooling has no target until a row is chosen.
    DataGrid_ToolingMaster->setCurrentCell(-1, -1);
    FitFrame(Frame(), _placed);
}

void ToolingMasterDialog::showRows()
{
    // Cells are made with their row index, so after a move or a deletion all of them are made
    // anew. This also renews each LifeControl, which would otherwise point to a box that is gone.
    DataGrid_ToolingMaster->clearContents();
    DataGrid_ToolingMaster->setRowCount(static_cast<int>(ToolingMasters.size()));
    for (int at = 0; at < static_cast<int>(ToolingMasters.size()); ++at)
        addRowCells(at);
}

void ToolingMasterDialog::addRowCells(int at)
{
    QTableWidget& grid = *DataGrid_ToolingMaster;
    // The handlers capture this shared pointer by value, so the row outlives its place in
    // ToolingMasters for as long as a cell can still call them.
    const std::shared_ptr<ToolingMaster> row = ToolingMasters[static_cast<std::size_t>(at)];
    using Handler = void (ToolingMasterDialog::*)(ExTextBoxControl&, ToolingMaster&);
    // Makes a text cell and ties it to its handler. The outer lambda captures by reference because
    // it is used only during this call, while the connected ones capture copies because they run
    // later.
    const auto textCell = [&](int column, const QString& text, ValidationType validation, Handler handler) {
        ExTextBoxControl* box = MasterGrid::TextCell(grid, at, column, text, validation, false);
        // A row has the height of its boxes: what a box says of its text lies over the rows below.
        box->SetNoteFloating(true);
        // Passing the handler as a member pointer lets the five text columns share this wiring.
        connect(box, &ExTextBoxControl::TextEdited, this, [this, box, row, handler] { (this->*handler)(*box, *row); });
        MasterGrid::RouteContextMenu(*box, grid, at, [this](int tapped, QPoint point) { openMenu(tapped, point); });
        return box;
    };
    ExTextBoxControl* name =
        textCell(COLUMN_NAME, row->Name, ValidationType::None, &ToolingMasterDialog::DataGrid_Name_TextChanged);
    MasterGrid::GiveBackBlankNames(*name);
    // Name boxes alone need this, since only names can clash with another row.
    connect(name, &ExTextBoxControl::LostFocus, this, [this] { DataGrid_Name_LostFocus(); });
    ExTextBoxControl* quantity = textCell(COLUMN_QUANTITY, row->Stock, ValidationType::PositiveInteger,
                                          &ToolingMasterDialog::DataGrid_Quantity_TextChanged);
    ExTextBoxControl* setTime = textCell(COLUMN_SET_TIME, row->SetTime, ValidationType::PositiveDecimal,
                                         &ToolingMasterDialog::DataGrid_SetTime_TextChanged);
    ExTextBoxControl* releaseTime = textCell(COLUMN_RELEASE_TIME, row->ReleaseTime, ValidationType::PositiveDecimal,
                                             &ToolingMasterDialog::DataGrid_ReleaseTime_TextChanged);
    ExTextBoxControl* life = textCell(COLUMN_LIFE, row->Life, ValidationType::PositiveDecimal,
                                      &ToolingMasterDialog::DataGrid_Life_TextChanged);
    // Leaving a number that was refused shows again what the tooling holds, which is what a run takes.
    for (ExTextBoxControl* number : {quantity, setTime, releaseTime, life})
        number->SetRefusedOnLeave(RefusedOnLeave::GiveBack);
    // Hands the box to the row, so that a change of unit can reach the life text.
    DataGrid_Life_Loaded(*life, *row);

    QComboBox* unit = MasterGrid::ChoiceCell(grid, at, COLUMN_LIFE_UNIT, choicesOf(LifeUnitItems), row->LifeUnit);
    // The signal `activated` comes only from a choice by the user, so filling the list in code
    // does not write to the tooling.
    connect(unit, &QComboBox::activated, this,
            [this, unit, row] { Combo_LifeUnit_SelectionChanged(unit->currentData().toInt(), *row); });
    QComboBox* policy =
        MasterGrid::ChoiceCell(grid, at, COLUMN_USAGE_POLICY, choicesOf(UsagePolicyItems), row->UsagePolicy);
    connect(policy, &QComboBox::activated, this,
            [this, policy, row] { Combo_UsagePolicy_SelectionChanged(policy->currentData().toInt(), *row); });
    for (QWidget* choice : {static_cast<QWidget*>(unit), static_cast<QWidget*>(policy)})
        MasterGrid::RouteContextMenu(*choice, grid, at, [this](int tapped, QPoint point) { openMenu(tapped, point); });
}

void ToolingMasterDialog::CloseWindow()
{
    if (ProjectPane* owner = pane())
        owner->ToggleToolingMaster();
}

// Tries Tool0, Tool1 and so on when called with 0, and gives the first name that no listed tooling
// has.
QString ToolingMasterDialog::GenerateToolingName(int start) const
{
    return MasterRules::GenerateName(QStringLiteral("Tool"), start, [this](const QString& name) {
        const std::string wanted = name.toStdString();
        return std::ranges::any_of(ToolingMasters,
                                   [&](const auto& row) { return row->ProjectTooling->Name() == wanted; });
    });
}

bool ToolingMasterDialog::IsSetTooling(Ptr<models::Tooling> tooling) const
{
    // Without a project nothing counts as in use.
    return MyProject && MasterRules::IsSetTooling(*MyProject, tooling);
}

void ToolingMasterDialog::openMenu(int row, QPoint at)
{
    MasterGrid::ExecMenu(DataGrid_ToolingMaster_RightTapped(row), *DataGrid_ToolingMaster->viewport(), at);
}

std::unique_ptr<QMenu> ToolingMasterDialog::DataGrid_ToolingMaster_RightTapped(int row)
{
    const int count = static_cast<int>(ToolingMasters.size());
    // A row past the end is treated like a click on free space.
    if (row >= count)
        row = -1;
    if (row >= 0)
        DataGrid_ToolingMaster->selectRow(row);
    else
        DataGrid_ToolingMaster->clearSelection();
    auto menu = std::make_unique<QMenu>(this);
    MasterGrid::AddItem(*menu, "ToolingMaster__Menu_New", true, [this] { AddTooling(); });
    // On free space the menu offers only the new tooling.
    if (row < 0)
        return menu;
    menu->addSeparator();
    // The ends of the list have nowhere to go: with three rows, row 0 cannot move up and row 2
    // cannot move down. The index is captured by value for the time the menu is open.
    MasterGrid::AddItem(*menu, "ToolingMaster__Menu_MoveUp", row != 0, [this, row] { MoveUpTooling(row); });
    MasterGrid::AddItem(*menu, "ToolingMaster__Menu_MoveDown", row != count - 1, [this, row] { MoveDownTooling(row); });
    menu->addSeparator();
    const Ptr<models::Tooling> tooling = ToolingMasters[static_cast<std::size_t>(row)]->ProjectTooling;
    // Greyed out while a station activity uses the tooling; DeleteTooling makes the same test
    // again.
    MasterGrid::AddItem(*menu, "ToolingMaster__Menu_Delete", !IsSetTooling(tooling), [this] { DeleteTooling(); });
    return menu;
}

void ToolingMasterDialog::AddTooling()
{
    if (!MyProject)
        return;
    auto tooling = MakeRef<models::Tooling>(GenerateToolingName(0).toStdString());
    // Set before the row is made, so that the new row already shows a stock of 1.
    tooling->SetStock(1);
    MyProject->Assets().Toolings().Add(tooling);
    ToolingMasters.push_back(std::make_shared<ToolingMaster>(tooling));
    const int at = static_cast<int>(ToolingMasters.size()) - 1;
    // The grid has to grow before the cells can be put in. Only this row is new, so the other
    // cells and their boxes stay as they are.
    DataGrid_ToolingMaster->setRowCount(at + 1);
    addRowCells(at);
    // Needs the name box that addRowCells has just made.
    MasterGrid::FocusForTyping(*DataGrid_ToolingMaster, at, COLUMN_NAME);
}

void ToolingMasterDialog::MoveUpTooling(int row)
{
    // Row 0 would give -1, which MoveTooling refuses.
    MoveTooling(row, row - 1);
}

void ToolingMasterDialog::MoveDownTooling(int row)
{
    // The last row would give an index equal to the count, which MoveTooling refuses.
    MoveTooling(row, row + 1);
}

// Moves a row so that it ends up at index `to`, in the dialog's list and in the project's.
void ToolingMasterDialog::MoveTooling(int from, int to)
{
    const int count = static_cast<int>(ToolingMasters.size());
    // The one range check for menu and drag; a move onto itself also ends here.
    if (!MyProject || from == to || from < 0 || to < 0 || from >= count || to >= count)
        return;
    // A copy of the pointer, since the entry is erased before it is put in again.
    const auto row = ToolingMasters[static_cast<std::size_t>(from)];
    ToolingMasters.erase(ToolingMasters.begin() + from);
    // The index counts in the list without the row, which makes it the final place: for A, B, C, D
    // a move from 0 to 2 leaves B, C, D and then gives B, C, A, D. From 3 to 1 it gives A, D, B,
    // C.
    ToolingMasters.insert(ToolingMasters.begin() + to, row);
    auto& toolings = MyProject->Assets().Toolings();
    // Looked up by the tooling itself and not taken from `from`. If the project does not hold the
    // tooling, its list is left alone.
    const int modelFrom = toolings.IndexOf(row->ProjectTooling);
    if (modelFrom >= 0 && to < toolings.Count())
        toolings.Move(modelFrom, to);
    showRows();
    // The rebuild replaced the cells, so the moved row is selected again at its new place.
    DataGrid_ToolingMaster->selectRow(to);
}

void ToolingMasterDialog::Grid_DragStarting(int row)
{
    if (row < 0 || row >= static_cast<int>(ToolingMasters.size()))
        return;
    // Both the row and its index are kept: Grid_Drop compares the row and moves by the index.
    DragTooling = ToolingMasters[static_cast<std::size_t>(row)];
    DragToolingIndex = row;
}

void ToolingMasterDialog::Grid_Drop(int row)
{
    if (!DragTooling || row < 0 || row >= static_cast<int>(ToolingMasters.size()))
        return;
    DropTooling = ToolingMasters[static_cast<std::size_t>(row)];
    // Dropping a row on itself changes nothing and spares the rebuild.
    if (DropTooling != DragTooling)
        MoveTooling(DragToolingIndex, row);
    // Ends the drag, so that another drop without a new start is ignored.
    DragTooling = nullptr;
}

void ToolingMasterDialog::DeleteTooling()
{
    // The target is the grid's current row, which the right click has set. It is -1 when no row is
    // current.
    const int row = DataGrid_ToolingMaster->currentRow();
    if (!MyProject || row < 0 || row >= static_cast<int>(ToolingMasters.size()))
        return;
    const auto deleted = ToolingMasters[static_cast<std::size_t>(row)];
    // Tested here as well as in the menu, because this method can also be called without it.
    if (IsSetTooling(deleted->ProjectTooling))
        return;
    // One removal, so that the model drops the tooling also from the stations' initial states.
    MyProject->Assets().Toolings().Remove(deleted->ProjectTooling);
    // The row goes from ToolingMasters before showRows, which takes its row count from that list.
    ToolingMasters.erase(ToolingMasters.begin() + row);
    showRows();
}

void ToolingMasterDialog::DataGrid_Name_TextChanged(ExTextBoxControl& box, ToolingMaster& row)
{
    // While the box refuses its text, the tooling keeps its last accepted name.
    if (!box.Verified())
        return;
    const QString typed = box.LiveText();
    const std::string wanted = typed.toStdString();
    // The name is tested and stored exactly as typed. The row itself is passed along so that its
    // own name is no clash.
    if (!MasterGrid::AcceptName(box, typed, wanted, ToolingMasters, &row,
                                [](const ToolingMaster& other) { return other.ProjectTooling->Name(); }))
        return;
    row.ProjectTooling->SetName(wanted);
    row.Name = typed;
}

void ToolingMasterDialog::DataGrid_Name_LostFocus()
{
    // Goes through the boxes of the whole grid, since renaming one tooling can settle a clash that
    // is marked on another row.
    MasterGrid::ClearResolvedDuplicates(MasterGrid::GetExTextBoxControlList(*DataGrid_ToolingMaster));
}

void ToolingMasterDialog::DataGrid_Quantity_TextChanged(ExTextBoxControl& box, ToolingMaster& row)
{
    if (!box.Verified())
        return;
    // Text that gives no whole number would store 0, which is why refused text has to leave before
    // this line.
    row.ProjectTooling->SetStock(MasterRules::StockOf(box.LiveText()));
    row.Stock = LocaleIntText(row.ProjectTooling->Stock());
}

void ToolingMasterDialog::DataGrid_SetTime_TextChanged(ExTextBoxControl& box, ToolingMaster& row)
{
    if (!box.Verified())
        return;
    row.ProjectTooling->SetSetTime(MasterRules::NumberOf(box.LiveText()));
    // Read back from the tooling, so the row holds the stored number in the usual format, however
    // it was typed.
    row.SetTime = MasterRules::NumberText(row.ProjectTooling->SetTime());
}

void ToolingMasterDialog::DataGrid_ReleaseTime_TextChanged(ExTextBoxControl& box, ToolingMaster& row)
{
    if (!box.Verified())
        return;
    // NumberOf reads the decimal sign of the user's format, the same one that NumberText writes.
    row.ProjectTooling->SetReleaseTime(MasterRules::NumberOf(box.LiveText()));
    row.ReleaseTime = MasterRules::NumberText(row.ProjectTooling->ReleaseTime());
}

void ToolingMasterDialog::DataGrid_Life_TextChanged(ExTextBoxControl& box, ToolingMaster& row)
{
    if (!box.Verified())
        return;
    // Shares applyLife with the change of unit, so both round in the same way.
    applyLife(box, row);
}

void ToolingMasterDialog::DataGrid_Life_Loaded(ExTextBoxControl& box, ToolingMaster& row)
{
    // A plain pointer: the grid owns the box, and the row only refers to it until the cells are
    // made anew.
    row.LifeControl = &box;
}

void ToolingMasterDialog::applyLife(ExTextBoxControl& box, ToolingMaster& row)
{
    // Taken from the row, so a caller that changes the unit must set LifeUnit first.
    const auto unit = static_cast<models::ToolingUnit>(row.LifeUnit);
    row.ProjectTooling->SetLife(MasterRules::LifeOf(box.LiveText(), unit));
    row.Life = MasterRules::NumberText(row.ProjectTooling->Life());
    // For Count the box is corrected to what was stored: 3.7 is stored as 3 and the box then shows
    // 3. With hours the text stays as typed, so a number can be finished without being rewritten.
    // Once box and row agree, another pass changes nothing.
    if (unit == models::ToolingUnit::Count && box.LiveText() != row.Life)
        box.SetText(row.Life);
}

void ToolingMasterDialog::Combo_LifeUnit_SelectionChanged(int key, ToolingMaster& row)
{
    // Must come before applyLife, which reads the unit from the row. Changing from hours to Count
    // turns 2.5 into 2, and changing back leaves 2, because the fraction is no longer stored.
    row.LifeUnit = key;
    row.ProjectTooling->SetUnit(static_cast<models::ToolingUnit>(key));
    // A life that its box refuses was never stored, and a change of unit does not store it either.
    if (row.LifeControl && row.LifeControl->Verified())
        applyLife(*row.LifeControl, row);
}

void ToolingMasterDialog::Combo_UsagePolicy_SelectionChanged(int key, ToolingMaster& row)
{
    row.ProjectTooling->SetPolicy(static_cast<models::ToolingPolicy>(key));
}

} // namespace quorvik::app
