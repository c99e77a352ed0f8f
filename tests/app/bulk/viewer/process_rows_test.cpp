#include "viewer_fixture.h"

#include "app/bulk/viewer/process_checks.h"
#include "app/bulk/viewer/process_rows.h"

namespace quorvik::testing {
namespace {

using app::ProcessCheckCode;
using app::ProcessChecks;
using app::ProcessRows::SetProcessValueFromText;
using ProcessRowModel = app::BulkSetting_ProductionProcess;

app::ProcessRow processRow(const QString& flow, const QString& product, const QString& process,
                           const QString& individual, const QString& nextProcess = {})
{
    auto made = std::make_shared<ProcessRowModel>();
    made->Name = flow;
    made->Product = product;
    made->ProcessName = process;
    made->Individual = individual;
    made->NextProcess = nextProcess;
    return made;
}

TEST(ProcessRowsTest, ShowsEachProcessWithItsLinksAsNextProcessGroups)
{
    const Ref<models::Project> project = ViewerTest::TwoSteps();
    const std::vector<app::ProcessRow> rows = app::ProcessRows::Build(*project);
    ASSERT_EQ(rows.size(), 2U);
    const ProcessRowModel& cut = *rows[0];
    EXPECT_EQ(cut.Name, QStringLiteral("Flow"));
    // The production process makes one product, which every row of it names.
    EXPECT_EQ(cut.Product, QStringLiteral("Car"));
    EXPECT_EQ(cut.ProcessName, QStringLiteral("Cut"));
    EXPECT_EQ(cut.FinalProcess, QStringLiteral("False"));
    EXPECT_EQ(cut.Individual, QStringLiteral("False"));
    EXPECT_EQ(cut.NextProcess, QStringLiteral(",LocalIn,Cut-raw,Cut-raw,,1:,Weld,Cut-out,Cut-out,1,1"));
    EXPECT_EQ(rows[1]->ProcessName, QStringLiteral("Weld"));
    EXPECT_EQ(rows[1]->FinalProcess, QStringLiteral("True"));
    // The finished product: only the count made.
    EXPECT_EQ(rows[1]->NextProcess, QStringLiteral(",,,,1,"));
}

TEST(ProcessRowsTest, AnIndividualProcessShowsTheCountThatItsDestinationsCopyTakes)
{
    const Ref<models::Project> project = ViewerTest::TwoSteps();
    models::ProductionProcess& flow = *project->ProductionProcesses()[0];
    const Ref<models::Product> van = project->Masters().Products().AddNew(std::string("Van"));
    flow.Products().Add(van);
    const Ref<models::Process> cutForVan = flow.Processes()[0]->Add(van);
    const Ref<models::Process> weldForVan = flow.Processes()[1]->Add(van);
    const Ptr<models::Part> cutOut =
        project->PartsList().FindIf([](const Ref<models::Part>& part) { return part->Id() == "Cut-out"; });
    ASSERT_TRUE(cutOut);
    const auto nextProcessOfCutForVan = [&] {
        for (const app::ProcessRow& row : app::ProcessRows::Build(*project))
            if (row->ProjectProcess == cutForVan.Get())
                return row->NextProcess;
        return QStringLiteral("no row");
    };

    // The copy's own link to Weld names no material yet: the count taken comes as a group of its own.
    auto taken = MakeRef<models::Material>(cutOut);
    taken->SetQuantity(3);
    taken->SetProduction(std::nullopt);
    weldForVan->Inputs()[0]->Materials().Add(taken);
    EXPECT_EQ(nextProcessOfCutForVan().toStdString(), ",Weld,,,,:,Weld,Cut-out,Cut-out,,3");

    // Once the link sends the part, the count taken completes that group, which moves to the end.
    auto sent = MakeRef<models::Material>(cutOut);
    sent->SetProduction(2);
    sent->SetQuantity(std::nullopt);
    cutForVan->Outputs()[0]->Materials().Add(sent);
    EXPECT_EQ(nextProcessOfCutForVan().toStdString(), ",Weld,Cut-out,Cut-out,2,3");
}

TEST(ProcessRowsTest, ListsProductsWithoutProcessesOnlyWhenAFlowMakesOtherThanOne)
{
    auto project = MakeRef<models::Project>(std::string("P"));
    auto one = project->ProductionProcesses().AddNew(std::string("One"));
    one->Products().AddNew(std::string("A"));
    auto two = project->ProductionProcesses().AddNew(std::string("Two"));
    two->Products().AddNew(std::string("X"));
    two->Products().AddNew(std::string("Y"));
    const std::vector<app::ProcessRow> rows = app::ProcessRows::Build(*project);
    ASSERT_EQ(rows.size(), 2U);
    EXPECT_EQ(rows[0]->Name + QLatin1Char('/') + rows[0]->Product, QStringLiteral("Two/X"));
    EXPECT_EQ(rows[1]->Name + QLatin1Char('/') + rows[1]->Product, QStringLiteral("Two/Y"));
    EXPECT_TRUE(rows[0]->ProcessName.isEmpty());
    EXPECT_FALSE(rows[0]->ProjectProcess);
}

TEST(ProcessRowsTest, ProcessesAreOrderedByTheirIdAsText)
{
    auto project = MakeRef<models::Project>(std::string("P"));
    auto flow = project->ProductionProcesses().AddNew(std::string("F"));
    flow->Products().AddNew(std::string("A"));
    for (const auto& [name, number] : {std::pair{"Ten", 10}, std::pair{"One", 1}, std::pair{"Two", 2}})
        flow->Processes().AddNew(std::string(name))->SetIdx(number);
    QStringList shown;
    for (const app::ProcessRow& row : app::ProcessRows::Build(*project))
        shown << row->ProcessName;
    EXPECT_EQ(shown, (QStringList{"One", "Ten", "Two"})) << "F:10 sorts between F:1 and F:2";
}

TEST(ProcessRowsTest, ReadsALineIntoTheTenCellsAndWholeSixCellGroups)
{
    ProcessRowModel target;
    target.NextProcess = QStringLiteral("old");
    QStringList cells{QStringLiteral("Flow"), QStringLiteral("Car"), QStringLiteral("Cut"),
                      QStringLiteral("5"),    QStringLiteral("1"),   {},
                      QStringLiteral("10"),   QStringLiteral("20"),  QStringLiteral("True"),
                      QStringLiteral("False")};
    SetProcessValueFromText(target, (cells + QStringList(5)).join(QLatin1Char('\t')));
    EXPECT_EQ(target.ProcessName, QStringLiteral("Cut"));
    EXPECT_EQ(target.Y, QStringLiteral("20"));
    EXPECT_EQ(target.NextProcess, QString()) << "an incomplete group is ignored";

    const QStringList group{
        {}, QStringLiteral("Weld"), QStringLiteral("A1"), QStringLiteral("Bolt"), QStringLiteral("2"), {}};
    SetProcessValueFromText(target, (cells + QStringList(6) + group + QStringList(3)).join(QLatin1Char('\t')));
    EXPECT_EQ(target.NextProcess, QStringLiteral(",Weld,A1,Bolt,2,")) << "empty groups are dropped";

    // A short line leaves the cells it does not reach.
    SetProcessValueFromText(target, QStringLiteral("Other"));
    EXPECT_EQ(target.Name, QStringLiteral("Other"));
    EXPECT_EQ(target.ProcessName, QStringLiteral("Cut"));
    EXPECT_EQ(target.NextProcess, QString());
}

TEST(ProcessRowsTest, AnIndividualGroupThatRepeatsItsNamedProcessBecomesABareLinkAtTheEnd)
{
    const std::vector<app::ProcessRow> rows{
        processRow("P1", "Car", "Cut", "False", "P2,Weld,A1,Bolt,2,3"),
        processRow("P1", "Van", "Cut", "True", "P2,Weld,A1,Bolt,2,3:,LocalIn,B1,Nut,,1"),
        processRow("P1", "Bus", "Cut", "True", "P2,Weld,A1,Bolt,2,4"),
    };
    app::ProcessRows::IndividualMaterialsClear(rows);
    EXPECT_EQ(rows[1]->NextProcess, QStringLiteral(",LocalIn,B1,Nut,,1:P2,Weld,,,,"));
    EXPECT_EQ(rows[2]->NextProcess, QStringLiteral("P2,Weld,A1,Bolt,2,4")) << "another count stays individual";
}

TEST(ProcessChecksTest, FrequencyIsEmptyOrTwoWholeNumbersOfZeroOrMore)
{
    for (const char* good : {"", "1:2", "0:0", " 3 : 4 "})
        EXPECT_TRUE(ProcessChecks::CheckProcess_FrequencyWork(QString::fromLatin1(good))) << good;
    for (const char* bad : {"1", "1:2:3", "-1:2", "1:x", "1.5:2"})
        EXPECT_FALSE(ProcessChecks::CheckProcess_FrequencyWork(QString::fromLatin1(bad))) << bad;
}

class ProcessCheckCodesTest : public ::testing::Test
{
protected:
    ProcessCheckCodesTest() { Project->Masters().Products().AddNew(std::string("Car")); }

