#pragma once

#include "base/list.h"
#include "engine/elements/transport/agents/agent_unit.h"

#include <array>
#include <optional>

namespace quorvik::engine {

class AgentDevice;
class AgentDeviceManager;
class KanbanManager;

/// One position of an automatic pallet changer, standing at a node of the changer's layout.
///
/// The changer's member devices bring pallets of parts from load/unload positions at the stations to the set-up
/// position, where the parts are set up off-line while the device waits ("SetOff"). The set-up parts travel to the
/// main position and are handed to the machine there; the machine's worked parts go back through the retract
/// position to the set-up position, where the device takes them on again. The device may be taken to the main
/// position for a sub-work with the machine. Each kind of position builds its own small net; the changer joins the
/// set-up, main and retract positions into one cycle and the devices to the set-up and load/unload positions.
class ApcUnit : public AgentUnit
{
public:
    /// The work bookkeeping of a set-up or main position: the work's duration, the time worked in earlier stints and
    /// the start of the current stint.
    using WorkTimes = std::array<double, 3>;
    /// A move leg's velocity along x and y, in the model's unit of length per second, and its heading.
    using MoveUnits = std::array<double, 3>;

    // Load/unload position
    static constexpr int PLACE_DEV_UNLOADING = 0;
    static constexpr int PLACE_DEV_LOADING = 1;
    static constexpr int PLACE_DEV_UNLOADED = 2;
    static constexpr int TRANS_DEV_UNLOAD = 0;
    static constexpr int TRANS_DEV_LOAD = 1;

    // Set-up position
    static constexpr int PLACE_APC_READY_SET = 0;
    static constexpr int PLACE_APC_READY_OUTPUT = 1;
    static constexpr int PLACE_APC_READY_UNSET = 2;
    static constexpr int PLACE_APC_READY_LOAD = 3;
    static constexpr int PLACE_APC_WAIT_WORK = 4;
    static constexpr int TRANS_APC_UNLOAD = 0;
    static constexpr int TRANS_APC_LOAD = 1;
    static constexpr int TRANS_APC_SET = 2;
    static constexpr int TRANS_APC_UNSET = 3;
    static constexpr int TRANS_APC_STARTMOVE = 4;
    static constexpr int TRANS_APC_SEIZE_SW = 5;
    static constexpr int TRANS_APC_RELEASE_SW = 6;

    // Main position
    static constexpr int PLACE_APC_READY_SUBWORK = 0;
    static constexpr int PLACE_APC_FINISH_SUBWORK = 1;
    static constexpr int PLACE_APC_READY_RECEIVE = 2;
    static constexpr int PLACE_APC_INPUTED = 3;
    static constexpr int PLACE_APC_ENDWORK = 4;
    static constexpr int PLACE_APC_SEIZE_DEV = 5;
    static constexpr int PLACE_APC_RELEASE_DEV = 6;
    static constexpr int TRANS_APC_SUBWORK = 0;
    static constexpr int TRANS_APC_INPUT_PALLET = 1;
    static constexpr int TRANS_APC_OUTPUT_PALLET = 2;
    static constexpr int TRANS_APC_ENDWORK = 3;

    // Retract position
    static constexpr int PLACE_APC_RETRACTED = 0;
    static constexpr int TRANS_APC_RESTART = 0;

    /// The net of the kind is built by `CpnModel::Make` once the object is whole. A type that is no kind of
    /// position builds nothing.
    ApcUnit(Symbol id, Symbol name, Symbol outputId, Symbol unitType, Ptr<engine::Station> owner, AgentNode& node,
            CpnPlace& nodePlace, KanbanManager& agent, CpnModel& model);
    /// The copy in a run's model, with its moves, work times, works and state.
    ApcUnit(const ApcUnit& source, CpnModel& model, AgentNode& node, Ptr<BaseAgent> agent);

    Ptr<AgentUnit> Clone(CpnModel& model, AgentNode& node, Ptr<BaseAgent> agent) const override;

    // The position's places and transitions; each serves only the kind named in its comment

