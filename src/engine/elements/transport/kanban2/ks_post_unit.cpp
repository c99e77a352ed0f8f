/*
 * Builds the net of a station's kanban post, reads its leveling schedule and makes kanban tokens
 * when the scheduled times come. RegisterLwKanbanSchedule turns text entries into events in
 * _generateEvents, which stay sorted by time; the generating guard looks at the front event, and
 * its post guard makes the tokens and drops the event. _targetPrdProcTable links a kanban to the
 * processes it orders here and is read when a production kanban is issued. A copy for a run starts
 * with neither controller nor processes: after Clone, SetKsController and TakeOver supply them
 * before the guards run.
 */
#include "engine/elements/transport/kanban2/ks_post_unit.h"

#include "base/number_text.h"
#include "base/text.h"
#include "engine/elements/production/bom/part_info.h"
#include "engine/elements/production/bom/pbom.h"
#include "engine/elements/production/bom/pbom_node.h"
#include "engine/elements/production/stations/station.h"
#include "engine/elements/production/work_units/work_unit.h"
#include "engine/elements/transport/dispatch/activity_manager.h"
#include "engine/elements/transport/kanban2/ks_controller.h"
#include "engine/elements/transport/kanban2/ks_kanban.h"
#include "engine/kernel/cpn_arc.h"
#include "engine/kernel/cpn_token.h"
#include "engine/kernel/cpn_transition.h"
#include "engine/model/cpn_model.h"
#include "engine/support/part_tools.h"
#include "engine/support/resources.h"

#include <algorithm>

