#pragma once

#include "models/document/core/link.h"
#include "models/document/processes/part.h"

namespace quorvik::models {

class Process;
class Project;

/// How many of one part a line carries. The material without a part stands for the finished product.
class Material : public DocumentObject
{
public:
    Material() = default;
    /// One of `part` made and one taken.
    explicit Material(Ptr<models::Part> part);
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    /// The id and name of the part; the stored ones until the loader has found it.
    const OptionalText& Id() const;
    void SetId(OptionalText id) { _id = std::move(id); }
    const OptionalText& Name() const;
    void SetName(OptionalText name) { _name = std::move(name); }

    Ptr<models::Part> Part() const { return _part.Get(); }
    void SetPart(Ptr<models::Part> part);
    /// How many the receiver takes for one cycle.
    std::optional<int> Quantity() const { return _quantity; }
    void SetQuantity(std::optional<int> quantity) { _quantity = quantity; }
    /// How many the sender makes in one cycle.
    std::optional<int> Production() const { return _production; }
    void SetProduction(std::optional<int> production) { _production = production; }

    /// A material with the same part and numbers.
    Ref<Material> Clone() const;

private:
    OptionalText _id;
    OptionalText _name;
    Ref<models::Part> _part;
    std::optional<int> _quantity;
    std::optional<int> _production;
};

/// An input or output line of a process.
class InOut : public DocumentObject
{
public:
    InOut();
    static const ClassInfo& StaticClass();
    const ClassInfo& Class() const override { return StaticClass(); }

    Ptr<Process> Parent() const { return _parent.Get(); }
    void SetParent(Ptr<Process> parent);
    /// The receiver of an output; the supplier of an individual process's input.
    Ptr<Process> Destination() const { return _destination.Get(); }
    void SetDestination(Ptr<Process> destination);
    OptionalText DestValue() const;
    void SetDestValue(OptionalText text) { _destination.Store(std::move(text)); }
    /// A part may stand in it once. Parts join and leave the project's parts list with their materials.
    ObjectList<Material>& Materials() { return _materials; }
    const ObjectList<Material>& Materials() const { return _materials; }

    /// True when the line carries the finished product.
    bool IsFinal() const;
    /// The project at the end of the chain of owners, if it is complete.
    Ptr<Project> OwningProject() const;

    /// A detached line with the same destination and copies of the materials.
    Ref<InOut> Clone() const;
    /// Removes the material of `part`, if there is one.
    void RemoveMaterial(Ptr<const Part> part);

private:
    void checkMaterials(const ObjectChange<Material>& change) const;
    void Materials_CollectionChanged(const ObjectChange<Material>& change);

    WeakRef<Process> _parent;
    WeakLink<Process> _destination;
    ObjectList<Material> _materials;
};

} // namespace quorvik::models
