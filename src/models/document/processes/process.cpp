/*
 * Covers the identity of a process, its place in a flow and the bookkeeping for its lines. Inputs
 * and outputs share one check and one handler: the check compares the parts of new lines with the
 * project, then the handler sets the parents and registers the parts. An individual process finds
 * its base through Index and takes Id and Gid from it, so both have the same identifiers.
 */
#include "models/document/processes/process.h"

#include "models/document/core/element_id.h"
#include "models/document/core/extension_methods.h"
#include "models/document/masters/product.h"
#include "models/document/processes/part_registration.h"
#include "models/document/processes/production_process.h"
#include "models/document/project.h"

namespace quorvik::models {

Process::Process()
{
    // Both lists get the same pair of methods, so a line is treated alike whichever side it joins.
    for (ObjectList<InOut>* lines : {&_inputs, &_outputs}) {
        lines->CheckWith(this, &Process::checkInOuts);
        lines->HandleWith(this, &Process::InOuts_CollectionChanged);
    }
}

Process::Process(const OptionalText& name, const OptionalText& desc) : Process()
{
    SetName(name);
    _desc = UnlessEmpty(desc);
}

void Process::SetParent(Ptr<ProductionProcess> parent)
{
    _parent = Share(parent);
}

void Process::SetProduct(Ptr<models::Product> product)
{
    _product.Set(product);
}

std::optional<int> Process::ProductIndex() const
{
    return _product.Value([this](const models::Product& product) {
        // The position is looked up in the flow on each call, so it follows changes of the product
        // list.
        return Parent() ? std::optional(Parent()->Products().IndexOf(product)) : std::nullopt;
    });
}

Ptr<Process> Process::Original()
{
    // Index is a position in the flow's process list and must be kept in step with it. With an
    // Index of 2 this returns Processes()[2]; without an Index or a flow it returns the process
    // itself.
    return _index && Parent() ? Parent()->Processes()[_index.value()].Get() : this;
}

Ptr<const Process> Process::Original() const
{
    return _index && Parent() ? Parent()->Processes()[_index.value()].Get() : this;
}

OptionalText Process::Id() const
{
    return ExtensionMethods::GetId(*this, Original()->Idx());
}

OptionalText Process::Gid() const
{
    // Uses the position in the list, whereas Id uses the running number, so the two may differ for
    // one process.
    return Parent() ? ElementId(Parent()->Name(), Original()->PositionIn(Parent()->Processes())) : std::nullopt;
}

Ptr<Project> Process::OwningProject() const
{
    return Parent() ? Parent()->Parent() : nullptr;
}

void Process::SetName(const OptionalText& name)
{
    _name = ExtensionMethods::ValidateNotNullorWhiteSpace(name, "Process.Name");
}

List<Ref<InOut>> Process::Lines() const
{
    // A separate list, so the caller can change Inputs or Outputs while walking it.
    List<Ref<InOut>> lines = _inputs.ToList();
    lines.Append(_outputs);
    return lines;
}

void Process::checkInOuts(const ObjectChange<InOut>& change) const
{
    // Outside a project there is no parts list to compare with, so the lines are accepted as they
    // are.
    if (const Ptr<Project> project = OwningProject())
        CheckPartIds(project->PartsList(), change.Added());
}

void Process::InOuts_CollectionChanged(const ObjectChange<InOut>& change)
{
    // Parents are set even when there is no project. From then on, changes to a line's materials
    // can reach the project through this process.
    for (const Ref<InOut>& line : change.Added())
        line->SetParent(this);
    for (const Ref<InOut>& line : change.RemovedOrCleared())
        line->SetParent(nullptr);

    // Registers the parts that the lines already carried when they joined; materials added
    // afterwards are handled by the line itself.
    if (const Ptr<Project> project = OwningProject()) {
        RegisterParts(project->PartsList(), change.Added());
        UnregisterParts(project->PartsList(), change.RemovedOrCleared());
    }
}

} // namespace quorvik::models
