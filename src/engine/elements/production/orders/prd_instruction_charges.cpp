// Which stations are in charge of the processes of an order.

#include "engine/elements/production/orders/prd_instruction.h"

#include "engine/elements/production/stations/station.h"
#include "engine/support/collection_tools.h"

#include <algorithm>

namespace quorvik::engine {

PrdInstruction::Charges& PrdInstruction::charges()
{
    // Charges come into being on the first change or sharing; an order that is merely asked stays
    // without and reads the empty table in TargetStations.
    if (!_charges) {
        _charges = MakeRef<Charges>();
        _charges->FirstPosition = _position;
    }
    return *_charges;
}

const ChargeStationTable& PrdInstruction::TargetStations() const
{
    static const ChargeStationTable ALL_UNDECIDED;
    return _charges ? _charges->Table : ALL_UNDECIDED;
}

void PrdInstruction::SetChargeStations(Symbol processId, Ptr<Station> station)
{
    if (!station)
        return;
    if (processId.IsAbsent())
        throw ArgumentError("A station can only be put in charge of a process that has an id.");

    Ref<ChargeStationSet>& stations = charges().Table.GetOrAdd(processId);
    // The first station narrows a process that was open to every station, so nothing reopens. A
    // further one widens it: its search may have passed these orders as closed, so they reopen
    // from the earliest order sharing the table.
    if (!stations) {
        stations = MakeRef<ChargeStationSet>(ChargeStationSet{station});
        noteChargeChange();
    } else if (stations->Add(station)) {
        noteChargeChange();
        reopenFrom(_charges->FirstPosition);
    }
}

void PrdInstruction::UpdateChargeStations(Symbol processId, Ptr<Station> station)
{
    const Ref<const ChargeStationSet> stations = GetChargeStations(processId);
    const bool isExclusive = DefinedStationConstraints().has_value();
    // Without defined constraints, or with nobody in charge yet, the station joins instead of
    // replacing. Getting past this test also proves that _charges exists, since the set came from
    // its table.
    if (!station || !isExclusive || !stations || stations->IsEmpty()) {
        SetChargeStations(processId, station);
        return;
    }

    // With {A, B} in charge, A leaves {A} and reopens nothing, as A was already admitted; C leaves
    // {C} and reopens.
    const bool wasInCharge = stations->Contains(station);
    // A new set, so that whoever is reading the old one is not disturbed.
    if (!wasInCharge || stations->Count() > 1) {
        _charges->Table.Set(processId, MakeRef<ChargeStationSet>(ChargeStationSet{station}));
        noteChargeChange();
    }
    if (!wasInCharge)
        reopenFrom(_charges->FirstPosition);
}

void PrdInstruction::ClearChargeStations(Symbol processId)
{
    // Without an entry the process is open to every station again, hence the reopening.
    if (_charges && _charges->Table.Remove(processId)) {
        noteChargeChange();
        reopenFrom(_charges->FirstPosition);
    }
}

/// IsChargeStation for an order with charges and a station asked about.
bool PrdInstruction::isChargeStationOfCharges(Symbol processId, Ptr<Station> station) const
{
    // Needs _charges to be set. A process without an entry accepts every station here, whereas
    // IsDecidedChargeStation answers no for it.
    const auto stations = _charges->Table.Find(processId);
    return !stations || (*stations)->Contains(station);
}

bool PrdInstruction::IsDecidedChargeStation(Symbol processId, Ptr<Station> station) const
{
    if (!_charges)
        return false;
    const auto stations = _charges->Table.Find(processId);
    return stations && (*stations)->Contains(station);
}

Ref<const ChargeStationSet> PrdInstruction::GetChargeStations(Symbol processId) const
{
    return TargetStations().ValueOr(processId);
}

void PrdInstruction::ShareChargeStationTable(PrdInstruction& other)
{
    Charges& shared = other.charges();
    if (_charges == other._charges)
        return;
    noteChargeChange();
    other.noteChargeChange();
    // Must be read before _charges is replaced. If the old table is empty, the order was open to
    // every station and the new table can only narrow that.
    if (!TargetStations().IsEmpty())
        reopenFrom(_position);
    // An order at 2 that joins a table with first position 5 lowers it to 2, so that later changes
    // reopen this order too.
    shared.FirstPosition = std::min(shared.FirstPosition, _position);
    _charges = other._charges;
}

List<std::pair<Symbol, List<Symbol>>> PrdInstruction::SortedChargeStationIds() const
{
    SlotMap<Symbol, List<Symbol>> idsOfProcess;
    for (const auto& [processId, stations] : TargetStations()) {
        List<Symbol>& ids = idsOfProcess.GetOrAdd(processId);
        for (const Ptr<Station>& station : *stations)
            ids.push_back(station->Id());
        std::sort(ids.begin(), ids.end());
    }
    return Tools::SortToKeyValuePairs(idsOfProcess);
}

} // namespace quorvik::engine
