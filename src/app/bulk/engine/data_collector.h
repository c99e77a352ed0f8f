#pragma once

#include "app/bulk/engine/class_new_factory.h"
#include "app/bulk/engine/data_structure.h"

namespace quorvik::app {

/// Adds the object of a new grid row to its list of the project copy, or adds and removes the arcs of an agent's
/// operation area. Failures are told in MessageText, never thrown.
class DataCollector
{
public:
    DataCollector(DataStructure& structure, Ptr<RowItem> selectedRow, StateMode& state);

    void InitializeProperty();
    /// Makes a new element for the list of the cell's row and adds it; returns the list, or nothing.
    std::optional<Instance> CreateNewCollection(Ptr<RowItem> row, ColumnBase& cell);
    /// Adds an arc in front of the operation area, or removes the arc of the cell; other arrays are left alone.
    std::optional<Instance> CreateNewArray(Ptr<RowItem> row, ColumnBase& cell, bool remove);
    Ref<models::DocumentObject> AddArcArray();
    std::optional<List<Ref<models::DocumentObject>>> RemoveArcArray(ColumnBase& cell);
    std::optional<Instance> AddMethod(const Instance& list, Ref<models::DocumentObject> element);

    /// A grid of the key cells of every collection among `nodes`; nothing when a node cannot be walked to.
    static std::optional<List<Ref<DataStructure>>> GetReferedData(const List<NodeRef>& nodes, StateMode& state);
    /// An existing object of the class to refer to: the first that `current` (the objects already referred to) does
    /// not hold, else the last one. Without `current` the last one.
    static Ref<models::DocumentObject> GetReferedDataForDummy(std::string_view className, StateMode& state,
                                                              const List<Ref<models::DocumentObject>>* current);

    const std::string& ClassName() const { return _className; }
    /// The object made; after a removal, the arcs that remain.
    const models::MemberValue& NewInstance() const { return _newInstance; }
    /// The failure text; empty after success.
    const std::string& MessageText() const { return _messageText; }

private:
    static NodeRef pluralNode(const ColumnBase& cell);
    Ptr<RowItem> structureRow() const;
    Ref<models::DocumentObject> operationAreaOwner() const;

    DataStructure& _structure;
    Ptr<RowItem> _selectedRowItem;
    StateMode& _state;
    ClassNewFactory _factory;
    std::string _className;
    models::MemberValue _newInstance;
    std::string _messageText;
};

} // namespace quorvik::app
