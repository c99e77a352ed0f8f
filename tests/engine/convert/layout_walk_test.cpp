/*
 * Runs the walk that turns the layouts of a project and its modules into engine stations and
 * nodes, and checks where they land, what ids they get and which inputs stop it. The tests build a
 * document, hand it to a Walk and call run(), which fills the module table before it creates the
 * layouts. Results are read either from the engine model by id, made of layout key, tab and name,
 * or from the conversion's tables by the address of the document object. Positions pass from cells
 * through the cell size and the unit of the run to model coordinates.
 */
#include "engine/convert/assets/asset_tables.h"
#include "engine/convert/conversion.h"
#include "engine/convert/layouts/layout_walk.h"
#include "engine/convert/module_tree.h"
#include "engine/elements/production/stations/station_set.h"
#include "engine/elements/production/stations/work_station.h"
#include "engine/elements/production/work_units/work_unit.h"
#include "engine/elements/transport/devices/maintenance_time.h"
#include "engine/kernel/cpn_location.h"
#include "engine/model/cpn_model.h"
#include "models/document/document.h"
#include "support/errors.h"

#include <gmock/gmock.h>

namespace quorvik::engine::convert {
namespace {

using testing::ElementsAre;

// Position and size count in cells of the layout, not in a unit of length; the cell size comes in
// during the walk. The layout owns the new station, so the returned reference lasts as long as the
// layout does.
models::Station& stationAt(models::Layout& layout, const std::string& name, double x, double y, double h, double v)
{
    models::Station& station = *layout.Stations().AddNew(name);
    station.SetX(x);
    station.SetY(y);
    station.SetH(h);
    station.SetV(v);
    return station;
}

/// The walk over the layouts of a project, as the pipeline starts it.
struct Walk
{
    // The model's settings depend on the project, so project has to be declared before model. The
    // initializer reads the member and not the parameter, which has been moved from by then.
    explicit Walk(Ref<models::Project> walked) : project(std::move(walked)), model(settings(*project)) {}

    // Takes the finest unit found in the module tree, so the model has its unit before a layout is
    // converted. A tree that places a project inside itself already throws here, in the
    // constructor.
    static ModelSettings settings(const models::Project& project)
    {
        ModelSettings settings;
        settings.UnitOfLength = getUnitOfLength(project);
        return settings;
    }
    void run()
    {
        // The layouts get their keys here, and the station and node ids of the next step begin
        // with those keys.
        createModuleTable(conversion, *project);
        // The two zeros put the top project at the origin; a module's project is shifted by the
        // place of its module and of the layout carrying it.
        createLayouts(conversion, *project, 0, 0);
    }
    Ptr<Station> station(const std::string& id) const { return model.GetStation(Symbol(id)); }

    Ref<models::Project> project;
    CpnModel model;
    AssetTables assets;
    // Declared last because it is built from the three members above it.
    Conversion conversion{*project, model, assets};
};

TEST(LayoutWalk, PlacesAModuleByTheLayoutThatCarriesIt)
{
    const auto plant = MakeRef<models::Project>("Plant");
    plant->Layouts().AddNew("Hall");
    models::Layout& yard = *plant->Layouts().AddNew("Yard");
    const auto cell = MakeRef<models::Project>("Cell");
    models::Layout& floor = *cell->Layouts().AddNew("Floor");
    models::Station& robot = stationAt(floor, "Robot", 0, 0, 2, 2);
    const Ref<models::Module> module = plant->Modules().AddNew("Cell");
    module->SetProject(cell);
    module->SetLayout(&yard);
    module->SetX(10);
    module->SetY(5);

    Walk walk(plant);
    walk.run();
    const Ptr<Station> engineRobot = walk.station("1.0\tRobot");
    ASSERT_TRUE(engineRobot);
    EXPECT_EQ(walk.conversion.StationTable.At(&robot), engineRobot);
    EXPECT_EQ(engineRobot->LayoutId(), "1.0"_sym);
    // The robot covers cells 0 to 2, so its centre is at 1 in the module; the module's 10 and 5
    // make that 11 and 6.
    EXPECT_EQ(engineRobot->Location()->X(), 11);
    EXPECT_EQ(engineRobot->Location()->Y(), 6);
    // The views find the station in the module's own coordinates.
    double x = engineRobot->Location()->X();
    double y = engineRobot->Location()->Y();
    // Changes x and y in place, taking the layout's origin off again: 11 - 10 and 6 - 5.
    walk.model.UpdateToPositionInLayout("1.0"_sym, x, y);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 1);
}

TEST(LayoutWalk, HandsTheViewsTheOriginInModelUnits)
{
    const auto plant = MakeRef<models::Project>("Plant");
    models::Layout& hall = *plant->Layouts().AddNew("Hall");
    hall.SetCellSize(2);
    hall.Geometry()->X = 3;
    models::Station& press = stationAt(hall, "Press", 1, 1, 1, 1);

    Walk walk(plant);
    walk.run();
    const Ptr<Station> enginePress = walk.conversion.StationTable.At(&press);
    // The layout's origin counts in cells as well. The centre of the press is 1.5 cells, or 3
    // metres, and the origin of 3 cells adds 6.
    EXPECT_EQ(enginePress->Location()->X(), 9);
    double x = enginePress->Location()->X();
    double y = enginePress->Location()->Y();
    // The origin taken off must be the scaled 6 and not the 3 of the document, which would leave x
    // at 6.
    walk.model.UpdateToPositionInLayout("0"_sym, x, y);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 3);
}

