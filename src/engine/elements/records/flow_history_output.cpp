#include "base/errors.h"
#include "base/rounding.h"
#include "engine/elements/production/bom/part_info.h"
#include "engine/elements/production/bom/pbom.h"
#include "engine/elements/production/stations/station.h"
#include "engine/elements/records/flow_history.h"
#include "engine/kernel/cpn_kernel.h"
#include "engine/kernel/cpn_token.h"
#include "engine/model/cpn_model.h"
#include "models/reports/report_text.h"
#include "models/results/logs.h"

#include <optional>
#include <utility>

namespace quorvik::engine {

namespace {

std::optional<double> reportedTime(double time)
{
    const double rounded = RoundHalfEven(time, 3);
    return rounded < 0 ? std::nullopt : std::optional(rounded);
}

/// A token that is no part cannot be what another went into.
Ptr<CpnToken> partOrNone(Ptr<CpnToken> token)
{
    return token && token->PartItem() ? token : nullptr;
}

bool mayRepeatProcesses(const PartInfo& part)
{
    return part.PartName().IsAbsent() || part.PartName().Text().ends_with("_LOOP");
}

/// The part's own user parameters, or else those of the part that it went into.
std::optional<std::string> optionsOf(const CpnToken& token, Ptr<CpnToken> nextToken)
{
    std::string options = token.PartItem()->CreateUserParameterString();
    if (options.empty() && nextToken)
        options = nextToken->PartItem()->CreateUserParameterString();
    return options.empty() ? std::nullopt : std::optional(std::move(options));
}

} // namespace

/// One stay of a part at a station, as the outputs report it.
struct FlowHistory::Visit
{
    Symbol NextLayoutId() const { return NextPlace ? NextPlace->LayoutId() : ""_sym; }
    Symbol NextStationId() const { return NextPlace ? NextPlace->OutputId() : ""_sym; }

    Symbol ProcessId;
    Ptr<Station> Place;
    Ptr<Station> NextPlace;
    std::optional<double> Arrival;
    std::optional<double> StartOfWork;
    std::optional<double> EndOfWork;
    std::optional<double> Departure;
    /// The part that this one went into here, if it did.
    Ptr<CpnToken> Successor;
};

/// Leaves out a visit whose process is not known.
List<FlowHistory::Visit> FlowHistory::visits(const CpnToken& token, Ptr<CpnToken> nextToken)
{
    correctTimeList();
    const Ptr<const FlowHistory> next = nextToken ? &nextToken->PartItem()->History() : nullptr;

    List<Visit> visits;
    visits.reserve(_inputTimes.size());
    for (int i = 0; i < _inputTimes.Count(); ++i) {
        const Symbol processId = _processes[i].IsEmpty() ? token.PartItem()->PostProcess() : _processes[i];
        if (processId.IsEmpty())
            continue;

        const Ptr<Station> placeAfterLast = next ? next->FirstInputPlace() : nullptr;
        const bool isConsumed = next && i == _inputTimes.Count() - 1;
        visits.push_back({.ProcessId = processId,
                          .Place = _places[i],
                          .NextPlace = i + 1 < _places.Count() ? _places[i + 1] : placeAfterLast,
                          .Arrival = reportedTime(_inputTimes[i]),
                          .StartOfWork = reportedTime(_startWorkTimes[i]),
                          .EndOfWork = reportedTime(_endWorkTimes[i]),
                          .Departure = reportedTime(isConsumed ? next->_firstTime : _outputTimes[i]),
                          .Successor = isConsumed ? nextToken : nullptr});
    }
    return visits;
}

/// Reports a part and its components depth first, on a stack of its own: a chain can be of any length.
class FlowHistory::Walk
{
public:
    /// With `text`, the parts are appended to it; without, the model receives their records.
    Walk(CpnModel& model, Ptr<SlotSet<Symbol>> processIds, SlotSet<int>& personalIds, Ptr<std::string> text)
        : _model(model), _bom(model.Pbom()), _processIds(processIds), _personalIds(personalIds), _text(text)
    {
    }

    void FromPart(FlowHistory& history, CpnToken& token, Ptr<CpnToken> nextToken)
    {
        if (report(history, token, partOrNone(nextToken)))
            FromComponents(history, token);
    }

    void FromComponents(FlowHistory& history, CpnToken& token)
    {
        enter(history, token);
        // A part made of a million others takes seconds to report; a cancellation does not wait for it.
        int untilCancellationLook = COMPONENTS_BETWEEN_CANCELLATION_LOOKS;
        while (!_assemblies.empty()) {
            if (--untilCancellationLook == 0) {
                untilCancellationLook = COMPONENTS_BETWEEN_CANCELLATION_LOOKS;
                ThrowIfRunCancelled(_model);
            }
            Assembly& assembly = _assemblies.back();
            forgetProcessesAfter(assembly.ProcessCount);
            if (assembly.NextComponent == assembly.History->_tokens.Count()) {
                _assemblies.pop_back();
                continue;
            }

            CpnToken& component = *assembly.History->_tokens[assembly.NextComponent++];
            const Ref<PartInfo>& part = component.PartItem();
            if (part && report(part->History(), component, assembly.Token))
                enter(part->History(), component);
        }
    }

private:
    static constexpr int COMPONENTS_BETWEEN_CANCELLATION_LOOKS = 1024;

