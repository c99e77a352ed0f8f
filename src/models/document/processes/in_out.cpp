/*
 * Implements the lines of a process and the materials they carry, and keeps the project's parts
 * list in step with them. Every InOut hooks two methods to its material list: checkMaterials
 * refuses unfit additions, and Materials_CollectionChanged registers or unregisters the parts
 * concerned. Both reach the project through the parent process. A detached line has no project, so
 * its parts are registered later, when a process that belongs to a project takes the line in.
 */
#include "models/document/processes/in_out.h"

#include "models/document/processes/part_registration.h"
#include "models/document/processes/process.h"
#include "models/document/project.h"

namespace quorvik::models {

namespace {

bool isAnonymous(const Ref<Material>& material)
{
    // Material::Id and Name already consult the part, so this holds only when neither the part nor
    // the stored texts give an id or a name.
    return !material->Id() && !material->Name();
}

bool isSamePart(const Material& a, const Material& b)
{
    // The ids are compared as well because a material may still have only its stored id. A new
    // part "P1" thus clashes with a material that has no part yet but stores "P1". Absent ids
    // never count as equal.
    return a.Part() == b.Part() || (a.Id() && a.Id() == b.Id());
}

} // namespace

Material::Material(Ptr<models::Part> part) : _part(Share(part)), _quantity(1), _production(1) {}

const OptionalText& Material::Id() const
{
    // Falls back to the stored text also when the part has no id, as with a product's part.
    return _part && _part->Id() ? _part->Id() : _id;
}

const OptionalText& Material::Name() const
{
    return _part && _part->Name() ? _part->Name() : _name;
}

void Material::SetPart(Ptr<models::Part> part)
{
    // Only replaces the reference. The parts list and the part's Parents follow changes of the
    // material list, not this call.
    _part = Share(part);
}

Ref<Material> Material::Clone() const
{
    const auto copy = MakeRef<Material>(_part);
    copy->_quantity = _quantity;
    copy->_production = _production;
    return copy;
}

InOut::InOut()
{
    _materials.CheckWith(this, &InOut::checkMaterials);
    _materials.HandleWith(this, &InOut::Materials_CollectionChanged);
}

void InOut::SetParent(Ptr<Process> parent)
{
    _parent = Share(parent);
}

void InOut::SetDestination(Ptr<Process> destination)
{
    _destination.Set(destination);
}

OptionalText InOut::DestValue() const
{
    return _destination.Value(&Process::Gid);
}

bool InOut::IsFinal() const
{
    // An empty line is not final, because any_of is false for an empty list.
    return std::ranges::any_of(_materials, [](const Ref<Material>& material) { return !material->Part(); });
}

Ptr<Project> InOut::OwningProject() const
{
    return Parent() ? Parent()->OwningProject() : nullptr;
}

Ref<InOut> InOut::Clone() const
{
    const auto copy = MakeRef<InOut>();
    // The parent is not copied. The copy is therefore outside any project, and adding the
    // materials below registers no parts.
    copy->SetDestination(Destination());
    for (const Ref<Material>& material : _materials)
        copy->Materials().Add(material->Clone());
    return copy;
}

void InOut::RemoveMaterial(Ptr<const Part> part)
{
    // Parts are compared by identity, not by id.
    _materials.Remove(_materials.FindIf([&](const Ref<Material>& material) { return part == material->Part().Get(); }));
}

void InOut::checkMaterials(const ObjectChange<Material>& change) const
{
    // Has to run before the additions are in the list; otherwise each new material would find
    // itself there and be refused as a duplicate.
    for (const Ref<Material>& material : change.Added()) {
        if (!material->Part()) {
            // One material without part, id and name may stand in a line, for the finished
            // product. One that stores an id or name is let through, so that its part can be set
            // later.
            if (isAnonymous(material) && _materials.FindIf(isAnonymous))
                throw ArgumentError("Cannot add null part data in Inout.Materials");
            continue;
        }
        if (_materials.FindIf([&](const Ref<Material>& other) { return isSamePart(*material, *other); }))
            throw ArgumentError("Duplicated in Inout.Materials: " + material->Name().value_or(OrEmpty(material->Id())));
        // A detached line has no parts list to check against; Process::checkInOuts checks its
        // parts when it joins a process in a project.
        if (const Ptr<Project> project = OwningProject())
            CheckPartId(project->PartsList(), *material->Part());
    }
}

void InOut::Materials_CollectionChanged(const ObjectChange<Material>& change)
{
    const Ptr<Project> project = OwningProject();
    if (!project)
        return;
    for (const Ref<Material>& material : change.Added())
        if (material->Part())
            RegisterPart(project->PartsList(), *material->Part(), *this);
    // Covers single removals and clearing the whole list alike, so no part keeps this line among
    // its Parents.
    for (const Ref<Material>& material : change.RemovedOrCleared())
        if (material->Part())
            UnregisterPart(project->PartsList(), *material->Part(), *this);
}

} // namespace quorvik::models
