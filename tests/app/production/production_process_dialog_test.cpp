/*
 * Tests production processes ("flows") at three levels: the rules that link, delete, sort and name
 * them, the copying of a flow with or without its activities and stations, and the dialog that
 * offers all this. Nearly all tests start from twoFlows(), whose fixed order lets them find new
 * objects by index: copies are appended after the originals. The copy tests pass a map from source
 * process to copy, which shows what was copied. The dialog tests open a project first, then toggle
 * the dialog and compare its rows and boxes with the model.
 */
#include "app/controls/dialog_floating_content.h"
#include "app/controls/ex_text_box.h"
#include "app/controls/texts.h"
#include "app/layout/floor_fixture.h"
#include "app/production/production_process_copy.h"
#include "app/production/production_process_dialog.h"
#include "support/factory_builder.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace quorvik::testing {
namespace {

using app::ProductionProcessDialog;
using app::ProductionProcessRow;
using app::SortDirection;
namespace ProcessRules = app::ProductionProcessRules;
namespace ProcessCopy = app::ProductionProcessCopy;

// Makes a missing text differ from an empty one in a failure message and in comparisons.
std::string textOrNone(const models::OptionalText& text)
{
    return text.value_or("<none>");
}

std::vector<std::string> namesOf(const std::vector<ProductionProcessRow>& rows)
{
    std::vector<std::string> names;
    for (const ProductionProcessRow& row : rows)
        names.push_back(row->ProductionProcessName.toStdString());
    return names;
}

/// Two products in two production processes: Car (Cut at F1, Weld at F2) and Van (Paint at F3), each with a goal
/// and an order in the plan.
test::FactoryBuilder twoFlows()
{
    // The flows come out named "Flow" and "Flow2", and the station activities stand in the order
    // Cut, Weld, Paint. Tests below rely on this: the first copied activity is at index 3.
    test::FactoryBuilder factory;
    factory.Product("Car").Step("Cut", "F1", 10).Step("Weld", "F2", 20).Order("Car", 3);
    factory.Product("Van").Step("Paint", "F3", 30).Order("Van", 2);
    return factory;
}

// Throws when nothing matches, so callers can dereference the result without a check of their own.
Ref<models::ProductionProcess> flowNamed(const models::Project& project, const std::string& name)
{
    const auto found = project.ProductionProcesses().FindIf([&](const auto& one) { return one->Name() == name; });
    if (!found)
        throw Error("no flow " + name);
    return found;
}

TEST(ProductionProcessRules, UnlinkingAProductDropsItsGoalsAndOrdersOnlyWhenNoFlowMakesItAnyMore)
{
    test::FactoryBuilder factory = twoFlows();
    const Ref<models::Project> project = factory.Build();
    const Ref<models::ProductionProcess> car = flowNamed(*project, "Flow");
    const Ref<models::ProductionProcess> van = flowNamed(*project, "Flow2");
    const Ref<models::Product> product = Share(Ptr<models::Product>(&factory.ProductNamed("Car")));
    models::ProductionSchedule& plan = factory.Plan();

    // Flow2 starts with Van alone; linking Car twice must bring it to 2 products, not 3.
    ProcessRules::LinkProduct(*van, product);
    ProcessRules::LinkProduct(*van, product);
    EXPECT_EQ(van->Products().Count(), 2) << "a product is listed once";

    // Car is now made by Flow2 only, so its goal and order stay. The second unlinking removes its
    // last maker, and of the two goals and two orders just Van's remain.
    ProcessRules::UnlinkProduct(*project, *car, *product);
    EXPECT_FALSE(car->Products().Contains(product));
    EXPECT_EQ(plan.Goals().Count(), 2) << "Flow2 still makes cars";
    EXPECT_EQ(plan.Orders().Count(), 2);

    ProcessRules::UnlinkProduct(*project, *van, *product);
    ASSERT_EQ(plan.Goals().Count(), 1);
    EXPECT_EQ(textOrNone(plan.Goals()[0]->Product()->Name()), "Van");
    ASSERT_EQ(plan.Orders().Count(), 1);
    EXPECT_EQ(textOrNone(plan.Orders()[0]->Product()->Name()), "Van");
}

TEST(ProductionProcessRules, DeletingAFlowTakesItsActivitiesAndKeepsTransportsThatStillLeadElsewhere)
{
    test::FactoryBuilder factory = twoFlows();
    const Ref<models::Project> project = factory.Build();
    models::Process& cut = factory.ProcessNamed("Cut");
    models::Process& weld = factory.ProcessNamed("Weld");
    models::Process& paint = factory.ProcessNamed("Paint");
    // Both transports run between the same stations, F1 and F2, so only their processes can decide
    // which one survives the deletion.
    const auto transport = [&](models::Process& from, models::Process& to) {
        auto activity = MakeRef<models::TransportActivity>();
        activity->SetProcess(from);
        activity->SetNextProcess(to);
        activity->SetStation(factory.StationNamed("F1"));
        activity->SetNextStation(factory.StationNamed("F2"));
        project->TransportActivities().Add(activity);
        return activity;
    };
    // Cut to Weld has both ends inside Flow and goes with it. Weld to Paint still has an end in
    // Flow2, so it stays and merely loses its starting process.
    transport(cut, weld);
    const Ref<models::TransportActivity> across = transport(weld, paint);

    ProcessRules::DeleteProductionProcess(*project, *flowNamed(*project, "Flow"));

    ASSERT_EQ(project->ProductionProcesses().Count(), 1);
    ASSERT_EQ(project->TransportActivities().Count(), 1) << "the hop within the flow goes";
    EXPECT_EQ(project->TransportActivities()[0], across);
    EXPECT_FALSE(across->Process());
    EXPECT_EQ(across->NextProcess().Get(), &paint);
    // Of the three activities, those of Cut and Weld go with their processes; Paint's is left.
    ASSERT_EQ(project->StationActivities().Count(), 1);
    EXPECT_EQ(project->StationActivities()[0]->Process().Get(), &paint);
}

TEST(ProductionProcessRules, SortingAColumnAgainTurnsItsOrderAndEqualKeysKeepTheirPlaces)
{
    // The visibility numbers are 0 for hidden, 1 for one box and 2 for expanded, which is also the
    // order the status column sorts by.
    const auto row = [](const char* name, const char* desc, int visibility) {
        auto one = std::make_shared<app::ProductionProcessPart>();
        one->ProductionProcessName = QString::fromLatin1(name);
        one->Desc = QString::fromLatin1(desc);
        one->Visibility = visibility;
        return one;
    };
    const std::vector<ProductionProcessRow> rows = {row("b", "x", 2), row("a", "", 0), row("c", "x", 1),
                                                    row("B", "y", 0)};
    // SortRows takes the direction of the last sort and turns it in place: None becomes Ascending,
    // then Descending, then Ascending again. The caller has to keep the variable between calls.
    SortDirection direction = SortDirection::None;
    EXPECT_EQ(namesOf(ProcessRules::SortRows(rows, app::ProductionProcessColumn::NAME, direction)),
              (std::vector<std::string>{"a", "b", "B", "c"}));
    EXPECT_EQ(direction, SortDirection::Ascending);
    // "b" and "B" are neighbours but not equal keys: equal ones would keep their row order in both
    // directions, while here the pair is reversed too.
    EXPECT_EQ(namesOf(ProcessRules::SortRows(rows, app::ProductionProcessColumn::NAME, direction)),
              (std::vector<std::string>{"c", "B", "b", "a"}));
    EXPECT_EQ(direction, SortDirection::Descending);
    ProcessRules::SortRows(rows, app::ProductionProcessColumn::NAME, direction);
    EXPECT_EQ(direction, SortDirection::Ascending);

    // The row list itself stays as it was, so this sort starts from b, a, c, B again. The hidden
    // rows a and B tie at 0 and keep that order.
    direction = SortDirection::None;
    EXPECT_EQ(namesOf(ProcessRules::SortRows(rows, app::ProductionProcessColumn::STATUS, direction)),
              (std::vector<std::string>{"a", "B", "c", "b"}))
        << "hidden, one box, expanded; the two hidden ones in their order";
    // Starting from Descending, the sort turns to ascending: a has no description, b and c share
    // "x" and keep their order, B has "y".
    direction = SortDirection::Descending;
    EXPECT_EQ(namesOf(ProcessRules::SortRows(rows, app::ProductionProcessColumn::DESCRIPTION, direction)),
              (std::vector<std::string>{"a", "b", "c", "B"}))
        << "an empty description first";
    // A column without a sort rule leaves both the rows and the direction untouched.
    direction = SortDirection::Ascending;
    EXPECT_EQ(namesOf(ProcessRules::SortRows(rows, QStringLiteral("Setting"), direction)), namesOf(rows));
    EXPECT_EQ(direction, SortDirection::Ascending);
}

TEST(ProductionProcessRules, ANameIsTakenOnlyByAnotherFlowAsTheModelWouldStoreIt)
{
    const Ref<models::Project> project = twoFlows().Build();
    std::vector<ProductionProcessRow> rows;
    // The name check works on the dialog's rows, not on the project, so rows are made for both
    // flows here.
    for (const auto& flow : project->ProductionProcesses())
        rows.push_back(ProcessRules::MakeRow(flow));
    const app::ProductionProcessPart& first = *rows[0];
    EXPECT_FALSE(ProcessRules::IsNameTaken(rows, first, QStringLiteral("Flow"))) << "its own name";
    EXPECT_TRUE(ProcessRules::IsNameTaken(rows, first, QStringLiteral("Flow2")));
    EXPECT_FALSE(ProcessRules::IsNameTaken(rows, first, QStringLiteral("flow2"))) << "names differ by case";
    EXPECT_TRUE(ProcessRules::IsNameTaken(rows, first, QStringLiteral(" Flow2 "))) << "stored trimmed, it would clash";
}

// Copying

class ProductionProcessCopying : public ::testing::Test
{
protected:
    // Members are initialised in the order they are declared: the project needs the factory, and
    // the flow needs the project. Reordering them would read an object not yet built.
    test::FactoryBuilder factory = twoFlows();
    Ref<models::Project> project = factory.Build();
    Ref<models::ProductionProcess> car = flowNamed(*project, "Flow");

