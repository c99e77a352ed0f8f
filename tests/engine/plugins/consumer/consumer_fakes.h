/*
 * Lets tests drive a consumer plug-in without the engine, by implementing its contracts over plain
 * public fields. A test gives tokens their records and components, places units at stations on an
 * agent and sets the model's clock; the plug-in then reads all of it through the interfaces.
 * Queries without a field behind them give a fixed answer: null, empty, zero, true or false.
 * Nothing moves by itself, so time and contents change only when the test or the plug-in changes
 * them.
 */
#pragma once

#include "../fake_part.h"
#include "engine/plugins/contracts/i_agent.h"
#include "engine/plugins/contracts/i_agent_plug_in.h"
#include "engine/plugins/contracts/i_agent_unit.h"
#include "engine/plugins/contracts/i_history.h"
#include "engine/plugins/contracts/i_model.h"
#include "engine/plugins/contracts/i_station.h"
#include "engine/plugins/contracts/i_token.h"

#include <initializer_list>
#include <string>
#include <utility>

namespace quorvik::engine::consumer_test {

/// A part token with its records, components, attachment and, when given end times, a history.
class FakeToken final : public plugin_test::FakePartBase
{
public:
    FakeToken(int id, Symbol partId) : _id(id), _partId(partId) {}

    int Id() const override { return _id; }
    Symbol PartId() const override { return _partId; }
    Symbol PartName() const override { return _partId; }
    // The token serves as its own history, and only when HasHistory is set; setting Ends alone is
    // not enough. The cast is needed because this const method hands out a pointer that is not
    // const.
    Ptr<IHistory> History() const override { return HasHistory ? const_cast<FakeToken*>(this) : nullptr; }
    std::optional<List<Ref<IToken>>> Tokens() const override { return Components; }

    // Start times are the same list as the end times, so each work seems to take no time at all.
    const List<double>& StartWorkTimes() const override { return Ends; }
    const List<double>& EndWorkTimes() const override { return Ends; }
    const List<Symbol>& ProcessIds() const override { return _processes; }

    /// Stores a record of that length, zero but for the values given from index 0 on.
    FakeToken& With(Symbol key, int size, std::initializer_list<std::pair<int, double>> values)
    {
        // A new list is made on each call, so lists handed out earlier are not written to. Indices
        // must lie below size: size 3 with {{1, 5}} gives 0, 5, 0.
        auto record = MakeRef<List<double>>(size, 0.0);
        for (const auto& [index, value] : values)
            (*record)[index] = value;
        params().Set(key, record);
        return *this;
    }
    // Health goes to index 0 and age to index 1 of 14 values: Battery(80) stores 80, 100 and
    // twelve zeros.
    FakeToken& Battery(double soh, double age = 100) { return With("SOH"_sym, 14, {{0, soh}, {1, age}}); }
    // Here the age is at index 2, not 1 as for a battery, and the record has 13 values: Car(5000,
    // 900) stores 5000, 0, 900 and ten zeros.
    FakeToken& Car(double distance, double age) { return With("DIST"_sym, 13, {{0, distance}, {2, age}}); }

    /// The stored record, or throws.
    List<double>& Record(Symbol key) const { return *_params->At(key); }

    // While this is unset, Tokens() returns no list at all, which a caller can tell from an empty
    // one.
    std::optional<List<Ref<IToken>>> Components;
    List<double> Ends;
    bool HasHistory = false;

private:
    int _id;
    Symbol _partId;
    List<Symbol> _processes;
};

// Tokens() returns a copy of Held, so a caller can change its list without emptying the station,
// though the tokens in it are shared.
class FakeStation final : public IStation
{
public:
    explicit FakeStation(Symbol id) : _id(id) {}

    Symbol Id() const override { return _id; }
    List<Ref<IToken>> Tokens() const override { return Held; }

    List<Ref<IToken>> Held;

private:
    Symbol _id;
};

/// A unit of the agent at a station, with its parameters.
class FakeUnit final : public IAgentUnit
{
public:
    FakeUnit(Symbol type, Ref<FakeStation> station) : Type(type), Place(std::move(station)) {}

    Ptr<IStation> Station() const override { return Place.Get(); }
    std::optional<ParameterValue> GetParameter(Symbol name) const override
    {
        // A name that was never set gives nullopt, so a plug-in can tell a missing parameter from
        // one with a zero or false value.
        if (const Ptr<const ParameterValue> value = Params.Find(name))
            return *value;
        return std::nullopt;
    }
    Ptr<const ParameterTable<bool>> GetPBoolarametersOnTable(Symbol) const override { return nullptr; }
    Ptr<const ParameterTable<std::string>> GetStringParametersOnTable(Symbol) const override { return nullptr; }
    Ptr<const ParameterTable<double>> GetDoubleParametersOnTable(Symbol) const override { return nullptr; }
    Ptr<const ParameterTable<int>> GetIntParametersOnTable(Symbol) const override { return nullptr; }

    // Returns the unit itself, so calls can be chained straight after FakeAgent::AddUnit.
    FakeUnit& Set(std::string_view name, ParameterValue value)
    {
        Params.Set(Symbol(name), std::move(value));
        return *this;
    }

    Symbol Type;
    Ref<FakeStation> Place;
    SlotMap<Symbol, ParameterValue> Params;
};

/// An agent with properties, string tables, units at stations and one transport table for every part.
class FakeAgent final : public IAgent
{
public:
    // Contexts starts at this agent's own member. Pointing it at another agent's lets two agents
    // share state, and that other agent must then outlive the use of it.
    FakeAgent() : Contexts(&_ownContexts) {}

