#pragma once

#include "../fake_part.h"
#include "engine/plugins/contracts/i_activity.h"
#include "engine/plugins/contracts/i_agent.h"
#include "engine/plugins/contracts/i_agent_plug_in.h"
#include "engine/plugins/contracts/i_agent_unit.h"
#include "engine/plugins/contracts/i_history.h"
#include "engine/plugins/contracts/i_model.h"
#include "engine/plugins/contracts/i_station.h"
#include "engine/plugins/contracts/i_token.h"

#include <limits>
#include <memory>

#include <initializer_list>
#include <utility>

namespace quorvik::engine::lcs_test {

/// A part as the life-cycle rules see it: its history, components, attachment and user parameters.
class FakePart final : public plugin_test::FakePartBase
{
public:
    // Counting before use makes the first serial 1. A part made without arguments has the id "P"
    // and no name.
    explicit FakePart(Symbol partId = "P"_sym, Symbol partName = {})
        : _serial(++_lastSerial), _partId(partId), _partName(partName)
    {
    }

    /// Each part has a serial number of its own, as in a run.
    int Id() const override { return _serial; }
    Symbol PartId() const override { return _partId; }
    // An absent name falls back to the id, so a part made from an id alone still has a name.
    Symbol PartName() const override { return _partName.IsAbsent() ? _partId : _partName; }
    // The part is its own history, so the pointer must not outlive it. The cast is needed because
    // this const method has to return a pointer to a non-const interface.
    Ptr<IHistory> History() const override { return const_cast<FakePart*>(this); }
    // Gives a list even when there are no components: the result is then an empty list, not an
    // empty optional.
    std::optional<List<Ref<IToken>>> Tokens() const override { return Components; }

    // The three history lists are returned by reference, so a test may change them between two
    // evaluations and the next one sees the change.
    const List<double>& StartWorkTimes() const override { return Starts; }
    const List<double>& EndWorkTimes() const override { return Ends; }
    const List<Symbol>& ProcessIds() const override { return Processes; }

    /// Sets one status value, making the table when there is none.
    FakePart& With(Symbol name, std::initializer_list<double> values)
    {
        // A second call for the same name replaces the values. An empty list of values still makes
        // an entry, which differs from having no entry.
        params().Set(name, MakeRef<List<double>>(values));
        return *this;
    }
    /// The first value under the name; NaN when there is none.
    double Value(Symbol name) const
    {
        // A part on which no parameter was set may have no table yet, and asking for a value must
        // not create one.
        if (!_params)
            return std::numeric_limits<double>::quiet_NaN();
        const auto found = std::as_const(*_params).Find(name);
        // Entry, reference and list are checked in this order before front() is called, since
        // front() on an empty list is undefined. NaN equals no number, so a missing value cannot
        // pass an EXPECT_EQ by chance.
        return found && *found && !(*found)->IsEmpty() ? (*found)->front() : std::numeric_limits<double>::quiet_NaN();
    }

    List<Ref<IToken>> Components;
    List<double> Starts;
    List<double> Ends;
    List<Symbol> Processes;

private:
    // Shared by all parts of the test program, so a serial depends on which tests ran before;
    // compare serials with each other, not with fixed numbers.
    static inline int _lastSerial = 0;
    int _serial;
    Symbol _partId;
    Symbol _partName;
};

/// A model that knows only the names of its stations.
class FakeModel final : public IModel
{
public:
    double SystemClock() const override { return 0; }
    int Seed() const override { return 0; }
    double CurrentTime() const override { return 0; }
    // A station without an entry has the empty name, not an absent symbol.
    Symbol GetStationName(Symbol stationId) const override { return Names.ValueOr(stationId, ""_sym); }
    Symbol GetProcessName(Symbol) const override { return ""_sym; }
    void AddStatisticalResult(Symbol, const std::string&) override {}
    int GetSummaryStockSize(Symbol) override { return 0; }
    double GetToolingLife(Symbol, Symbol) override { return 0; }
    double GetSummaryOperationTime(Symbol) override { return 0; }
    double GetWorkTime(Symbol, Symbol) override { return 0; }
    double GetRequiredSummarySetupTime(Symbol, Symbol) override { return 0; }
    bool HasFreeSpaceInBuffer(Symbol, Symbol) override { return false; }
    bool IsSatisfiedPartConditionStation(Symbol, Symbol, Symbol, int&) override { return false; }

    SlotMap<Symbol, Symbol> Names;
};

// A station that knows its id and holds no tokens.
class FakeStation final : public IStation
{
public:
    explicit FakeStation(Symbol id) : _id(id) {}
    Symbol Id() const override { return _id; }
    List<Ref<IToken>> Tokens() const override { return {}; }

private:
    Symbol _id;
};

/// A unit at a station, with text parameters and text tables.
class FakeUnit final : public IAgentUnit
{
public:
    FakeUnit(Symbol type, Symbol stationId) : Type(type), _station(stationId) {}