    // Copied processes keep their names, so a copy can be found by its source's name within the
    // new flow.
    Ref<models::Process> copied(const models::ProductionProcess& copy, const std::string& name) const
    {
        const auto found = copy.Processes().FindIf([&](const auto& process) { return process->Name() == name; });
        if (!found)
            throw Error("no copy of " + name);
        return found;
    }
};

TEST_F(ProductionProcessCopying, TheCopyTakesTheFirstFreeNameOfTheSourceNameAndANumber)
{
    // The number starts at 0 and is put behind the whole source name. "Flow0" is taken here, so
    // the first copy is "Flow1"; copying that one tries "Flow1" with 0, which gives "Flow10".
    project->ProductionProcesses().AddNew("Flow0");
    ProcessCopy::ProcessMap processes;
    const Ref<models::ProductionProcess> first = ProcessCopy::CopyProductionProcess(*project, *car, processes);
    EXPECT_EQ(textOrNone(first->Name()), "Flow1");
    const Ref<models::ProductionProcess> second = ProcessCopy::CopyProductionProcess(*project, *first, processes);
    EXPECT_EQ(textOrNone(second->Name()), "Flow10");
    EXPECT_EQ(project->ProductionProcesses().back(), second);
}

TEST_F(ProductionProcessCopying, AShiftedCopyOfEachProcessKeepsItsLinksAndSharesOneCopyOfEachPart)
{
    models::Process& cut = factory.ProcessNamed("Cut");
    models::Process& weld = factory.ProcessNamed("Weld");
    cut.SetX(10);
    cut.SetY(20);
    cut.SetWorktime(7);
    cut.SetFrequency(std::string("2"));
    // This part is what Cut hands on to Weld. Weld gets a hand-made input with the same part
    // below, so that the part is met twice during the copy and a second copy of it would show.
    const Ptr<models::Part> bolt = cut.Outputs()[0]->Materials()[0]->Part();
    bolt->SetId(std::string("P-01"));
    bolt->SetName(std::string("Bolt"));
    const auto takesBolt = MakeRef<models::InOut>();
    takesBolt->Materials().Add(MakeRef<models::Material>(bolt));
    weld.Inputs().Add(takesBolt);

    ProcessCopy::ProcessMap processes;
    const Ref<models::ProductionProcess> copy = ProcessCopy::CopyProductionProcess(*project, *car, processes);
    const Ref<models::Process> cutCopy = copied(*copy, "Cut");
    const Ref<models::Process> weldCopy = copied(*copy, "Weld");
    // The map is keyed by the source process and holds its copy; links between processes can be
    // checked against it.
    EXPECT_EQ(processes.at(&cut), cutCopy);
    EXPECT_EQ(processes.at(&weld), weldCopy);
    // A copy is shifted by 150 to the right and 50 down: 10 becomes 160 and 20 becomes 70.
    EXPECT_EQ(cutCopy->X(), 160);
    EXPECT_EQ(cutCopy->Y(), 70);
    EXPECT_EQ(cutCopy->Worktime(), 7);
    EXPECT_EQ(textOrNone(cutCopy->Frequency()), "2");
    // The id is made anew from the new flow's name and the copy's own index, not carried over from
    // the source.
    EXPECT_EQ(textOrNone(cutCopy->Id()), "Flow0:" + std::to_string(cutCopy->Idx()));
    ASSERT_EQ(copy->Products().Count(), 1);
    // Products are shared: the copy lists the same object, unlike processes and parts, which are
    // duplicated.
    EXPECT_EQ(copy->Products()[0], car->Products()[0]);

    ASSERT_EQ(cutCopy->Outputs().Count(), 1);
    const Ref<models::InOut> link = cutCopy->Outputs()[0];
    EXPECT_EQ(link->Destination(), weldCopy);
    const Ptr<models::Part> boltCopy = link->Materials()[0]->Part();
    // Part numbers start at 1, where flow names start at 0, and are appended as text: "P-01"
    // becomes "P-011" and "Bolt" becomes "Bolt1".
    EXPECT_EQ(textOrNone(boltCopy->Id()), "P-011");
    EXPECT_EQ(textOrNone(boltCopy->Name()), "Bolt1");
    // The inner search returns a material or nothing, which the outer one uses as its yes or no.
    // Comparing part objects, not names, is what proves that both ends share one copy.
    const auto takes = weldCopy->Inputs().FindIf([&](const auto& input) {
        return input->Materials().FindIf([&](const auto& material) { return material->Part() == boltCopy; });
    });
    EXPECT_TRUE(takes) << "the weld copy takes the same part copy";
    EXPECT_TRUE(weldCopy->IsFinal());
}

TEST_F(ProductionProcessCopying, TheFinalOutputKeepsItsProductionAndLinksLeavingTheFlowLoseTheirEnd)
{
    models::Process& weld = factory.ProcessNamed("Weld");
    // Each call makes a new copy with an empty map, so a change made to Weld between two calls
    // shows in the second result.
    const auto finalProductionOfCopy = [&] {
        ProcessCopy::ProcessMap processes;
        return copied(*ProcessCopy::CopyProductionProcess(*project, *car, processes), "Weld")->GetFinalProduction();
    };
    weld.SetFinalProduction(5);
    EXPECT_EQ(finalProductionOfCopy(), 5);
    // A material without a part stands for the finished product. With its production cleared, the
    // copy reports 1 instead of the 5 set above.
    for (const auto& output : weld.Outputs())
        for (const auto& material : output->Materials())
            if (!material->Part())
                material->SetProduction(std::nullopt);
    EXPECT_EQ(finalProductionOfCopy(), 1);

    models::Process& paint = factory.ProcessNamed("Paint");
    // Paint belongs to Flow2 and gets no copy, so an output leading to it has nowhere to point.
    // The copy of Weld must not keep a link into the other flow, and stays final.
    weld.Connect(paint);
    ProcessCopy::ProcessMap processes;
    const Ref<models::Process> weldCopy =
        copied(*ProcessCopy::CopyProductionProcess(*project, *car, processes), "Weld");
    EXPECT_TRUE(weldCopy->IsFinal());
    EXPECT_TRUE(
        std::ranges::none_of(weldCopy->Outputs(), [](const auto& output) { return bool(output->Destination()); }));
}

TEST_F(ProductionProcessCopying, ProductVariantsStayBehind)
{
    models::Process& cut = factory.ProcessNamed("Cut");
    // Adding a product to Cut creates a variant, a third process in the flow that has a product
    // set. The copy takes just Cut and Weld, and the map gets no entry for the variant.
    cut.Add(car->Products()[0]);
    ASSERT_EQ(car->Processes().Count(), 3);
    ProcessCopy::ProcessMap processes;
    const Ref<models::ProductionProcess> copy = ProcessCopy::CopyProductionProcess(*project, *car, processes);
    EXPECT_EQ(copy->Processes().Count(), 2);
    EXPECT_EQ(processes.size(), 2U);
    EXPECT_TRUE(std::ranges::none_of(copy->Processes(), [](const auto& process) { return bool(process->Product()); }));
}

TEST_F(ProductionProcessCopying, CopyingWithActivitiesUsesTheSameStationsAndLeavesOutTheStartConditions)
{
    models::StationActivity& cut = factory.ActivityOf("Cut");
    // Set so that its absence from the copy means something; the headcount next to it shows that
    // other values do come along.
    cut.SetActivation(std::string("WIP<3"));
    cut.SetHeadcount(2);
    const Ref<models::TransportActivity> hop = MakeRef<models::TransportActivity>();
    hop->SetProcess(factory.ProcessNamed("Cut"));
    hop->SetNextProcess(factory.ProcessNamed("Weld"));
    hop->SetStation(factory.StationNamed("F1"));
    hop->SetNextStation(factory.StationNamed("F2"));
    hop->SetTransferTime(4);
    project->TransportActivities().Add(hop);

    const Ref<models::ProductionProcess> copy = ProcessCopy::CopyWithActivities(*project, *car);
    // Three activities existed; Cut's and Weld's are copied and Paint's is not, which makes 5. The
    // copies follow the source order, so index 3 is Cut's.
    ASSERT_EQ(project->StationActivities().Count(), 5);
    const Ref<models::StationActivity> cutCopy = project->StationActivities()[3];
    EXPECT_EQ(cutCopy->Process(), copied(*copy, "Cut"));
    EXPECT_EQ(cutCopy->Station().Get(), &factory.StationNamed("F1"));
    EXPECT_EQ(cutCopy->Headcount(), 2);
    EXPECT_FALSE(cutCopy->Activation());
    ASSERT_EQ(project->TransportActivities().Count(), 2);
    const Ref<models::TransportActivity> hopCopy = project->TransportActivities()[1];
    // The copied hop leads to the copied Weld, while the original one still joins the original
    // processes.
    EXPECT_EQ(hopCopy->NextProcess(), copied(*copy, "Weld"));
    EXPECT_EQ(hopCopy->TransferTime(), 4);
}

TEST_F(ProductionProcessCopying, ToolingActivitiesComeAlongWholeButOnesWithoutATooling)
{
    auto jig = MakeRef<models::Tooling>(std::string("Jig"));
    project->Assets().Toolings().Add(jig);
    models::StationActivity& cut = factory.ActivityOf("Cut");
    const Ref<models::ToolingActivity> fitting = MakeRef<models::ToolingActivity>();
    fitting->SetTooling(jig.Get());
    fitting->SetQuantity(3);
    fitting->SetHeadcount(1);
    fitting->SetActivation(std::string("WIP<2"));
    cut.ToolingActivities().Add(fitting);
    // This second tooling activity names no tooling and is left out, so two activities at the
    // source become one in the copy.
    cut.ToolingActivities().Add(MakeRef<models::ToolingActivity>());

    ProcessCopy::CopyWithActivities(*project, *car);
    const Ref<models::StationActivity> cutCopy = project->StationActivities()[3];
    ASSERT_EQ(cutCopy->ToolingActivities().Count(), 1);
    const Ref<models::ToolingActivity> fittingCopy = cutCopy->ToolingActivities()[0];
    // The activity is a new object, but its tooling is the project's own jig: the asset is
    // referred to and not duplicated.
    EXPECT_NE(fittingCopy.Get(), fitting.Get());
    EXPECT_EQ(fittingCopy->Tooling().Get(), jig.Get());
    EXPECT_EQ(fittingCopy->Quantity(), 3);
    EXPECT_EQ(fittingCopy->Headcount(), 1);
    EXPECT_EQ(fittingCopy->Activation(), std::string("WIP<2")) << "a tooling keeps its own start condition";
}

TEST_F(ProductionProcessCopying, CopyingWithStationsPutsNewStationsAndPortsIntoTheFirstLayout)
{
    // Each station gets one port, so the names and number of the copied ports can be checked
    // together with the stations.
    factory.Port("F1", "P1").Port("F2", "P2").Port("F3", "P3");
    models::StationActivity& cut = factory.ActivityOf("Cut");
    cut.SetActivation(std::string("WIP<3"));
    const auto hop = [&](const char* to, const char* nextProcess) {
        auto activity = MakeRef<models::TransportActivity>();
        activity->SetProcess(factory.ProcessNamed("Cut"));
        activity->SetNextProcess(factory.ProcessNamed(nextProcess));
        activity->SetStation(factory.StationNamed("F1"));
        activity->SetNextStation(factory.StationNamed(to));
        project->TransportActivities().Add(activity);
    };
    hop("F2", "Weld");
    hop("F3", "Weld"); // F3 does no work of this flow, so this hop has no station copy to lead to

    const Ref<models::ProductionProcess> copy = ProcessCopy::CopyWithStations(*project, *car);
    models::Layout& hall = factory.Hall();
    // Three stations plus copies of F1 and F2, where Flow works, make 5. F3 gets no copy; the new
    // stations stand at index 3 and 4 in the order of their sources.
    ASSERT_EQ(hall.Stations().Count(), 5);
    const Ref<models::Station> f1Copy = hall.Stations()[3];
    EXPECT_EQ(textOrNone(f1Copy->Name()), "F1_1");
    // Station copies move by 5, far less than the 150 by which process boxes move.
    EXPECT_EQ(f1Copy->X(), factory.StationNamed("F1").X() + 5);
    ASSERT_EQ(f1Copy->Ports().Count(), 1);
    EXPECT_EQ(textOrNone(f1Copy->Ports()[0]->Name()), "P1_1");
    EXPECT_EQ(textOrNone(hall.Stations()[4]->Name()), "F2_1");

    const Ref<models::StationActivity> cutCopy = project->StationActivities()[3];
    EXPECT_EQ(cutCopy->Station(), f1Copy);
    EXPECT_EQ(cutCopy->Process(), copied(*copy, "Cut"));
    // With stations of its own the copied activity keeps its start condition, unlike in
    // CopyWithActivities, where the stations are shared.
    EXPECT_EQ(textOrNone(cutCopy->Activation()), "WIP<3");
    // Two hops existed and one was copied, so the copy is at index 2. It must join the new
    // stations, not F1 and F2.
    ASSERT_EQ(project->TransportActivities().Count(), 3);
    EXPECT_EQ(project->TransportActivities()[2]->Station(), f1Copy);
    EXPECT_EQ(project->TransportActivities()[2]->NextStation(), hall.Stations()[4]);

    // A second copy finds "F1_1" and "P1_1" taken and counts on to 2. Flow numbering runs
    // separately from 0, so this flow is "Flow1" after "Flow0".
    ProcessCopy::CopyWithStations(*project, *car);
    EXPECT_EQ(textOrNone(hall.Stations()[5]->Name()), "F1_2");
    EXPECT_EQ(textOrNone(hall.Stations()[5]->Ports()[0]->Name()), "P1_2");
    EXPECT_EQ(textOrNone(project->ProductionProcesses().back()->Name()), "Flow1");
}

TEST(ProductionProcessCopyNames, PartsWithoutANameKeepItAndIdsCountOnPastTakenOnes)
{
    const Ref<models::Project> project = test::FactoryBuilder().Build();
    // The last argument below is the first number tried. "a1" and "A1" are taken by this part, so
    // both searches move on to 2.
    project->PartsList().Add(MakeRef<models::Part>(std::string("a1"), std::string("A1")));
    ProcessCopy::PartMap parts;
    EXPECT_EQ(ProcessCopy::GeneratePartId(*project, std::string("a"), parts, 1), "a2");
    // An id is always produced, here from the number alone, whereas a missing or empty name stays
    // just as it is.
    EXPECT_EQ(ProcessCopy::GeneratePartId(*project, std::nullopt, parts, 1), "1");
    EXPECT_EQ(ProcessCopy::GeneratePartName(*project, std::string(""), parts, 1), std::string(""));
    EXPECT_EQ(ProcessCopy::GeneratePartName(*project, std::nullopt, parts, 1), std::nullopt);
    EXPECT_EQ(ProcessCopy::GeneratePartName(*project, std::string("A"), parts, 1), std::string("A2"));
    const models::Part source(std::string("x"), std::string("X"));
    // Parts copied so far are held in this map and are not in the project's list here, so both
    // places must be searched: a1 is in the list and a2 in the map, which leaves a3.
    parts.emplace(&source, MakeRef<models::Part>(std::string("a2"), std::string("A2")));
    EXPECT_EQ(ProcessCopy::GeneratePartId(*project, std::string("a"), parts, 1), "a3") << "nor one this copy made";
}

TEST_F(ProductionProcessCopying, StationsOfAnotherLayoutAreCopiedIntoTheFirst)
{
    // The station is put into a second layout and Cut's activity moved to it, so source and target
    // layout differ.
    auto annex = MakeRef<models::Layout>(std::string("Annex"));
    auto press = MakeRef<models::Station>(std::string("Press"));
    press->SetX(40);
    annex->Stations().Add(press);
    project->Layouts().Add(annex);
    factory.ActivityOf("Cut").SetStation(press);

    const Ref<models::ProductionProcess> copy = ProcessCopy::CopyWithStations(*project, *car);
    models::Layout& hall = factory.Hall();
    const Ref<models::Station> pressCopy =
        hall.Stations().FindIf([](const auto& station) { return station->Name() == std::string("Press_1"); });
    // The copy lands in the first layout at 40 + 5 = 45, and the annex keeps just its original.
    ASSERT_TRUE(pressCopy);
    EXPECT_EQ(pressCopy->X(), 45);
    EXPECT_EQ(annex->Stations().Count(), 1);
    const auto onCopy = project->StationActivities().FindIf(
        [&](const auto& activity) { return activity->Process() == copied(*copy, "Cut"); });
    ASSERT_TRUE(onCopy);
    EXPECT_EQ(onCopy->Station(), pressCopy);
}

// The dialog

class ProductionProcessDialogTest : public FloorTest
{
protected:
    test::FactoryBuilder factory = twoFlows();

