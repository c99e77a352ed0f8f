/*
 * Takes the edits made in the part grids and writes them into the process, the project's part list
 * and the station stocks. A new row starts without part or material; it enters the model when
 * idLostFocus accepts its id, finds or creates the part and attaches a material to a line. Name
 * and quantity edits then write through the row to that part and material. Deleting goes the other
 * way: the material leaves its lines, an unused part leaves the list, and the stock of that part
 * at the process's stations is cleared.
 */
#include "app/controls/data_grid.h"
#include "app/controls/texts.h"
#include "app/process/attributes/process_attribute_pane.h"
#include "base/number_text.h"
#include "models/document/document.h"
#include "models/document/processes/part_registration.h"

#include <QMenu>
#include <QRegularExpression>

#include <algorithm>

namespace quorvik::app {
namespace {

// Accepts one or more ASCII letters, digits, underscores, hyphens or whitespace characters: "A-10
// b" passes, "A/10" and an empty text do not. The object is static, so the pattern is built once.
const QRegularExpression& partIdPattern()
{
    static const QRegularExpression pattern(QStringLiteral(R"(^[a-zA-Z0-9_\-\s]+$)"));
    return pattern;
}

// A part without a name gives an empty string.
QString nameOfPart(const models::Part& part)
{
    return QString::fromStdString(part.Name().value_or(std::string()));
}

bool holds(const models::InOut& link, const models::Material& material)
{
    return link.Materials().Contains(material);
}

} // namespace

// Returns the first group with this title. Titles need not be unique, which is why addRow prefers
// the group remembered from the menu.
std::shared_ptr<ProcessAttributePane::GroupInfoCollection> ProcessAttributePane::groupNamed(bool output,
                                                                                            const QString& key) const
{
    const auto& groups = groupsOf(output);
    if (!groups)
        return nullptr;
    const auto found = std::ranges::find_if(*groups, [&](const auto& group) { return group->Key == key; });
    return found == groups->end() ? nullptr : *found;
}

// Compares parts by address, so another part with an equal id does not count as a use. The true
// result for null keeps callers that remove unused parts from dereferencing a null part.
bool ProcessAttributePane::FindPart(Ptr<const models::Part> part) const
{
    if (!part)
        return true;
    const Ptr<models::Project> project = MyProduction ? MyProduction->Parent() : nullptr;
    if (!project)
        return false;
    for (const Ref<models::ProductionProcess>& production : project->ProductionProcesses())
        for (const Ref<models::Process>& process : production->Processes())
            for (const auto* lines : {&process->Inputs(), &process->Outputs()})
                for (const Ref<models::InOut>& line : *lines)
                    for (const Ref<models::Material>& material : line->Materials())
                        if (material->Part().Get() == part.Get())
                            return true;
    return false;
}

bool ProcessAttributePane::quantityEdited(IOPart& row, const QString& text)
{
    // The cell hands on only a text that its check passed.
    row.QuantityVerified = true;
    // DispProduction decides which number the cell stands for. With it false, typing 12 sets
    // Quantity and DispQuantity to 12 and leaves Production alone; with it true, Production takes
    // the 12 instead.
    const std::optional<int> value = TryParseInt(text.toStdString());
    (row.DispProduction ? row.Production : row.Quantity) = value;
    row.DispQuantity = value;
    // A row without a material keeps the numbers to itself until idLostFocus copies them into the
    // new material.
    if (row.MyMaterial) {
        row.MyMaterial->SetQuantity(row.Quantity);
        row.MyMaterial->SetProduction(row.Production);
    }
    return true;
}

bool ProcessAttributePane::nameEdited(bool output, IOPart& row, const QString& text)
{
    row.NameVerified = true;
    // Without a part there is nothing to rename, so the text is accepted and row.Name keeps its
    // value.
    if (!row.Part)
        return true;
    row.Name = text;
    // The name is written to the part itself, so it holds wherever the part is used; the flag set
    // next makes nameLostFocus bring the other grid up to date.
    row.Part->SetName(row.Name.toStdString());
    (output ? IsChangedOutputPartsName : IsChangedInputPartsName) = true;
    return true;
}

// Runs its work once for each series of name edits, as the flag is lowered here. It also leaves
// the renamed part's id for idLostFocus, which reads it when an id cell is left.
void ProcessAttributePane::nameLostFocus(bool output, IOPart& row)
{
    bool& changed = output ? IsChangedOutputPartsName : IsChangedInputPartsName;
    if (!changed)
        return;
    (output ? ChangeNameOutputId : ChangeNameInputId) = row.Id().value_or(QString());
    changed = false;
    const auto& others = groupsOf(!output);
    if (!others || !row.Part)
        return;
    for (const auto& group : *others)
        for (const auto& other : group->Items)
            if (other->Part == row.Part) {
                other->Name = nameOfPart(*row.Part);
                other->OnPropertyChanged(QStringLiteral("Name"));
                refreshLine(!output, *other);
            }
}

// Checks the id first and changes the model only after every refusal is past, so a refused text
// leaves part, material and lines untouched.
bool ProcessAttributePane::idLostFocus(bool output, IOPart& row, const QString& text)
{
    if (!MyProcess || !MyProduction || !MyProduction->Parent())
        return false;
    row.IdVerified = true;
    const QString id = text.trimmed();

    QString& renameId = output ? ChangeNameOutputId : ChangeNameInputId;
    if (!id.isEmpty() && !renameId.isEmpty() && id == renameId) {
        // The remembered id serves for one match. If P1 was just renamed, leaving its own cell
        // with P1 ends here, while typing P1 into the row of P2 goes on and changes that row's
        // part.
        renameId.clear();
        // Leaving the id of a part that was just renamed commits nothing; a row that has another part goes on.
        if (row.Id() == id)
            return true;
    }
    // A refused id marks the cell and holds the pane until it is put right.
    const auto refuse = [&] {
        row.IdVerified = false;
        return false;
    };
    if (!partIdPattern().match(id).hasMatch())
        return refuse();
    // Rows of the final products get no part lookup and no material here; their id only has to
    // pass the pattern.
    if (output && row.GroupName == FinalProductionMessage)
        return true;

    int rowIndex = 0;
    std::size_t groupIndex = 0;
    const auto group = groupOfRow(output, row, rowIndex, groupIndex);
    // A part may stand once in a group, though other groups may hold it too. The row itself is
    // left out, or confirming an unchanged id would be refused.
    if (group && std::ranges::any_of(group->Items, [&](const auto& other) {
            return other.get() != &row && other->Part && other->Id() == id;
        }))
        return refuse();

    auto& partsList = MyProduction->Parent()->PartsList();
    Ptr<models::Part> part = models::FindPart(partsList, id.toStdString());
    // An unknown id creates a part that takes the row's name. A known id brings its own name,
    // which replaces whatever the row showed.
    if (!part) {
        part = partsList.AddNew(models::OptionalText(id.toStdString()), models::OptionalText(row.Name.toStdString()));
    } else {
        row.Name = nameOfPart(*part);
        row.OnPropertyChanged(QStringLiteral("Name"));
    }
    // Kept before row.Part is overwritten, because the old part is still needed to unregister it
    // and perhaps to remove it from the list.
    const Ptr<models::Part> oldPart = row.Part;
    const bool partChanged = oldPart != part;
    row.Part = part;

    if (!row.MyMaterial) {
        const auto material = MakeRef<models::Material>(part);
        material->SetQuantity(row.Quantity);
        material->SetProduction(row.Production);
        row.MyMaterial = material;
        // The row takes the group's line before attaching, so attachMaterial looks for a line only
        // when the group has none.
        if (group)
            row.Link = group->Link;
        attachMaterial(output, row);
        // A group that had no line adopts the one just found or created, so the next row added to
        // it joins the same line.
        if (group && !group->Link)
            group->Link = row.Link;
    } else {
        if (partChanged) {
            // The part list follows the lines that use a part, so the old part is let go by the line first.
            if (row.Link && holds(*row.Link, *row.MyMaterial)) {
                if (oldPart)
                    models::UnregisterPart(partsList, *oldPart, *row.Link);
                row.MyMaterial->SetPart(part);
                models::RegisterPart(partsList, *part, *row.Link);
            } else {
                // The material is in no line known to the row, so there is no registration to
                // move.
                row.MyMaterial->SetPart(part);
            }
        }
        row.MyMaterial->SetQuantity(row.Quantity);
    }
    // This has to follow SetPart: while the material still referred to the old part, FindPart
    // would find it and the part would stay in the list. A row that had no part before passes
    // null, for which FindPart gives true, so nothing is removed.
    if (partChanged && !FindPart(oldPart))
        partsList.Remove(*oldPart);
    refreshLine(output, row);
    return true;
}

// Needs row.MyMaterial to be set. The row's line is used if there is one; only the pane's own
// group may search for a line or create one.
void ProcessAttributePane::attachMaterial(bool output, IOPart& row)
{
    const Ref<models::Material> material = Share(row.MyMaterial);
    const bool own = row.GroupName == (output ? LocalOutMessage : LocalInMessage);
    if (!row.Link && own) {
        auto& lines = output ? MyProcess->Outputs() : MyProcess->Inputs();
        // The own group's line is the one without a destination. If the process has none, a new
        // one is put at the front of its list.
        row.Link = lines.FindIf([](const Ref<models::InOut>& line) { return !line->Destination(); });
        if (!row.Link) {
            const auto line = MakeRef<models::InOut>();
            lines.Insert(0, line);
            row.Link = line;
        }
    }
    // A group of another process whose line has gone keeps the material on the row only.
    if (row.Link)
        row.Link->Materials().Add(material);
}

void ProcessAttributePane::AddInput_Click()
{
    addRow(false);
}

void ProcessAttributePane::AddOutput_Click()
{
    addRow(true);
}

void ProcessAttributePane::addRow(bool output)
{
    auto& groups = groupsOf(output);
    if (!groups)
        return;
    auto group = _menuGroup.lock();
    // The remembered group counts only if it still exists, still belongs to this grid and still
    // has the chosen title. Otherwise the first group with that title is taken.
    if (!group || std::ranges::find(*groups, group) == groups->end() || group->Key != GroupName)
        group = groupNamed(output, GroupName);
    if (!group)
        return;
    auto row = std::make_shared<IOPart>(nullptr);
    row->GroupName = group->Key;
    // All three numbers start at 1, so whichever of them the cell shows agrees with what the new
    // material will receive.
    row->Production = row->Quantity = row->DispQuantity = 1;
    // Output rows edit the production number, input rows the quantity.
    row->DispProduction = output;
    row->IdEnabled = true;
    // Nothing has been entered yet, so the row counts as invalid until idLostFocus accepts an id.
    row->IdVerified = false;
    row->Link = group->Link;
    group->Items.push_back(row);
    // The grid has to show the new row before its id cell can be opened for editing.
    fillGrid(output);
    EditCell(output, *row, ID_COLUMN);
}

void ProcessAttributePane::Delete_Input_Click()
{
    deleteRow(false);
}

void ProcessAttributePane::Delete_Output_Click()
{
    deleteRow(true);
}

void ProcessAttributePane::deleteRow(bool output)
{
    // This copy keeps the row alive after the group and SelectedIOPart let go of it below.
    const std::shared_ptr<IOPart> row = SelectedIOPart;
    if (!row || !MyProcess)
        return;
    if (output && row->GroupName == FinalProductionMessage)
        return;
    // Read while the part is still in place, as the part may be removed before the stock is
    // cleared by this id.
    const QString deletedId = row->Id().value_or(QString());

    int rowIndex = 0;
    std::size_t groupIndex = 0;
    const auto group = groupOfRow(output, *row, rowIndex, groupIndex);
    if (group && row->MyMaterial) {
        const Ref<models::Material> material = Share(row->MyMaterial);
        List<Ref<models::InOut>> lines = output ? MyProcess->Outputs().ToList() : MyProcess->Inputs().ToList();
        // An input that comes from another process travels on one of that process's output lines,
        // so the material is looked for there.
        if (!output && group->DestProcess)
            lines = group->DestProcess->Outputs().ToList();
        for (const Ref<models::InOut>& line : lines)
            if (holds(*line, *material))
                line->Materials().Remove(material);
    }
    if (group) {
        group->Items.erase(group->Items.begin() + rowIndex);
        fillGrid(output);
    }
    SelectedIOPart = nullptr;
    // Asked only after the material has left its lines, since FindPart would otherwise count the
    // deleted row as a use. The part stays if any process of the project still refers to it.
    if (row->Part && !FindPart(row->Part) && MyProduction && MyProduction->Parent())
        MyProduction->Parent()->PartsList().Remove(*row->Part);
    clearStationStock(deletedId, output);
}

// Visits the stations where this process is active and clears one side of the part's stock there.
// Stations without a status or without stock of the part are passed over.
void ProcessAttributePane::clearStationStock(const QString& partId, bool output)
{
    const Ptr<models::Project> project = MyProduction ? MyProduction->Parent() : nullptr;
    if (!project || partId.isEmpty())
        return;
    const std::string id = partId.toStdString();
    for (const Ref<models::StationActivity>& activity : project->StationActivities()) {
        if (activity->Process() != MyProcess || !activity->Station())
            continue;
        const Ptr<models::StationStatus> status = project->RenderingCondition().StationStatus().FindIf(
            [&](const Ref<models::StationStatus>& state) { return state->Station() == activity->Station(); });
        if (!status)
            continue;
        const Ptr<models::Inventory> inventory = status->Inventories().FindIf([&](const Ref<models::Inventory>& stock) {
            // Stock is matched by id and not by address, because only the id of the deleted row's
            // part is handed in.
            return stock->Part() && stock->Part()->Id() == models::OptionalText(id);
        });
        if (!inventory)
            continue;
        // The stock on the process's other side stays; only a stock left with nothing is removed.
        const bool otherSideEmpty = output ? inventory->InputStock() == 0 && !inventory->InputBufferSize()
                                           : inventory->OutputStock() == 0 && !inventory->OutputBufferSize();
        // After deleting an output, a stock with InputStock 0 and no input buffer size is removed
        // whole. With InputStock 5 it stays, and only its output stock and output buffer size are
        // reset.
        if (otherSideEmpty) {
            status->Inventories().Remove(*inventory);
        } else if (output) {
            inventory->SetOutputStock(0);
            inventory->SetOutputBufferSize(std::nullopt);
        } else {
            inventory->SetInputStock(0);
            inventory->SetInputBufferSize(std::nullopt);
        }
    }
}

QMenu* ProcessAttributePane::BuildGridMenu(bool output, QPoint viewPoint)
{
    ExDataGridTemplateControl& grid = gridOf(output);
    GridTable& table = linesOf(output);
    // The earlier choice is dropped first, so a call that ends without a menu leaves no old group
    // for a later addRow.
    GroupName.clear();
    _menuGroup.reset();
    if (!groupsOf(output))
        return nullptr;
    bool withDelete = false;
    const QModelIndex index = grid.View()->indexAt(viewPoint);
    // The view's row is translated into a line of the table; -1 stands for a point outside the
    // lines.
    const int tapped = index.isValid() ? grid.SourceRow(index.row()) : -1;
    if (tapped >= 0 && !table.RowAt(tapped).Row) {
        // A group's title: a new row joins that very group.
        const GridLine& line = table.RowAt(tapped);
        const QString title = table.index(tapped, ID_COLUMN).data().toString();
        if (output && title == FinalProductionMessage)
            return nullptr;
        GroupName = title;
        _menuGroup = line.Group;
    } else {
        // A row is chosen first; a tap elsewhere acts on the row chosen before.
        if (tapped >= 0)
            grid.View()->selectRow(index.row());
        const QModelIndex current = grid.View()->currentIndex();
        const int line = current.isValid() ? grid.SourceRow(current.row()) : -1;
        // If the current line is a title it has no row, and then no menu is built.
        const std::shared_ptr<IOPart> row = line >= 0 ? table.RowAt(line).Row : nullptr;
        SelectedIOPart = row;
        if (!row || (output && row->GroupName == FinalProductionMessage))
            return nullptr;
        _menuGroup = table.RowAt(line).Group;
        GroupName = row->GroupName;
        withDelete = true;
    }
    auto* menu = new QMenu(grid.View());
    // The menu deletes itself when closed, so a caller must not use the pointer after that. Until
    // then the view is its parent and would delete it too.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(Texts::Get(output ? "ProcessAttributePane__Process_OutputGrid_AddIOPart"
                                      : "ProcessAttributePane__Process_InputGrid_AddIOPart"),
                    this, [this, output] { addRow(output); });
    // Deleting needs a chosen row, so a tap on a title offers only adding.
    if (withDelete)
        menu->addAction(Texts::Get(output ? "ProcessAttributePane__Process_OutputGrid_DeleteIOPart"
                                          : "ProcessAttributePane__Process_InputGrid_DeleteIOPart"),
                        this, [this, output] { deleteRow(output); });
    return menu;
}

} // namespace quorvik::app
