/*
 * Checks what pressing Update on the production process and placement tabs does to the project. A
 * test changes the viewer's row objects or adds and removes rows, queues an answer for the
 * confirmation, presses Update and compares the project. With no answer queued the confirmation
 * counts as cancelled. Changes to the project itself are made before OpenViewer, because the rows
 * are built from it then. After a successful update the rows are read again from the project, so
 * the tests look at Viewer or the project afresh and not at rows they held before.
 */
#include "viewer_fixture.h"

#include "app/controls/texts.h"

namespace quorvik::testing {
namespace {

using app::BulkSettingViewerDialog;
using Button = app::MessageBox::Button;

// The accessors look into Project at each call, so the same expression shows the state before and
// after an update. They can be used once OpenViewer has run.
class ViewerUpdateTest : public ViewerTest
{
protected:
    models::ProductionProcess& Flow() const { return *Project->ProductionProcesses()[0]; }
    models::Process& Process(int at) const { return *Flow().Processes()[at]; }
    models::Layout& Hall() const { return *Project->Layouts()[0]; }
    static QString Text(const char* id) { return app::Texts::Get(id); }
};

TEST_F(ViewerUpdateTest, ARenamedProcessAndAChangedLocalInputReachTheProject)
{
    OpenViewer(TwoSteps());
    const app::ProcessRow cut = ProcessRowNamed(QStringLiteral("Cut"));
    cut->ProcessName = QStringLiteral("Cutting");
    cut->WorkTime = QStringLiteral("12.5");
    // Groups are parted by colons and have six comma-parted fields; the second is the target, then
    // come part id, part name, production and quantity. The first group is local input with an
    // empty production and quantity 3; the second goes to Weld with production 1 and quantity 2.
    cut->NextProcess = QStringLiteral(",LocalIn,Cut-raw,Cut-raw,,3:,Weld,Cut-out,Cut-out,1,2");
    Desktop().answers.enqueue(Button::Primary);
    Update(BulkSettingViewerDialog::ProductionProcessTab);

    EXPECT_EQ(Process(0).Name(), std::string("Cutting"));
    EXPECT_EQ(Process(0).Worktime(), 12.5);
    const models::Material& raw = *Process(0).Inputs()[0]->Materials()[0];
    EXPECT_EQ(raw.Quantity(), 3);
    // The empty fifth field is stored as no value, not as zero.
    EXPECT_EQ(raw.Production(), std::nullopt);
    // The target is given by name in the text and has to end up as the link to the existing Weld
    // process.
    ASSERT_EQ(Process(0).Outputs()[0]->Destination().Get(), &Process(1));
    EXPECT_EQ(Process(0).Outputs()[0]->Materials()[0]->Quantity(), 2);
    EXPECT_TRUE(Shown().last().startsWith(Text("BulkSettingViewer__Dialog_UpdateSuccessfully")));
    // The tab shows the project as written.
    EXPECT_EQ(Viewer->ProcessesModel[0]->ProcessName, QStringLiteral("Cutting"));
}

TEST_F(ViewerUpdateTest, ANewPartNamedTwiceInOneRowIsOnePart)
{
    OpenViewer(TwoSteps());
    // The first group brings the new part into the parts list; the second must find it there.
    ProcessRowNamed(QStringLiteral("Cut"))->NextProcess =
        QStringLiteral(",LocalIn,Cut-raw,Cut-raw,,1:,Weld,N9,Nut,1,1:,LocalOut,N9,Nut,2,");
    Desktop().answers.enqueue(Button::Primary);
    Update(BulkSettingViewerDialog::ProductionProcessTab);

    ASSERT_TRUE(Shown().last().startsWith(Text("BulkSettingViewer__Dialog_UpdateSuccessfully")))
        << Shown().last().toStdString();
    const Ptr<models::Part> toWeld = Process(0).Outputs()[0]->Materials()[0]->Part();
    ASSERT_TRUE(toWeld);
    EXPECT_EQ(toWeld->Id(), std::string("N9"));
    EXPECT_EQ(toWeld->Name(), std::string("Nut"));
    // A local output is told from a link by having no destination.
    const Ptr<models::InOut> local =
        Process(0).Outputs().FindIf([](const Ref<models::InOut>& output) { return !output->Destination(); });
    ASSERT_TRUE(local);
    ASSERT_EQ(local->Materials().Count(), 1);
    // Compares the part objects themselves, since two parts with equal id and name would not do.
    EXPECT_EQ(local->Materials()[0]->Part(), toWeld);
    EXPECT_EQ(local->Materials()[0]->Production(), 2);
    EXPECT_EQ(Project->PartsList().Where([](const Ref<models::Part>& part) { return part->Id() == "N9"; }).Count(), 1);
}

TEST_F(ViewerUpdateTest, AnEmptiedNextProcessTextDropsTheLinksAndTheLocalMaterials)
{
    OpenViewer(TwoSteps());
    ProcessRowNamed(QStringLiteral("Cut"))->NextProcess.clear();
    Desktop().answers.enqueue(Button::Primary);
    Update(BulkSettingViewerDialog::ProductionProcessTab);
    // The outputs themselves may stay; what must go is their link to another process.
    for (const Ref<models::InOut>& output : Process(0).Outputs())
        EXPECT_FALSE(output->Destination());
    EXPECT_TRUE(Process(0).Inputs()[0]->Materials().IsEmpty());
}

TEST_F(ViewerUpdateTest, CancelOrAFailingRowWritesNothing)
{
    OpenViewer(TwoSteps());
    ProcessRowNamed(QStringLiteral("Cut"))->ProcessName = QStringLiteral("Cutting");
    // No answer is queued, so the confirmation is the one box shown and nothing is written. The
    // row keeps "Cutting", which makes it a pending change for the second attempt.
    Update(BulkSettingViewerDialog::ProductionProcessTab);
    EXPECT_EQ(Process(0).Name(), std::string("Cut")) << "cancelled";
    ASSERT_EQ(Shown().size(), 1);

    auto third = std::make_shared<app::BulkSetting_ProductionProcess>();
    // Only the production process name is filled in, so this third row fails. The valid rename in
    // the first row must then not be written either, although OK is queued.
    third->Name = QStringLiteral("Flow");
    Viewer->ProcessesModel.push_back(third);
    Desktop().answers.enqueue(Button::Primary);
    Update(BulkSettingViewerDialog::ProductionProcessTab);
    EXPECT_EQ(Process(0).Name(), std::string("Cut"));
    // Rows are numbered from one in messages.
    const QString rowText = app::Texts::Format(Text("BulkSettingViewer__Dialog_ErrorLine"), {QStringLiteral("3")});
    EXPECT_TRUE(Shown().last().startsWith(Text("BulkSettingViewer__Dialog_InvalidError")));
    EXPECT_TRUE(Shown().last().endsWith(rowText)) << Shown().last().toStdString();
}

TEST_F(ViewerUpdateTest, NewRowsMakeOneProductionProcessPerNameAndAProcessPerProcessName)
{
    Ref<models::Project> project = TwoSteps();
    // The new rows name this product, so it must be in the project before they are written.
    project->Masters().Products().AddNew(std::string("Van"));
    OpenViewer(project);
    // Each text is one row with its cells parted by tabs, starting with production process,
    // product and process name; a short text leaves the remaining cells empty. The ninth cell is
    // the final flag, "True" for Spray. All three rows say "Paint", so they must end up in one
    // production process beside the existing one.
    for (const char* line : {"Paint\tCar\tSpray\t30\t0\t\t5\t5\tTrue\tFalse\t\t\t\t\t1\t",
                             "Paint\tCar\tDry\t60\t0\t\t9\t5\tFalse\tFalse", "Paint\tVan\t"}) {
        auto added = std::make_shared<app::BulkSetting_ProductionProcess>();
        app::ProcessRows::SetProcessValueFromText(*added, QString::fromLatin1(line));
        Viewer->ProcessesModel.push_back(added);
    }
    Desktop().answers.enqueue(Button::Primary);
    Update(BulkSettingViewerDialog::ProductionProcessTab);
    ASSERT_EQ(Project->ProductionProcesses().Count(), 2);
    models::ProductionProcess& paint = *Project->ProductionProcesses()[1];
    EXPECT_EQ(paint.Name(), std::string("Paint"));
    // In grid order; the row without a process name only brings its product.
    ASSERT_EQ(paint.Processes().Count(), 2);
    EXPECT_EQ(paint.Processes()[0]->Name(), std::string("Spray"));
    EXPECT_TRUE(paint.Processes()[0]->IsFinal());
    EXPECT_EQ(paint.Processes()[1]->Name(), std::string("Dry"));
    ASSERT_EQ(paint.Products().Count(), 2);
    EXPECT_EQ(paint.Products()[1]->Name(), std::string("Van"));
}

TEST_F(ViewerUpdateTest, ARenamedProductIsTheMasterProductRenamed)
{
    OpenViewer(TwoSteps());
    // Every row gets the new name, so that no row still asks for the old product.
    for (const app::ProcessRow& row : Viewer->ProcessesModel)
        row->Product = QStringLiteral("Coupe");
    Desktop().answers.enqueue(Button::Primary);
    Update(BulkSettingViewerDialog::ProductionProcessTab);
    // The count of one shows that the product was renamed and no second one was added.
    ASSERT_EQ(Project->Masters().Products().Count(), 1);
    EXPECT_EQ(Project->Masters().Products()[0]->Name(), std::string("Coupe"));
}

TEST_F(ViewerUpdateTest, AWriteThatTheProjectRefusesIsReportedWithItsReasonAndNothingIsReloaded)
{
    OpenViewer(TwoSteps());
    // A row that the grid has not shown is checked by its texts only; a blank production process name gets through
    // to the project, which refuses it.
    auto added = std::make_shared<app::BulkSetting_ProductionProcess>();
    app::ProcessRows::SetProcessValueFromText(*added, QStringLiteral(" \tCar\tSpray\t30\t0\t\t5\t5\tFalse\tFalse"));
    Viewer->ProcessesModel.push_back(added);
    Desktop().answers.enqueue(Button::Primary);
    Update(BulkSettingViewerDialog::ProductionProcessTab);
    // The confirmation and then the error: the row passed the viewer's own checks and failed while
    // it was being written.
    ASSERT_EQ(Shown().size(), 2) << Shown().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(Shown().last().startsWith(Text("BulkSettingViewer__Dialog_InvalidError")));
    EXPECT_TRUE(Shown().last().contains(QStringLiteral("ProductionProcess.Name")));
    // A reload would have put new row objects in the grid. Finding the same object shows that the
    // user's entries are still there to be corrected.
    EXPECT_EQ(Viewer->ProcessesModel.back(), added) << "the grid is not rebuilt";
}

TEST_F(ViewerUpdateTest, AnIndividualRowMakesTheCopyForItsProduct)
{
    Ref<models::Project> project = TwoSteps();
    // Van is known to the project but not yet a product of the production process; the individual
    // row has to bring it in.
    project->Masters().Products().AddNew(std::string("Van"));
    OpenViewer(project);
    const app::ProcessRow weld = ProcessRowNamed(QStringLiteral("Weld"));
    auto individual = std::make_shared<app::BulkSetting_ProductionProcess>();
    individual->Name = QStringLiteral("Flow");
    individual->Product = QStringLiteral("Van");
    // For an individual row this names the process to copy. The copy itself has no name of its
    // own, as checked below.
    individual->ProcessName = QStringLiteral("Weld");
    individual->WorkTime = QStringLiteral("40");
    individual->FinalProcess = QStringLiteral("True");
    individual->Individual = QStringLiteral("True");
    individual->NextProcess = QStringLiteral(",,,,1,");
    Viewer->ProcessesModel.push_back(individual);
    Desktop().answers.enqueue(Button::Primary);
    Update(BulkSettingViewerDialog::ProductionProcessTab);
    // Cut, Weld and the new copy, which is added at the end.
    ASSERT_EQ(Flow().Processes().Count(), 3) << Shown().join(QLatin1Char('|')).toStdString();
    const models::Process& copy = *Flow().Processes()[2];
    EXPECT_FALSE(copy.Name());
    EXPECT_EQ(copy.Product()->Name(), std::string("Van"));
    EXPECT_EQ(copy.Worktime(), 40);
    EXPECT_TRUE(Flow().Products().Contains(copy.Product()));
}

TEST_F(ViewerUpdateTest, ADeletedIndividualRowRemovesOnlyThatCopy)
{
    Ref<models::Project> project = TwoSteps();
    const Ref<models::Product> van = project->Masters().Products().AddNew(std::string("Van"));
    models::ProductionProcess& flow = *project->ProductionProcesses()[0];
    flow.Products().Add(van);
    // Makes the copy of Weld for the van, the third process counted below. It must exist before
    // the viewer opens, so that it gets a row.
    flow.Processes()[1]->Add(van);
    OpenViewer(project);
    ASSERT_EQ(Flow().Processes().Count(), 3);
    const auto individual = std::ranges::find(Viewer->ProcessesModel, QStringLiteral("True"),
                                              [](const app::ProcessRow& row) { return row->Individual; });
    ASSERT_NE(individual, Viewer->ProcessesModel.end());
    // A deletion is recorded in two places: the row goes into the deleted list and leaves the
    // grid's rows. The copy into the list comes first, because erasing makes the iterator
    // unusable. The grid is then refreshed, since the vector was changed behind its back.
    Viewer->DeletedProcessesModel.push_back(*individual);
    Viewer->ProcessesModel.erase(individual);
    Viewer->RefreshProcessGrid();
    Desktop().answers.enqueue(Button::Primary);
    Update(BulkSettingViewerDialog::ProductionProcessTab);

    ASSERT_TRUE(Shown().last().startsWith(Text("BulkSettingViewer__Dialog_UpdateSuccessfully")))
        << Shown().last().toStdString();
    // The copy is gone; the process it copied, which shares its id, stays.
    ASSERT_EQ(Flow().Processes().Count(), 2);
    EXPECT_EQ(Flow().Processes()[1]->Name(), std::string("Weld"));
    // The list is emptied once the deletion is written, so a later update does not apply it again.
    EXPECT_TRUE(Viewer->DeletedProcessesModel.empty());
}

TEST_F(ViewerUpdateTest, PlacementRowsMakeStationsWithTheirInitialStockAndRenameElements)
{
    OpenViewer(TwoSteps());
    PlacementRowNamed(QStringLiteral("N1"))->Id = QStringLiteral("Gate");
    auto station = std::make_shared<app::BulkSetting_Placement>();
    // Pairs each cell of the new row with its text. The parallel count is left empty on purpose,
    // for the check of its default below.
    for (auto [text, value] : {std::pair{&station->Type, "Station"}, std::pair{&station->Id, "F3"},
                               std::pair{&station->X, "30"}, std::pair{&station->Y, "4"}, std::pair{&station->H, "2"},
                               std::pair{&station->V, "2"}, std::pair{&station->Color, "Transparent"}})
        *text = QString::fromLatin1(value);
    // A second row with the same type and id adds stock to the station of the row above and makes
    // no further station. Its buffer text holds part id, part name, stock 5 and buffer size 10.
    auto stock = std::make_shared<app::BulkSetting_Placement>();
    stock->Type = QStringLiteral("Station");
    stock->Id = QStringLiteral("F3");
    stock->InputBuffer = QStringLiteral("Cut-raw,Cut-raw,5,10");
    Viewer->PlacementModel.push_back(station);
    Viewer->PlacementModel.push_back(stock);
    Viewer->RefreshPlacementGrid();
    Desktop().answers.enqueue(Button::Primary);
    Update(BulkSettingViewerDialog::PlacementTab);

    EXPECT_EQ(Hall().Nodes()[0]->Name(), std::string("Gate"));
    ASSERT_EQ(Hall().Stations().Count(), 3);
    // F1 and F2 come first, so the new station is at index 2.
    const models::Station& made = *Hall().Stations()[2];
    EXPECT_EQ(made.Name(), std::string("F3"));
    EXPECT_EQ(made.Parallel(), 1) << "an empty parallel count is one";
    // "Transparent" is stored as an empty first component followed by white.
    EXPECT_EQ(made.Color(), std::string(",255,255,255"));
    // The initial stock is kept in the rendering condition and not in the station, so it is found
    // by the station it refers to.
    const Ptr<models::StationStatus> status = Project->RenderingCondition().StationStatus().FindIf(
        [&](const Ref<models::StationStatus>& s) { return s->Station().Get() == &made; });
    ASSERT_TRUE(status);
    ASSERT_EQ(status->Inventories().Count(), 1);
    EXPECT_EQ(status->Inventories()[0]->InputStock(), 5);
    EXPECT_EQ(status->Inventories()[0]->InputBufferSize(), 10);
}

TEST_F(ViewerUpdateTest, AStationRowShowsAndSetsWhichToolingsItHoldsAtTheStart)
{
    Ref<models::Project> project = TwoSteps();
    models::StationActivity& cutting = *project->StationActivities()[0];
    models::Station& f1 = *project->Layouts()[0]->Stations()[0];
    // The cell is expected in F1's row, so the first activity must really take place at F1.
    ASSERT_EQ(cutting.Station().Get(), &f1);
    std::vector<Ref<models::Tooling>> toolings;
    for (const char* name : {"Jig", "Fixture"}) {
        auto tooling = MakeRef<models::Tooling>(std::string(name));
        project->Assets().Toolings().Add(tooling);
        auto activity = MakeRef<models::ToolingActivity>();
        activity->SetTooling(tooling.Get());
        cutting.ToolingActivities().Add(activity);
        toolings.push_back(tooling);
    }
    auto status = MakeRef<models::StationStatus>(Ptr<models::Station>(&f1));
    // F1 starts with the jig only, although its activity uses both toolings. The cell lists what
    // the activities use, in their order, each with whether it is there at the start:
    // "Jig,True:Fixture,False".
    status->Toolings().Add(toolings[0]);
    project->RenderingCondition().StationStatus().Add(status);
    OpenViewer(project);

    const app::PlacementRow row = PlacementRowNamed(QStringLiteral("F1"));
    EXPECT_EQ(row->Tooling, QStringLiteral("Jig,True:Fixture,False"));
    row->Tooling = QStringLiteral("Jig,False:Fixture,True");
    Desktop().answers.enqueue(Button::Primary);
    Update(BulkSettingViewerDialog::PlacementTab);
    ASSERT_TRUE(Shown().last().startsWith(Text("BulkSettingViewer__Dialog_UpdateSuccessfully")))
        << Shown().last().toStdString();
    // Checks the status made above, so the update has to change that object in place. With the
    // flags swapped, the fixture must be the one tooling left.
    ASSERT_EQ(status->Toolings().Count(), 1);
    EXPECT_EQ(status->Toolings()[0].Get(), toolings[1].Get());
}

TEST_F(ViewerUpdateTest, ADeletedNodeRowRemovesTheNodeButAStationStaysWhileARowShowsIt)
{
    OpenViewer(TwoSteps());
    // As the grid's Delete leaves it: the node's row is gone from the grid.
    const app::PlacementRow node = PlacementRowNamed(QStringLiteral("N2"));
    // The copy held in node keeps the row alive after it has left the vector, so it can still go
    // into the deleted list.
    std::erase(Viewer->PlacementModel, node);
    Viewer->RefreshPlacementGrid();
    // F1 is listed as deleted too, but through a new row object, while its own row is still in the
    // grid. The node goes, leaving one, and both stations stay.
    Viewer->DeletedPlacementModel = {
        node, std::make_shared<app::BulkSetting_Placement>(Ptr<models::Station>(Hall().Stations()[0]))};
    Desktop().answers.enqueue(Button::Primary);
    Update(BulkSettingViewerDialog::PlacementTab);
    EXPECT_EQ(Hall().Nodes().Count(), 1);
    EXPECT_EQ(Hall().Stations().Count(), 2);
    EXPECT_TRUE(Viewer->DeletedPlacementModel.empty());
}

TEST_F(ViewerUpdateTest, ADuplicatedNodeIdNamesItsRow)
{
    OpenViewer(TwoSteps());
    // The rows are F1, F2, N1 and N2. The edit makes rows 3 and 4 share an id, and the message
    // names row 3, the first of the two.
    PlacementRowNamed(QStringLiteral("N2"))->Id = QStringLiteral("N1");
    Update(BulkSettingViewerDialog::PlacementTab);
    const QString rowText = app::Texts::Format(Text("BulkSettingViewer__Dialog_ErrorLine"), {QStringLiteral("3")});
    // One box only: the duplicate is reported before any confirmation is asked for, so no answer
    // is queued.
    ASSERT_EQ(Shown().size(), 1);
    EXPECT_TRUE(Shown().last().startsWith(Text("BulkSettingViewer__Dialog_DuplicatedIdError")));
    EXPECT_TRUE(Shown().last().endsWith(rowText));
}

TEST_F(ViewerUpdateTest, NewRowsMakeNodesAndModulesAndAStockRowAboveItsNewStationIsSkipped)
{
    OpenViewer(TwoSteps());
    const auto row = [](std::initializer_list<const char*> texts) {
        auto made = std::make_shared<app::BulkSetting_Placement>();
        // Pointers to the row's cells in column order, so the texts are written straight into the
        // row. Cells beyond the given texts stay empty, and at() throws if there are more texts
        // than columns.
        const std::vector<QString*> cells = made->Texts();
        std::size_t column = 0;
        for (const char* text : texts)
            *cells.at(column++) = QString::fromLatin1(text);
        return made;
    };
    // Type, ID, Name, X, Y, H, V, Colour, and the input stock in column 15.
    auto stockFirst = row({"Station", "F9", "", "", "", "", "", "", "", "", "", "", "", "", "Cut-raw,Cut-raw,5,"});
    Viewer->PlacementModel.push_back(row({"Node", "N9", "", "7", "7", "1", "1", "Blue"}));
    Viewer->PlacementModel.push_back(row({"Module", "M1", "Mould", "20", "2", "3", "3", "Blue"}));
    // Goes in before the row that makes F9, and this order is what the test is about: rows are
    // applied from top to bottom.
    Viewer->PlacementModel.push_back(stockFirst);
    Viewer->PlacementModel.push_back(row({"Station", "F9", "", "30", "2", "2", "2", "Blue"}));
    Viewer->RefreshPlacementGrid();
    Desktop().answers.enqueue(Button::Primary);
    Update(BulkSettingViewerDialog::PlacementTab);

    ASSERT_EQ(Hall().Nodes().Count(), 3);
    EXPECT_EQ(Hall().Nodes()[2]->Name(), std::string("N9"));
    // Modules are kept among the stations: F1, F2, M1 and F9.
    ASSERT_EQ(Hall().Stations().Count(), 4);
    const models::Station& module = *Hall().Stations()[2];
    EXPECT_EQ(module.Name(), std::string("M1"));
    EXPECT_EQ(module.Desc(), std::string("Mould"));
    // A module gets no parallel count, whereas a station with an empty cell gets 1.
    EXPECT_FALSE(module.Parallel());
    const models::Station& f9 = *Hall().Stations()[3];
    EXPECT_EQ(f9.Name(), std::string("F9"));
    // The stock row came before the row that made its station, so it found none to add to.
    EXPECT_FALSE(Project->RenderingCondition().StationStatus().FindIf(
        [&](const Ref<models::StationStatus>& status) { return status->Station().Get() == &f9; }));
    // The tab is read again from the layout.
    EXPECT_EQ(Viewer->PlacementModel.size(), 7U);
}

TEST_F(ViewerUpdateTest, APlacementUpdateWritesNothingWhenCancelledOrWhenARowHasNoColourName)
{
    OpenViewer(TwoSteps());
    const app::PlacementRow gate = PlacementRowNamed(QStringLiteral("N1"));
    // The row object outlives the cancelled update, so the same pointer is used for the second
    // attempt and the new id is still in it.
    gate->Id = QStringLiteral("Gate");
    Update(BulkSettingViewerDialog::PlacementTab);
    EXPECT_EQ(Hall().Nodes()[0]->Name(), std::string("N1")) << "cancelled";
    ASSERT_EQ(Shown().size(), 1);

    // The node is the third row, after the two stations.
    gate->Color = QStringLiteral("Plum tree");
    Desktop().answers.enqueue(Button::Primary);
    Update(BulkSettingViewerDialog::PlacementTab);
    // OK is queued this time, so it is the unknown colour that keeps the new id from being written
    // as well.
    EXPECT_EQ(Hall().Nodes()[0]->Name(), std::string("N1"));
    const QString rowText = app::Texts::Format(Text("BulkSettingViewer__Dialog_ErrorLine"), {QStringLiteral("3")});
    EXPECT_TRUE(Shown().last().startsWith(Text("BulkSettingViewer__Dialog_InvalidError")));
    EXPECT_TRUE(Shown().last().endsWith(rowText)) << Shown().last().toStdString();
}

} // namespace
} // namespace quorvik::testing
