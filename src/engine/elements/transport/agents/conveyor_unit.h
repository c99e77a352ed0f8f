#pragma once

#include "engine/elements/transport/agents/agent_unit.h"

namespace quorvik::engine {

class Conveyor;

/// Where a conveyor meets a station: it unloads the part at the head of the node into the station and loads the parts
/// that the station has routed to it onto the node. The conveyor holds a part at the node until the units there have
/// finished with it.
class ConveyorUnit : public AgentUnit
{
public:
    static constexpr int PLACE_UNLOADED = 0;
    static constexpr int TRANS_UNLOAD = 0;
    static constexpr int TRANS_LOAD = 1;

    /// The net is built, for the kinds that load and unload, by `CpnModel::Make` once the object is whole.
    ConveyorUnit(Symbol id, Symbol name, Symbol outputId, Symbol unitType, Ptr<engine::Station> station,
                 AgentNode& node, CpnPlace& nodePlace, Ptr<BaseAgent> agent, CpnModel& model);
    ConveyorUnit(const ConveyorUnit& source, CpnModel& model, AgentNode& node, Ptr<BaseAgent> agent);

    Ptr<AgentUnit> Clone(CpnModel& model, AgentNode& node, Ptr<BaseAgent> agent) const override;

    Ptr<CpnTransition> LoadingTransition() const override { return transitionOrNone(TRANS_LOAD); }
    Ptr<CpnTransition> UnloadingTransition() const override { return transitionOrNone(TRANS_UNLOAD); }

    virtual CpnGuardCode LoadingGuard(CpnTransition& transition, double time);
    CpnGuardCode PostLoadingGuard(CpnTransition& transition, double time);
    virtual CpnGuardCode UnloadingGuard(CpnTransition& transition, double time);
    CpnGuardCode PostUnloadingGuard(CpnTransition& transition, double time);

    /// Whether the part at the head of the node is one this unit unloads.
    bool IsUnloadingTargetPart(const CpnToken& token) const;
    bool isForcedUnloadPart(Symbol partId) const;

protected:
    const GuardTable& Guards() const override;
    void BuildNet() override;
    virtual void createLoadUnloadUnitCpnElement(CpnPlace& nodePlace);
    /// The station the unit serves; a unit without one is a conversion error.
    engine::Station& station() const;
    /// The conveyor the unit belongs to.
    Conveyor& conveyor() const;
    /// Puts the part that the station routed here onto the node, for as long as loading it takes.
    void startLoading(CpnTransition& transition, CpnToken& token, double time);
    /// Hands the part at the head of the node to the station, for as long as unloading it takes.
    void startUnloading(CpnTransition& transition, CpnToken& head, double time);
    /// Holds the part at the head of the node for this unit until its station has room.
    static void keepForStation(CpnTransition& transition, CpnToken& head);
    /// The place a guard takes from, when its transition is free and the conveyor at work and there is something
    /// to take; otherwise none.
    Ptr<CpnPlace> readyInputPlace(CpnTransition& transition, double time) const;
    /// The part at the head of the node when this unit may take it into its station now. Otherwise none: the part
    /// rides on, or waits for the station's room kept for this unit (always a forced part, when `keepsForcedParts`).
    Ref<CpnToken> headToUnload(CpnTransition& transition, CpnPlace& node, double time, bool keepsForcedParts);

private:
    Ptr<CpnTransition> transitionOrNone(int index) const;

    Ptr<CpnPlace> _nodePlace; ///< Only for building the net.
};

} // namespace quorvik::engine