namespace quorvik::engine {

namespace {

constexpr std::string_view SCHEDULE_MARKER = "LEVELING";
constexpr double SECONDS_PER_MINUTE = 60.0;
constexpr double MINUTES_PER_HOUR = 60.0;
constexpr double HOURS_PER_DAY = 24.0;

/// "day:hour:minute" with optional seconds, in seconds; none unless it has three fields or more, all whole numbers.
std::optional<double> readScheduleTime(const std::string& text)
{
    // The added ":00" stands in for absent seconds: "1:2:30" becomes four fields and gives ((1 *
    // 24 + 2) * 60 + 30) * 60 = 95400. With seconds given there are five fields, and the fifth is
    // not read.
    const List<std::string> fields = Split(text + ":00", ':');
    if (fields.Count() < 4)
        return std::nullopt;
    std::array<int, 4> values{};
    for (size_t i = 0; i < values.size(); ++i) {
        const std::optional<int> value = TryParseInt(fields[static_cast<int>(i)]);
        if (!value)
            return std::nullopt;
        values[i] = *value;
    }
    const double time =
        ((values[0] * HOURS_PER_DAY + values[1]) * MINUTES_PER_HOUR + values[2]) * SECONDS_PER_MINUTE + values[3];
    if (time < 0)
        return std::nullopt;
    return time;
}

} // namespace

KsPostUnit::KsPostUnit(Symbol id, Symbol name, Symbol outputId, engine::Station& station,
                       Ptr<engine::KsController> controller, CpnModel& model)
    : PremiseElement(id, name, outputId, ElementType::AgentUnit, model), _station(station), _ksController(controller)
{
}

// _ksController stays null here. Until it is set, KsControllerId answers with an empty symbol, but
// controller() dereferences the pointer unchecked, and the guards go through controller().
KsPostUnit::KsPostUnit(const KsPostUnit& source, CpnModel& model, engine::Station& station, EventList events)
    : PremiseElement(source, model), _station(station), _generateEvents(std::move(events))
{
}

Symbol KsPostUnit::StationId() const
{
    return _station->Id();
}

Symbol KsPostUnit::KsControllerId() const
{
    return _ksController ? _ksController->Id() : Symbol();
}

const GuardTable& KsPostUnit::Guards() const
{
    // One table of member pointers serves all posts. The names are those that BuildNet gives to
    // AddTransition, so a rename has to be made in both places.
    static const GuardTable guards{
        {"ReceiveKanbanGuard", &KsPostUnit::ReceiveKanbanGuard},
        {"SelectPrdKanbanGuard", &KsPostUnit::SelectPrdKanbanGuard},
        {"PostSelectPrdKanbanGuard", &KsPostUnit::PostSelectPrdKanbanGuard},
        {"StartWaitTransportGuard", &KsPostUnit::StartWaitTransportGuard},
        {"PostStartWaitTransportGuard", &KsPostUnit::PostStartWaitTransportGuard},
        {"GenerateLWthKanbanGuard", &KsPostUnit::GenerateLWthKanbanGuard},
        {"PostGenerateLWthKanbanGuard", &KsPostUnit::PostGenerateLWthKanbanGuard},
    };
    return guards;
}

/// Five places at the station, and the ties to the station's received, worked and routed parts.
void KsPostUnit::BuildNet()
{
    const Ref<CpnLocation>& location = Model().GetLocation(_station->Id());
    // Places are added in the order of the PLACE_ constants, and the transitions below in the
    // order of the TRANS_ constants, because PlaceAt and TransitionAt look them up by those
    // numbers.
    for (int index = PLACE_INPUTED_PRD_KANBAN; index <= PLACE_SINK_KANBAN; ++index)
        AddPlace(location);
    PlaceAt(PLACE_SINK_KANBAN).SetTypeCode(CpnPlaceTypeCode::SinkPlace);

    CpnTransition& receive = AddTransition("ReceiveKanbanGuard");
    CpnTransition& issue = AddTransition("SelectPrdKanbanGuard", "PostSelectPrdKanbanGuard");
    CpnTransition& release = AddTransition("StartWaitTransportGuard", "PostStartWaitTransportGuard");
    CpnTransition& generate = AddTransition("GenerateLWthKanbanGuard", "PostGenerateLWthKanbanGuard");

    // The guards take these arcs by position.
    AddOutputArc(0, receive, PlaceAt(PLACE_INPUTED_PRD_KANBAN));
    AddOutputArc(1, receive, PlaceAt(PLACE_INPUTED_WTH_KANBAN));
    AddOutputArc(2, issue, PlaceAt(PLACE_ISSUED_PRD_KANBAN));
    AddOutputArc(3, release, PlaceAt(PLACE_OUTPUTED_KANBAN));
    AddOutputArc(4, generate, PlaceAt(PLACE_OUTPUTED_KANBAN));
    // The number given here is not the position a guard uses, which counts within one transition.
    // Arcs 3 and 5 are the releasing transition's OutArc(0) and OutArc(1), and arc 4 is the
    // generating transition's OutArc(0).
    AddOutputArc(5, release, PlaceAt(PLACE_SINK_KANBAN));
    AddInputArc(0, PlaceAt(PLACE_INPUTED_PRD_KANBAN), issue);
    AddInputArc(1, PlaceAt(PLACE_ISSUED_PRD_KANBAN), release);
    AddInputArc(2, PlaceAt(PLACE_INPUTED_WTH_KANBAN), release);
    // Comes after the two kanban arcs, so that these remain InpArc(0) and InpArc(1) of the
    // releasing transition.
    AddInputArc(3, *_station->RoutedPlace(), release);
    AddControlArc(NetName(".ctrlarc.0"), *_station->WorkedPlace(), release);
    AddControlArc(NetName(".ctrlarc.1"), *_station->ReceivedPlace(), issue);

    // An issued kanban has the station's work look again at what it may start.
    const List<Ptr<WorkUnit>>& units = _station->WorkUnits();
    // Without work units the arc goes to the station's own working transition, and if there is
    // none, no arc is made.
    if (units.IsEmpty()) {
        if (const Ptr<CpnTransition> working = _station->WorkingTransition())
            connectToSelectPrdKanbanPlace(_station->Id().Text(), *working);
    }
    // The index in the name keeps arc names apart even if two units shared an id.
    for (int index = 0; index < units.Count(); ++index)
        connectToSelectPrdKanbanPlace(fmt::format("{}_{}", units[index]->Id(), index), units[index]->TransitionAt(0));
}

void KsPostUnit::connectToSelectPrdKanbanPlace(std::string_view name, CpnTransition& transition)
{
    AddInputArc(NetName(fmt::format(".{}inparc.setproc", name)), PlaceAt(PLACE_ISSUED_PRD_KANBAN), transition);
}

void KsPostUnit::AddRequireOrderProcess(KsKanban& kanban, PbomNode& process)
{
    // Order of registration counts: selectableProcess takes the first listed process that can run.
    _targetPrdProcTable.GetOrAdd(&kanban).push_back(&process);
    // Registers the process with nothing to run yet; PostSelectPrdKanbanGuard adds the real number
    // through the same station method when a kanban is issued.
    _station->AddRequireOrderProcess(process, 0);
}

// ---- The leveling schedule

void KsPostUnit::RegisterLwKanbanSchedule(Symbol portId, KsKanban& kanban, const List<std::string>& entries)
{
    // Entries ahead of the marker are skipped without a warning.
    bool isSchedule = false;
    for (const std::string& entry : entries) {
        if (entry.empty())
            continue;
        if (entry == SCHEDULE_MARKER) {
            isSchedule = true;
            continue;
        }
        if (!isSchedule)
            continue;
        // "0:8:30+2" asks for 2 kanbans at 30600 seconds. The count is checked first, so an entry
        // with both halves wrong gets only the count warning. A bad entry is dropped and the rest
        // of the row is still read.
        const List<std::string> pieces = Split(entry, '+');
        const std::optional<int> count = pieces.Count() >= 2 ? TryParseInt(pieces[1]) : std::nullopt;
        if (!count || *count <= 0) {
            warnSchedule(ErrorResources::WarnInvalidLWKNumberInKanbanSystem2, portId, entry);
            continue;
        }
        const std::optional<double> time = readScheduleTime(pieces[0]);
        if (!time) {
            warnSchedule(ErrorResources::WarnInvalidLWKTimeInKanbanSystem2, portId, entry);
            continue;
        }
        AddGenerateEvent(&kanban, *count, *time);
        // Reached only for an accepted entry, so a row that yields no event does not mark the
        // transition.
        TransitionAt(TRANS_OUTPUT_LWTH_KANBAN).SetInitialTarget();
    }
}

void KsPostUnit::warnSchedule(std::string_view pattern, Symbol portId, std::string_view entry) const
{
    // A post without a controller still gets its warning, with empty agent names.
    const Symbol agentName = _ksController ? _ksController->Name() : Symbol();
    const Symbol agentModel = _ksController ? _ksController->AgentModel() : Symbol();
    Model().AddWarnning(FormatMessage(pattern, agentName, agentModel, portId, entry));
}

void KsPostUnit::AddGenerateEvent(Ptr<KsKanban> kanban, int count, double time)
{
    // The guards read only the front event and PassOverEventsBefore cuts off a leading run, so
    // both depend on this order.
    const int index = Tools::BinarySearch(_generateEvents, time, &GenerateEvent::Time);
    _generateEvents.insert(_generateEvents.begin() + index, GenerateEvent{kanban, count, time});
}

void KsPostUnit::PassOverEventsBefore(double start)
{
    // An event exactly at `start` is kept: of 0, 3600 and 7200 with start 3600, only the first
    // goes. If none is late enough, the list ends up empty.
    const auto kept =
        std::ranges::find_if(_generateEvents, [&](const GenerateEvent& event) { return event.Time >= start; });
    _generateEvents.erase(_generateEvents.begin(), kept);
}

Ref<CpnToken> KsPostUnit::MakeKanbanToken(Symbol kanbanId) const
{
    auto part = MakeRef<PartInfo>(kanbanId, Symbol(), Symbol());
    part->SetPrePlace(_station->Id());
    const auto token = MakeRef<CpnToken>(kanbanId, Model().NextTokenCount(), CpnTokenType::Kanban);
    token->SetPartItem(std::move(part));
    // Although the method is const, each call registers one more kanban with the model.
    Model().AddKanbanToken(*token);
    return token;
}

List<std::pair<Symbol, List<Symbol>>> KsPostUnit::TargetPrdProcTable() const
{
    List<std::pair<Symbol, List<Symbol>>> table;
    for (const auto& [kanban, processes] : _targetPrdProcTable) {
        List<Symbol> ids;
        for (const Ptr<PbomNode> process : processes)
            ids.push_back(process->Id());
        table.emplace_back(kanban->Id(), std::move(ids));
    }
    return table;
}

List<std::tuple<Symbol, int, double>> KsPostUnit::GenEventTable() const
{
    List<std::tuple<Symbol, int, double>> table;
    for (const GenerateEvent& event : _generateEvents)
        table.emplace_back(event.Kanban ? event.Kanban->Id() : Symbol(), event.Count, event.Time);
    return table;
}

// ---- Making the leveling kanbans

CpnGuardCode KsPostUnit::GenerateLWthKanbanGuard(CpnTransition& transition, double now)
{
    if (transition.IsFiring() || _generateEvents.IsEmpty())
        return CpnGuardCode::DisableStartFiring;
    if (_generateEvents.front().Time <= now) {
        transition.SetFiringTime(now, 0.0);
        return CpnGuardCode::EnableStartFiring;
    }
    // BuildNet gives this transition no input arc, so no arriving token makes it ready, only time.
    // The model is therefore told when to try it again.
    Model().WaitUntil(transition, _generateEvents.front().Time);
    return CpnGuardCode::DisableStartFiring;
}

/// Every event that is due makes its kanbans, which set off for the post at their kanban's from-station.
CpnGuardCode KsPostUnit::PostGenerateLWthKanbanGuard(CpnTransition& transition, double now)
{
    CpnOutArc& toWaiting = transition.OutArc(0);
    CpnModel& model = Model();
    // One firing clears everything due: with events at 600, 600 and 900 and now at 600, two are
    // handled and the transition then waits for 900.
    while (!_generateEvents.IsEmpty() && _generateEvents.front().Time <= now) {
        const GenerateEvent event = _generateEvents.front();
        // An event without a kanban still makes its tokens, with an empty name and no destination.
        const Ptr<CpnTransition> destination =
            event.Kanban ? controller().GetReceiveKanbanTransition(event.Kanban->FromStation()) : nullptr;
        const Symbol name = event.Kanban ? event.Kanban->Id() : Symbol();
        for (int i = 0; i < event.Count; ++i) {
            const Ref<CpnToken> token = MakeKanbanToken(name);
            token->SetInputTime(now);
            token->SetLocation(toWaiting.Head()->Location());
            token->StartMove();
            // The receiving post takes a token only if it is routed to that post's own receiving
            // transition and is no longer moving.
            token->SetRoutedTo(destination);
            toWaiting.AddTarget(token);
        }
        _generateEvents.erase(_generateEvents.begin());
        model.ActManager().SetStationActivity(*_station);
    }
    if (!_generateEvents.IsEmpty())
        model.WaitUntil(transition, _generateEvents.front().Time);
    return CpnGuardCode::EnableFinishFiring;
}

// ---- Cloning

Ptr<KsPostUnit> KsPostUnit::Clone(CpnModel& model, EventList events) const
{
    // The station is looked up by id and dereferenced, so `model` must already hold its copy. The
    // events come from the caller, not from this post's own list.
    return model.Make<KsPostUnit>(*this, model, *model.GetStation(_station->Id()), std::move(events));
}

void KsPostUnit::TakeOver(CpnModel& model, KsPostUnit& clone, engine::KsController& controller) const
{
    for (const auto& [kanban, processes] : _targetPrdProcTable) {
        // Kanban and process are found again by id, so that the clone points at no object of the
        // template. Both must already exist in the copied controller and model, as the results are
        // dereferenced. The call also registers each process at the clone's station.
        for (const Ptr<PbomNode> process : processes)
            clone.AddRequireOrderProcess(*controller.GetKanban(kanban->Id()), *model.Pbom().Item(process->Id()));
    }
}

} // namespace quorvik::engine