    List<std::pair<Symbol, Symbol>> GetPartProcTable(Symbol, Symbol) const override { return ProcTable; }
    List<Symbol> GetProcessRelatedPlaceIDs(Symbol processId) const override { return ProcessPlaces.ValueOr(processId); }
    bool HasAgentUnit(Symbol stationId, Symbol unitType) const override
    {
        return static_cast<bool>(unitAt(stationId, unitType));
    }
    std::optional<ParameterValue> GetAgentParam(Symbol name) const override
    {
        if (const Ptr<const ParameterValue> value = Params.Find(name))
            return *value;
        return std::nullopt;
    }
    std::optional<ParameterValue> GetAgentUnitParam(Symbol stationId, Symbol unitType, Symbol name) const override
    {
        // A missing unit and a missing parameter both end in nullopt; HasAgentUnit tells the two
        // apart.
        const Ptr<FakeUnit> unit = unitAt(stationId, unitType);
        return unit ? unit->GetParameter(name) : std::nullopt;
    }
    Ptr<const ParameterTable<std::string>> GetAgentStringParamTable(Symbol name) const override
    {
        return StringTables.Find(name);
    }
    Ptr<const ParameterTable<double>> GetAgentDoubleParamTable(Symbol) const override { return nullptr; }
    Ptr<const ParameterTable<int>> GetAgentIntegerParamTable(Symbol) const override { return nullptr; }
    Ptr<const ParameterTable<bool>> GetAgentBoolParamTable(Symbol) const override { return nullptr; }
    List<Ptr<IAgentUnit>> GetAgentUnits(Symbol unitType) const override
    {
        // Units come back in the order in which AddUnit added them, whatever station they are at.
        List<Ptr<IAgentUnit>> units;
        for (const Ref<FakeUnit>& unit : Units)
            if (unit->Type == unitType)
                units.push_back(unit.Get());
        return units;
    }
    List<Ptr<IActivity>> GetTransportActivities(Symbol, Symbol) const override { return {}; }
    void AddToDisableTransportParts(Symbol, int) override {}
    Ptr<PlugInContexts> SharedPlugInContexts() const override { return Contexts; }

    FakeUnit& AddUnit(std::string_view type, Ref<FakeStation> station)
    {
        // Units holds each unit by Ref, so the returned reference stays good when later calls make
        // the list grow.
        Units.push_back(MakeRef<FakeUnit>(Symbol(type), std::move(station)));
        return *Units.back();
    }

    /// One stakeholder row per role and number.
    void SetStakeholders(std::initializer_list<std::pair<std::string, int>> roles)
    {
        // Counts are stored as text because the table holds strings, and each row has the ID 0. A
        // role with 2 consumers becomes a single row with NUMBER_OF_CONSUMERS "2", not two rows.
        ParameterTable<std::string> rows;
        for (const auto& [role, count] : roles) {
            ParameterRow<std::string> row;
            row.Set("ROLE"_sym, role);
            row.Set("ID"_sym, "0");
            row.Set("NUMBER_OF_CONSUMERS"_sym, std::to_string(count));
            rows.push_back(std::move(row));
        }
        StringTables.Set("StakeholderTable"_sym, std::move(rows));
    }

    SlotMap<Symbol, ParameterValue> Params;
    SlotMap<Symbol, ParameterTable<std::string>> StringTables;
    List<Ref<FakeUnit>> Units;
    List<std::pair<Symbol, Symbol>> ProcTable;
    SlotMap<Symbol, List<Symbol>> ProcessPlaces;
    /// The model's shared contexts: the agent's own unless it is pointed at another agent's.
    Ptr<PlugInContexts> Contexts;

private:
    Ptr<FakeUnit> unitAt(Symbol stationId, Symbol unitType) const
    {
        // The first match in order of adding wins. With two units of one type at one station, the
        // parameters of the second are never seen through GetAgentUnitParam, while GetAgentUnits
        // returns both.
        for (const Ref<FakeUnit>& unit : Units)
            if (unit->Type == unitType && unit->Place->Id() == stationId)
                return unit.Get();
        return nullptr;
    }

    PlugInContexts _ownContexts;
};

class FakeModel final : public IModel
{
public:
    // SystemClock and CurrentTime both read Now, so a test sets one field and the two cannot drift
    // apart.
    double SystemClock() const override { return Now; }
    int Seed() const override { return 1; }
    double CurrentTime() const override { return Now; }
    // A station without an entry in Names is called by its id, so tests need names only where the
    // two should differ.
    Symbol GetStationName(Symbol stationId) const override { return Names.ValueOr(stationId, stationId); }
    Symbol GetProcessName(Symbol processId) const override { return processId; }
    void AddStatisticalResult(Symbol key, const std::string& text) override { Statistics.push_back({key, text}); }
    int GetSummaryStockSize(Symbol) override { return 0; }
    double GetToolingLife(Symbol, Symbol) override { return 0; }
    double GetSummaryOperationTime(Symbol) override { return 0; }
    double GetWorkTime(Symbol, Symbol) override { return 0; }
    double GetRequiredSummarySetupTime(Symbol, Symbol) override { return 0; }
    bool HasFreeSpaceInBuffer(Symbol, Symbol) override { return true; }
    // The int passed by reference is left as the caller had it.
    bool IsSatisfiedPartConditionStation(Symbol, Symbol, Symbol, int&) override { return false; }

    double Now = 0;
    SlotMap<Symbol, Symbol> Names;
    // Results are kept in the order of the calls, and repeated keys are kept too.
    List<std::pair<Symbol, std::string>> Statistics;
};

} // namespace quorvik::engine::consumer_test