    // Open() must have given the host a project before. The same host call also closes a dialog
    // that is showing, so use this helper only to open.
    ProductionProcessDialog& Toggle()
    {
        Host->ToggleProductionProcess();
        Settle();
        auto* frame = qobject_cast<app::DialogFloatingContent*>(Host->Hosted(QStringLiteral("MyProductionProcess")));
        return *qobject_cast<ProductionProcessDialog*>(frame->Content());
    }

    // The editable cells hold widgets, not items, and the grid owns them. Ask for the box again
    // after a change to the rows instead of keeping the reference, and pass only rows that exist,
    // as the result is not checked.
    app::ExTextBoxControl& NameBox(ProductionProcessDialog& dialog, int row) const
    {
        return *qobject_cast<app::ExTextBoxControl*>(Named<QTableWidget>(dialog, "DataGrid_ProductionProcess")
                                                         ->cellWidget(row, ProductionProcessDialog::NameColumn));
    }
    QComboBox& StatusBox(ProductionProcessDialog& dialog, int row) const
    {
        return *qobject_cast<QComboBox*>(Named<QTableWidget>(dialog, "DataGrid_ProductionProcess")
                                             ->cellWidget(row, ProductionProcessDialog::StatusColumn));
    }

    // Compares the translated caption, since the actions are not looked up by id. FAIL marks the
    // test as failed but leaves just this helper, so the calling test goes on.
    static void ChooseIn(QMenu& menu, const char* textId)
    {
        for (QAction* action : menu.actions())
            if (action->text() == app::Texts::Get(textId)) {
                action->trigger();
                Settle();
                return;
            }
        FAIL() << "no " << textId;
    }
};

TEST_F(ProductionProcessDialogTest, OpeningListsTheFlowsAndShowsTheProductsOfTheFirst)
{
    Open(factory.Build());
    ProductionProcessDialog& dialog = Toggle();
    EXPECT_TRUE(dialog.Frame().isVisible());
    EXPECT_EQ(namesOf(dialog.ShownRows()), (std::vector<std::string>{"Flow", "Flow2"}));
    ASSERT_EQ(dialog.SelectedRow(), dialog.ShownRows()[0]);
    // The product grid lists every product of the project, not only those of the flow; the check
    // mark tells which are linked. For Flow that is Car, not Van.
    ASSERT_EQ(Named<QTableWidget>(dialog, "DataGrid_Product")->rowCount(), 2);
    EXPECT_EQ(
        Named<QTableWidget>(dialog, "DataGrid_Product")->item(0, ProductionProcessDialog::ProductNameColumn)->text(),
        QStringLiteral("Car"));
    const auto& products = *dialog.ShownRows()[0]->Products;
    EXPECT_TRUE(products[0]->IsChecked);
    EXPECT_FALSE(products[1]->IsChecked);

    Host->ToggleProductionProcess();
    EXPECT_FALSE(dialog.Frame().isVisible());
}

TEST_F(ProductionProcessDialogTest, TabGoesFromTheNameToTheDescriptionAndTheDisplay)
{
    Open(factory.Build());
    ProductionProcessDialog& dialog = Toggle();
    QTableWidget& grid = *Named<QTableWidget>(dialog, "DataGrid_ProductionProcess");
    NameBox(dialog, 1).TextBox()->setFocus(Qt::OtherFocusReason);
    // The key goes to whatever has the focus, so the second Tab starts where the first one really
    // landed.
    Press(QApplication::focusWidget(), Qt::Key_Tab);
    const auto* description =
        qobject_cast<app::ExTextBoxControl*>(grid.cellWidget(1, ProductionProcessDialog::DescColumn));
    ASSERT_TRUE(description);
    EXPECT_EQ(QApplication::focusWidget(), description->TextBox());
    Press(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), &StatusBox(dialog, 1));
}

