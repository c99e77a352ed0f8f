#pragma once

#include "base/slot_set.h"
#include "engine/elements/production/stations/work_station.h"

namespace quorvik::engine {

class SyncWorkUnit;
class SynchronizeController;

/// A work station of a tact line, with a single unit.
///
/// In each cycle the unit does at most one regular work. The finished parts leave only when the line's controller
/// gives the word, and the station hands its unit's token back to the controller once the last of them has gone.
class SyncStation : public WorkStation
{
public:
    /// `mtbf` and `mttr` are the unit's failure settings, unparsed.
    SyncStation(Symbol id, Symbol name, Symbol layoutId, Symbol outputId, int totalSize, int inputSize, int outputSize,
                double x, double y, double width, double depth, std::string mtbf, std::string mttr,
                Ptr<SynchronizeController> controller, CpnModel& model);
    /// The copy has no controller until the controller's copy takes it on.
    SyncStation(const SyncStation& source, CpnModel& model);

    Ptr<WorkStation> Clone(CpnModel& model, double time) const override;

    Ptr<SynchronizeController> Controller() const { return _controller; }
    void SetSyncController(Ptr<SynchronizeController> controller) { _controller = controller; }
    void SetSyncStartTime(double time);
    SyncWorkUnit& Unit() const;
    /// Where the unit's token comes back when a cycle ends.
    Ptr<CpnPlace> ReadySetProcessPlace() const;
    /// Nothing in the engine reads them.
    const SlotSet<Symbol>& ReservedProcIds() const { return _reservedProcIds; }

    CpnGuardCode RoutingGuard(CpnTransition& transition, double now) override;

protected:
    const GuardTable& Guards() const override;
    void CreateCpnElement() override;
    Ptr<WorkUnit> createUnit(int index, std::string_view mtbf, std::string_view mttr) override;
    bool routeWorkedPart(CpnToken& token, CpnTransition& routing, double now) override;

private:
    // The arcs that tie the routing transition to the controller come after the station's own.
    static constexpr int ROUTING_FROM_CYCLE = 1;
    static constexpr int ROUTING_TO_RELEASED = 5;

    SlotSet<Symbol> _reservedProcIds;
    Ptr<SynchronizeController> _controller;
};

} // namespace quorvik::engine