    /// Load/unload: the device's parts leave it here. None for a position without transitions.
    Ptr<CpnTransition> UnloadingTransition() const override;
    /// Load/unload: the station's parts are put on the device here. None for a position with fewer transitions.
    Ptr<CpnTransition> LoadingTransition() const override;
    CpnTransition& UnloadSupTransition() const { return TransitionAt(TRANS_APC_UNLOAD); }           ///< Set-up.
    CpnTransition& LoadSupTransition() const { return TransitionAt(TRANS_APC_LOAD); }               ///< Set-up.
    CpnTransition& StartMoveTransition() const { return TransitionAt(TRANS_APC_STARTMOVE); }        ///< Set-up.
    CpnTransition& SeizeDevTransition() const { return TransitionAt(TRANS_APC_SEIZE_SW); }          ///< Set-up.
    CpnTransition& ReleaseDevTransition() const { return TransitionAt(TRANS_APC_RELEASE_SW); }      ///< Set-up.
    CpnTransition& SubWorkTransition() const { return TransitionAt(TRANS_APC_SUBWORK); }            ///< Main.
    CpnTransition& InputPalletTransition() const { return TransitionAt(TRANS_APC_INPUT_PALLET); }   ///< Main.
    CpnTransition& OutputPalletTransition() const { return TransitionAt(TRANS_APC_OUTPUT_PALLET); } ///< Main.
    CpnTransition& RestartTransition() const { return TransitionAt(TRANS_APC_RESTART); }            ///< Retract.
    CpnPlace& ReadySetPlace() const { return PlaceAt(PLACE_APC_READY_SET); }                        ///< Set-up.
    CpnPlace& ReadyMoveToSwuPlace() const { return PlaceAt(PLACE_APC_READY_OUTPUT); }               ///< Set-up.
    CpnPlace& ReadyUnsetPlace() const { return PlaceAt(PLACE_APC_READY_UNSET); }                    ///< Set-up.
    CpnPlace& ReadyLoadPlace() const { return PlaceAt(PLACE_APC_READY_LOAD); }                      ///< Set-up.
    CpnPlace& WaitSetupElementPlace() const { return PlaceAt(PLACE_APC_WAIT_WORK); }                ///< Set-up.
    CpnPlace& ReadySubworkPlace() const { return PlaceAt(PLACE_APC_READY_SUBWORK); }                ///< Main.
    CpnPlace& InputedPalletPlace() const { return PlaceAt(PLACE_APC_INPUTED); }                     ///< Main.
    CpnPlace& ReadyMoveToRuPlace() const { return PlaceAt(PLACE_APC_ENDWORK); }                     ///< Main.
    CpnPlace& SeizeElementPlace() const { return PlaceAt(PLACE_APC_SEIZE_DEV); }                    ///< Main.
    CpnPlace& ReleaseElementPlace() const { return PlaceAt(PLACE_APC_RELEASE_DEV); }                ///< Main.
    CpnPlace& RetractedPlace() const { return PlaceAt(PLACE_APC_RETRACTED); }                       ///< Retract.

    // What the position holds

    bool HasRetractedPart() const;
    /// Set-up: a device waits in wait-work.
    bool HasWaitUnsetElement() const;
    /// Whether parts stand at the position: at the set-up position in any place but wait-work, at the main position
    /// on their way in or out or in the machine, at the retract position at all.
    bool HasPartToken() const;
    /// Main: nothing waits for its sub-work or is in it.
    bool IsEndedSubWork() const;
    /// Whether the parts may move on from this position to `next`, which must have room for them.
    bool IsEnabledStartMoving(const ApcUnit& next) const;

    // Moves and work times

    /// The first leg given is the parts' move, the second the device's.
    void SetMovetime(double duration, const MoveUnits& units);
    double PartMoveTime() const { return _movetimes[0][0]; }
    double PartStartMoveTime() const { return _movetimes[0][1]; }
    const MoveUnits& PartMoveUnits() const { return _moveUnits[0]; }
    double ElementMoveTime() const { return _movetimes[1][0]; }
    double ElementStartMoveTime() const { return _movetimes[1][1]; }
    const MoveUnits& ElementMoveUnits() const { return _moveUnits[1]; }
    void SetPartStartMoveTime(double time) { _movetimes[0][1] = time; }
    void SetElementStartMoveTime(double time) { _movetimes[1][1] = time; }
    /// The set-up time at the set-up position, the sub-work time at the main position.
    void SetWorktime(const WorkTimes& worktimes) { _worktimes = worktimes; }
    const std::optional<WorkTimes>& Worktimes() const { return _worktimes; }
    void SetStartMaintenanceTime(double time) { worktimes()[2] = time; }

    // Waiting on other positions

