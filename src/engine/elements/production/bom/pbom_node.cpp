// A process node's neighbours and parts, and how processes are linked while a model is built.

#include "engine/elements/production/bom/pbom_node.h"

#include "engine/elements/production/bom/path_walk.h"
#include "engine/support/part_tools.h"

#include <fmt/format.h>

#include <algorithm>

namespace quorvik::engine {
namespace {

List<Symbol> idsOf(const List<Ptr<PbomNode>>& nodes)
{
    List<Symbol> ids;
    for (const Ptr<PbomNode>& node : nodes)
        ids.push_back(node->Id());
    return ids;
}

List<Symbol> sorted(List<Symbol> ids)
{
    std::sort(ids.begin(), ids.end());
    return ids;
}

/// The added parts, then the known ones. Of a part in both, the known quantity holds and the suppliers are summed.
PartArray mergePartArr(const PartArray& known, PartList added)
{
    // Each match changes the part object in `added` itself. Known A with quantity 3 from P1 and
    // added A with quantity 5 from P2 give one A with quantity 3 that lists both suppliers.
    for (const Ref<Part>& part : known) {
        const Ptr<Part> same = Tools::SelectPart(added, part->Id);
        if (!same) {
            added.push_back(part);
            continue;
        }
        same->Quantity = part->Quantity;
        for (const auto& [processId, quantity] : part->OutProcTable)
            same->AddOutProcess(processId, quantity);
    }
    return PartArray::AbsentIfEmpty(std::move(added));
}

/// The same kind and quantity of part, not finished, on its way from one process to another.
Ref<Part> linkedPart(const Part& part, Symbol fromProcessId, Symbol processId)
{
    Ref<Part> linked = MakeRef<Part>(part.Id, part.Name, part.Quantity, processId, false);
    linked->AddOutProcess(fromProcessId, part.Quantity);
    return linked;
}

} // namespace

PbomNode::PbomNode(Symbol id, Symbol name, const PrdProcessInfo& property)
    : Gnode(id, name), _product(""_sym), _property(property)
{
}

// The parts come first, because the flag and both tables are worked out from them.
PbomNode::PbomNode(const ProcessDefinition& definition)
    : PbomNode(definition.Id, definition.Name, PrdProcessInfo(definition.PrdProcId, definition.LayoutId))
{
    _product = definition.ProductName;
    _nextProcIds = definition.NextProcIds;
    _createParts = PartArray::AbsentIfEmpty(definition.Creates);
    _inputParts = PartArray::AbsentIfEmpty(definition.Inputs);
    _outputParts = PartArray::AbsentIfEmpty(definition.Outputs);
    updateIsCreateTarget();

    CreateOutputTable();
    CreateInputTable();
    // Has to follow CreateOutputTable, which sets IsFinal again whenever an output part is a
    // finished product.
    if (definition.ClearFinal)
        _property.IsFinal = false;

    for (const auto& [station, placements] : definition.Placements)
        AddPlacements(station, placements);
}

// The node comes to lie one below the given point and is never moved up: for point 4, a node at 3
// goes to 5, while one at 5 or deeper stays and the answer is false.
bool PbomNode::TrySetPoint(int point)
{
    if (point + 1 <= NodePoint())
        return false;
    SetNodePoint(point + 1);
    return true;
}

void PbomNode::ConnectTo(PbomNode& next)
{
    if (_onodes.Contains(&next))
        return;
    // Both ends of the edge are recorded together, so the check of `_onodes` alone also keeps
    // duplicates out of the other node's `_inodes`.
    _onodes.push_back(next);
    next._inodes.push_back(this);
}

bool PbomNode::IsTopNode() const
{
    return _inodes.IsEmpty() && Id() != "root"_sym;
}

List<Symbol> PbomNode::GetPreProc() const
{
    return idsOf(_inodes);
}

List<Symbol> PbomNode::GetPostProc() const
{
    return idsOf(_onodes);
}

List<Symbol> PbomNode::InodeIds() const
{
    return sorted(GetPreProc());
}

List<Symbol> PbomNode::OnodeIds() const
{
    return sorted(GetPostProc());
}

Symbol PbomNode::GetPreProcessId(Symbol partId) const
{
    for (const Ptr<PbomNode>& supplier : _inodes) {
        if (supplier->IsOutputPartId(partId))
            return supplier->Id();
    }
    return ""_sym;
}

void PbomNode::AddInputProcIds(SlotSet<Symbol>& ids) const
{
    WalkPaths(*this, &PbomNode::InNodes,
              [&](const PbomNode&, const PbomNode& supplier, bool) { return ids.Add(supplier.Id()); });
}

Symbol PbomNode::GetPartName(Symbol partId) const
{
    // The outputs are searched first, then the inputs, then the created parts. The first match
    // decides, even when its name is absent and a later list has one.
    for (const PartArray* parts : {&_outputParts, &_inputParts, &_createParts}) {
        if (const Ptr<Part> part = Tools::SelectPart(*parts, partId))
            return part->Name.IsAbsent() ? ""_sym : part->Name;
    }
    return ""_sym;
}

PartArray PbomNode::GetPreProcInputParts(Symbol preProcessId) const
{
    PartList parts;
    for (const Ref<Part>& part : _inputParts) {
        // A part with several suppliers is returned whole, so its Quantity covers all of them and
        // not just the share of this process.
        if (part->GetInPartQuantity(preProcessId) > 0)
            parts.push_back(part);
    }
    return parts;
}

bool PbomNode::IsOutputPartId(Symbol partId) const
{
    return Tools::SelectPartIndex(_outputParts, partId) >= 0;
}

bool PbomNode::HasFinalProductOutput() const
{
    return GetFinalProductOutputCount().has_value();
}

std::optional<int> PbomNode::GetFinalProductOutputCount() const
{
    // Stays absent until a finished part is met, so a finished part of quantity 0 still counts as
    // an output. Finished parts of 2 and 3 beside an unfinished one of 4 give 5.
    std::optional<int> count;
    for (const Ref<Part>& part : _outputParts) {
        if (part->IsFinal)
            count = count.value_or(0) + part->Quantity;
    }
    return count;
}

void PbomNode::AddPartsInfo(const PartList& inputs, const PartList& creates)
{
    // The new inputs go ahead of the known ones. The input table is left as it is; entries for new
    // kinds come from CreateInputTable.
    _inputParts = mergePartArr(_inputParts, inputs);
    if (!creates.IsEmpty())
        _createParts = mergePartArr(_createParts, creates);
    updateIsCreateTarget();
}

// Known kinds grow in place and new ones are added as linked parts. With 2 of A known, 3 more from
// P1 make 5, of which 3 are booked to P1. A kind that occurs twice in `parts` is merged too, since
// the lookup sees the inputs added so far.
void PbomNode::AppendInputParts(const PartList& parts, Symbol preProcessId)
{
    PartList inputs = _inputParts.Items();
    for (const Ref<Part>& part : parts) {
        if (const Ptr<Part> known = Tools::SelectPart(inputs, part->Id)) {
            // Read before the sum is written: if `part` and `known` are the same object, the
            // supplier would otherwise be booked with the doubled quantity.
            const int quantity = part->Quantity;
            known->Quantity += quantity;
            known->AddOutProcess(preProcessId, quantity);
        } else {
            inputs.push_back(linkedPart(*part, preProcessId, preProcessId));
        }
    }
    _inputParts = std::move(inputs);
    CreateInputTable();
}

void PbomNode::AppendOutputParts(const PartList& parts, Symbol nextProcessId)
{
    PartList outputs = _outputParts.Items();
    // The final flag is dropped only if a finished product was really removed.
    if (outputs.RemoveIf([](const Ref<Part>& part) { return part->IsFinal; }) > 0)
        _property.IsFinal = false;
    // Outputs are not merged by kind as inputs are, because each receiver needs its own entry in
    // the output table.
    for (const Ref<Part>& part : parts)
        outputs.push_back(linkedPart(*part, Id(), nextProcessId));

    addToNextProcessIds(nextProcessId);
    _outputParts = std::move(outputs);
    CreateOutputTable();
}

void PbomNode::ChangeLocalOutToOutputs(Symbol nextProcessId)
{
    // Must be asked before the loop, which clears the IsFinal marks that the answer depends on.
    if (HasFinalProductOutput())
        _property.IsFinal = false;
    for (const Ref<Part>& part : _outputParts) {
        // An unfinished output that already has a receiver keeps it.
        if (part->IsFinal || part->ProcessId.IsEmpty())
            part->ProcessId = nextProcessId;
        part->IsFinal = false;
    }
    addToNextProcessIds(nextProcessId);
    // The table is keyed by receiver, so the changed ProcessIds call for a new one.
    CreateOutputTable();
}

void PbomNode::ChangeCreateToInputs()
{
    requireCreateParts();
    PartList inputs = _createParts.Items();
    inputs.Append(_inputParts);
    _createParts = PartArray();
    _inputParts = PartArray::AbsentIfEmpty(std::move(inputs));
}

// Unlike the other two overloads, this one accepts a process that creates nothing; the inputs then
// stay and only their table is rebuilt. Created parts are replaced by linked copies that name
// their supplier.
void PbomNode::ChangeCreateToInputs(Symbol preProcessId)
{
    PartList inputs = _inputParts.Items();
    for (const Ref<Part>& part : _createParts)
        inputs.push_back(linkedPart(*part, preProcessId, Id()));
    _createParts = PartArray();
    _inputParts = PartArray::AbsentIfEmpty(std::move(inputs));
    CreateInputTable();
}

void PbomNode::ChangeCreateToInputs(const List<int>& indexes)
{
    requireCreateParts();
    PartList creates = _createParts.Items();
    PartList inputs = _inputParts.Items();
    // Goes from the back so that a removal does not shift the positions still to come. With A, B,
    // C and indexes 0 and 2, C moves first, then A, and B remains. The positions must lie within
    // the created parts.
    for (auto index = indexes.rbegin(); index != indexes.rend(); ++index) {
        inputs.push_back(creates[*index]);
        creates.RemoveAt(*index);
    }
    _createParts = PartArray::AbsentIfEmpty(std::move(creates));
    _inputParts = PartArray::AbsentIfEmpty(std::move(inputs));
    _property.HasInputImProd = true;
}

// Without input parts the old table stands. Otherwise each part gets an entry with no suppliers
// under it yet; the other overload adds those.
void PbomNode::CreateInputTable()
{
    if (_inputParts.IsEmpty())
        return;
    _inputInfo.Clear();
    ++_inputTableChanges;
    _inputWatch.NoteChange();
    for (const Ref<Part>& part : _inputParts)
        _inputInfo.GetOrAdd(part->Id);
}

void PbomNode::CreateInputTable(Symbol partId, Symbol preProcessId, std::optional<double> requirement)
{
    // Keyed by part and then supplier, the reverse of the output table, which has the receiver
    // first. Missing levels are created and the other entries stay.
    _inputInfo.GetOrAdd(partId).GetOrAdd(preProcessId).Raise(requirement);
    ++_inputTableChanges;
    _inputWatch.NoteChange();
}

void PbomNode::CreateOutputTable()
{
    // Counted before the early return, so that a kept answer of IsCompleted is dropped even when
    // there are no outputs.
    noteOutputChange();
    if (_outputParts.IsEmpty())
        return;
    // The listed entries point into the table, so the list goes before the table is cleared. If
    // the loop throws, lookups search the table instead of following old pointers.
    _outputEntries.reset();
    _outputInfo.Clear();
    for (const Ref<Part>& part : _outputParts) {
        if (part->ProcessId.IsAbsent())
            throw ArgumentError(fmt::format("The output part {} of {} has no receiving process.", part->Id, Id()));
        _outputInfo.GetOrAdd(part->ProcessId).GetOrAdd(part->Id);
    }
    listOutputEntries();
    // Only ever sets the flag. Callers that take finished products away clear it themselves
    // beforehand.
    if (HasFinalProductOutput())
        _property.IsFinal = true;
}

void PbomNode::listOutputEntries()
{
    constexpr int MOST_LISTED = 8;
    // While the list is absent, GetOutputPartRequirementInfo searches the table. The loop below
    // relies on that, which is why the entries are gathered in a local list and stored last.
    _outputEntries.reset();
    // Eight parts are still listed; from nine on, every lookup searches the table.
    if (_outputParts.Count() > MOST_LISTED)
        return;
    List<OutputEntry> entries;
    for (const Ref<Part>& part : _outputParts)
        entries.push_back({part->ProcessId, part->Id, GetOutputPartRequirementInfo(part->ProcessId, part->Id)});
    _outputEntries = std::move(entries);
}

void PbomNode::updateIsCreateTarget()
{
    // Holds for the parts as they are at this call and does not follow later changes to them.
    _isCreateTarget = !Tools::IsSamePartArray(_createParts, _inputParts, _outputParts);
}

void PbomNode::requireCreateParts() const
{
    // AbsentIfEmpty leaves no empty array behind, so the check also fails once every created part
    // has been turned into an input.
    if (_createParts.IsAbsent())
        throw ArgumentError(fmt::format("The process {} creates no parts.", Id()));
}

} // namespace quorvik::engine
