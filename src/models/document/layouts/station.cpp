/*
 * Builds the station's file id from the layout's name and its position there, and keeps its ports
 * numbered through a handler on the port list.
 */
#include "models/document/layouts/station.h"

#include "models/document/core/element_id.h"
#include "models/document/core/list_rules.h"
#include "models/document/layouts/layout.h"
#include "models/document/masters/working_hours.h"

namespace quorvik::models {

Station::Station()
{
    _ports.HandleWith(this, &Station::Ports_CollectionChanged);
}

// Delegates so that the port handler is attached here too. An empty description becomes absent,
// and Parallel starts at 1, while the default constructor leaves it absent.
Station::Station(const OptionalText& name, const OptionalText& desc) : Station()
{
    SetName(name);
    _desc = UnlessEmpty(desc);
    _parallel = 1;
}

OptionalText Station::Gid() const
{
    return Parent() ? ElementId(Parent()->Name(), PositionIn(Parent()->Stations())) : std::nullopt;
}

void Station::SetParent(Ptr<Layout> parent)
{
    _parent = Share(parent);
}

void Station::SetWorkingHourGroup(Ptr<models::WorkingHourGroup> workingHourGroup)
{
    _workingHourGroup.Set(workingHourGroup);
}

int Station::WorkingHourGroupIndex() const
{
    return _workingHourGroup.Value(&models::WorkingHourGroup::Index);
}

void Station::Ports_CollectionChanged(const ObjectChange<Port>& change)
{
    // The counter belongs to this station, so ports of different stations are numbered
    // independently.
    KeepNumbered(_ports, change, *this, _portIdx);
}

} // namespace quorvik::models