    ProcessCheckCode Check(std::size_t at)
    {
        return ProcessChecks(*Project, Rows).MultipleCheck_ProductionProcess(*Rows.at(at));
    }

    Ref<models::Project> Project = MakeRef<models::Project>(std::string("P"));
    std::vector<app::ProcessRow> Rows;
};

TEST_F(ProcessCheckCodesTest, DuplicatesAndMissingPartnersOfIndividualRows)
{
    Rows = {processRow("PP1", "", "Cut", "False"), processRow("PP1", "", "Cut", "False")};
    for (const app::ProcessRow& each : Rows)
        each->ProcessNameTextBox = std::make_shared<app::ViewerCell>(app::ValidationType::None, true, "Cut");
    EXPECT_EQ(Check(0), ProcessCheckCode::DuplicateProcess);
    EXPECT_FALSE(Rows[0]->ProcessNameTextBox->Verified());
    EXPECT_FALSE(Rows[1]->ProcessNameTextBox->Verified());

    Rows = {processRow("PP1", "Car", "Cut", "True")};
    EXPECT_EQ(Check(0), ProcessCheckCode::ParentProcessNotFound);
    Rows = {processRow("PP1", "", "Cut", "True"), processRow("PP1", "", "Cut", "False")};
    EXPECT_EQ(Check(0), ProcessCheckCode::ProductNotSet);
    Rows = {processRow("PP1", "Truck", "Cut", "False")};
    EXPECT_EQ(Check(0), ProcessCheckCode::ProductNotExist);
}

TEST_F(ProcessCheckCodesTest, NextProcessGroups)
{
    struct Case
    {
        const char* individual;
        const char* final;
        const char* groups;
        ProcessCheckCode code;
    };
    const Case cases[] = {
        {"False", "False", ",Weld,A1,Bolt,1", ProcessCheckCode::InvalidGroup},
        {"False", "False", "PP2,Paint,A1,Bolt,1,1", ProcessCheckCode::FinalProcessNotSet},
        {"False", "True", "PP9,Paint,A1,Bolt,1,1", ProcessCheckCode::DestinationProcessNotExist},
        {"False", "True", "PP2,Paint,A1,Bolt,1,1", ProcessCheckCode::Ok},
        {"False", "False", ",LocalIn,,Bolt,,1", ProcessCheckCode::PartNotSet},
        {"False", "False", ",LocalIn,A1,Bolt,,x", ProcessCheckCode::QuantityNotSet},
        {"True", "False", ",LocalIn,,,,", ProcessCheckCode::Ok},
        {"False", "False", ",,,,1,", ProcessCheckCode::FinalProcessNotSet},
        {"False", "True", ",,,,,", ProcessCheckCode::QuantityNotSet},
        {"False", "False", ",Weld,A1,Bolt,,", ProcessCheckCode::QuantityNotSet},
        {"False", "False", ",Weld,,,,", ProcessCheckCode::Ok},
        {"False", "False", ",Drill,A1,Bolt,1,1", ProcessCheckCode::DestinationProcessNotExist},
    };
    for (const Case& c : cases) {
        Rows = {processRow("PP1", "Car", "Cut", "False", c.groups), processRow("PP1", "", "Weld", "False"),
                processRow("PP1", "", "Drill", "False"), processRow("PP1", "", "Drill", "False"),
                processRow("PP2", "", "Paint", "False")};
        Rows[0]->Individual = QString::fromLatin1(c.individual);
        Rows[0]->FinalProcess = QString::fromLatin1(c.final);
        if (Rows[0]->Individual == QLatin1String("True"))
            Rows.push_back(processRow("PP1", "", "Cut", "False"));
        EXPECT_EQ(Check(0), c.code) << c.groups;
    }
}

TEST_F(ProcessCheckCodesTest, TheSingleCheckNeedsAProcessNameAndPositionUnlessTheRowHasAProduct)
{
    Rows = {processRow("PP1", "", "", "False")};
    const ProcessChecks checks(*Project, Rows);
    EXPECT_FALSE(checks.SingleCheck_ProductionProcess(*Rows[0]));
    Rows[0]->ProcessName = QStringLiteral("Cut");
    EXPECT_FALSE(checks.SingleCheck_ProductionProcess(*Rows[0])) << "no X";
    Rows[0]->X = Rows[0]->Y = QStringLiteral("0");
    Rows[0]->FinalProcess = Rows[0]->Individual = QStringLiteral("False");
    EXPECT_TRUE(checks.SingleCheck_ProductionProcess(*Rows[0]));
    // A product row may leave all of them empty; an unknown product may not stand on a new row.
    Rows[0] = processRow("PP1", "Car", "", "");
    EXPECT_TRUE(checks.SingleCheck_ProductionProcess(*Rows[0]));
    Rows[0]->Product = QStringLiteral("Truck");
    EXPECT_FALSE(checks.SingleCheck_ProductionProcess(*Rows[0]));
}

} // namespace
} // namespace quorvik::testing
