#include "engine/elements/production/orders/input_plan.h"

#include "base/rounding.h"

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

List<double> InputPlan::DealtOut() const
{
    List<double> shares(Stations.Count(), 0.0);
    List<int> present;
    for (int index = 0; index < Stations.Count(); ++index) {
        if (Stations[index])
            present.push_back(index);
    }
    const int executions = CeilingToInt(Requirement);
    if (present.IsEmpty() || executions <= 0)
        return shares;
    if (present.Count() == 1) {
        shares[present.front()] = Requirement;
        return shares;
    }
    for (int dealt = 0; dealt < executions; ++dealt)
        shares[present[dealt % present.Count()]] += 1;
    shares[present[(executions - 1) % present.Count()]] -= executions - Requirement;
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
