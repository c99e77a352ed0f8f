/*
 * Builds ports, copies them into another model and gives the owner's id, where a port may have no
 * owner.
 */
#include "engine/elements/transport/paths/port.h"

#include "engine/elements/production/stations/station.h"
#include "engine/kernel/cpn_location.h"
#include "engine/model/cpn_model.h"

namespace quorvik::engine {

Port::Port(Symbol id, Symbol name, Symbol outputId, double x, double y, Ptr<Station> owner, CpnModel& model)
    : Port(id, name, outputId, MakeRef<CpnLocation>(x, y), owner, model)
{
}

Port::Port(Symbol id, Symbol name, Symbol outputId, Ref<CpnLocation> location, Ptr<Station> owner, CpnModel& model)
    : PremiseElement(id, name, outputId, ElementType::Port, model), _location(std::move(location)), _owner(owner)
{
}

Ptr<Port> Port::Clone(CpnModel& model) const
{
    // Owner and location are looked up by id in the new model, so that the copy does not point
    // into the old one. The location is found under the port's own id.
    const Ptr<Station> owner = _owner ? model.GetStation(_owner->Id()) : nullptr;
    return model.Make<Port>(Id(), Name(), OutputId(), model.GetLocation(Id()), owner, model);
}

Symbol Port::OwnerId() const
{
    return _owner ? _owner->Id() : Symbol();
}

} // namespace quorvik::engine
