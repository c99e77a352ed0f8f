/*
 * Writes the edited rows into the project in a fixed series of passes. Named rows come first:
 * their processes are made or updated, then connected, then given materials, so that each pass can
 * count on what the one before has made. Individual rows follow, because they are built on the
 * named processes and their links. The passes share state through the rows, whose `ProjectProcess`
 * and `ProjectProduct` are filled in on the way, and through `_individuals` and `_sources`, which
 * the individual pass fills and the final removal reads.
 */
#include "app/bulk/viewer/process_update.h"

#include "app/bulk/viewer/bulk_setting_viewer_dialog.h"
#include "app/bulk/viewer/process_rows.h"
#include "app/controls/input_text.h"
#include "models/document/document.h"

#include <QStringList>

#include <algorithm>

namespace quorvik::app {

namespace {

// A flag that is empty or does not read as true makes the row a named one for the whole update.
bool isIndividualRow(const BulkSetting_ProductionProcess& row)
{
    return ProcessRows::IsTrue(row.Individual);
}

template <class T>
bool contains(const std::vector<T>& list, const T& item)
{
    return std::ranges::find(list, item) != list.end();
}

// The name has to match exactly, and the first match wins. The result is null when no master
// product has the name.
Ptr<models::Product> masterNamed(const models::Project& project, const QString& name)
{
    const std::string wanted = name.toStdString();
    for (const Ref<models::Product>& product : project.Masters().Products())
        if (product->Name() == wanted)
            return product.Get();
    return {};
}

// Null is ignored, so a failed search by name can be passed straight in, and a product already
// listed is not added twice.
void attachProduct(models::ProductionProcess& productionProcess, Ptr<models::Product> product)
{
    if (product && !productionProcess.Products().Contains(product))
        productionProcess.Products().Add(models::Share(product));
}

/// Sets both counts of the link's material of the part (or of the finished product), or adds that material.
void writeMaterial(models::InOut& link, Ptr<models::Part> part, std::optional<int> produced, std::optional<int> taken)
{
    // The part is compared by identity. A null part finds the material that has no part, which is
    // how the finished product is kept.
    Ref<models::Material> material =
        link.Materials().FindIf([&](const Ref<models::Material>& candidate) { return candidate->Part() == part; });
    if (!material) {
        material = MakeRef<models::Material>(part);
        material->SetProduction(produced);
        material->SetQuantity(taken);
        link.Materials().Add(material);
        return;
    }
    // Both counts are overwritten even when empty, so clearing a field in the text clears the
    // stored count.
    material->SetProduction(produced);
    material->SetQuantity(taken);
}

/// The first line of a list without a destination, made when there is none.
models::InOut& localLine(models::ObjectList<models::InOut>& lines)
{
    // Reusing the first such line gathers the local materials in one place instead of adding a
    // line per group.
    for (const Ref<models::InOut>& line : lines)
        if (!line->Destination())
            return *line;
    lines.Add(MakeRef<models::InOut>());
    return *lines.back();
}

// Null means that the two processes are not linked; the callers then pass over the group and do
// not make the link.
Ptr<models::InOut> lineTo(const models::ObjectList<models::InOut>& lines, Ptr<const models::Process> other)
{
    for (const Ref<models::InOut>& line : lines)
        if (line->Destination() == other)
            return line.Get();
    return {};
}

/// The first individual process of a production process for the product and the base id of `base`.
Ptr<models::Process> individualFor(const models::Process& base, Ptr<models::Product> product)
{
    // `base` has to belong to a production process, since its parent is used without a test.
    for (const Ref<models::Process>& candidate : base.Parent()->Processes())
        if (!candidate->Name() && candidate->Product() == product && candidate->Id() == base.Id())
            return candidate.Get();
    return {};
}

} // namespace

/// One next-process group, read for writing.
struct ProcessUpdate::Fields
{
    // The first four members stand in the order of the text's fields, because `Fields` is filled
    // by position.
    QString flow;
    QString target;
    QString partId;
    QString partName;
    Ref<models::Part> part;
    // An empty count field leaves these without a value, which is different from 0 and decides
    // below which end of a link is written.
    std::optional<int> produced;
    std::optional<int> taken;
};

/// What the groups of one row named: the parts of the local outputs, the parts per destination, and whether a
/// local input and a finished product were named.
struct ProcessUpdate::Materials
{
    // `cleanUp` keeps the local output materials whose parts are listed here and removes the
    // others that have a part.
    std::vector<Ptr<models::Part>> localOutParts;
    std::vector<std::pair<Ptr<models::Process>, std::vector<Ptr<models::Part>>>> destinations;
    bool localIn = false;
    bool finalOutput = false;

