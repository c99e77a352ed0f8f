#pragma once

#include "models/document/document.h"

#include <string>

namespace quorvik::test {

/// Makes a small factory that runs, on one layout named "Hall":
///
///     FactoryBuilder factory;
///     factory.Product("Shelf").Step("Cut", "Saw", 13).Step("Bore", "Drill", 37).Order("Shelf", 7);
///     const auto project = factory.Build();
///
/// Everything is named, and a station is made when it is first named. For what the builder has no word for, edit the
/// objects that the lookups hand out.
class FactoryBuilder
{
public:
    explicit FactoryBuilder(const std::string& name = "Factory");

    /// Begins the flow of a new product. The flows are named "Flow", "Flow2" and so on.
    FactoryBuilder& Product(const std::string& name);
    /// Appends a process, which takes one part from the step before it, or the raw part "<process>-raw".
    /// The latest step finishes the product; the others make the part "<process>-out".
    FactoryBuilder& Step(const std::string& process, const std::string& station, double seconds);
    /// Lets another station do the latest step as well.
    FactoryBuilder& AlsoAt(const std::string& station, double seconds);
    /// Lets another station do the named process as well, as a side process that the latest step is fed by.
    FactoryBuilder& ProcessAlsoAt(const std::string& process, const std::string& station, double seconds);
    /// Adds a side process that makes a part from raw material; the latest step takes `quantity` of it.
    FactoryBuilder& FedBy(const std::string& process, const std::string& station, double seconds, int quantity = 1);

    /// Adds a goal and one order for the whole quantity to the first plan.
    FactoryBuilder& Order(const std::string& product, int quantity);
    FactoryBuilder& Period(int seconds);
    /// The seed is not stored, so it survives neither saving nor cloning.
    FactoryBuilder& Seed(int seed);

    /// The input buffer counts the part on the machine. An absent size is unlimited.
    FactoryBuilder& Buffers(const std::string& station, std::optional<int> input, std::optional<int> output);
    FactoryBuilder& Place(const std::string& station, double x, double y);
    FactoryBuilder& Port(const std::string& station, const std::string& name, double x = 0, double y = 0);
    FactoryBuilder& Node(const std::string& name, double x, double y);
    /// Joins the ports and nodes in order, by two-way arcs named "<from>-<to>".
    FactoryBuilder& Path(const List<std::string>& points);

    /// Adds `count` resources of an agent model to the team "Team", which works around the clock.
    FactoryBuilder& Member(const std::string& name, int count = 1, const std::string& agentModel = "Worker_Standard");
    /// Sets a parameter of the member's agent.
    FactoryBuilder& Parameter(const std::string& member, const std::string& name, const std::string& value);
    /// Lets the member do the process, at every station that has it.
    FactoryBuilder& Assign(const std::string& member, const std::string& process);
    /// Moves the parts between the first stations of two processes, by the member if one is named.
    FactoryBuilder& Transport(const std::string& fromProcess, const std::string& toProcess,
                              std::optional<double> seconds, const std::string& member = {});

    /// The live project. The builder may go on changing it.
    Ref<models::Project> Build() const { return _project; }

    // The lookups throw for an unknown name.
    models::Layout& Hall() const { return *_project->Layouts().front(); }
    models::Product& ProductNamed(const std::string& name) const;
    models::Process& ProcessNamed(const std::string& name) const;
    models::Station& StationNamed(const std::string& name) const;
    models::PathPoint& PointNamed(const std::string& name) const;
    models::Member& MemberNamed(const std::string& name) const;
    /// The first activity of the process.
    models::StationActivity& ActivityOf(const std::string& process) const;
    /// The first plan and the run parameters, made when they are missing.
    models::ProductionSchedule& Plan();
    models::RenderingParameters& Parameters();

private:
    models::Station& stationOrNew(const std::string& name);
    void addActivity(models::Process& process, const std::string& station, double seconds);

    Ref<models::Project> _project;
    Ptr<models::Process> _latestStep;
};

/// Seven shelves, cut at the saw in 13 s and bored at the drill in 37 s: done after 13 + 7 x 37 = 272 s.
FactoryBuilder ShelfFactory();

} // namespace quorvik::test
