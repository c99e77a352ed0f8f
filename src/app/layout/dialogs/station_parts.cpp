/*
 * Turns a station's activities into grid rows and carries the rows' values to and from the
 * station's initial status. Collecting walks the project's station activities and yields rows
 * without stocks or buffers; filling then copies those from the status's inventories, and writing
 * puts an edited row back one side at a time. One inventory serves both the input and the output
 * side of a part or product, so each write has to respect the side it does not own. Parts are
 * matched by id text, products by object identity.
 */
#include "app/layout/dialogs/station_parts.h"

#include "base/collation.h"
#include "base/errors.h"
#include "models/document/document.h"

#include <algorithm>

namespace quorvik::app {

namespace {

// A missing text and an empty one count as the same from here on.
std::string plainText(const models::OptionalText& text)
{
    return text.value_or(std::string());
}

/// A part becomes a row only with an id of its own; a product's part has none.
void addPartRow(std::vector<IOPart>& rows, const models::Part& part)
{
    const std::string id = plainText(part.Id());
    if (id.find_first_not_of(" \t\r\n") == std::string::npos)
        return;
    // The first material met with an id supplies the row's name; later ones with that id add
    // nothing.
    if (std::any_of(rows.begin(), rows.end(), [&](const IOPart& row) { return row.Id == id; }))
        return;
    rows.push_back(IOPart{.Id = id, .Name = plainText(part.Name())});
}

// Adds a row for each product of the production process that the final process belongs to. These
// rows all carry PRODUCTION_ID, so the id cannot tell them apart and duplicates are recognised by
// name.
void addProductRows(std::vector<IOPart>& rows, const models::Process& finalProcess)
{
    const Ptr<models::ProductionProcess> flow = finalProcess.Parent();
    if (!flow)
        return;
    for (const Ref<models::Product>& product : flow->Products()) {
        const std::string name = plainText(product->Name());
        if (std::any_of(rows.begin(), rows.end(), [&](const IOPart& row) { return row.Name == name; }))
            continue;
        rows.push_back(IOPart{.Id = IOPart::PRODUCTION_ID, .Name = name, .Product = Ptr<models::Product>(product)});
    }
}

// True only for an activity that also has a process, which lets the caller dereference Process()
// without a test of its own.
bool atStation(const models::StationActivity& activity, const models::Station& station)
{
    return activity.Station().Get() == &station && activity.Process();
}

// Input rows come from two places: the process's own input lines, and the output lines of other
// activities' processes that lead here. A part named in both gives one row, because addPartRow
// drops repeated ids.
void collectInputs(const models::Project& project, const models::Process& process, std::vector<IOPart>& rows)
{
    for (const Ref<models::InOut>& line : process.Inputs())
        for (const Ref<models::Material>& material : line->Materials())
            if (material->Part())
                addPartRow(rows, *material->Part());
    // What upstream processes at any station send to this one.
    for (const Ref<models::StationActivity>& upstream : project.StationActivities()) {
        const Ptr<models::Process> sender = upstream->Process();
        if (!sender)
            continue;
        for (const Ref<models::InOut>& line : sender->Outputs()) {
            if (line->Destination().Get() != &process)
                continue;
            for (const Ref<models::Material>& material : line->Materials()) {
                // A material without a part that leaves a final process stands for the finished
                // products, so the sender's products become the rows.
                if (material->Part())
                    addPartRow(rows, *material->Part());
                else if (line->Parent() && line->Parent()->IsFinal())
                    addProductRows(rows, *line->Parent());
            }
        }
    }
}

void collectOutputs(const models::Process& process, std::vector<IOPart>& rows)
{
    for (const Ref<models::InOut>& line : process.Outputs())
        for (const Ref<models::Material>& material : line->Materials()) {
            if (material->Part())
                addPartRow(rows, *material->Part());
            else if (process.IsFinal())
                addProductRows(rows, process);
        }
}

// Finds the row an inventory belongs to, by part id or by product identity. The returned pointer
// goes into the vector and is valid only until rows are added or removed; null means no row
// matches.
IOPart* rowOf(std::vector<IOPart>& rows, const models::Inventory& inventory)
{
    const auto found = std::find_if(rows.begin(), rows.end(), [&](const IOPart& row) {
        if (inventory.Part() && !inventory.Product())
            return row.Id == plainText(inventory.Part()->Id());
        return row.Product && row.Product.Get() == inventory.Product().Get();
    });
    return found == rows.end() ? nullptr : &*found;
}

// An empty value and 0 are equal here: neither is a reason to keep an inventory.
bool nothing(std::optional<int> value)
{
    return value.value_or(0) == 0;
}

} // namespace

models::StationStatus& FindOrAddStationStatus(models::Project& project, models::Station& station)
{
    auto& list = project.RenderingCondition().StationStatus();
    // Searched from the back so that the last status naming the station wins when there are
    // several.
    for (int i = list.Count() - 1; i >= 0; --i)
        if (list[i]->Station().Get() == &station)
            return *list[i];
    list.Add(MakeRef<models::StationStatus>(Ptr<models::Station>(station)));
    return *list[list.Count() - 1];
}

StationParts CollectStationParts(const models::Project& project, const models::Station& station,
                                 const models::StationStatus& status)
{
    StationParts parts;
    for (const Ref<models::StationActivity>& activity : project.StationActivities()) {
        if (!atStation(*activity, station))
            continue;
        collectInputs(project, *activity->Process(), parts.InputParts);
        collectOutputs(*activity->Process(), parts.OutputParts);
    }
    // A separate pass, because toolings count for activities at the station even when these have
    // no process.
    for (const Ref<models::StationActivity>& activity : project.StationActivities()) {
        if (activity->Station().Get() != &station)
            continue;
        for (const Ref<models::ToolingActivity>& tooling : activity->ToolingActivities()) {
            const Ptr<models::Tooling> used = tooling->Tooling();
            if (!used)
                continue;
            const std::string name = plainText(used->Name());
            // Toolings are told apart by name: the first one met makes the row, and its presence
            // in the status alone decides IsSet.
            if (std::any_of(parts.Toolings.begin(), parts.Toolings.end(),
                            [&](const InitialToolings& row) { return row.Name == name; }))
                continue;
            const bool set = status.Toolings().Contains(used.Get());
            parts.Toolings.push_back(InitialToolings{.Name = name, .IsSet = set, .Tooling = used});
        }
    }
    return parts;
}

void FillRowValues(const models::StationStatus& status, std::vector<IOPart>& rows, bool inputSide)
{
    for (const Ref<models::Inventory>& inventory : status.Inventories()) {
        // Skips an inventory that has both a part and a product, or neither, as it is not clear
        // which row it would fill.
        if (bool(inventory->Part()) == bool(inventory->Product()))
            continue;
        IOPart* row = rowOf(rows, *inventory);
        // An inventory for something the station no longer handles has no row; it is passed over
        // and stays in the status.
        if (!row)
            continue;
        row->Initial = inputSide ? inventory->InputStock() : inventory->OutputStock();
        row->BufferSize = inputSide ? inventory->InputBufferSize() : inventory->OutputBufferSize();
    }
}

std::vector<IOPart> SortedByName(std::vector<IOPart> rows)
{
    std::stable_sort(rows.begin(), rows.end(),
                     [](const IOPart& a, const IOPart& b) { return CompareText(a.Name, b.Name) < 0; });
    return rows;
}

void WriteInventory(models::StationStatus& status, const IOPart& row, bool inputSide)
{
    auto& inventories = status.Inventories();
    Ptr<models::Inventory> inventory;
    for (const Ref<models::Inventory>& candidate : inventories) {
        const bool same = row.Product ? candidate->Product().Get() == row.Product.Get()
                                      : candidate->Part() && plainText(candidate->Part()->Id()) == row.Id;
        if (same) {
            inventory = Ptr<models::Inventory>(candidate);
            break;
        }
    }
    if (!inventory) {
        // An untouched row must not leave an empty inventory behind in the document.
        if (nothing(row.Initial) && nothing(row.BufferSize))
            return;
        auto added = MakeRef<models::Inventory>();
        try {
            if (row.Product)
                added->SetProduct(row.Product);
            else
                added->SetPart(Ptr<models::Part>(MakeRef<models::Part>(row.Id, row.Name)));
        } catch (const ArgumentError&) {
            // A product that the masters no longer accept cannot hold stock.
            return;
        }
        if (inputSide) {
            added->SetInputStock(row.Initial.value_or(0));
            added->SetInputBufferSize(row.BufferSize);
        } else {
            added->SetOutputStock(row.Initial.value_or(0));
            added->SetOutputBufferSize(row.BufferSize);
        }
        inventories.Add(added);
        return;
    }
    // Read before deciding on removal, since the same inventory may still hold values for the
    // other side. Clearing the input row of an inventory with an output stock of 4 keeps it and
    // only sets its input stock to 0; with no output stock or buffer either, it is removed.
    const int otherStock = inputSide ? inventory->OutputStock() : inventory->InputStock();
    const std::optional<int> otherBuffer = inputSide ? inventory->OutputBufferSize() : inventory->InputBufferSize();
    if (nothing(row.Initial) && nothing(row.BufferSize) && otherStock == 0 && nothing(otherBuffer)) {
        inventories.Remove(inventory.Get());
        return;
    }
    // Brings the stored part name up to date with the row, as the match was made by id alone.
    if (inventory->Part())
        inventory->Part()->SetName(row.Name);
    if (inputSide) {
        inventory->SetInputStock(row.Initial.value_or(0));
        inventory->SetInputBufferSize(row.BufferSize);
    } else {
        inventory->SetOutputStock(row.Initial.value_or(0));
        inventory->SetOutputBufferSize(row.BufferSize);
    }
}

void WriteToolings(models::StationStatus& status, const std::vector<InitialToolings>& rows)
{
    // The list is rebuilt from the rows, so a tooling that has no checked row does not survive the
    // write.
    status.Toolings().Clear();
    for (const InitialToolings& row : rows)
        if (row.IsSet && row.Tooling)
            status.Toolings().Add(models::Share(row.Tooling));
}

} // namespace quorvik::app