    // The first mention of a destination opens its entry, and later groups add their parts to it.
    // A null part opens one too, which marks the destination as named.
    void Name(Ptr<models::Process> destination, Ptr<models::Part> part)
    {
        auto found = std::ranges::find(destinations, destination, &decltype(destinations)::value_type::first);
        if (found == destinations.end())
            found = destinations.insert(destinations.end(), {destination, {}});
        found->second.push_back(part);
    }
};

namespace {

/// The groups of a row; every group has six fields, since the checks passed. Parts are not looked up here: see
/// `withPart`.
template <class Fields>
std::vector<Fields> readGroups(const QString& nextProcess)
{
    std::vector<Fields> groups;
    // Splitting an empty text would give one empty piece, so the case is settled first.
    if (nextProcess.isEmpty())
        return groups;
    for (const QString& text : nextProcess.split(QLatin1Char(':'))) {
        const QStringList fields = text.split(QLatin1Char(','));
        if (fields.size() != 6)
            continue;
        Fields group{fields[0], fields[1], fields[2], fields[3]};
        // The test for an empty field keeps "no count" apart from a written 0.
        group.produced = fields[4].isEmpty() ? std::nullopt : ParseLocaleInt(fields[4]);
        group.taken = fields[5].isEmpty() ? std::nullopt : ParseLocaleInt(fields[5]);
        groups.push_back(std::move(group));
    }
    return groups;
}

/// Looks up (or makes) the group's part, when it names a part and a destination other than the finished product.
/// This is done as each group comes to be written, not for all groups at once: a new part lives in its group until
/// a material takes it, which brings it into the parts list, where a later group naming the same id finds it.
template <class Fields>
Fields& withPart(models::Project& project, Fields& group)
{
    // The part stays null, and `writeMaterial` then looks for the material without a part.
    if (group.partId.isEmpty() || group.target == BulkSettingViewerTexts::FinalProduction)
        return group;
    const std::string id = group.partId.toStdString();
    group.part = project.PartsList().FindIf([&](const Ref<models::Part>& part) { return part->Id() == id; });
    if (!group.part)
        group.part = MakeRef<models::Part>(id, models::OptionalText());
    // An empty name field leaves the stored name alone. The part is shared by the materials that
    // use it, so a new name shows in all of them, and the last group to give a name decides.
    if (!group.partName.isEmpty())
        group.part->SetName(group.partName.toStdString());
    return group;
}

} // namespace

void ProcessUpdate::Write(std::vector<ProcessRow>& deletedRows, const DeleteProcess& deleteProcess)
{
    writeNamedRows();
    connectNamedRows();
    writeNamedMaterials();
    writeIndividualRows();
    // Has to follow the individual pass, whose records tell which copies and input materials to
    // keep.
    removeUnusedIndividuals();
    // A row without a process never reached the document, so there is nothing to delete for it.
    for (const ProcessRow& row : deletedRows)
        if (row->ProjectProcess)
            deleteProcess(*row->ProjectProcess);
    deletedRows.clear();
}

// Looks through the rows, not the document, so the names compared are the edited ones. The row
// itself and individual rows are left out: a link leads to the named process of another row.
BulkSetting_ProductionProcess* ProcessUpdate::destinationRow(const BulkSetting_ProductionProcess& row,
                                                             const Fields& group) const
{
    // An empty flow means the row's own production process. In a row of "Line1", the group
    // ",Weld,,,," leads to the named row "Weld" of "Line1".
    const QString& flow = group.flow.isEmpty() ? row.Name : group.flow;
    for (const ProcessRow& other : _rows)
        if (other.get() != &row && other->Name == flow && other->ProcessName == group.target &&
            !isIndividualRow(*other))
            return other.get();
    return nullptr;
}

void ProcessUpdate::writeNamedRows()
{
    for (const ProcessRow& row : _rows) {
        if (isIndividualRow(*row))
            continue;
        if (const Ptr<models::Process> process = row->ProjectProcess) {
            models::ProductionProcess& productionProcess = *process->Parent();
            productionProcess.SetName(row->Name.toStdString());
            // A row that already has a product renames it; otherwise the text is taken as the name
            // of a master product, and the row remembers the result.
            if (row->ProjectProduct)
                row->ProjectProduct->SetName(row->Product.toStdString());
            else
                row->ProjectProduct = masterNamed(_project, row->Product);
            attachProduct(productionProcess, row->ProjectProduct);
            // A process without a stored name is left alone, since `SetProcessParam` would give it
            // a name and so end its being an individual copy.
            if (process->Name())
                ProcessRows::SetProcessParam(*process, *row, false);
            continue;
        }
        Ptr<models::ProductionProcess> productionProcess;
        // The other rows are asked before the document. If a later row renames "Old" to "New" and
        // this new row already says "New", the document still holds "Old", and searching there
        // alone would make a second production process.
        for (const ProcessRow& other : _rows)
            if (!productionProcess && other != row && other->Name == row->Name && other->ProjectProcess)
                productionProcess = other->ProjectProcess->Parent();
        const std::string name = row->Name.toStdString();
        if (!productionProcess)
            productionProcess = _project.ProductionProcesses().FindIf(
                [&](const Ref<models::ProductionProcess>& candidate) { return candidate->Name() == name; });
        // Added at once, so that a following row with the same name finds it instead of making
        // another.
        if (!productionProcess) {
            auto made = MakeRef<models::ProductionProcess>(name);
            _project.ProductionProcesses().Add(made);
            productionProcess = made;
        }
        if (!row->Product.isEmpty()) {
            if (row->ProjectProduct)
                row->ProjectProduct->SetName(row->Product.toStdString());
            else
                row->ProjectProduct = masterNamed(_project, row->Product);
            attachProduct(*productionProcess, row->ProjectProduct);
        }
        // Without a process name the row only attaches its product.
        if (!row->ProcessName.isEmpty()) {
            auto process = MakeRef<models::Process>(row->ProcessName.trimmed().toStdString());
            ProcessRows::SetProcessParam(*process, *row, false);
            productionProcess->Processes().Add(process);
            // The later passes find the process through the row, so a new one has to be recorded
            // here.
            row->ProjectProcess = process;
        }
    }
}

// Runs once the named processes all exist, since a destination may stand in a row further down.
void ProcessUpdate::connectNamedRows()
{
    for (const ProcessRow& row : _rows) {
        const Ptr<models::Process> process = row->ProjectProcess;
        if (isIndividualRow(*row) || !process)
            continue;
        // Starts as the present destinations and ends as those to disconnect. With links to A and
        // B and a text naming B and C, B is struck off, C is connected and A remains to be cut.
        std::vector<Ptr<models::Process>> existing;
        for (const Ref<models::InOut>& output : process->Outputs())
            if (output->Destination())
                existing.push_back(output->Destination());
        // A destination has one group per material. Without this list, its second group would no
        // longer find it among `existing` and would connect it again.
        std::vector<Ptr<models::Process>> handled;
        if (!row->NextProcess.isEmpty())
            for (const QString& text : row->NextProcess.split(QLatin1Char(':'))) {
                const QStringList fields = text.split(QLatin1Char(','));
                // Local inputs and outputs and groups without a target are no links; the material
                // passes write them.
                if (fields.size() != 6 || fields[1].isEmpty() || fields[1] == BulkSettingViewerTexts::LocalIn ||
                    fields[1] == BulkSettingViewerTexts::LocalOut)
                    continue;
                // Flow and target are enough for the search, so the other members stay empty.
                const BulkSetting_ProductionProcess* destination = destinationRow(*row, Fields{fields[0], fields[1]});
                if (!destination || !destination->ProjectProcess || contains(handled, destination->ProjectProcess))
                    continue;
                const Ptr<models::Process> target = destination->ProjectProcess;
                if (const auto found = std::ranges::find(existing, target); found != existing.end())
                    existing.erase(found);
                else
                    process->Connect(target);
                handled.push_back(target);
            }
        // What is left was not named by the row. The materials are cleared first, while the output
        // is found by its destination.
        for (const Ptr<models::Process>& target : existing) {
            for (const Ref<models::InOut>& output : process->Outputs())
                if (output->Destination() == target)
                    output->Materials().Clear();
            process->Disconnect(target);
        }
    }
}

// Answers true when the group was local and has been written; on false the caller goes on to treat
// it as a link. `withPart` has to have run before, because the input and output cases need the
// part.
bool ProcessUpdate::writeLocalGroup(models::Process& process, const Fields& group, Materials& materials) const
{
    if (group.target == BulkSettingViewerTexts::LocalIn && group.part && group.taken) {
        writeMaterial(localLine(process.Inputs()), group.part, group.produced, group.taken);
        materials.localIn = true;
        return true;
    }
    if (group.target == BulkSettingViewerTexts::LocalOut && group.part && group.produced) {
        writeMaterial(localLine(process.Outputs()), group.part, group.produced, group.taken);
        materials.localOutParts.push_back(group.part);
        return true;
    }
    // The finished product has no part, so it is stored as the material with a null part in the
    // same line as the parts that leave the flow.
    if (group.target == BulkSettingViewerTexts::FinalProduction && group.produced) {
        writeMaterial(localLine(process.Outputs()), nullptr, group.produced, group.taken);
        materials.finalOutput = true;
        return true;
    }
    return false;
}

// Removes what the row's text did not name. It must run after the last group of the row, when
// `materials` is complete; earlier it would remove materials still to be written.
void ProcessUpdate::cleanUp(models::Process& process, const Materials& materials) const
{
    if (!materials.localIn)
        for (const Ref<models::InOut>& input : process.Inputs())
            if (!input->Destination())
                input->Materials().Clear();
    for (const Ref<models::InOut>& output : process.Outputs()) {
        // Lines without a destination hold the finished product and the parts that leave the flow
        // side by side, so each kind is tested on its own.
        if (!output->Destination()) {
            if (!materials.finalOutput)
                output->Materials().RemoveIf([](const Ref<models::Material>& material) { return !material->Part(); });
            output->Materials().RemoveIf([&](const Ref<models::Material>& material) {
                return material->Part() && !contains(materials.localOutParts, material->Part());
            });
            continue;
        }
        const auto named = std::ranges::find(materials.destinations, output->Destination(),
                                             &decltype(materials.destinations)::value_type::first);
        // Only the materials go. The link itself stays, since `connectNamedRows` decides about
        // links.
        if (named == materials.destinations.end()) {
            output->Materials().Clear();
            continue;
        }
        // If the link held P1 and P2 and the text names only P1, P2 is removed. A material without
        // a part stays.
        output->Materials().RemoveIf([&](const Ref<models::Material>& material) {
            return material->Part() && !contains(named->second, material->Part());
        });
    }
}

// Expects the links from `connectNamedRows`; here they are looked up, not made.
void ProcessUpdate::writeNamedMaterials()
{
    for (const ProcessRow& row : _rows) {
        const Ptr<models::Process> process = row->ProjectProcess;
        if (isIndividualRow(*row) || !process)
            continue;
        Materials materials;
        for (Fields& read : readGroups<Fields>(row->NextProcess)) {
            // Done group by group, so that a part made for one group is already in the parts list
            // when the next names the same id.
            const Fields& group = withPart(_project, read);
            if (writeLocalGroup(*process, group, materials) || group.target.isEmpty())
                continue;
            const BulkSetting_ProductionProcess* destination = destinationRow(*row, group);
            if (!destination || !destination->ProjectProcess)
                continue;
            const Ptr<models::InOut> output = lineTo(process->Outputs(), destination->ProjectProcess);
            if (!output)
                continue;
            writeMaterial(*output, group.part, group.produced, group.taken);
            // Recorded only after the material is written, so a group that was passed over does
            // not protect older materials from `cleanUp`.
            materials.Name(destination->ProjectProcess, group.part);
        }
        cleanUp(*process, materials);
    }
}

void ProcessUpdate::writeIndividualRows()
{
    for (const ProcessRow& row : _rows) {
        if (!isIndividualRow(*row))
            continue;
        // The base is the first named row with the same production process and process name.
        const BulkSetting_ProductionProcess* baseRow = nullptr;
        for (const ProcessRow& other : _rows)
            if (!baseRow && other != row && other->Name == row->Name && other->ProcessName == row->ProcessName &&
                !isIndividualRow(*other))
                baseRow = other.get();
        const Ptr<models::Product> product = masterNamed(_project, row->Product);
        // An individual process needs both a written base process and a master product; a row
        // lacking either writes nothing.
        if (!baseRow || !baseRow->ProjectProcess || !product)
            continue;
        models::Process& base = *baseRow->ProjectProcess;
        attachProduct(*base.Parent(), product);
        // An existing copy for the product is reused, so writing the same rows again does not add
        // a second one.
        Ptr<models::Process> individual = individualFor(base, product);
        if (!individual)
            individual = base.Add(product).Get();
        row->ProjectProcess = individual;
        // Copies missing from this list are deleted by `removeUnusedIndividuals`.
        _individuals.push_back(individual);
        // The name is kept as it is, that is absent, which is what marks the process as
        // individual.
        ProcessRows::SetProcessParam(*individual, *row, true);

        Materials materials;
        for (Fields& read : readGroups<Fields>(row->NextProcess)) {
            const Fields& group = withPart(_project, read);
            if (writeLocalGroup(*individual, group, materials) || group.target.isEmpty())
                continue;
            if (!group.flow.isEmpty())
                individual->Outputs().RemoveIf([](const Ref<models::InOut>& output) { return !output->Destination(); });
            const BulkSetting_ProductionProcess* destinationRowFound = destinationRow(*row, group);
            if (!destinationRowFound || !destinationRowFound->ProjectProcess)
                continue;
            models::Process& target = *destinationRowFound->ProjectProcess;
            // The count taken belongs to the receiving side: it is stored with the destination's
            // copy for the same product, at the input that comes from the base process.
            if (group.taken && group.part) {
                Ptr<models::Process> counterpart = individualFor(target, product);
                // A copy made here starts with the named destination's times and final flag. If an
                // individual row for it comes later, that row's own cells overwrite them.
                if (!counterpart) {
                    counterpart = target.Add(product).Get();
                    counterpart->SetSetup(target.Setup());
                    counterpart->SetWorktime(target.Worktime());
                    counterpart->SetIsFinal(target.IsFinal());
                }
                const Ptr<models::InOut> input = lineTo(counterpart->Inputs(), &base);
                if (!input)
                    continue;
                writeMaterial(*input, group.part, group.produced, group.taken);
                // Records, for the base process and the receiving copy, which parts were taken.
                // Several rows can feed one copy, so its inputs are cleaned only after the whole
                // pass, from this record.
                auto source =
                    std::ranges::find(_sources, Ptr<models::Process>(&base), &decltype(_sources)::value_type::first);
                if (source == _sources.end())
                    source = _sources.insert(_sources.end(), {&base, {}});
                auto taker =
                    std::ranges::find(source->second, counterpart, &decltype(source->second)::value_type::first);
                if (taker == source->second.end())
                    taker = source->second.insert(source->second.end(), {counterpart, {}});
                taker->second.push_back(group.part);
            }
            // Independent of the branch above: a group with both counts is written at both ends.
            // For ",Weld,P1,Bolt,4,2", the input of Weld's copy and the output of this process
            // each hold 4 and 2.
            if (group.produced) {
                const Ptr<models::InOut> output = lineTo(individual->Outputs(), &target);
                if (!output)
                    continue;
                writeMaterial(*output, group.part, group.produced, group.taken);
                materials.Name(&target, group.part);
            }
        }
        cleanUp(*individual, materials);
    }
}

void ProcessUpdate::removeUnusedIndividuals()
{
    for (const Ref<models::ProductionProcess>& productionProcess : _project.ProductionProcesses()) {
        // `Where` gives a list of its own, so processes can be removed from the production process
        // while it is walked.
        const List<Ref<models::Process>> individuals =
            productionProcess->Processes().Where([](const Ref<models::Process>& process) { return !process->Name(); });
        for (const Ref<models::Process>& individual : individuals) {
            // No individual row wrote this copy, so it is dropped.
            if (!contains(_individuals, Ptr<models::Process>(individual))) {
                productionProcess->Processes().Remove(individual);
                continue;
            }
            for (const Ref<models::InOut>& input : individual->Inputs()) {
                const Ptr<models::Process> source = input->Destination();
                // Local inputs have no source process; `cleanUp` has dealt with them already.
                if (!source)
                    continue;
                const auto fromSource = std::ranges::find(_sources, source, &decltype(_sources)::value_type::first);
                // No individual row recorded a taken part from this source, so nothing at this
                // input is still wanted.
                if (fromSource == _sources.end()) {
                    input->Materials().Clear();
                    continue;
                }
                const auto taker =
                    std::ranges::find(fromSource->second, individual.Get(),
                                      &std::pair<Ptr<models::Process>, std::vector<Ptr<models::Part>>>::first);
                // The source feeds other copies, but not this one.
                if (taker == fromSource->second.end()) {
                    input->Materials().Clear();
                    continue;
                }
                // Parts that were recorded stay, other parts go, and a material without a part is
                // left in place.
                input->Materials().RemoveIf([&](const Ref<models::Material>& material) {
                    return material->Part() && !contains(taker->second, material->Part());
                });
            }
        }
    }
}

} // namespace quorvik::app