TEST_F(ProductionProcessDialogTest, AProjectWithoutFlowsShowsAnEmptyGridAndEndsItsFillAtOnce)
{
    Open(test::FactoryBuilder().Build());
    // Built directly instead of being toggled, so that the signal can be connected before show()
    // fills the grid; the fill ends during that call and would be missed otherwise.
    auto* dialog = new ProductionProcessDialog(Host);
    int ended = 0;
    QObject::connect(dialog, &ProductionProcessDialog::ProcessingEnd, [&] { ++ended; });
    dialog->show();
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(dialog->ShownRows().empty());
    // Asks about the grid's own state relative to the dialog, so the answer does not depend on the
    // windows around it.
    EXPECT_FALSE(Named<QTableWidget>(dialog, "DataGrid_Product")->isVisibleTo(dialog));
}

TEST_F(ProductionProcessDialogTest, TypingANameRenamesTheFlowUnlessAnotherHasIt)
{
    Open(factory.Build());
    ProductionProcessDialog& dialog = Toggle();
    const Ref<models::ProductionProcess> first = Project->ProductionProcesses()[0];

    Retype(NameBox(dialog, 0).TextBox(), QStringLiteral("Body"));
    EXPECT_EQ(textOrNone(first->Name()), "Body");
    // Process ids begin with the flow's name and must follow a rename. Searching backwards from
    // position 0 matches only at the start of the text.
    EXPECT_EQ(textOrNone(Project->StationActivities()[0]->Process()->Id()).rfind("Body:", 0), 0U);

    // The name belongs to the second flow, so the box is marked as not verified. The flow then
    // reads "Flow", its name when the dialog opened, and not the "Body" typed just before.
    Retype(NameBox(dialog, 0).TextBox(), QStringLiteral("Flow2"));
    EXPECT_FALSE(NameBox(dialog, 0).Verified());
    EXPECT_EQ(textOrNone(first->Name()), "Flow");
    EXPECT_EQ(Project->ProductionProcesses()[1]->Name(), std::string("Flow2"));
    EXPECT_TRUE(dialog.Frame().isVisible());
}