    // Points into the unit itself, so it is valid while the unit stays in place; FakeAgent
    // therefore keeps its units behind shared pointers.
    Ptr<IStation> Station() const override { return const_cast<FakeStation*>(&_station); }
    std::optional<ParameterValue> GetParameter(Symbol name) const override
    {
        const auto found = Parameters.Find(name);
        // A parameter set to empty text is found and returned; the empty optional is kept for a
        // name that was not set. Rules that tell the two apart depend on this.
        return found ? std::optional<ParameterValue>(*found) : std::nullopt;
    }
    Ptr<const ParameterTable<bool>> GetPBoolarametersOnTable(Symbol) const override { return nullptr; }
    Ptr<const ParameterTable<std::string>> GetStringParametersOnTable(Symbol name) const override
    {
        // Text tables are the one kind a unit supports; the getters for other types return null.
        return Tables.Find(name);
    }
    Ptr<const ParameterTable<double>> GetDoubleParametersOnTable(Symbol) const override { return nullptr; }
    Ptr<const ParameterTable<int>> GetIntParametersOnTable(Symbol) const override { return nullptr; }

    Symbol Type;
    SlotMap<Symbol, ParameterValue> Parameters;
    SlotMap<Symbol, ParameterTable<std::string>> Tables;

private:
    FakeStation _station;
};

/// An agent with typed tables, units at stations and transports between processes, sharing its plug-in contexts
/// with the agents made over the same `Contexts`.
class FakeAgent final : public IAgent
{
public:
    // The default argument is evaluated at each call, so agents made without one get separate
    // contexts, as if they belonged to different models. Pass another agent's Contexts to put both
    // into one model.
    explicit FakeAgent(std::shared_ptr<PlugInContexts> contexts = std::make_shared<PlugInContexts>())
        : Contexts(std::move(contexts))
    {
    }

    FakeUnit& AddUnit(Symbol type, Symbol stationId)
    {
        // Units sit behind shared pointers so that the returned reference survives when the list
        // grows. The same type and station may be added twice; the lookups by station then find
        // the earlier one.
        Units.push_back(std::make_shared<FakeUnit>(type, stationId));
        return *Units.back();
    }
    /// A transport of the part from the station that delivers to the process at `destinations`.
    void AddTransport(Symbol partId, Symbol stationId, Symbol previous, Symbol next, List<Symbol> destinations)
    {
        Transports.push_back({partId, stationId, {previous, next}});
        // Destinations hang on the next process alone. Adding another transport to the same
        // process replaces them for the earlier transports too.
        Destinations.Set(next, std::move(destinations));
    }

    List<std::pair<Symbol, Symbol>> GetPartProcTable(Symbol partId, Symbol stationId) const override
    {
        List<std::pair<Symbol, Symbol>> pairs;
        // Both part and station must match; the pairs come in the order in which the transports
        // were added.
        for (const Transport& transport : Transports)
            if (transport.PartId == partId && transport.StationId == stationId)
                pairs.push_back(transport.Processes);
        return pairs;
    }
    List<Symbol> GetProcessRelatedPlaceIDs(Symbol processId) const override { return Destinations.ValueOr(processId); }
    bool HasAgentUnit(Symbol stationId, Symbol unitType) const override
    {
        return findUnit(stationId, unitType) != nullptr;
    }
    std::optional<ParameterValue> GetAgentParam(Symbol) const override { return std::nullopt; }
    std::optional<ParameterValue> GetAgentUnitParam(Symbol stationId, Symbol unitType, Symbol name) const override
    {
        const Ptr<FakeUnit> unit = findUnit(stationId, unitType);
        // A missing unit and a missing parameter look the same to the caller.
        return unit ? unit->GetParameter(name) : std::nullopt;
    }
    Ptr<const ParameterTable<std::string>> GetAgentStringParamTable(Symbol name) const override
    {
        return Texts.Find(name);
    }
    Ptr<const ParameterTable<double>> GetAgentDoubleParamTable(Symbol name) const override { return Reals.Find(name); }
    Ptr<const ParameterTable<int>> GetAgentIntegerParamTable(Symbol name) const override { return Integers.Find(name); }
    Ptr<const ParameterTable<bool>> GetAgentBoolParamTable(Symbol name) const override { return Booleans.Find(name); }
    List<Ptr<IAgentUnit>> GetAgentUnits(Symbol unitType) const override
    {
        // Bare pointers in the order of adding; the agent keeps the ownership.
        List<Ptr<IAgentUnit>> units;
        for (const auto& unit : Units)
            if (unit->Type == unitType)
                units.push_back(unit.get());
        return units;
    }
    List<Ptr<IActivity>> GetTransportActivities(Symbol, Symbol) const override { return {}; }
    void AddToDisableTransportParts(Symbol, int) override {}
    Ptr<PlugInContexts> SharedPlugInContexts() const override { return Contexts.get(); }

    struct Transport
    {
        Symbol PartId;
        Symbol StationId;
        std::pair<Symbol, Symbol> Processes;
    };

    // Declared as shared because several agents may hold it; the interface hands out a plain
    // pointer that owns nothing.
    std::shared_ptr<PlugInContexts> Contexts;
    List<std::shared_ptr<FakeUnit>> Units;
    List<Transport> Transports;
    SlotMap<Symbol, List<Symbol>> Destinations;
    SlotMap<Symbol, ParameterTable<std::string>> Texts;
    SlotMap<Symbol, ParameterTable<double>> Reals;
    SlotMap<Symbol, ParameterTable<int>> Integers;
    SlotMap<Symbol, ParameterTable<bool>> Booleans;

private:
    // Null when no unit fits, which HasAgentUnit turns into false and GetAgentUnitParam into an
    // empty optional.
    Ptr<FakeUnit> findUnit(Symbol stationId, Symbol unitType) const
    {
        for (const auto& unit : Units)
            if (unit->Type == unitType && unit->Station()->Id() == stationId)
                return unit.get();
        return nullptr;
    }
};

} // namespace quorvik::engine::lcs_test