TEST(LayoutWalk, ScalesALayoutToTheFinestUnitOfTheRun)
{
    const auto plant = MakeRef<models::Project>("Plant");
    models::Layout& hall = *plant->Layouts().AddNew("Hall");
    hall.SetCellSize(0.5);
    hall.SetGeometry(nullptr); // lies at the origin
    models::Node& node = *hall.Nodes().AddNew("N");
    node.SetX(3);
    node.SetY(1);
    node.SetStandby(3);
    // This otherwise empty layout makes centimetres the unit of the run, so the metres of Hall are
    // multiplied by 100.
    plant->Layouts().AddNew("Lab")->SetUnit(models::UnitOfLength::cm);

    Walk walk(plant);
    walk.run();
    const CvNode& converted = *walk.conversion.CvNodes.At(&node);
    EXPECT_EQ(converted.Id, "0\tN"_sym);
    // A node stands in the middle of its cell: (3 + 0.5) * 0.5 m is 1.75 m, or 175 cm. Likewise (1
    // + 0.5) * 0.5 m gives 75.
    EXPECT_EQ(converted.X, 175);
    EXPECT_EQ(converted.Y, 75);
    // A count of vehicles, not a length, so the scaling leaves it alone.
    EXPECT_EQ(converted.Standby, 3);
    EXPECT_EQ(walk.model.GetLocation("0\tN"_sym)->X(), 175);
}

TEST(Stations, StandAtTheCentreOfTheirCellsInModelUnits)
{
    const auto plant = MakeRef<models::Project>("Plant");
    models::Layout& hall = *plant->Layouts().AddNew("Hall");
    hall.SetCellSize(0.5);
    models::Station& s1 = stationAt(hall, "S1", 2, 4, 3, 2);

    Walk walk(plant);
    walk.run();
    const Ptr<Station> engineS1 = walk.conversion.StationTable.At(&s1);
    // Half the size is added before scaling: (2 + 3 / 2) * 0.5 is 1.75, and (4 + 2 / 2) * 0.5 is
    // 2.5.
    EXPECT_EQ(engineS1->Location()->X(), 1.75);
    EXPECT_EQ(engineS1->Location()->Y(), 2.5);
}

TEST(LayoutWalk, PlansTheMaintenanceOnceForAProjectOfTwoLayouts)
{
    const auto plant = MakeRef<models::Project>("Plant");
    stationAt(*plant->Layouts().AddNew("Hall"), "S1", 0, 0, 1, 1).SetParallel(2);
    // Planning once per layout would give the units of S1 a second maintenance time because of
    // this layout.
    plant->Layouts().AddNew("Yard");
    plant->SetDesc("$$MAINTENANCEPLANS\nS1,0001/01/01 08:00,0001/01/01 09:00,1,2");

    Walk walk(plant);
    walk.run();
    const List<Ptr<WorkUnit>>& units = walk.model.GetWorkStation("0\tS1"_sym)->WorkUnits();
    // The plan names the station, and both of its parallel units receive it.
    ASSERT_EQ(units.Count(), 2);
    for (const Ptr<WorkUnit> unit : units) {
        ASSERT_EQ(unit->MaintenanceTimes().Count(), 1);
        const MaintenanceTime& time = *unit->MaintenanceTimes()[0];
        EXPECT_EQ(time.Id, "mp.0"_sym);
        // Seconds from midnight of the first day: 8 * 3600, and 9 * 3600 for the end.
        EXPECT_EQ(time.Start, 28800);
        EXPECT_EQ(time.End, 32400);
        EXPECT_EQ(time.Periodicity, 1);
        EXPECT_EQ(time.FinishMode, FinishMode::ContinueUntilCompleted);
    }
}