TEST_F(ProductionProcessDialogTest, StatusAndHideAllReachTheModelAndTheBoxes)
{
    Open(factory.Build());
    ProductionProcessDialog& dialog = Toggle();
    QComboBox& status = StatusBox(dialog, 1);
    status.setCurrentIndex(status.findData(static_cast<int>(models::VisibilityEx::Single)));
    // Setting the index from code does not emit activated, which Qt sends for a user's choice, so
    // the test emits it itself.
    emit status.activated(status.currentIndex());
    EXPECT_EQ(Project->ProductionProcesses()[1]->Visibility(), models::VisibilityEx::Single);

    QMenu* menu = dialog.ShowProductionProcessMenu(0);
    ASSERT_TRUE(menu);
    QStringList texts;
    for (QAction* action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(texts.size(), 9);
    EXPECT_EQ(texts[3], QStringLiteral("-"));
    // The menu was opened on row 0, but this entry acts on all flows: both become hidden, and the
    // status boxes must show it without a reopening.
    ChooseIn(*menu, "ProductionProcessDialog__ProductionProcess_HideAll");
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(Project->ProductionProcesses()[row]->Visibility(), models::VisibilityEx::Hidden);
        EXPECT_EQ(StatusBox(dialog, row).currentText(), app::Texts::Get("ProductionProcessDialog_Visibility_Hidden"));
    }
    EXPECT_FALSE(dialog.ShowProductionProcessMenu(5)) << "no menu off the rows";
}