    /// A part whose components are being walked.
    struct Assembly
    {
        Ptr<FlowHistory> History;
        Ptr<CpnToken> Token;
        /// How many processes had been added down to this part. Each component starts from these alone.
        int ProcessCount;
        int NextComponent;
    };

    void enter(FlowHistory& history, CpnToken& token)
    {
        if (_personalIds.Add(token.Id()))
            _assemblies.push_back({history, token, _addedProcesses.Count(), 0});
    }

    /// Tells whether the walk may go on to the part's components.
    bool report(FlowHistory& history, CpnToken& token, Ptr<CpnToken> nextToken)
    {
        const List<Visit> visits = history.visits(token, nextToken);
        const bool repeatsProcess = !addProcesses(visits);
        if (_text) {
            for (const Visit& visit : visits)
                appendLine(token, visit);
            return !repeatsProcess;
        }

        if (history.HasInputTimes())
            _model.AddFlowLog(token.Id(), createFlowLogs(token, nextToken, visits));
        return !repeatsProcess || mayRepeatProcesses(*token.PartItem());
    }

    /// False when one of them was met before. A stay that goes on in the process of the stay before it is no loop:
    /// a part waiting in a kanban store is logged there under the process that it waits for, and then again where that
    /// process works it.
    bool addProcesses(const List<Visit>& visits)
    {
        if (!_processIds)
            return true;
        bool repeats = false;
        Symbol previous;
        for (const Visit& visit : visits) {
            if (visit.ProcessId == previous)
                continue;
            previous = visit.ProcessId;
            if (_processIds->Add(visit.ProcessId))
                _addedProcesses.push_back(visit.ProcessId);
            else
                repeats = true;
        }
        return !repeats;
    }

    void forgetProcessesAfter(int count)
    {
        while (_addedProcesses.Count() > count) {
            _processIds->Remove(_addedProcesses.back());
            _addedProcesses.pop_back();
        }
    }

    SlotMap<Symbol, models::PartFlowLog> createFlowLogs(const CpnToken& token, Ptr<CpnToken> nextToken,
                                                        const List<Visit>& visits) const
    {
        const std::optional<std::string> options = optionsOf(token, nextToken);
        SlotMap<Symbol, models::PartFlowLog> byLayout;
        for (const Visit& visit : visits) {
            const Station& station = *visit.Place;
            if (station.LayoutId().IsAbsent())
                throw ArgumentError(fmt::format("The station {} belongs to no layout.", station.Id()));

            models::PartFlowLog& log = byLayout.GetOrAdd(station.LayoutId());
            log.PartId = token.Name();
            log.PersonalId = token.Id();
            log.Stations.push_back(station.OutputId());
            log.Products.push_back(_bom.InquireProcessProductName(visit.ProcessId));
            log.Processes.push_back(_bom.InquireProductionProcessId(visit.ProcessId));
            log.NextStations.push_back(visit.NextStationId());
            log.NextLayoutId = visit.NextLayoutId();
            log.ArrivedTimes.push_back(visit.Arrival);
            log.StartWorkTimes.push_back(visit.StartOfWork);
            log.EndWorkTimes.push_back(visit.EndOfWork);
            log.DepartureTimes.push_back(visit.Departure);
            log.Options.push_back(options);
            if (visit.Successor)
                log.NextPersonalId = visit.Successor->Id();
        }
        return byLayout;
    }

    void appendLine(const CpnToken& token, const Visit& visit) const
    {
        models::AppendFields(*_text, '\t', _bom.InquireProcessProductName(visit.ProcessId),
                             _bom.InquireProductionProcessId(visit.ProcessId), visit.Place->OutputId(),
                             visit.NextStationId(), token.Name(), token.IdText(), visit.Arrival, visit.StartOfWork,
                             visit.EndOfWork, visit.Departure, visit.Successor ? visit.Successor->IdText() : "");
        if (visit.Successor)
            visit.Successor->PartItem()->AppendUserParamsString(visit.Successor->Name(), *_text);
        else
            token.PartItem()->AppendUserParamsString(visit.ProcessId, *_text);
        models::AppendLine(*_text);
    }

    CpnModel& _model;
    const PBOM& _bom;
    Ptr<SlotSet<Symbol>> _processIds;
    SlotSet<int>& _personalIds;
    Ptr<std::string> _text;
    List<Assembly> _assemblies;
    /// What the parts from the first down to the current one have added to `_processIds`.
    List<Symbol> _addedProcesses;
};

void FlowHistory::CreateReactorResult(CpnModel& model, CpnToken& token, Ptr<CpnToken> nextToken,
                                      Ptr<SlotSet<Symbol>> processIds, SlotSet<int>& personalIds)
{
    Walk(model, processIds, personalIds, nullptr).FromPart(*this, token, nextToken);
}

void FlowHistory::CreateString(CpnModel& model, CpnToken& token, Ptr<CpnToken> nextToken,
                               Ptr<SlotSet<Symbol>> processIds, SlotSet<int>& personalIds, std::string& text)
{
    Walk(model, processIds, personalIds, text).FromPart(*this, token, nextToken);
}

void FlowHistory::CreateComponentPartString(CpnModel& model, CpnToken& token, Ptr<SlotSet<Symbol>> processIds,
                                            SlotSet<int>& personalIds, std::string& text)
{
    correctTimeList();
    Walk(model, processIds, personalIds, text).FromComponents(*this, token);
}

} // namespace quorvik::engine
