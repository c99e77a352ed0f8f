/*
 * Files one lot size under the next process and, when there is one, under the target process too,
 * and copies a kanban for another model with parts of its own.
 */
#include "engine/elements/transport/agents/kanban.h"

#include "engine/elements/production/bom/part.h"
#include "engine/model/cpn_model.h"

namespace quorvik::engine {

Kanban::Kanban(Symbol name, int quantity, Symbol targetProcessId, Symbol previousProcessId, Symbol nextProcessId,
               List<Ref<Part>> parts)
    : _name(name), _processIds{targetProcessId, previousProcessId, nextProcessId}, _parts(std::move(parts))
{
    _quantity.Set(nextProcessId, quantity);
    if (!targetProcessId.IsEmpty())
        _quantity.Set(targetProcessId, quantity);
}

List<Symbol> Kanban::LinkedKanbanNames() const
{
    List<Symbol> names;
    for (const Ptr<Kanban> linked : _linkedKanbans)
        names.push_back(linked->Name());
    return names;
}

Ptr<Kanban> Kanban::Clone(CpnModel& model) const
{
    List<Ref<Part>> parts;
    for (const Ref<Part>& part : _parts)
        parts.push_back(part->Clone());
    // Reads the lot through the next process because it is filed there with or without a target.
    return model.Make<Kanban>(_name, GetQuantity(_processIds[2]), _processIds[0], _processIds[1], _processIds[2],
                              std::move(parts));
}

} // namespace quorvik::engine
