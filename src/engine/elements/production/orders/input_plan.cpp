/*
 * Holds one release of parts and splits its executions among the stations in charge, either one by
 * one or as a whole lot. Both ways choose by the pieces waiting at each station and return shares
 * in the order of Stations. The plan works on its own copies of the parts, and a clone finds its
 * stations anew in the copied model.
 */
#include "engine/elements/production/orders/input_plan.h"

#include "base/rounding.h"

#include "engine/elements/production/stations/station.h"
#include "engine/model/cpn_model.h"

#include <algorithm>

namespace quorvik::engine {

InputPlan::InputPlan(double time, Symbol processId, int orderIndex, List<Ptr<Station>> stations,
                     const PartArray& creates, double requirement)
    : OrderIndex(orderIndex), Time(time), Requirement(requirement), Process(processId), Stations(std::move(stations)),
      Creates(creates.Clone())
{
    // Creates is already cloned here, so the caller's parts keep their own process.
    for (const Ref<Part>& part : Creates)
        part->ProcessId = processId;
}

List<Symbol> InputPlan::StationIds() const
{
    List<Symbol> ids;
    for (const Ptr<Station>& station : Stations)
        ids.push_back(station->Id());
    return ids;
}

namespace {

/// The entry of a present station with the fewest pieces waiting, the first of those that tie; -1 for none.
int leastWaiting(const List<Ptr<Station>>& stations, const List<int>& waiting)
{
    int least = -1;
    for (int index = 0; index < stations.Count(); ++index) {
        if (stations[index] && (least < 0 || waiting[index] < waiting[least]))
            least = index;
    }
    return least;
}

} // namespace

List<double> InputPlan::DealtOut(List<int> waiting) const
{
    // One station takes the lot as it is, to the bit.
    if (std::ranges::count_if(Stations, [](Ptr<Station> station) { return bool(station); }) < 2)
        return Whole(waiting);
    List<double> shares(Stations.Count(), 0.0);
    const int executions = CeilingToInt(Requirement);
    // Waiting is counted in pieces of the first part, so each execution dealt adds that part's
    // quantity, at least 1.
    const int piecesEach = Creates.IsEmpty() ? 1 : std::max(1, Creates[0]->Quantity);
    // Two stations at least are present, so each execution finds one.
    int last = -1;
    for (int dealt = 0; dealt < executions; ++dealt) {
        last = leastWaiting(Stations, waiting);
        shares[last] += 1;
        waiting[last] += piecesEach;
    }
    // Takes back the rounding. For 2.5 executions, 2 pieces each, and 0 and 1 pieces waiting,
    // three are dealt to stations 0, 1 and 0; station 0 then gives back 0.5, leaving 1.5 and 1.
    if (last >= 0)
        shares[last] -= executions - Requirement;
    return shares;
}

List<double> InputPlan::Whole(const List<int>& waiting) const
{
    // All shares stay 0 if no station is present.
    List<double> shares(Stations.Count(), 0.0);
    if (const int least = leastWaiting(Stations, waiting); least >= 0)
        shares[least] = Requirement;
    return shares;
}

Ref<InputPlan> InputPlan::Clone(CpnModel& copyModel) const
{
    List<Ptr<Station>> stations;
    for (const Symbol id : StationIds())
        stations.push_back(copyModel.GetStation(id));
    return MakeRef<InputPlan>(Time, Process, OrderIndex, std::move(stations), Creates, Requirement);
}

} // namespace quorvik::engine