TEST_F(ProductionProcessDialogTest, TheMenuDeletesAndCopiesTheRowItWasOpenedOn)
{
    Open(factory.Build());
    ProductionProcessDialog& dialog = Toggle();
    // Row 1 is Flow2, so the copy is named "Flow2" with 0 behind it. Its one activity, Paint's,
    // raises the count from 3 to 4.
    ChooseIn(*dialog.ShowProductionProcessMenu(1), "ProductionProcessDialog__ProductionProcess_CopyActivity");
    EXPECT_EQ(namesOf(dialog.ShownRows()), (std::vector<std::string>{"Flow", "Flow2", "Flow20"}));
    EXPECT_EQ(Project->StationActivities().Count(), 4);

    // Deleting Flow takes the activities of Cut and Weld along, 4 - 2 = 2, and no deleted flow may
    // stay behind as the selected one.
    ChooseIn(*dialog.ShowProductionProcessMenu(0), "ProductionProcessDialog__ProductionProcess_Del");
    EXPECT_EQ(namesOf(dialog.ShownRows()), (std::vector<std::string>{"Flow2", "Flow20"}));
    EXPECT_EQ(Project->ProductionProcesses().Count(), 2);
    EXPECT_EQ(Project->StationActivities().Count(), 2);
    EXPECT_FALSE(dialog.SelectedProductionProcess);
}

