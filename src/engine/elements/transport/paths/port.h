#pragma once

#include "engine/model/premise_element.h"

namespace quorvik::engine {

class Station;

/// A point where a station's parts are picked up and put down. The path graph knows it only by its id.
class Port : public PremiseElement
{
public:
    Port(Symbol id, Symbol name, Symbol outputId, double x, double y, Ptr<Station> owner, CpnModel& model);
    Port(Symbol id, Symbol name, Symbol outputId, Ref<CpnLocation> location, Ptr<Station> owner, CpnModel& model);

    /// The new model must have its locations and stations already.
    Ptr<Port> Clone(CpnModel& model) const;

    const Ref<CpnLocation>& Location() const { return _location; }
    Ptr<Station> Owner() const { return _owner; }
    Symbol OwnerId() const;

private:
    Ref<CpnLocation> _location;
    Ptr<Station> _owner;
};

} // namespace quorvik::engine
