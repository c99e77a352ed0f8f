#include "viewer_fixture.h"

#include "app/bulk/viewer/placement_checks.h"
#include "app/bulk/viewer/placement_rows.h"

namespace quorvik::testing {
namespace {

using app::PlacementCheckCode;
using app::PlacementChecks;
using app::PlacementRows::ColorNameOf;
using app::PlacementRows::GetColorPatternFromName;
using PlacementRowModel = app::BulkSetting_Placement;

TEST(PlacementRowsTest, ColoursAreShownByTheNameOfTheOpaqueColour)
{
    models::Station station(std::string("S"));
    EXPECT_EQ(ColorNameOf(station), QStringLiteral("Transparent"));
    station.SetColor(std::string(",255,255,255"));
    EXPECT_EQ(ColorNameOf(station), QStringLiteral("Transparent"));
    station.SetColor(std::string("160,255,0,0"));
    EXPECT_EQ(ColorNameOf(station), QStringLiteral("Red")) << "the alpha is not shown";
    station.SetColor(std::string("255,1,2,3"));
    EXPECT_EQ(ColorNameOf(station), QString()) << "no name";
    models::Node node(std::string("N"));
    EXPECT_EQ(ColorNameOf(node), QStringLiteral("Black"));

    EXPECT_EQ(GetColorPatternFromName(QStringLiteral("Transparent")), QStringLiteral(",255,255,255"));
    EXPECT_EQ(GetColorPatternFromName(QStringLiteral("Black")), QStringLiteral("255,0,0,0"));
    EXPECT_EQ(GetColorPatternFromName(QStringLiteral("Red")), QStringLiteral("255,255,0,0"));
    EXPECT_EQ(GetColorPatternFromName(QStringLiteral("Plum tree")), QString());
}

class PlacementTest : public ViewerTest
{
protected:
    /// Cut at F1 takes two parts and sends three: its initial state holds five of the raw part.
    static Ref<models::Project> CutWithMoreParts()
    {
        Ref<models::Project> project = TwoSteps();
        models::Process& cut = *project->ProductionProcesses()[0]->Processes()[0];
        cut.Inputs()[0]->Materials().Add(MakeRef<models::Material>(MakeRef<models::Part>("A", "Axle")));
        auto extra = MakeRef<models::InOut>();
        extra->Materials().Add(MakeRef<models::Material>(MakeRef<models::Part>("C", "Cap")));
        extra->Materials().Add(MakeRef<models::Material>(MakeRef<models::Part>("D", "Disc")));
        cut.Outputs().Add(extra);
        models::Station& f1 = *project->Layouts()[0]->Stations()[0];
        auto status = MakeRef<models::StationStatus>(Ptr<models::Station>(&f1));
        auto raw = MakeRef<models::Inventory>(project->PartsList().FindIf(
            [](const Ref<models::Part>& part) { return part->Id() == std::string("Cut-raw"); }));
        raw->SetInputStock(5);
        status->Inventories().Add(raw);
        project->RenderingCondition().StationStatus().Add(status);
        return project;
    }
};

TEST_F(PlacementTest, FurtherInventoriesOfAStationGetRowsRightBelowIt)
{
    OpenViewer(CutWithMoreParts());
    QStringList shown;
    for (const app::PlacementRow& row : Viewer->PlacementModel)
        shown << row->Type + QLatin1Char('|') + row->Id + QLatin1Char('|') + row->X + QLatin1Char('|') +
                     row->InputBuffer + QLatin1Char('|') + row->OutputBuffer;
    EXPECT_EQ(shown, (QStringList{
                         "Station|F1|2|Cut-raw,Cut-raw,5,|Cut-out,Cut-out,0,",
                         "Station|F1||A,Axle,0,|C,Cap,0,",
                         "Station|F1|||D,Disc,0,",
                         "Station|F2|12|Cut-out,Cut-out,0,|,Car,0,",
                         "Node|N1|3||",
                         "Node|N2|13||",
                     }));
    EXPECT_EQ(Viewer->PlacementModel[4]->H, QStringLiteral("1"));
}

TEST_F(PlacementTest, ChecksOfTypesIdsAndSizes)
{
    OpenViewer(TwoSteps());
    ShowAllCells();
    std::vector<app::PlacementRow>& rows = Viewer->PlacementModel;
    const PlacementChecks checks(*Project, rows);
    for (const app::PlacementRow& row : rows)
        EXPECT_TRUE(checks.SingleCheck_Placement(*row)) << row->Id.toStdString();

    // An element keeps its kind; a new row chooses.
    EXPECT_FALSE(PlacementChecks::CheckPlacement_Type(rows[2]->ProjectElement, QStringLiteral("Station")));
    EXPECT_FALSE(PlacementChecks::CheckPlacement_Type(rows[0]->ProjectElement, QStringLiteral("Module")));
    EXPECT_TRUE(PlacementChecks::CheckPlacement_Type(nullptr, QStringLiteral("Module")));
    EXPECT_FALSE(PlacementChecks::CheckPlacement_Type(nullptr, QStringLiteral("Plant")));

    rows[3]->Id = rows[2]->Id;
    EXPECT_EQ(checks.MultipleCheck_Placement(*rows[3]), PlacementCheckCode::DuplicatedId);
    EXPECT_FALSE(rows[2]->IdTextBox->Verified());
    EXPECT_FALSE(rows[3]->IdTextBox->Verified());
    rows[1]->Id = rows[0]->Id;
    EXPECT_EQ(checks.MultipleCheck_Placement(*rows[1]), PlacementCheckCode::Ok) << "inventory rows share an id";

    rows[0]->TotalBufferSize = QStringLiteral("10");
    rows[0]->InputBufferSize = QStringLiteral("6");
    rows[0]->OutputBufferSize = QStringLiteral("5");
    EXPECT_EQ(checks.MultipleCheck_Placement(*rows[0]), PlacementCheckCode::Invalid);
    EXPECT_FALSE(rows[0]->TotalBufferSizeTextBox->Verified());
    rows[0]->TotalBufferSize.clear();
    EXPECT_EQ(checks.MultipleCheck_Placement(*rows[0]), PlacementCheckCode::Ok);
}

TEST_F(PlacementTest, InventoryToolingAndWorkingGroupTexts)
{
    Ref<models::Project> project = TwoSteps();
    project->Masters().WorkingHourGroups().AddNew(std::string("Day"));
    OpenViewer(project);
    PlacementRowModel& f1 = *Viewer->PlacementModel[0];
    const PlacementChecks checks(*Project, Viewer->PlacementModel);
    struct Case
    {
        const char* input;
        const char* output;
        const char* tooling;
        PlacementCheckCode code;
    };
    const Case cases[] = {
        {"Cut-raw,Cut-raw,5,10", "", "", PlacementCheckCode::Ok},
        {"Cut-raw,Cut-raw,5", "", "", PlacementCheckCode::Invalid},
        {"Nope,Cut-raw,5,", "", "", PlacementCheckCode::Invalid},
        {"Cut-raw,Cut-raw,-1,", "", "", PlacementCheckCode::Invalid},
        {"", ",Car,2,", "", PlacementCheckCode::Ok},
        {"", ",,2,", "", PlacementCheckCode::Invalid},
        {"", ",Truck,2,", "", PlacementCheckCode::Invalid},
        {"", "", "Jig,Yes", PlacementCheckCode::Invalid},
        {"", "", "Jig,True", PlacementCheckCode::Invalid},
    };
    for (const Case& c : cases) {
        f1.InputBuffer = QString::fromLatin1(c.input);
        f1.OutputBuffer = QString::fromLatin1(c.output);
        f1.Tooling = QString::fromLatin1(c.tooling);
        EXPECT_EQ(checks.MultipleCheck_Placement(f1), c.code) << c.input << c.output << c.tooling;
    }
    for (auto [text, holds] : {std::pair{"", true}, std::pair{"0:Day", true}, std::pair{"1:Day", false},
                               std::pair{"0:Night", false}, std::pair{"Day", false}})
        EXPECT_EQ(checks.CheckPlacement_WorkingGroup(QString::fromLatin1(text)), holds) << text;
}

TEST_F(PlacementTest, AnInventoryRowNeedsAFullStationRowWithItsId)
{
    OpenViewer(TwoSteps());
    auto extra = std::make_shared<PlacementRowModel>();
    extra->Type = QStringLiteral("Station");
    extra->Id = QStringLiteral("F9");
    extra->InputBuffer = QStringLiteral("Cut-raw,Cut-raw,1,");
    Viewer->PlacementModel.push_back(extra);
    const PlacementChecks checks(*Project, Viewer->PlacementModel);
    EXPECT_FALSE(checks.SingleCheck_Placement(*extra));
    extra->Id = QStringLiteral("F1");
    EXPECT_TRUE(checks.SingleCheck_Placement(*extra));
    extra->Type = QStringLiteral("Module");
    EXPECT_FALSE(checks.SingleCheck_Placement(*extra));
}

TEST_F(PlacementTest, TypingNodeSetsTheSizeAndANodeTakesNoOtherSize)
{
    OpenViewer(TwoSteps());
    auto added = std::make_shared<PlacementRowModel>();
    Viewer->PlacementModel.push_back(added);
    Viewer->RefreshPlacementGrid();
    app::ViewerGridModel<PlacementRowModel>& grid = Viewer->PlacementGrid();
    const int at = grid.rowCount() - 1;
    for (int column = 0; column < grid.columnCount(); ++column)
        grid.Register(at, column);
    grid.CellTextChanged(at, 0, QStringLiteral("Node"));
    EXPECT_EQ(added->Type, QStringLiteral("Node"));
    EXPECT_EQ(added->H, QStringLiteral("1"));
    EXPECT_EQ(added->VTextBox->Text(), QStringLiteral("1"));
    grid.CellTextChanged(at, 5, QStringLiteral("2"));
    EXPECT_FALSE(added->HTextBox->Verified());
    EXPECT_EQ(added->H, QStringLiteral("1")) << "the row keeps its last valid value";
    grid.CellTextChanged(at, 7, QStringLiteral("Plum tree"));
    EXPECT_FALSE(added->ColorTextBox->Verified());
    grid.CellTextChanged(at, 7, QStringLiteral("Blue"));
    EXPECT_EQ(added->Color, QStringLiteral("Blue"));
}

} // namespace
} // namespace quorvik::testing
