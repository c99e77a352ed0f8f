#include "engine/elements/production/orders/input_plan.h"

#include "engine/elements/production/stations/station.h"
#include "engine/kernel/cpn_model.h"

namespace quorvik::engine {

InputPlan::InputPlan(double time, Symbol processId, int orderIndex, List<Ptr<Station>> stations,
                     const PartArray& creates, double requirement)
    : OrderIndex(orderIndex), Time(time), Requirement(requirement), Process(processId), Stations(std::move(stations)),
      Creates(creates.Clone())
{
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

Ref<InputPlan> InputPlan::Clone(CpnModel& copyModel) const
{
    List<Ptr<Station>> stations;
    for (const Symbol id : StationIds())
        stations.push_back(copyModel.GetStation(id));
    return MakeRef<InputPlan>(Time, Process, OrderIndex, std::move(stations), Creates, Requirement);
}

} // namespace quorvik::engine
