#pragma once

#include "base/list.h"
#include "base/ptr.h"
#include "engine/model/premise_element.h"

namespace quorvik::engine {

class SyncStation;

/// The pacemaker of a tact line.
///
/// Each member station hands in the status token of its unit when it is done with the cycle's work. Once all are in,
/// the tokens wait out the rest of the tact and then go back to the members, which send their finished parts on
/// together; once every member has sent all of them, the tokens return to the units and the next cycle begins.
class SynchronizeController : public PremiseElement
{
public:
    static constexpr int PLACE_READY = 0;
    static constexpr int PLACE_WORKED = 1;
    static constexpr int PLACE_RELEASED = 2;

    static constexpr int TRANS_STARTSYNC = 0;
    static constexpr int TRANS_ENDSYNC = 1;

    SynchronizeController(Symbol id, Symbol name, double tactTime, CpnModel& model);
    /// The copy for a run; it becomes the controller of the `members`, which are copies already.
    SynchronizeController(const SynchronizeController& source, CpnModel& model, List<Ptr<SyncStation>> members);

    /// Also copies the members, and files them with the model's synchronised stations.
    Ptr<SynchronizeController> Clone(CpnModel& model, double time) const;

    /// When the running cycle began; negative between cycles.
    double StartTime() const { return _startTime; }
    /// Only the first member to start a cycle sets its time.
    void SetStartTime(double time);
    double TactTime() const { return _tactTime; }
    /// What is left of the tact at `now`, never below 0.
    double WaitTime(double now) const;

    const List<Ptr<SyncStation>>& Members() const { return _members; }
    void AddMember(SyncStation& station);
    /// Ties the member's routing and the transitions of its unit to the controller's net. Both nets must stand.
    void ConnectMemberCpnElement(SyncStation& member);

    /// The tokens of the members that are done with the cycle's work.
    Ptr<CpnPlace> RestraintedPlace() const { return Places()[PLACE_READY]; }
    /// The tokens of the members that may send their parts on.
    Ptr<CpnPlace> FinishSynchPlace() const { return Places()[PLACE_WORKED]; }
    /// The tokens of the members that have sent all their parts on.
    Ptr<CpnPlace> ReleasedPlace() const { return Places()[PLACE_RELEASED]; }
    Ptr<CpnTransition> StartSyncTransition() const { return Transitions()[TRANS_STARTSYNC]; }
    Ptr<CpnTransition> EndSyncTransition() const { return Transitions()[TRANS_ENDSYNC]; }

    CpnGuardCode StartSynchronizeGuard(CpnTransition& transition, double now);
    CpnGuardCode EndSynchronizeGuard(CpnTransition& transition, double now);

protected:
    const GuardTable& Guards() const override;
    void BuildNet() override;

private:
    /// Whether every member has a token in the place.
    bool isEveryMemberIn(const CpnPlace& place) const;

    double _startTime = -1.0;
    double _tactTime;
    List<Ptr<SyncStation>> _members;
};

} // namespace quorvik::engine