TEST(Stations, BecomeWorkStationsOrStationSetsByTheirUnits)
{
    const auto plant = MakeRef<models::Project>("Plant");
    models::Layout& hall = *plant->Layouts().AddNew("Hall");
    stationAt(hall, "Store", 0, 0, 1, 1).SetParallel(0);
    stationAt(hall, "Press", 0, 0, 1, 1).SetParallel(3);
    models::Station& saw = stationAt(hall, "Saw", 0, 0, 1, 1);
    saw.SetDesc("Band saw");
    saw.SetInputBufferSize(0);
    stationAt(hall, "Drill", 0, 0, 1, 1).SetDesc("");

    Walk walk(plant);
    walk.run();
    // Zero parallel units make a station set, which is not found among the work stations; one or
    // more make a work station with that many units.
    EXPECT_TRUE(walk.model.GetStationSet("0\tStore"_sym));
    EXPECT_FALSE(walk.model.GetWorkStation("0\tStore"_sym));
    EXPECT_EQ(walk.model.GetWorkStation("0\tPress"_sym)->WorkUnits().Count(), 3);
    const Ptr<WorkStation> engineSaw = walk.model.GetWorkStation("0\tSaw"_sym);
    EXPECT_EQ(engineSaw->WorkUnits().Count(), 1);
    EXPECT_EQ(engineSaw->Name(), "Band saw"_sym);
    // The description replaces the name shown, while the output id keeps the station's name from
    // the document.
    EXPECT_EQ(engineSaw->OutputId(), "Saw"_sym);
    // An empty description is a name too.
    EXPECT_EQ(walk.station("0\tDrill")->Name(), ""_sym);
    // Store had no description set at all, so its own name stands in.
    EXPECT_EQ(walk.station("0\tStore")->Name(), "Store"_sym);
}

TEST(Stations, OfOneNameOnALayoutStopTheConversion)
{
    const auto plant = MakeRef<models::Project>("Plant");
    models::Layout& hall = *plant->Layouts().AddNew("Hall");
    stationAt(hall, "Press", 0, 0, 1, 1);
    stationAt(hall, "Press", 4, 0, 1, 1);
    Walk walk(plant);
    // Both would get the id "0\tPress"; their different positions do not tell them apart.
    EXPECT_THROW(walk.run(), Error);
}

TEST(Stations, OfOneNameOnTwoLayoutsAreTwoStations)
{
    const auto plant = MakeRef<models::Project>("Plant");
    stationAt(*plant->Layouts().AddNew("Hall"), "Press", 0, 0, 1, 1).SetParallel(0);
    stationAt(*plant->Layouts().AddNew("Yard"), "Press", 0, 0, 1, 1);
    Walk walk(plant);
    walk.run();
    // The layout key in front keeps the ids apart, even though one becomes a station set and the
    // other a work station.
    EXPECT_TRUE(walk.model.GetStationSet("0\tPress"_sym));
    EXPECT_TRUE(walk.model.GetWorkStation("1\tPress"_sym));
}

TEST(Stations, OfOneModulePlacedTwiceStopTheConversion)
{
    const auto plant = MakeRef<models::Project>("Plant");
    const auto cell = MakeRef<models::Project>("Cell");
    stationAt(*cell->Layouts().AddNew("Floor"), "Robot", 0, 0, 1, 1);
    for (int i = 0; i < 2; ++i) {
        const Ref<models::Module> module = plant->Modules().AddNew("Cell");
        module->SetProject(cell);
        // A fresh layout for each placement, so the clash comes from the shared project and not
        // from two modules on one layout.
        module->SetLayout(plant->Layouts().AddNew("Hall " + std::to_string(i)).Get());
    }
    // The module's layout is one object with one key, so both placements make the same station.
    Walk walk(plant);
    EXPECT_EQ(test::ErrorOf([&] { walk.run(); }),
              "The project Cell is placed by two modules; each module needs a project of its own.");
}

TEST(LayoutWalk, NamesThePortsThatLieOnANode)
{
    const auto plant = MakeRef<models::Project>("Plant");
    models::Layout& hall = *plant->Layouts().AddNew("Hall");
    models::Node& node = *hall.Nodes().AddNew("N");
    for (const char* name : {"Saw", "Drill"}) {
        models::Port& port = *stationAt(hall, name, 0, 4, 1, 1).Ports().AddNew(std::string(name) + "-in");
        port.SetY(-1);
        port.SetPn(&node);
    }
    Walk walk(plant);
    walk.run();
    // The ids stand in the order in which the stations were added, each led by the layout key.
    EXPECT_THAT(walk.conversion.CvNodes.At(&node)->MappedPortIds, ElementsAre("0\tSaw-in"_sym, "0\tDrill-in"_sym));
}

} // namespace
} // namespace quorvik::engine::convert
