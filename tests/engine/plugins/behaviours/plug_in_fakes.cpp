/*
 * Holds the lookups, distances and unit creation of the fakes that take more than a line. Units
 * are found by work point, and both creation methods search before they add, so asking twice for
 * one point gives the same unit. Routes and distances come from the tables a test fills in.
 */
#include "plug_in_fakes.h"

#include <cmath>

namespace quorvik::engine::behaviour_testing {

// A part whose list has become empty does not count as loaded, even if its entry is still there.
bool FakeAgentOwner::HasLoadedParts() const
{
    for (const auto& entry : Loaded) {
        if (!entry.second.IsEmpty())
            return true;
    }
    return false;
}

// An empty symbol counts the parts of every kind.
int FakeAgentOwner::CountLoadedPart(Symbol part) const
{
    int count = 0;
    for (const auto& entry : Loaded) {
        if (part.IsEmpty() || entry.first == part)
            count += entry.second.Count();
    }
    return count;
}

Ptr<IPlugInFunctionUnit> FakeNvnModel::GetPlugInFunctionUnit(IPlugInAgentOwner&, Symbol workPoint)
{
    if (workPoint.IsEmpty())
        return nullptr;
    for (const Ptr<IPlugInFunctionUnit> unit : UnitList) {
        if (unit->WorkPoint() == workPoint)
            return unit;
    }
    return nullptr;
}

Ptr<IPlugInFunctionUnit> FakeNvnModel::CreateIPlugInFunctionUnitIfNA(IPlugInAgentOwner& owner,
                                                                     const CvPlugInFunctionUnit& definition)
{
    // The work point alone decides: a unit already there is returned with its own name and
    // properties, and the definition is ignored.
    if (const Ptr<IPlugInFunctionUnit> known = GetPlugInFunctionUnit(owner, definition.MappedItemId))
        return known;
    FakeFunctionUnit& unit = AddUnit(definition.Name, definition.MappedItemId);
    unit.SetProperty(definition.PlugInProperty);
    return &unit;
}

Ptr<IPlugInFunctionUnit> FakeNvnModel::CreateBasePlugInFunctionUnitIfNA(IPlugInAgentOwner& owner, Symbol name,
                                                                        Symbol workPoint)
{
    if (const Ptr<IPlugInFunctionUnit> known = GetPlugInFunctionUnit(owner, workPoint))
        return known;
    return &AddUnit(name, workPoint);
}

std::optional<std::pair<double, double>> FakeNvnModel::GetLocationOnLayout(Symbol id)
{
    const Ptr<const std::pair<double, double>> location = Locations.Find(id);
    return location ? std::optional(*location) : std::nullopt;
}

List<Symbol> FakeNvnModel::GetShortestPath(IPlugInAgentOwner&, Symbol fromId, Symbol toId)
{
    // Ways are directed: an entry from W to S1 says nothing about the way back, which stays
    // straight.
    const auto way = Ways.find({fromId, toId});
    return way != Ways.end() ? way->second : List<Symbol>{fromId, toId};
}

// Both ids need an entry in Locations; there is no empty result for an unknown one, as there is in
// GetLocationOnLayout.
double FakeNvnModel::CalculateDistance(Symbol fromId, Symbol toId) const
{
    const auto& [x1, y1] = Locations.At(fromId);
    const auto& [x2, y2] = Locations.At(toId);
    return std::hypot(x2 - x1, y2 - y1);
}

double FakeNvnModel::CalculateDistance(const List<Symbol>& ids) const
{
    // Fewer than two ids give 0. Points at 0, 10 and 30 on a line add up to 10 + 20 = 30.
    double distance = 0.0;
    for (int i = 1; i < ids.Count(); ++i)
        distance += CalculateDistance(ids[i - 1], ids[i]);
    return distance;
}

std::optional<double> FakeNvnModel::CalculateSelectVolumn(IPlugInAgentOwner&, AgentAction& action,
                                                          PlugInSelectType type)
{
    // A missing priority counts as 0, while any other missing key gives no value.
    if (type == PlugInSelectType::PR)
        return action.SelectConditionTable.ValueOr(PlugInSelectType::PR, 0.0);
    const Ptr<const double> value = action.SelectConditionTable.Find(type);
    return value ? std::optional(*value) : std::nullopt;
}

FakeFunctionUnit& FakeNvnModel::AddUnit(Symbol name, Symbol workPoint, int waitCount)
{
    // Both containers must grow together: Units owns the object, and the lookups go through
    // UnitList.
    FakeFunctionUnit& unit = Units.emplace_back(name, workPoint, waitCount);
    UnitList.push_back(&unit);
    return unit;
}

void FakeNvnModel::Repeat(Symbol key, Ptr<AgentAction> action, double time, double elapsed)
{
    // Without a registration under the key nothing happens, so a test may call this after the
    // behaviour has removed its handler.
    if (const Ptr<RepeatEventHandler> handler = Handlers.Find(key))
        handler->Routine(*this, action, time, elapsed);
}

} // namespace quorvik::engine::behaviour_testing