    /// Has `transition` evaluated again after this position's transition 0 fires.
    void WaitEndSubWork(CpnTransition& transition);
    /// Has `transition` evaluated again after this position passes parts on.
    void WaitDecreasePartToken(CpnTransition& transition);

    // Works

    /// Like a plain unit's, but a new work takes the position's work time and the part's quantity as its lot.
    void RegisterTargetPart(Symbol previousStationId, Symbol previousProcessId, Symbol nextProcessId,
                            const List<Symbol>& partIds, Symbol workType) override;

    // Positions of moving parts and devices, for playback

    void EvaluatePart(double time, bool& changed) override;
    void EvaluateElement(double time, bool& changed) override;
    /// The place whose parts are moving on: set-up ready-output, main end-work, retract retracted; none otherwise.
    Ptr<CpnPlace> ReadyMovePartPlace() const;
    /// The place whose device is moving: set-up wait-work, main release-device; none otherwise.
    Ptr<CpnPlace> ReadyMoveElementPlace() const;

    // Guards

    CpnGuardCode DevUnloadPartGuard(CpnTransition& transition, double time);
    CpnGuardCode PostDevUnloadPartGuard(CpnTransition& transition, double time);
    CpnGuardCode DevLoadPartGuard(CpnTransition& transition, double time);
    CpnGuardCode PostDevLoadPartGuard(CpnTransition& transition, double time);
    CpnGuardCode ApcUnloadPartGuard(CpnTransition& transition, double time);
    CpnGuardCode PostApcUnloadPartGuard(CpnTransition& transition, double time);
    CpnGuardCode ApcLoadPartGuard(CpnTransition& transition, double time);
    CpnGuardCode PostApcLoadPartGuard(CpnTransition& transition, double time);
    CpnGuardCode SetWorkGuard(CpnTransition& transition, double time);
    CpnGuardCode UnsetWorkGuard(CpnTransition& transition, double time);
    CpnGuardCode SeizeDevGuard(CpnTransition& transition, double time);
    CpnGuardCode PostSeizeDevGuard(CpnTransition& transition, double time);
    CpnGuardCode ReleaseDevGuard(CpnTransition& transition, double time);
    CpnGuardCode PostReleaseDevGuard(CpnTransition& transition, double time);
    CpnGuardCode SubWorkGuard(CpnTransition& transition, double time);
    CpnGuardCode PostSubWorkGuard(CpnTransition& transition, double time);
    CpnGuardCode InputPalletGuard(CpnTransition& transition, double time);
    CpnGuardCode PostInputPalletGuard(CpnTransition& transition, double time);
    CpnGuardCode MovingGuard(CpnTransition& transition, double time);
    CpnGuardCode PostMovingGuard(CpnTransition& transition, double time);

    /// Whether the device must go on waiting at the station for parts of the works in `table`.
    bool IsRequiredLoadingPlace(const CpnInpArc& arc, const AgentWorkTable& table) const;

protected:
    const GuardTable& Guards() const override;
    void BuildNet() override;

private:
    void createLoadUnloadApcCpnElement(CpnPlace& nodePlace);
    void createSetupApcCpnElement(CpnPlace& nodePlace);
    void createMainWorkApcCpnElement(CpnPlace& nodePlace);
    void createRetractApcCpnElement(CpnPlace& nodePlace);

    engine::Station& station() const;
    /// Marks the position's station, if it has one, for the status output.
    void markStation() const;
    /// The work times, which a set-up or main position must have been given.
    WorkTimes& worktimes();
    /// What is left of the position's work at `time`.
    double remainingWork(double time);
    /// The member device that the token stands for.
    AgentDevice& deviceOf(const CpnToken& token) const;
    /// The device whose token is the first in the place.
    AgentDevice& firstDevice(const CpnPlace& place) const;
    AgentDeviceManager& manager() const;
    /// The pieces of the part that one execution of the next process takes from the previous one.
    int partQuantity(Symbol partId, Symbol previousProcessId, Symbol nextProcessId) const;
    /// The position that owns the place at the far end of one of this position's arcs.
    static ApcUnit& positionOf(const CpnPlace& place);

    List<MoveUnits> _moveUnits;
    List<std::array<double, 2>> _movetimes;
    std::optional<WorkTimes> _worktimes;
    Ptr<CpnPlace> _nodePlace; ///< Only for building the net.
};

} // namespace quorvik::engine
