/*
 * Sorts inspected parts between a good and a defective destination. With the owner set, Convert
 * groups the agent's units by name and pairs each inspection unit with the two units its actions
 * lead to; defineDistributionParameters separately gives a unit its law. When the situation
 * changes and the owner's schedule is empty, one executable action of a paired unit is taken on,
 * and that unit's law then decides where the reserved parts go. Pairs and laws are both keyed by
 * the unit, and a unit missing from either table yields no unloads.
 */
#include "engine/plugins/decision/plug_in_defect_inspector.h"

#include "engine/plugins/behaviours/behaviour_tools.h"
#include "engine/plugins/contracts/conversion_records.h"
#include "engine/plugins/contracts/i_nvn_model.h"
#include "engine/plugins/contracts/i_plug_in_agent_owner.h"
#include "engine/plugins/contracts/i_plug_in_function_unit.h"

namespace quorvik::engine {

namespace {

// The same names select the parameter in defineDistributionParameters, so a further inspection
// unit has to be considered in both places.
bool isInspectionUnit(Symbol name)
{
    return name == DefectiveDistribution::POISSON_DIST_UNIT || name == DefectiveDistribution::EXPONENTIAL_DIST_UNIT ||
           name == DefectiveDistribution::UNIFORM_DIST_UNIT;
}

/// A reserved part that has no destination yet: its part and its place in that part's list.
struct PendingUnload
{
    Symbol partId;
    std::size_t position;
};

} // namespace

// The copy has no owner, pairs or laws, so SetOwner and Convert have to run on it before it can
// decide anything.
Ref<IPlugInAgent> PlugInDefectInspector::Clone(INvnModel& /*model*/, AgentActionMap& /*actions*/) const
{
    return MakeRef<PlugInDefectInspector>();
}

// Works in two passes: the units are first sorted into sets, because a good or defect unit may be
// listed after the inspection unit that leads to it. The second pass reads the units' actions, so
// these must already be attached when this is called.
void PlugInDefectInspector::Convert(INvnModel& model, const CvPlugInAgent& definition)
{
    IPlugInAgentOwner& owner = *_owner;
    SlotSet<Ptr<IPlugInFunctionUnit>> inspectionUnits;
    SlotSet<Ptr<IPlugInFunctionUnit>> goodUnits;
    SlotSet<Ptr<IPlugInFunctionUnit>> defectUnits;
    for (const CvPlugInFunctionUnit& unitDefinition : definition.CvPlugInAgentUnits) {
        const Ptr<IPlugInFunctionUnit> unit = model.CreateIPlugInFunctionUnitIfNA(owner, unitDefinition);
        if (!unit)
            continue;
        if (unitDefinition.Name == GOOD_UNIT)
            goodUnits.Add(unit);
        else if (unitDefinition.Name == DEFECT_UNIT)
            defectUnits.Add(unit);
        else if (isInspectionUnit(unitDefinition.Name))
            inspectionUnits.Add(unit);
    }

    // An inspection unit's actions lead on to its good and its defect unit; the last of each counts.
    UnitTable goodTable;
    UnitTable defectTable;
    if (const Ptr<const List<Ptr<IPlugInFunctionUnit>>> units = model.GetPlugInFunctionUnits(owner))
        for (const Ptr<IPlugInFunctionUnit> unit : *units) {
            if (!inspectionUnits.Contains(unit))
                continue;
            for (const Ref<AgentAction>& action : unit->AgentActions()) {
                if (!action->NextAgentAction)
                    continue;
                const Ptr<IPlugInFunctionUnit> target =
                    model.GetPlugInFunctionUnit(owner, action->NextAgentAction->WorkPoint);
                // A null target matches neither set, since null units were skipped above, so an
                // action that leads elsewhere is ignored. With actions leading to good unit G1,
                // defect unit D1 and good unit G2 in that order, the pair becomes G2 and D1.
                if (goodUnits.Contains(target))
                    goodTable.Set(unit, target);
                else if (defectUnits.Contains(target))
                    defectTable.Set(unit, target);
            }
        }
    createGoodAndDefectUnitTable(goodTable, defectTable);
}

void PlugInDefectInspector::createGoodAndDefectUnitTable(const UnitTable& goodTable, const UnitTable& defectTable)
{
    // A unit that leads to only one of the two kinds gets no pair, and AgentOrUnitSituationChanged
    // then never looks at its actions.
    for (const auto& [unit, good] : goodTable)
        if (const Ptr<const Ptr<IPlugInFunctionUnit>> defect = defectTable.Find(unit))
            _unitTable.Set(unit, {good, *defect});
}

void PlugInDefectInspector::defineDistributionParameters(INvnModel& model, IPlugInFunctionUnit& unit)
{
    const Symbol name = unit.Name();
    std::string_view parameter = "PROBABILITY_OF_OCCURRENCE";
    if (name == DefectiveDistribution::POISSON_DIST_UNIT)
        parameter = "AVERAGE_COUNT";
    else if (name == DefectiveDistribution::EXPONENTIAL_DIST_UNIT)
        parameter = "AVERAGE_TIME";
    const std::optional<double> value = unit.GetDoubleParameter(Symbol(parameter));
    if (!value)
        return;
    _distributionTable.Set(&unit, DefectiveDistribution(name.Text(), *value, model.CurrentTime(), model.Seed()));
}

void PlugInDefectInspector::AgentOrUnitSituationChanged(INvnModel& model, double time)
{
    IPlugInAgentOwner& owner = *_owner;
    // While the owner still has scheduled actions, including unloads added below, nothing new is
    // chosen.
    if (!owner.ActionSchedule().empty())
        return;
    const WorkingTimeCode code = model.GetCurrentWorkingTimeCode(owner, time);
    if (code != WorkingTimeCode::OperationTime) {
        owner.UpdateAgentStatusCode(StatusOfWorkingTime(code), time, Symbol());
        return;
    }
    // The first executable action wins, so units earlier in the table and actions earlier in a
    // unit's list have precedence. At most one of them is taken on per call.
    for (const auto& [unit, pair] : _unitTable) {
        // The unit's actions may change while the agent takes one on.
        const List<Ref<AgentAction>> actions = unit->AgentActions();
        for (const Ref<AgentAction>& action : actions) {
            if (!canExecuteAction(model, *unit, *action))
                continue;
            owner.AddAction(action, time);
            appendUnloadAction(model, *unit, time);
            return;
        }
    }
}

bool PlugInDefectInspector::canExecuteAction(INvnModel& model, IPlugInFunctionUnit& /*unit*/, AgentAction& action)
{
    switch (action.AgentActionCode) {
    case AgentActionCode::Load:
        return model.CanExecuteLoadAction(*_owner, action);
    case AgentActionCode::Unload:
        return model.CanExecuteUnloadAction(*_owner, action);
    default:
        return false;
    }
}

void PlugInDefectInspector::appendUnloadAction(INvnModel& model, IPlugInFunctionUnit& unit, double time)
{
    const Ptr<UnitPair> pair = _unitTable.Find(&unit);
    const Ptr<DefectiveDistribution> distribution = _distributionTable.Find(&unit);
    if (!pair || !distribution)
        return;
    IPlugInAgentOwner& owner = *_owner;
    IPlugInAgentOwner::PartTable& reserved = owner.ReservedLoadPartTable();
    List<PendingUnload> pending;
    // The parts are noted before any is changed, so that no iterator into the owner's table is
    // held while AddAction runs below. If a part id has three reserved entries and the second
    // already has a destination, positions 0 and 2 are noted and two unloads follow.
    for (const auto& [partId, parts] : reserved)
        for (std::size_t position = 0; position < parts.size(); ++position)
            if (parts[position].DestinationId.IsAbsent())
                pending.push_back({partId, position});

    for (const PendingUnload& part : pending) {
        // The law is asked once per part, so parts of the same load can go to different units.
        const bool good = distribution->bNext(model.CurrentTime());
        const Symbol destination = (good ? pair->first : pair->second)->WorkPoint();
        // Setting the destination also marks the part as decided: a later call passes over it, so
        // it gets neither a second draw nor a second unload.
        reserved.At(part.partId)[part.position].DestinationId = destination;

        const auto unload = MakeRef<AgentAction>(AgentActionCode::Unload, Symbol());
        unload->Destination = destination;
        unload->Worktime = 0;
        unload->UnitOfWorktime = UnitOfWorktime::PcPerSec;
        unload->TransportWorks.push_back({.PartId = part.partId, .Worktime = 1.0, .Quantity = 0});
        owner.AddAction(unload, time);
    }
}

void PlugInDefectInspector::OperationTimeStarted(INvnModel& /*model*/, double time)
{
    // The check keeps an agent outside its operation time from being shown as idle by this event.
    if (IsInOperationTime(*_owner))
        _owner->UpdateAgentStatusCode(AgentStatusCode::Idling, time, Symbol());
}

double PlugInDefectInspector::GetRotatingSpeed(INvnModel& /*model*/, Symbol /*nodeId*/)
{
    return 0;
}

// The empty handlers here need no reaction, because new work is chosen only in
// AgentOrUnitSituationChanged.
void PlugInDefectInspector::SituationChangedDuringActionExecution(INvnModel& /*model*/, double /*time*/) {}

void PlugInDefectInspector::NodeOrPortArrived(INvnModel& /*model*/, double /*time*/) {}

void PlugInDefectInspector::ActionStarted(INvnModel& /*model*/, double /*time*/, AgentAction& /*action*/) {}

void PlugInDefectInspector::ActionEnded(INvnModel& /*model*/, double /*time*/, AgentAction& /*action*/) {}

void PlugInDefectInspector::OperationTimeEnded(INvnModel& /*model*/, double /*time*/, AgentStatusCode /*status*/,
                                               double /*endOfBreak*/)
{
}

std::optional<std::string> PlugInDefectInspector::GetResultAtIntervalTime(double /*time*/)
{
    return std::nullopt;
}

} // namespace quorvik::engine
