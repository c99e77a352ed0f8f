#pragma once

#include "engine/elements/production/work_units/work_unit.h"

namespace quorvik::engine {

class SyncStation;

/// The unit of a station on a tact line.
///
/// It waits for nothing of its own: after every choice and every completed main work it hands its status token to the
/// line's controller, which gives it back when the next cycle begins. It has no stop branch.
class SyncWorkUnit : public WorkUnit
{
public:
    /// The owner's own net must exist.
    SyncWorkUnit(Symbol id, Symbol name, Symbol outputId, std::string_view mtbf, std::string_view mttr,
                 SyncStation& owner, CpnModel& model);
    SyncWorkUnit(const SyncWorkUnit& source, CpnModel& clonedModel);

    Ptr<WorkUnit> Clone(CpnModel& clonedModel) const override;

    CpnGuardCode SetProcessGuard(CpnTransition& transition, double now) override;
    CpnGuardCode PostSetProcessGuard(CpnTransition& transition, double now) override;
    CpnGuardCode WorkingGuard(CpnTransition& transition, double now) override;

    /// The first unit to reach the controller in a cycle starts the cycle's clock.
    void StartSynchronizeTime(double now);

protected:
    void CreateCpnElement() override;

private:
    // The arcs to the controller's ready place come after the unit's own.
    static constexpr int SET_PROCESS_FROM_IDLING = 0;
    static constexpr int SET_PROCESS_TO_READY = 0;
    static constexpr int SET_PROCESS_TO_CONTROLLER = 1;
    static constexpr int WORKING_TO_CONTROLLER = 3;

    void prepareSelectedWork(double now);
    SyncStation& station() const;
};

} // namespace quorvik::engine