TEST_F(ProductionProcessDialogTest, CheckingAProductLinksItToTheSelectedFlow)
{
    Open(factory.Build());
    ProductionProcessDialog& dialog = Toggle();
    // The click handler is given only the product and links it to the selected flow, so the row
    // has to be selected first.
    dialog.SelectRow(1);
    const auto& products = *dialog.ShownRows()[1]->Products;
    dialog.DataGrid_Product_CheckBox_Click(*products[0], true);
    EXPECT_EQ(Project->ProductionProcesses()[1]->Products().Count(), 2);
    // Car is the first product and Flow2 had just Van: checking makes 2, unchecking 1 again.
    dialog.DataGrid_Product_CheckBox_Click(*products[0], false);
    EXPECT_EQ(Project->ProductionProcesses()[1]->Products().Count(), 1);
    EXPECT_EQ(factory.Plan().Goals().Count(), 2) << "Flow still makes cars";
}

TEST_F(ProductionProcessDialogTest, WorkingInARowSelectsItSoItsProductsAreTheOnesShownAndChecked)
{
    Open(factory.Build());
    ProductionProcessDialog& dialog = Toggle();
    // Focus placed in an editor inside a cell does not by itself select the row in a table widget,
    // so the dialog has to make the row follow the focus.
    NameBox(dialog, 1).TextBox()->setFocus(Qt::MouseFocusReason);
    Settle();
    ASSERT_EQ(dialog.SelectedRow(), dialog.ShownRows()[1]);
    const auto& products = *dialog.ShownRows()[1]->Products;
    EXPECT_FALSE(products[0]->IsChecked) << "Flow2 makes no cars";
    EXPECT_TRUE(products[1]->IsChecked);

    // The cell holds a container around the check box, so the box is searched for among its
    // children.
    auto* carBox = Named<QTableWidget>(dialog, "DataGrid_Product")
                       ->cellWidget(0, ProductionProcessDialog::CheckColumn)
                       ->findChild<QCheckBox*>();
    ASSERT_TRUE(carBox);
    // Clicks the real box, unlike the test above, which calls the handler; the product must reach
    // Flow2 and leave Flow's one product alone.
    carBox->click();
    EXPECT_EQ(Project->ProductionProcesses()[1]->Products().Count(), 2) << "the car goes to the row worked in";
    EXPECT_EQ(Project->ProductionProcesses()[0]->Products().Count(), 1);

    // The status box of another row must move the selection as well, so the rule holds for combo
    // boxes and not just for text boxes.
    StatusBox(dialog, 0).setFocus(Qt::MouseFocusReason);
    Settle();
    EXPECT_EQ(dialog.SelectedRow(), dialog.ShownRows()[0]);
}

} // namespace
} // namespace quorvik::testing
