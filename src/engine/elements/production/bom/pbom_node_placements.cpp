// Where a process node can run: choosing, wiring, sampling and copying its placements.

#include "engine/elements/production/bom/pbom_node.h"

#include "base/number_text.h"
#include "engine/elements/production/expressions/binary_tree.h"
#include "engine/elements/production/stations/station.h"
#include "engine/elements/production/work_units/inc_process_table.h"
#include "engine/elements/production/work_units/placement.h"
#include "engine/elements/production/work_units/work_unit.h"
#include "engine/model/cpn_model.h"
#include "engine/support/collection_tools.h"
#include "engine/support/resources.h"

#include <fmt/format.h>

namespace quorvik::engine {
namespace {

/// A row for each sample; the last one was taken at the end of the run.
void appendStatusRows(const Placement& placement, double interval, double endTime, std::string& text)
{
    const int count = placement.Statuses.Count();
    for (int sample = 0; sample < count; ++sample) {
        // Samples lie at multiples of the interval except the last. With interval 10, end time 25
        // and four samples, the times are 0, 10, 20 and 25. A single sample is written as time 0.
        const bool isClosing = sample > 0 && sample == count - 1;
        text += NumberText(isClosing ? endTime : sample * interval) + ",";
        // The columns of the incidental processes stand between the time and the placement's own
        // status, in the order of the header that SavePlaceStatuses writes.
        if (placement.IncProcTable)
            placement.IncProcTable->SavePlaceStatuses(sample, text);
        text += fmt::format("{}\r\n", ToString(placement.Statuses[sample]));
    }
}

} // namespace

void PbomNode::AddPlacements(Ptr<Station> station, PlacementList placements)
{
    // Checked before anything is stored, so a failed call leaves the node unchanged.
    if (!station)
        throw ArgumentError(fmt::format("The process {} is placed at a station that does not exist.", Id()));
    // The placements point back to this node, so it has to stay at its address while they are in
    // use.
    for (const Ref<Placement>& placement : _placements.Add(station, std::move(placements)))
        placement->Parent = this;
    _relatedStations.push_back(station);
}

Ptr<const PlacementList> PbomNode::GetPlacements(Ptr<Station> station) const
{
    if (!station)
        throw ArgumentError(fmt::format("The placements of {} were asked for without a station.", Id()));
    return _placements.Find(station);
}

Ptr<Placement> PbomNode::SelectPlacement(Ptr<Station> station, int index) const
{
    const Ptr<const PlacementList> placements = GetPlacements(station);
    // The result is null both for a process not placed at the station and for an index out of
    // range.
    return placements && index >= 0 && index < placements->Count() ? (*placements)[index].Get() : nullptr;
}

Ptr<Placement> PbomNode::GetPlacement(Station& station, double now, Ptr<WorkUnit> unit, Symbol processId,
                                      int orderIndex, WaitReasonCode& reason, bool checksTooling) const
{
    const Ptr<const PlacementList> placements = GetPlacements(station);
    // `reason` is not touched on this path, so the caller's value stands.
    if (!placements)
        return nullptr;
    for (const Ref<Placement>& placement : *placements) {
        // Worked out anew for each placement, because the break time depends on the placement as
        // well as the unit.
        const double breakTime = station.GetTerminateBeforeEndtimeModeBreakTime(now, *placement, unit);
        // Tooling is asked about only for a placement that could otherwise run, and `unit` must
        // then be present. Every placement tried gets the same `reason`, so a later one may
        // overwrite what an earlier one wrote; the tooling check does not receive it.
        if (placement->IsEnableExecute(now, breakTime, processId, orderIndex, reason) &&
            (!checksTooling || unit->IsSatisfyToolingCondition(*placement, processId, orderIndex)))
            return placement;
    }
    return nullptr;
}

void PbomNode::ParsePlaceBahavior()
{
    for (const auto& [station, placements] : _placements) {
        for (const Ref<Placement>& placement : placements) {
            for (const Ref<BinaryTree>& condition : {placement->Activation, placement->Initiation}) {
                // Either condition may be missing, and then there is nothing to parse or wire.
                if (condition)
                    ParseTree(*condition, *placement->Station, ErrorResources::InvalidActivationInStAct);
            }
        }
    }
}

void PbomNode::ParseTree(BinaryTree& tree, Station& station, std::string_view message)
{
    try {
        // Parsing comes first, as the stations to connect are taken from the parsed tree.
        tree.Parse();
        tree.ConnectStationsToStation(station);
    } catch (const std::exception& failure) {
        // The cause is wrapped with the station and process it belongs to. The error leaves
        // ParsePlaceBahavior at once, so the conditions after it are not parsed.
        throw Error(fmt::format("{}\r\n{}\r\n{}", message, CreateErrorMsgPrefix(station.Id()), failure.what()));
    }
}

std::string PbomNode::CreateErrorMsgPrefix(Symbol stationId) const
{
    return fmt::format("StationActivity\r\nStationId : {}\r\nProcessId : {}", stationId, PrdProcId());
}

void PbomNode::OutputPlaceStatus(double now)
{
    for (const auto& [station, placements] : _placements) {
        for (const Ref<Placement>& placement : placements) {
            // One status per placement and call. The incidental processes are sampled in the same
            // pass, so one sample index fits both when the rows are written.
            placement->Statuses.push_back(station->GetActivityStatusCode(Id(), placement, now));
            if (placement->IncProcTable)
                placement->IncProcTable->OutputIncProcStatuses(*station, now);
        }
    }
}

void PbomNode::SavePlaceStatuses(double interval, double endTime, std::string& text) const
{
    for (const auto& [station, placements] : _placements) {
        for (const Ref<Placement>& placement : placements) {
            // Every placement gets a block of its own: a line with station, product and process,
            // then the column heads, then the rows. The node's name heads the last column, which
            // holds the placement's own status.
            text += fmt::format("\"{}\",\"{}\",\"{}\"\r\nTime[sec],", station->Id(), _product, PrdProcId());
            if (placement->IncProcTable)
                placement->IncProcTable->CreateActiviesHeader(text);
            text += fmt::format("\"{}\"\r\n", Name());
            appendStatusRows(*placement, interval, endTime, text);
        }
    }
}

Ref<PbomNode> PbomNode::Clone(CpnModel& copyModel, const IncidentalProcessMap& incidentalProcesses) const
{
    // The property is copied whole, final flag included, so the tables need not be rebuilt to find
    // it.
    Ref<PbomNode> copy = MakeRef<PbomNode>(Id(), Name(), _property);
    copy->_product = _product;
    // The parts are cloned because linking changes them in place; shared parts would carry a
    // change in one model over to the other.
    copy->_createParts = _createParts.Clone();
    copy->_inputParts = _inputParts.Clone();
    copy->_outputParts = _outputParts.Clone();
    // Linking processes changes the parts without this flag, so the source's may be out of date.
    copy->updateIsCreateTarget();
    copy->_nextProcIds = _nextProcIds;
    copy->_nextDiffProcIds = _nextDiffProcIds;
    // The tables are copied with their contents, so requirements and counts carry over.
    copy->_inputInfo = _inputInfo;
    copy->_outputInfo = _outputInfo;
    // The source's list points into the source's table. Each entry is looked up again in the
    // copied table, or the copy would read and count against the original node. Without a list the
    // copy searches its table, as the source does.
    if (_outputEntries) {
        List<OutputEntry> entries;
        for (const OutputEntry& entry : *_outputEntries) {
            entries.push_back(
                {entry.NextProcessId, entry.PartId,
                 Tools::GetDoubleKeyDictionaryValue(entry.NextProcessId, entry.PartId, copy->_outputInfo)});
        }
        copy->_outputEntries = std::move(entries);
    }
    copy->_parallelWorkCount = _parallelWorkCount;

    for (const auto& [station, placements] : _placements) {
        PlacementList copies;
        for (const Ref<Placement>& placement : placements)
            copies.push_back(placement->Clone(copyModel, incidentalProcesses));
        // Going through AddPlacements makes the copy the parent of its placements and fills its
        // related stations. The station is found by id in the other model, and a null one raises
        // an error there.
        copy->AddPlacements(copyModel.GetStation(station->Id()), std::move(copies));
    }
    return copy;
}

} // namespace quorvik::engine
