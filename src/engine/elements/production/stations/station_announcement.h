#pragma once

// How a station that loads parts for a transport tells each goal of the load what comes to it. Only the loading needs
// it.

#include "engine/elements/production/stations/station.h"

#include <functional>

namespace quorvik::engine {

/// What one goal of a load is told of, as the load's parts are counted.
class Station::Announcement
{
public:
    Announcement(const Work& work, const Goal& goal, const List<Ptr<Station>>& stops, Station& destination,
                 int& announced);
    /// Announces a counted part to the goal, where it may.
    std::function<bool(const CpnToken&)> Counts();
    /// How many parts of its share the goal still looks for beyond those that the count passed over, `told` of
    /// it as it is.
    int Rest(int told) const;
    /// Refuses, besides what `isRefused` does, the parts that are announced already.
    std::function<bool(const CpnToken&)> Refuses(const std::function<bool(const CpnToken&)>& isRefused) const;

private:
    bool isAnnounced(const CpnToken& token) const;

    const List<Ptr<Station>>& _stops;
    Station& _destination;
    Symbol _partId;
    int& _announced;
    const int _most;
    const int _mostInAll;
    const bool _isSetQuantity;
    int _here = 0;
    int _passedOver = 0;
};

} // namespace quorvik::engine
