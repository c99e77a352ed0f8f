/*
 * Finds a port's id and layout by climbing from port to station to layout, and gives its three
 * links their text form through the target's Gid.
 */
#include "models/document/layouts/port.h"

#include "models/document/core/element_id.h"
#include "models/document/layouts/station.h"

namespace quorvik::models {

Port::Port(const OptionalText& name)
{
    SetName(name);
}

OptionalText Port::Gid() const
{
    // With a station id of "Hall:3" and port position 1 this gives "Hall:3:1"; renaming the layout
    // or moving the station changes it as well.
    return Parent() ? ElementId(Parent()->Gid(), PositionIn(Parent()->Ports())) : std::nullopt;
}

Ptr<Layout> Port::OwningLayout() const
{
    return Parent() ? Parent()->Parent() : nullptr;
}

void Port::SetParent(Ptr<Station> parent)
{
    _parent = Share(parent);
}

void Port::SetPn(Ptr<DocumentObject> pn)
{
    _pn.SetIfOfKind(pn);
}

OptionalText Port::PnValue() const
{
    return _pn.Value(&PathPoint::Gid);
}

void Port::SetSource(Ptr<DocumentObject> source)
{
    _source.SetIfOfKind(source);
}

OptionalText Port::SrcValue() const
{
    return _source.Value(&PathPoint::Gid);
}

void Port::SetDestination(Ptr<DocumentObject> destination)
{
    _destination.SetIfOfKind(destination);
}

OptionalText Port::DestValue() const
{
    return _destination.Value(&PathPoint::Gid);
}

} // namespace quorvik::models
