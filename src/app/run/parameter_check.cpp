#include "app/run/parameter_check.h"

#include "base/number_text.h"
#include "base/text.h"
#include "engine/convert/activities/behavior_texts.h"
#include "engine/convert/activities/crew_shortfall.h"
#include "engine/convert/processes/frequency_text.h"
#include "models/document/assets/agent_model.h"
#include "models/document/document.h"
#include "models/results/rendering_result.h"

#include <algorithm>
#include <array>

namespace quorvik::app {

namespace {

using Type = ParameterCheckMessageType;
using No = ParameterCheckMessageNo;

/// What builds the list: the lookup and the list itself.
struct Findings
{
    const ParameterCheckMessage::TextLookup& texts;
    List<ParameterCheckMessage> messages;

    void Add(Type type, No number, const std::optional<std::string>& first = std::nullopt,
             const std::optional<std::string>& second = std::nullopt)
    {
        messages.push_back(ParameterCheckMessage(texts, type, number, first, second));
    }
    bool HasText(const std::string& text) const
    {
        for (const ParameterCheckMessage& message : messages)
            if (message.Message == text)
                return true;
        return false;
    }
};

std::string partName(const models::Material& material)
{
    const Ptr<models::Part> part = material.Part();
    return part ? part->Name().value_or("") : std::string();
}

bool isNamed(const models::Process& process)
{
    return process.Name().has_value();
}

List<Ptr<models::Process>> namedProcesses(const models::ProductionProcess& flow)
{
    List<Ptr<models::Process>> named;
    for (const Ref<models::Process>& process : flow.Processes())
        if (isNamed(*process))
            named.push_back(process);
    return named;
}

/// A quantity or production set to 0 or less: the run takes, hands on or makes none of the part.
bool countsNone(const std::optional<int>& count)
{
    return count && *count <= 0;
}

bool validEntry(const std::optional<int>& value, int lowest, bool entryValid)
{
    return (!value || *value >= lowest) && entryValid;
}

void checkActivities(const models::Project& project, Findings& found)
{
    bool anyEnabledTransport = false;
    for (const Ref<models::TransportActivity>& transport : project.TransportActivities())
        anyEnabledTransport = anyEnabledTransport || transport->Enabled();
    if (project.StationActivities().IsEmpty() && !anyEnabledTransport)
        found.Add(Type::Error, No::E01);
}

void checkFinalProcesses(const models::Project& project, Findings& found)
{
    for (const Ref<models::ProductionProcess>& flow : project.ProductionProcesses()) {
        const List<Ptr<models::Process>> named = namedProcesses(*flow);
        bool anyFinal = false;
        for (const Ptr<models::Process>& process : named)
            anyFinal = anyFinal || process->IsFinal();
        if (!anyFinal && named.Count() > 1)
            found.Add(Type::Error, No::E02, flow->Name());
    }
}

void checkGoals(const models::Project& project, Findings& found)
{
    const Ptr<const models::ProductionSchedule> plan = ParameterCheck::SelectedPlan(project);
    bool anyGoal = false;
    if (plan)
        for (const Ref<models::Goal>& goal : plan->Goals())
            anyGoal = anyGoal || goal->Production() > 0;
    if (!anyGoal)
        found.Add(Type::Error, No::E03);
}

void checkStructure(const models::Project& project, Findings& found)
{
    int processes = 0;
    for (const Ref<models::ProductionProcess>& flow : project.ProductionProcesses())
        processes += flow->Processes().Count();
    if (processes == 0)
        found.Add(Type::Error, No::E04);
    for (const Ref<models::ProductionProcess>& flow : project.ProductionProcesses())
        if (flow->Products().IsEmpty())
            found.Add(Type::Error, No::E05, flow->Name());
    if (ParameterCheck::GetParameterCheckOnlyE06(project))
        found.Add(Type::Error, No::E06);
}

void checkParameters(const models::Project& project, const ParameterEntryState& entries, Findings& found)
{
    const Ref<models::RenderingParameters>& parameters = project.RenderingCondition().RenderingParameters();
    const std::optional<int> none;
    const bool valid = validEntry(parameters ? parameters->Period : none, 1, entries.Period) &&
                       validEntry(parameters ? parameters->StartTime : none, 0, entries.StartTime) &&
                       validEntry(parameters ? parameters->Sampling : none, 1, entries.Sampling) &&
                       validEntry(parameters ? parameters->DataInterval : none, 1, entries.DataInterval);
    if (!valid)
        found.Add(Type::Error, No::E07);
}

/// An entry on screen that was not taken, in a plan cell, the dispersion pattern or a station's open pane: the run
/// would use the value held before instead.
void checkRefusedEntries(const ParameterEntryState& entries, Findings& found)
{
    // E00 was the last free error number: the two after it borrow information numbers and stay errors, since the
    // letter only names the family.
    if (entries.PlanWithRefusedEntry)
        found.Add(Type::Error, No::E00, *entries.PlanWithRefusedEntry);
    if (!entries.DispersionPattern)
        found.Add(Type::Error, No::I06);
    if (entries.StationWithRefusedEntry)
        found.Add(Type::Error, No::I07, *entries.StationWithRefusedEntry);
}

/// The processes that no station activity refers to, by id; transport activities do not count.
List<Ptr<models::Process>> withoutStation(const models::Project& project)
{
    List<std::string> referred;
    for (const Ref<models::StationActivity>& activity : project.StationActivities())
        if (activity->Process())
            if (const models::OptionalText id = activity->Process()->Id())
                referred.push_back(*id);
    List<Ptr<models::Process>> found;
    for (const Ref<models::ProductionProcess>& flow : project.ProductionProcesses())
        for (const Ref<models::Process>& process : flow->Processes()) {
            const models::OptionalText id = process->Id();
            if (!id || referred.IndexOf(*id) < 0)
                found.push_back(process);
        }
    return found;
}

void checkUnusedProcesses(const models::Project& project, Findings& found)
{
    for (const Ptr<models::Process>& process : withoutStation(project))
        found.Add(Type::Warning, No::W01, process->Name());
}

/// The goal is for the product when it names a product of the same name.
bool isGoalFor(const models::Goal& goal, const models::Product& product)
{
    return goal.Product() && goal.Product()->Name() && goal.Product()->Name() == product.Name();
}

void checkPlanProducts(const models::Project& project, Findings& found, bool orders)
{
    const Ptr<const models::ProductionSchedule> plan = ParameterCheck::SelectedPlan(project);
    if (!plan)
        return;
    for (const Ref<models::Product>& product : project.Masters().Products()) {
        if (!orders) {
            const Ref<models::Goal> goal =
                plan->Goals().FindIf([&](const Ref<models::Goal>& g) { return isGoalFor(*g, *product); });
            if (!goal || goal->Production() < 1)
                found.Add(Type::Warning, No::W02, product->Name());
        } else {
            const Ref<models::Order> order = plan->Orders().FindIf(
                [&](const Ref<models::Order>& o) { return o->Product() && o->Product()->Name() == product->Name(); });
            if (!order)
                found.Add(Type::Information, No::I01, product->Name());
        }
    }
}

void checkMaterials(const models::Project& project, Findings& found)
{
    for (const Ref<models::ProductionProcess>& flow : project.ProductionProcesses())
        for (const Ref<models::Process>& process : flow->Processes())
            for (const Ref<models::InOut>& input : process->Inputs())
                for (const Ref<models::Material>& material : input->Materials())
                    if (countsNone(material->Quantity()))
                        found.Add(Type::Warning, No::W03, process->Name(), partName(*material));
    for (const Ref<models::ProductionProcess>& flow : project.ProductionProcesses())
        for (const Ref<models::Process>& process : flow->Processes())
            for (const Ref<models::InOut>& output : process->Outputs())
                if (output->Destination() && output->Materials().IsEmpty())
                    found.Add(Type::Warning, No::W05, process->Name(), output->Destination()->Name());
}

void checkFinalProduction(const models::Project& project, Findings& found)
{
    for (const Ref<models::ProductionProcess>& flow : project.ProductionProcesses()) {
        const Ref<models::Process> final =
            flow->Processes().FindIf([](const Ref<models::Process>& process) { return process->IsFinal(); });
        if (!final)
            continue;
        long long sum = 0;
        for (const Ref<models::InOut>& output : final->Outputs())
            if (!output->Destination())
                for (const Ref<models::Material>& material : output->Materials())
                    sum += material->Production().value_or(0);
        if (sum <= 0)
            found.Add(Type::Warning, No::W06, final->Name(), flow->Name());
    }
}

void checkOutputs(const models::Project& project, Findings& found)
{
    for (const Ref<models::ProductionProcess>& flow : project.ProductionProcesses())
        for (const Ref<models::Process>& process : flow->Processes())
            for (const Ref<models::InOut>& output : process->Outputs()) {
                for (const Ref<models::Material>& material : output->Materials())
                    if (countsNone(material->Quantity()))
                        found.Add(Type::Warning, No::W07, process->Name(), partName(*material));
                if (!output->Destination())
                    continue;
                for (const Ref<models::Material>& material : output->Materials()) {
                    if (!countsNone(material->Production()))
                        continue;
                    const ParameterCheckMessage message(found.texts, Type::Warning, No::W03,
                                                        output->Destination()->Name(), partName(*material));
                    if (!found.HasText(message.Message))
                        found.messages.push_back(message);
                }
            }
}

/// A frequency that the run cannot read wholly adds no work for the items it cannot read; the run warns of it too.
void checkFrequencies(const models::Project& project, Findings& found)
{
    for (const Ref<models::ProductionProcess>& flow : project.ProductionProcesses())
        for (const Ref<models::Process>& process : flow->Processes())
            if (const models::OptionalText& frequency = process->Frequency();
                frequency && !engine::convert::ReadFrequency(*frequency).AllRead)
                // Every warning number is taken; the letter only names the family, and the type is the warning's.
                found.Add(Type::Warning, No::I02, process->Name(), *frequency);
}

/// What an activity is called in a check message: its kind in the interface language, then its names.
std::string activityLabel(const Findings& found, std::string_view kind, std::initializer_list<std::string> names)
{
    std::string label = found.texts(kind);
    std::string_view separator = " ";
    for (const std::string& name : names) {
        label += separator;
        label += name;
        separator = " / ";
    }
    return label;
}

std::string nameOf(const auto& object)
{
    return object ? object->Name().value_or("") : std::string();
}

/// A behaviour text of an activity that the run cannot read wholly: the run keeps the default for what it cannot read
/// and warns of it, and so does the check beforehand.
void checkBehaviors(const models::Project& project, Findings& found)
{
    namespace convert = engine::convert;
    // Every warning number is taken; the letter only names the family, and the type is the warning's.
    const auto warn = [&](bool reads, No number, const std::string& label, const models::OptionalText& text) {
        if (!reads)
            found.Add(Type::Warning, number, label, *text);
    };
    const auto workers = [&](const models::Activity& activity, const std::string& label) {
        const models::OptionalText& text = activity.WorkerBehavior();
        warn(!text || convert::WorkerBehaviorReads(text), No::I05, label, text);
    };
    for (const Ref<models::StationActivity>& activity : project.StationActivities()) {
        const std::string label = activityLabel(found, "ProductionRenderingPage__StationActivity",
                                                {nameOf(activity->Process()), nameOf(activity->Station())});
        const models::OptionalText& behavior = activity->Behavior();
        warn(!behavior || convert::StationBehaviorReads(*behavior), No::I04, label, behavior);
        workers(*activity, label);
        for (const Ref<models::ToolingActivity>& tooling : activity->ToolingActivities())
            workers(*tooling, activityLabel(found, "ProductionRenderingPage__ToolingActivity",
                                            {nameOf(activity->Process()), nameOf(activity->Station()),
                                             nameOf(tooling->Tooling())}));
    }
    for (const Ref<models::TransportActivity>& transport : project.TransportActivities()) {
        const std::string label = activityLabel(found, "ProductionRenderingPage__TransportActivity",
                                                {nameOf(transport->Process()), nameOf(transport->NextProcess())});
        const models::OptionalText& behavior = transport->Behavior();
        warn(!behavior || convert::TransportBehaviorReads(*behavior), No::I04, label, behavior);
        workers(*transport, label);
    }
    for (const Ref<models::Layout>& layout : project.Layouts()) {
        int number = 0;
        for (const Ref<models::StaticTransportActivity>& transport : layout->StaticTransportActivities()) {
            const std::string label = activityLabel(found, "ProductionRenderingPage__StaticTransportActivity",
                                                    {layout->Name().value_or(""), std::to_string(++number)});
            const models::OptionalText& behavior = transport->Behavior();
            warn(!behavior || convert::TransportBehaviorReads(*behavior), No::I04, label, behavior);
            workers(*transport, label);
        }
    }
}

void checkSingleProcesses(const models::Project& project, Findings& found)
{
    for (const Ref<models::ProductionProcess>& flow : project.ProductionProcesses()) {
        const List<Ptr<models::Process>> named = namedProcesses(*flow);
        if (named.Count() == 1 && !named.front()->IsFinal())
            found.Add(Type::Warning, No::W08, flow->Name(), named.front()->Name());
    }
}

/// Whether some work of the station hands its parts on to another process, through its output buffer. The products
/// of a final process leave the factory without waiting there.
bool handsPartsOn(const models::Project& project, const models::Station& station)
{
    for (const Ref<models::StationActivity>& activity : project.StationActivities())
        if (activity->Station().Get() == &station && activity->Process() && !activity->Process()->IsFinal())
            return true;
    return false;
}

/// A station buffer sized 0 holds no part: a part can neither wait there nor pass through. A run reads a size below 0
/// as no limit, as it does an empty one.
void checkBufferSizes(const models::Project& project, const ParameterEntryState& entries, Findings& found)
{
    if (!entries.BuffersKept)
        return;
    for (const Ref<models::Layout>& layout : project.Layouts())
        for (const Ref<models::Station>& station : layout->Stations()) {
            const std::optional<int> output = station->OutputBufferSize();
            const std::pair<std::optional<int>, std::string_view> buffers[] = {
                {station->TotalBufferSize(), "ProductionRenderingPage__BufferTotal"},
                {station->InputBufferSize(), "ProductionRenderingPage__BufferInput"},
                {handsPartsOn(project, *station) ? output : std::nullopt, "ProductionRenderingPage__BufferOutput"}};
            for (const auto& [size, kind] : buffers)
                if (size == 0)
                    found.Add(Type::Warning, No::W04, station->Name(), found.texts(kind));
        }
}

/// The key that tells one part from another among a process's inputs: its id, else its name.
std::string partKey(const models::Material& material)
{
    return material.Id().value_or(partName(material));
}

/// The pieces that one work of the process takes into the station's front: the parts that the processes before it
/// hand over, and those it brings in itself that are not among them. A quantity set to 0 or less takes none, and an
/// absent one takes one piece.
int piecesOfOneWork(const models::Project& project, const models::Process& process)
{
    int pieces = 0;
    List<std::string> given;
    for (const Ref<models::ProductionProcess>& flow : project.ProductionProcesses())
        for (const Ref<models::Process>& sender : flow->Processes())
            for (const Ref<models::InOut>& output : sender->Outputs())
                if (output->Destination().Get() == &process)
                    for (const Ref<models::Material>& material : output->Materials())
                        if (const int quantity = material->Quantity().value_or(1); quantity > 0) {
                            pieces += quantity;
                            given.push_back(partKey(*material));
                        }
    for (const Ref<models::InOut>& input : process.Inputs())
        if (!input->Destination())
            for (const Ref<models::Material>& material : input->Materials())
                if (const int quantity = material->Quantity().value_or(1);
                    quantity > 0 && given.IndexOf(partKey(*material)) < 0)
                    pieces += quantity;
    return pieces;
}

/// The room in front of the station: the tighter of its total and input buffers, either of which may be unlimited.
std::optional<int> frontRoom(const models::Station& station)
{
    std::optional<int> room;
    for (const std::optional<int>& size : {station.TotalBufferSize(), station.InputBufferSize()})
        if (size && *size >= 0)
            room = room ? std::min(*room, *size) : *size;
    return room;
}

/// A station whose front can never hold the parts of one work of a process it does never starts that work: the parts
/// sent there wait for good and the run stands still, naming the station. A front of no room is told on its own, and
/// a module's process, whose parts come in through the module, is left to the run's account.
void checkRoomForOneWork(const models::Project& project, const ParameterEntryState& entries, Findings& found)
{
    if (!entries.BuffersKept)
        return;
    for (const Ref<models::StationActivity>& activity : project.StationActivities()) {
        const Ptr<models::Station> station = activity->Station();
        const Ptr<models::Process> process = activity->Process();
        if (!station || !process || process->Product())
            continue;
        const std::optional<int> room = frontRoom(*station);
        const int pieces = piecesOfOneWork(project, *process);
        if (!room || *room < 1 || *room >= pieces)
            continue;
        // Every warning number is taken; the letter only names the family, and the type is the warning's.
        ParameterCheckMessage message(found.texts, Type::Warning, No::I03, station->Name(), process->Name());
        message.Message =
            ReplaceAll(ReplaceAll(message.Message, "{2}", std::to_string(*room)), "{3}", std::to_string(pieces));
        if (!found.HasText(message.Message))
            found.messages.push_back(std::move(message));
    }
}

/// The agent's own value of a parameter, else its model's default; 0 when neither has it, as the run reads it.
/// Absent when the text is no number, which the run itself refuses with a message.
std::optional<double> agentParameter(const models::Agent& agent, std::string_view name)
{
    if (const auto& properties = agent.Properties())
        for (const Ref<models::AgentProperty>& property : *properties)
            if (property && property->Name == name)
                return TryParseDouble(property->Value.value_or(""));
    const Ref<models::AgentModel>& model = agent.AgentModel();
    if (model && model->Parameters() && model->Parameters()->Properties)
        for (const Ref<models::Property>& property : *model->Parameters()->Properties)
            if (property && property->Name == name)
                return TryParseDouble(property->Defvalue.value_or(""));
    return 0.0;
}

/// The vehicles and conveyors that drive their own path net: their moves take no time at a speed of 0 or less, and
/// the AGVs carry no part at a maximum load of 0. (Workers and tractors are driven at a default speed instead, which
/// the run reports itself.)
void checkVehicles(const models::Project& project, Findings& found)
{
    List<Ptr<models::Agent>> seen;
    for (const Ref<models::Member>& member : project.Assets().Members()) {
        const Ptr<models::Agent> agent = member->Agent();
        if (!agent || member->Count() < 1 || seen.IndexOf(agent) >= 0)
            continue;
        seen.push_back(agent);
        const std::string model = agent->Model().value_or("");
        const bool carries = model == "AGV_Scheduled" || model == "AGV_Unscheduled";
        const bool isBelt = model == "BeltConveyor" || model == "ConveyorAsyncFifo";
        if (!carries && !isBelt && model != "Kanban_System")
            continue;
        if (const std::optional<double> speed = agentParameter(*agent, "Speed"); speed && *speed <= 0)
            found.Add(Type::Warning, No::W00, agent->Name(), NumberText(*speed));
        if (const std::optional<double> load = agentParameter(*agent, "MaxLoadage"); carries && load && *load == 0)
            found.Add(Type::Warning, No::W09, agent->Name());
    }
}

/// Without a catalogue of agent models, none that it could have described, every agent's model has only its name, and
/// a run would give the agents none of their models' settings, to a result that looks sound. (A model that a catalogue
/// read without it lacks is the converter's to build as a plain plug-in agent of the agent's own settings.)
void checkAgentModels(const models::Project& project, Findings& found)
{
    const auto described = [](const Ref<models::AgentModel>& model) {
        return model->Header() || model->Parameters() || !model->Units().empty();
    };
    if (std::ranges::any_of(models::AgentModel::Items(), described))
        return;
    List<Ptr<models::Agent>> told;
    for (const Ref<models::Member>& member : project.Assets().Members()) {
        const Ptr<models::Agent> agent = member->Agent();
        if (!agent || member->Count() < 1 || !agent->Model() || told.IndexOf(agent) >= 0)
            continue;
        told.push_back(agent);
        found.Add(Type::Error, No::E09, agent->Name(), agent->Model());
    }
}

/// A station activity that wants more workers at once than its assignment holds, in all or from some of its teams,
/// never starts, and its line makes nothing. The run warns of the same crews.
void checkCrews(const models::Project& project, Findings& found)
{
    for (const Ref<models::StationActivity>& activity : project.StationActivities()) {
        if (!activity->Station() || !activity->Process())
            continue;
        // Every warning number is taken; the letter only names the family, and the type is the warning's.
        if (engine::convert::FindCrewShortfall(project, *activity))
            found.Add(Type::Warning, No::E08, activity->Process()->Name(), activity->Station()->Name());
    }
}

} // namespace

std::string_view ParameterCheckMessage::ParameterCheckMessageKey(ParameterCheckMessageNo number)
{
    switch (number) {
    case No::E00:
        return "ProductionRenderingPage__PlanEntryNotTaken";
    case No::E01:
        return "ProductionRenderingPage__NotExistActivities";
    case No::E02:
        return "ProductionRenderingPage__NotSpecifyFinalProcessSingular";
    case No::E03:
        return "ProductionRenderingPage__NotSpecifyGoalOfProduction";
    case No::E04:
        return "ProductionRenderingPage__NotExistElementallyProcess";
    case No::E05:
        return "ProductionRenderingPage__NotSetProductionProcess";
    case No::E06:
        return "ProductionRenderingPage__NotExistStation";
    case No::E07:
        return "ProductionRenderingPage__InvalidRenderingParameter";
    case No::W01:
        return "ProductionRenderingPage__NotAssociatedElementallyProcess";
    case No::W02:
        return "ProductionRenderingPage__GoalOfProductionIsZero";
    case No::W03:
        return "ProductionRenderingPage__NotDefinedInputQuantityInElementallyProcess";
    case No::W05:
        return "ProductionRenderingPage__NotFoundMaterialsBetweenElementallyProcess";
    case No::W06:
        return "ProductionRenderingPage__NotDefinedProductionInElementallyProcess";
    case No::W07:
        return "ProductionRenderingPage__NotDefinedOutputQuantityInElementallyProcess";
    case No::W08:
        return "ProductionRenderingPage__NotSpecifyFinalProcessMultiple";
    case No::W00:
        return "ProductionRenderingPage__VehicleMovesInNoTime";
    case No::W04:
        return "ProductionRenderingPage__ZeroBufferSize";
    case No::W09:
        return "ProductionRenderingPage__VehicleCarriesNothing";
    case No::E08:
        return "ProductionRenderingPage__CrewShortOfHeadcount";
    case No::E09:
        return "ProductionRenderingPage__NoAgentModelCatalogue";
    case No::I01:
        return "ProductionRenderingPage__NotSpecifyLaunchOrderOfProducts";
    case No::I02:
        return "ProductionRenderingPage__FrequencyNotRead";
    case No::I03:
        return "ProductionRenderingPage__StationTooSmallForOneWork";
    case No::I04:
        return "ProductionRenderingPage__BehaviorNotRead";
    case No::I05:
        return "ProductionRenderingPage__WorkerBehaviorNotRead";
    case No::I06:
        return "ProductionRenderingPage__DispersionPatternNotTaken";
    case No::I07:
        return "ProductionRenderingPage__StationEntryNotTaken";
    default:
        return "";
    }
}

ParameterCheckMessage::ParameterCheckMessage(const TextLookup& texts, ParameterCheckMessageType type,
                                             ParameterCheckMessageNo number, const std::optional<std::string>& first,
                                             const std::optional<std::string>& second)
    : MessageType(type), MessageNo(number), Message(texts(ParameterCheckMessageKey(number)))
{
    if (first)
        Message = ReplaceAll(Message, "{0}", *first);
    if (second)
        Message = ReplaceAll(Message, "{1}", *second);
}

std::string_view ParameterCheckMessage::MessageTypeMark() const
{
    switch (MessageType) {
    case Type::Warning:
        return "\xEF\xBC\x81";
    case Type::Error:
        return "\xEF\xBC\x8A";
    default:
        return "";
    }
}

Ptr<const models::ProductionSchedule> ParameterCheck::SelectedPlan(const models::Project& project)
{
    const models::RenderingCondition& condition = project.RenderingCondition();
    const int index = condition.ProductionScheduleIndex();
    const auto& schedules = condition.ProductionSchedules();
    if (schedules.IsEmpty() || index < 0 || index >= schedules.Count())
        return nullptr;
    return schedules[index];
}

bool ParameterCheck::GetParameterCheckOnlyE06(const models::Project& project)
{
    for (const Ref<models::Layout>& layout : project.Layouts())
        if (!layout->Stations().IsEmpty())
            return false;
    return true;
}

List<ParameterCheckMessage> ParameterCheck::WhyNoPlan(const models::Project& project,
                                                      const ParameterCheckMessage::TextLookup& texts)
{
    Findings found{texts, {}};
    checkStructure(project, found);
    if (found.messages.IsEmpty())
        found.Add(Type::Error, No::E03);
    return std::move(found.messages);
}

List<ParameterCheckMessage> ParameterCheck::Run(const models::Project& project, const ParameterEntryState& entries,
                                                const ParameterCheckMessage::TextLookup& texts)
{
    Findings found{texts, {}};
    checkActivities(project, found);
    checkFinalProcesses(project, found);
    checkGoals(project, found);
    checkStructure(project, found);
    checkParameters(project, entries, found);
    checkRefusedEntries(entries, found);
    checkUnusedProcesses(project, found);
    checkPlanProducts(project, found, false);
    checkMaterials(project, found);
    checkFinalProduction(project, found);
    checkOutputs(project, found);
    checkSingleProcesses(project, found);
    checkFrequencies(project, found);
    checkBehaviors(project, found);
    checkPlanProducts(project, found, true);
    checkBufferSizes(project, entries, found);
    checkRoomForOneWork(project, entries, found);
    checkVehicles(project, found);
    checkCrews(project, found);
    checkAgentModels(project, found);
    return std::move(found.messages);
}

List<std::string> ParameterCheck::ProcessesWithoutStation(const models::Project& project)
{
    List<std::string> names;
    for (const Ptr<models::Process>& process : withoutStation(project))
        names.push_back(process->Name().value_or(""));
    return names;
}

std::string ParameterCheck::RunWarnings(const models::RenderingResult& result)
{
    std::string text;
    for (const auto& [key, warnings] : result.Warnnings)
        for (const std::string& warning : warnings) {
            // The engine indents its second lines for a log file, and its ids hold tabs; a box wraps by itself.
            std::string paragraph;
            for (const std::string& line : Split(ReplaceAll(warning, "\t", " "), "\r\n"))
                paragraph += (paragraph.empty() ? "" : "\n") + std::string(TrimStart(line));
            text += (text.empty() ? "" : "\n\n") + paragraph;
        }
    return text;
}

bool ParameterCheck::HasError(const List<ParameterCheckMessage>& messages)
{
    for (const ParameterCheckMessage& message : messages)
        if (message.MessageType == ParameterCheckMessageType::Error)
            return true;
    return false;
}

} // namespace quorvik::app
