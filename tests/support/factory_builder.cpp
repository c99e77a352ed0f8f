/*
 * Builds a project model through chained calls that all change one shared project. Product opens a
 * flow, and Step, AlsoAt and FedBy then work on the latest step, so Product and a first Step have
 * to come before the other two. Stations appear when they are first named, while products,
 * processes, members and path points must exist before a call refers to them. Orders and run
 * settings go to a plan and a parameter object that are made on demand.
 */
#include "support/factory_builder.h"

namespace quorvik::test {

namespace {

/// Stations stand in a row, this far apart, until they are placed.
constexpr double STATION_PITCH = 10;
constexpr double STATION_SIZE = 2;

// Turns a null lookup result into a KeyError that tells the missing name, so the callers can
// return references without checks of their own.
template <class T>
T& found(Ptr<T> object, const std::string& name)
{
    if (!object)
        throw KeyError("The factory has no " + name);
    return *object;
}

// Makes a new part and material on each call, with the process name and the suffix as id: "Cut"
// and "-out" give "Cut-out".
Ref<models::Material> materialOf(const models::Process& process, const std::string& suffix)
{
    const std::string id = process.Name().value() + suffix;
    return MakeRef<models::Material>(MakeRef<models::Part>(id, id));
}

void feedRawPart(models::Process& process)
{
    const Ref<models::Material> raw = materialOf(process, "-raw");
    raw->SetProduction(std::nullopt);
    process.Inputs().AddNew()->Materials().Add(raw);
}

// The quantity sits on the material of the connection, not on either process. Step passes 1 here,
// and FedBy the number its caller chose.
void link(models::Process& sender, models::Process& receiver, int quantity)
{
    const Ref<models::Material> made = materialOf(sender, "-out");
    made->SetQuantity(quantity);
    sender.Connect(receiver)->Materials().Add(made);
}

} // namespace

FactoryBuilder::FactoryBuilder(const std::string& name) : _project(MakeRef<models::Project>(name))
{
    // Hall() takes the front layout unchecked, so this one must exist before a station or node is
    // added.
    _project->Layouts().AddNew("Hall");
}

FactoryBuilder& FactoryBuilder::Product(const std::string& name)
{
    auto& flows = _project->ProductionProcesses();
    // The name is worked out before the flow is added: with none there it is "Flow", with one
    // there the count gives "Flow2".
    flows.AddNew(flows.IsEmpty() ? "Flow" : "Flow" + std::to_string(flows.Count() + 1))->Products().AddNew(name);
    // Without this reset the next Step would take its part from the last process of the previous
    // product instead of from a raw part.
    _latestStep = nullptr;
    return *this;
}

FactoryBuilder& FactoryBuilder::Step(const std::string& process, const std::string& station, double seconds)
{
    // The step goes into the flow begun last. For Cut and then Bore, Cut starts from "Cut-raw" and
    // is final at first; Bore then takes that mark from it and receives one "Cut-out".
    models::Process& step = *_project->ProductionProcesses().back()->Processes().AddNew(process);
    if (_latestStep) {
        _latestStep->SetIsFinal(false);
        link(*_latestStep, step, 1);
    } else {
        feedRawPart(step);
    }
    step.SetIsFinal(true);
    _latestStep = step;
    // AlsoAt works on the latest step, so it can be called only after _latestStep has moved on to
    // the new process.
    return AlsoAt(station, seconds);
}

FactoryBuilder& FactoryBuilder::AlsoAt(const std::string& station, double seconds)
{
    addActivity(*_latestStep, station, seconds);
    return *this;
}

FactoryBuilder& FactoryBuilder::ProcessAlsoAt(const std::string& process, const std::string& station, double seconds)
{
    addActivity(ProcessNamed(process), station, seconds);
    return *this;
}

FactoryBuilder& FactoryBuilder::FedBy(const std::string& process, const std::string& station, double seconds,
                                      int quantity)
{
    // The feeder joins the flow of the latest step, and _latestStep stays where it is. The next
    // Step therefore continues the main line, and a second FedBy feeds the same step.
    models::Process& feeder = *_latestStep->Parent()->Processes().AddNew(process);
    feedRawPart(feeder);
    link(feeder, *_latestStep, quantity);
    addActivity(feeder, station, seconds);
    return *this;
}

FactoryBuilder& FactoryBuilder::Order(const std::string& product, int quantity)
{
    // The goal and the order both get the full quantity. The product must have been added before,
    // and a repeated call adds another goal and another order.
    Plan().Goals().AddNew(ProductNamed(product))->SetProduction(quantity);
    Plan().Orders().AddNew(ProductNamed(product))->SetLotsize(quantity);
    return *this;
}

FactoryBuilder& FactoryBuilder::Period(int seconds)
{
    Parameters().Period = seconds;
    return *this;
}

FactoryBuilder& FactoryBuilder::Seed(int seed)
{
    Parameters().Seed = seed;
    return *this;
}

FactoryBuilder& FactoryBuilder::Buffers(const std::string& station, std::optional<int> input, std::optional<int> output)
{
    stationOrNew(station).SetInputBufferSize(input);
    stationOrNew(station).SetOutputBufferSize(output);
    return *this;
}

FactoryBuilder& FactoryBuilder::Place(const std::string& station, double x, double y)
{
    // A station that is first named here gets its place in the row, which these two values then
    // replace.
    stationOrNew(station).SetX(x);
    stationOrNew(station).SetY(y);
    return *this;
}

FactoryBuilder& FactoryBuilder::Port(const std::string& station, const std::string& name, double x, double y)
{
    const auto port = stationOrNew(station).Ports().AddNew(name);
    port->SetX(x);
    port->SetY(y);
    return *this;
}

FactoryBuilder& FactoryBuilder::Node(const std::string& name, double x, double y)
{
    const auto node = Hall().Nodes().AddNew(name);
    node->SetX(x);
    node->SetY(y);
    return *this;
}

FactoryBuilder& FactoryBuilder::Path(const List<std::string>& points)
{
    // Starting at 1 pairs each point with the one before it: A, B, C give "A-B" and "B-C", and a
    // list of one point or none adds no arc. An unknown name throws, but the arcs made before it
    // stay.
    for (int to = 1; to < points.Count(); ++to) {
        const auto arc = PointNamed(points[to - 1]).Arcs().AddNew(points[to - 1] + '-' + points[to]);
        arc->SetDestination(PointNamed(points[to]));
        arc->SetTwoway(true);
    }
    return *this;
}

FactoryBuilder& FactoryBuilder::Member(const std::string& name, int count, const std::string& agentModel)
{
    const auto agent = MakeRef<models::Agent>(name);
    agent->SetAgentModel(models::AgentModel::FindOrAdd(agentModel));
    auto& groups = _project->Masters().WorkingHourGroups();

    const auto member = MakeRef<models::Member>(name);
    member->SetCount(count);
    member->SetAgent(agent);
    // The first member makes "Team"; later ones join the front group, so all of them share the
    // same working hours.
    member->SetWorkingHourGroup(groups.IsEmpty() ? groups.AddNew("Team") : groups.front());
    _project->Assets().Members().Add(member);
    return *this;
}

FactoryBuilder& FactoryBuilder::Parameter(const std::string& member, const std::string& name, const std::string& value)
{
    const auto property = MakeRef<models::AgentProperty>();
    property->Name = name;
    property->Value = value;

    models::Agent& agent = *MemberNamed(member).Agent();
    auto properties = agent.Properties().value_or(List<Ref<models::AgentProperty>>());
    // An earlier value of the same name is dropped first, so setting a parameter twice leaves only
    // the last value.
    properties.RemoveIf([&](const auto& other) { return other->Name == name; });
    properties.push_back(property);
    agent.SetProperties(properties);
    return *this;
}

FactoryBuilder& FactoryBuilder::Assign(const std::string& member, const std::string& process)
{
    // Reaches only the activities that exist now. A station given to the process afterwards, by
    // AlsoAt or ProcessAlsoAt, does not get the member.
    for (const auto& activity : _project->StationActivities())
        if (activity->Process() == ProcessNamed(process))
            activity->Assignments().Add(models::Share<models::Member>(MemberNamed(member)));
    return *this;
}

FactoryBuilder& FactoryBuilder::Transport(const std::string& fromProcess, const std::string& toProcess,
                                          std::optional<double> seconds, const std::string& member)
{
    const auto move = MakeRef<models::TransportActivity>();
    move->SetEnabled(true);
    move->SetProcess(ProcessNamed(fromProcess));
    // Both ends use the first activity of their process, so further stations of either process are
    // not covered by this move.
    move->SetStation(ActivityOf(fromProcess).Station());
    move->SetNextProcess(ProcessNamed(toProcess));
    move->SetNextStation(ActivityOf(toProcess).Station());
    move->SetTransferTime(seconds);
    if (!member.empty())
        move->Assignments().Add(models::Share<models::Member>(MemberNamed(member)));
    // Added last, so a lookup that throws on the way leaves no half-filled transport in the
    // project.
    _project->TransportActivities().Add(move);
    return *this;
}

models::Product& FactoryBuilder::ProductNamed(const std::string& name) const
{
    return found(_project->GetProductByName(name), name);
}

models::Process& FactoryBuilder::ProcessNamed(const std::string& name) const
{
    // Searches the flows in order, so where two products have a process of the same name, the
    // earlier flow wins.
    for (const auto& flow : _project->ProductionProcesses())
        if (const auto process = models::FindByName(flow->Processes(), name))
            return *process;
    // Always throws, with the same message as the other lookups; the type is spelled out because
    // nullptr gives none to deduce.
    return found<models::Process>(nullptr, name);
}

models::Station& FactoryBuilder::StationNamed(const std::string& name) const
{
    return found(_project->GetStationById(name), name);
}

models::PathPoint& FactoryBuilder::PointNamed(const std::string& name) const
{
    return found(_project->GetPlacementsById(name).As<models::PathPoint>(), name);
}

models::Member& FactoryBuilder::MemberNamed(const std::string& name) const
{
    return found(models::FindByName(_project->Assets().Members(), name), name);
}

models::StationActivity& FactoryBuilder::ActivityOf(const std::string& process) const
{
    const Ptr<models::Process> wanted = ProcessNamed(process);
    const auto doesIt = [&](const auto& activity) { return activity->Process() == wanted; };
    return found<models::StationActivity>(_project->StationActivities().FindIf(doesIt), "activity of " + process);
}

models::ProductionSchedule& FactoryBuilder::Plan()
{
    auto& plans = _project->RenderingCondition().ProductionSchedules();
    return plans.IsEmpty() ? *plans.AddNew() : *plans.front();
}

models::RenderingParameters& FactoryBuilder::Parameters()
{
    models::RenderingCondition& conditions = _project->RenderingCondition();
    // Period and Seed both come through here, so an existing object has to be kept: a new one on
    // each call would lose what the other had set.
    if (!conditions.RenderingParameters())
        conditions.SetRenderingParameters(MakeRef<models::RenderingParameters>());
    return *conditions.RenderingParameters();
}

models::Station& FactoryBuilder::stationOrNew(const std::string& name)
{
    if (const auto known = _project->GetStationById(name))
        return *known;
    models::Station& station = *Hall().Stations().AddNew(name);
    // An index of 3 gives x = 30, so stations that are never placed do not lie on top of each
    // other.
    station.SetX(STATION_PITCH * station.Idx());
    station.SetH(STATION_SIZE);
    station.SetV(STATION_SIZE);
    return station;
}

void FactoryBuilder::addActivity(models::Process& process, const std::string& station, double seconds)
{
    // Each call adds one more activity, which is how a process comes to have several stations.
    const auto activity = MakeRef<models::StationActivity>();
    activity->SetProcess(process);
    activity->SetStation(stationOrNew(station));
    activity->SetWorktime(seconds);
    _project->StationActivities().Add(activity);
}

FactoryBuilder ShelfFactory()
{
    // The drill needs longer than the saw, so once the first shelf arrives after 13 s it never
    // waits: the second is cut at 26 s, while the drill is busy until 50 s.
    return FactoryBuilder("First").Product("Shelf").Step("Cut", "Saw", 13).Step("Bore", "Drill", 37).Order("Shelf", 7);
}

} // namespace quorvik::test
