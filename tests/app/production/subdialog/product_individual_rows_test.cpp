/*
 * Tests the rows behind the product individual dialog without any widget. GetPropertyData and
 * GetPartsData build row lists from the production process; the setters take a row number and a
 * column tag, find the product by that tag and write to the product's variant of the process. A
 * variant is made with the first accepted value and removed as soon as nothing in it differs from
 * its base. The lists are a picture of the moment they were built, so tests rebuild them before
 * they look at own values or reset one.
 */
#include "app/production/subdialog/product_individual_rows.h"
#include "models/document/processes/part_registration.h"

#include <gtest/gtest.h>

#include <limits>

namespace quorvik::testing {
namespace {

using app::DirectionType;
using app::ParamProperty;
using app::ProductIndividualRows;
using app::PropertyType;

// The row functions take the property as a plain int, which also lets a test pass -1 for a
// property that does not exist.
constexpr int WORKTIME = static_cast<int>(PropertyType::WORKTIME);
constexpr int SETUPTIME = static_cast<int>(PropertyType::SETUPTIME);
constexpr int FREQUENCY = static_cast<int>(PropertyType::FREQUENCY);

/// A line of two processes for the products "Gear A" and "B": Cut takes a nut and an M6 bolt from the store and
/// makes two blanks a cycle for Weld, which takes one blank and ships the product.
class VariantRows : public ::testing::Test
{
protected:
    VariantRows()
    {
        Flow = Project->ProductionProcesses().AddNew(std::string("Line"));
        GearA = Flow->Products().AddNew(std::string("Gear A"));
        B = Flow->Products().AddNew(std::string("B"));
        Cut = Flow->Processes().AddNew(std::string("Cut"));
        Weld = Flow->Processes().AddNew(std::string("Weld"));
        Cut->SetWorktime(10);
        Cut->SetSetup(4);
        // The frequency is stored as text, unlike the work time and the setup.
        Cut->SetFrequency(std::string("1"));
        // This input has no process at its other end, which is why its rows read "(Local In)".
        const Ref<models::InOut> store = Cut->Inputs().AddNew();
        store->Materials().Add(
            MakeRef<models::Material>(MakeRef<models::Part>(std::string("nut"), std::string("Nut"))));
        store->Materials().Add(
            MakeRef<models::Material>(MakeRef<models::Part>(std::string("bolt6"), std::string("Bolt M6"))));
        const auto blank = MakeRef<models::Material>(MakeRef<models::Part>(std::string("blank"), std::string("Blank")));
        // Two differs from the amount of one that the other materials show, so a variant that
        // failed to copy the base's number is noticed.
        blank->SetProduction(2);
        Cut->Connect(Weld)->Materials().Add(blank);
        Weld->SetIsFinal(true);
        Rows.MyProductionProcess = Flow;
    }

    // Variants stand in the same list as the base processes and are told apart by having a
    // product.
    List<Ref<models::Process>> Individuals() const
    {
        return Flow->Processes().Where([](const Ref<models::Process>& process) { return bool(process->Product()); });
    }
    // Looks the part up in the project's own list, so a comparison with the result also shows that
    // the part is registered there.
    Ref<models::Part> Part(const std::string& id) const
    {
        return models::Share(models::FindPart(Project->PartsList(), id));
    }

    /// The Parts-tab row of a process's material by its default part name ("" for the finished product).
    int PartsRow(const Ref<models::Process>& process, const QString& partName) const
    {
        for (int row = 0; row < static_cast<int>(Rows.PartsDataList.size()); ++row) {
            const app::PartsData& data = *Rows.PartsDataList[row];
            const Ptr<models::Part> part = data.DefaultItem->Material->Part();
            if (data.Process == process && (part ? QString::fromStdString(*part->Name()) : QString()) == partName)
                return row;
        }
        // This marks the test as failed but does not stop it; the caller goes on with -1 as its
        // row.
        ADD_FAILURE() << "no row for " << partName.toStdString();
        return -1;
    }
    // Three empty filters let every row through.
    void BuildParts() { Rows.GetPartsData({}, {}, {}); }
    // Builds the tag of a product's column in the Parts grid, where the product name is escaped:
    // "Parts_Value_Id" for "Gear A" becomes "Parts_Value_Id_Gear%20A". Tags in the Property grid
    // carry the name as it is, so this helper does not suit them.
    QString Tag(const QString& key, const char* product = "B") const
    {
        return key + QLatin1Char('_') + ProductIndividualRows::EscapedName(std::string(product));
    }

    Ref<models::Project> Project = MakeRef<models::Project>(std::string("Plant"));
    Ref<models::ProductionProcess> Flow;
    Ref<models::Product> GearA;
    Ref<models::Product> B;
    Ref<models::Process> Cut;
    Ref<models::Process> Weld;
    ProductIndividualRows Rows;
};

TEST_F(VariantRows, PropertyRowsFollowTheFiltersAndShowTheBaseValueWhereAProductHasNone)
{
    // The product filter "A" is contained in "Gear A" but not in "B", so one product column
    // follows the process and the default.
    Rows.GetPropertyData(QStringLiteral("A"), WORKTIME, {});
    ASSERT_EQ(Rows.PropertyDataList.size(), 2u);
    const auto columns = Rows.PropertyColumns(QStringLiteral("A"), WORKTIME);
    ASSERT_EQ(columns.size(), 3u);
    EXPECT_EQ(columns[2].Tag, QStringLiteral("Property_Value_Gear A"));
    EXPECT_EQ(columns[2].Key, QStringLiteral("PropertyValue0"));
    EXPECT_TRUE(columns[1].Header.endsWith(QLatin1Char('\n') + ProductIndividualRows::GetPropertyTypeLabel(WORKTIME)));
    const auto records = Rows.PropertyRecords();
    EXPECT_EQ(records[0], (app::VariantRecord{{QStringLiteral("ProcessName"), QStringLiteral("Cut")},
                                              {QStringLiteral("DefaultValue"), QStringLiteral("10")},
                                              {QStringLiteral("PropertyValue0"), QStringLiteral("10")}}));
    // The 10 shown for the product is borrowed from the base. A missing DefaultItem is how the row
    // tells that there is no own value and nothing to reset.
    EXPECT_FALSE(Rows.PropertyDataList[0]->PropertyItems[0]->DefaultItem);

    // Names match as typed: letter case counts.
    Rows.GetPropertyData({}, WORKTIME, QStringLiteral("cut"));
    EXPECT_TRUE(Rows.PropertyDataList.empty());
    // "Cu" is found inside "Cut", while "b" matches neither product: the process row stays, but
    // without any product items.
    Rows.GetPropertyData(QStringLiteral("b"), WORKTIME, QStringLiteral("Cu"));
    ASSERT_EQ(Rows.PropertyDataList.size(), 1u);
    EXPECT_TRUE(Rows.PropertyDataList[0]->PropertyItems.empty());
}

// Follows one variant through its whole life: made by 12.5, changed to 14 and dropped when 10, the
// work time of Cut, is entered.
TEST_F(VariantRows, AProductsFirstValueMakesItsVariantWhichGoesOnceItEqualsItsBaseAgain)
{
    Rows.GetPropertyData({}, WORKTIME, {});
    const QString tag = QStringLiteral("Property_Value_B");
    EXPECT_TRUE(Rows.SetPropertyValue(0, tag, QStringLiteral("12.5"), WORKTIME));
    ASSERT_EQ(Individuals().Count(), 1);
    // A new variant is put at the end of the list, behind Cut and Weld, but carries the index 0.
    const Ref<models::Process> variant = Flow->Processes().back();
    EXPECT_EQ(variant->Product(), B);
    EXPECT_EQ(variant->Index(), 0);
    EXPECT_EQ(variant->Worktime(), 12.5);
    // The setup was not edited. It has to be copied from Cut, or the variant would still differ
    // from its base once the work time is back at 10.
    EXPECT_EQ(variant->Setup(), 4);

    // The same cell changes the same variant.
    EXPECT_TRUE(Rows.SetPropertyValue(0, tag, QStringLiteral("14"), WORKTIME));
    EXPECT_EQ(Individuals().Count(), 1);
    EXPECT_EQ(variant->Worktime(), 14);

    // Text that does not read leaves the value; back at the base value the variant has nothing of its own.
    EXPECT_FALSE(Rows.SetPropertyValue(0, tag, QStringLiteral("abc"), WORKTIME));
    // An empty text is no reset: it is refused like "abc" and the 14 stays.
    EXPECT_FALSE(Rows.SetPropertyValue(0, tag, QString(), WORKTIME));
    EXPECT_EQ(variant->Worktime(), 14);
    EXPECT_TRUE(Rows.SetPropertyValue(0, tag, QStringLiteral("10"), WORKTIME));
    EXPECT_TRUE(Individuals().IsEmpty());

    // A refused first value leaves no variant behind, nor does a property that the dialog does not know.
    EXPECT_FALSE(Rows.SetPropertyValue(0, tag, QStringLiteral("abc"), SETUPTIME));
    EXPECT_FALSE(Rows.SetPropertyValue(0, tag, QStringLiteral("5"), -1));
    EXPECT_TRUE(Individuals().IsEmpty());
}

// The check reads the text as a whole number, but the text itself is stored: " 3" keeps its
// leading blank.
TEST_F(VariantRows, AFrequencyMustBeAWholeNumberAndIsKeptAsTyped)
{
    Rows.GetPropertyData({}, FREQUENCY, {});
    const QString tag = QStringLiteral("Property_Value_Gear A");
    EXPECT_FALSE(Rows.SetPropertyValue(0, tag, QStringLiteral("2.5"), FREQUENCY));
    // The refusal of "2.5" must come without a leftover variant.
    EXPECT_TRUE(Individuals().IsEmpty());
    EXPECT_TRUE(Rows.SetPropertyValue(0, tag, QStringLiteral(" 3"), FREQUENCY));
    ASSERT_EQ(Individuals().Count(), 1);
    EXPECT_EQ(Individuals()[0]->Frequency(), std::string(" 3"));
    // Work time takes a fraction.
    EXPECT_TRUE(Rows.SetPropertyValue(0, tag, QStringLiteral("2.5"), WORKTIME));
    // The rows were built for the frequency, yet the work time was written: the property given
    // with the call decides, not the one the rows show.
    EXPECT_EQ(Individuals()[0]->Worktime(), 2.5);
}

// B gets two own values, 20 as work time and 7 as setup, so that the first reset still leaves a
// reason to keep the variant.
TEST_F(VariantRows, AResetRestoresTheChosenPropertyOnly)
{
    Rows.GetPropertyData({}, WORKTIME, {});
    const QString tag = QStringLiteral("Property_Value_B");
    Rows.SetPropertyValue(0, tag, QStringLiteral("20"), WORKTIME);
    Rows.SetPropertyValue(0, tag, QStringLiteral("7"), SETUPTIME);
    // Needed before the item is read: the rows built at the start date from before the variant and
    // hold no own value for B.
    Rows.GetPropertyData({}, WORKTIME, {});
    const auto item = Rows.PropertyItemAt(0, tag);
    ASSERT_TRUE(item && item->DefaultItem);
    EXPECT_EQ(item->Value(), QStringLiteral("20"));
    EXPECT_FALSE(Rows.PropertyItemAt(0, QStringLiteral("Property_Value_Gear A"))->DefaultItem);

    EXPECT_TRUE(Rows.SetPropertyDefault(*item, WORKTIME));
    ASSERT_EQ(Individuals().Count(), 1);
    EXPECT_EQ(Individuals()[0]->Worktime(), 10);
    // The setup of 7 still differs from the base's 4, so the variant stays.
    EXPECT_EQ(Individuals()[0]->Setup(), 7);
    EXPECT_FALSE(Rows.SetPropertyDefault(*item, -1));
    // The same item serves for the other property as well. With the setup back at 4 nothing
    // differs any more and the variant goes.
    EXPECT_TRUE(Rows.SetPropertyDefault(*item, SETUPTIME));
    EXPECT_TRUE(Individuals().IsEmpty());
}

// Materials count in the comparison with the base, so a variant has to start with the base's
// amounts even if just a time was edited. With one blank instead of two, resetting the time would
// leave a variant behind that nobody asked for.
TEST_F(VariantRows, AVariantMadeForATimeKeepsTheBasePartsSoThatResettingTheTimeRemovesIt)
{
    // Cut makes two blanks a cycle; the variant must not make one.
    Rows.GetPropertyData({}, WORKTIME, {});
    ASSERT_TRUE(Rows.SetPropertyValue(0, QStringLiteral("Property_Value_B"), QStringLiteral("30"), WORKTIME));
    ASSERT_EQ(Individuals().Count(), 1);
    // The line is found by the process it leads to, not by its position among the outputs.
    const Ref<models::InOut> toWeld = Individuals()[0]->Outputs().FindIf(
        [&](const Ref<models::InOut>& line) { return line->Destination() == Ptr<models::Process>(Weld); });
    ASSERT_TRUE(toWeld && toWeld->Materials().Count() == 1);
    EXPECT_EQ(toWeld->Materials()[0]->Production(), 2);

    Rows.GetPropertyData({}, WORKTIME, {});
    ASSERT_TRUE(Rows.SetPropertyDefault(*Rows.PropertyItemAt(0, QStringLiteral("Property_Value_B")), WORKTIME));
    EXPECT_TRUE(Individuals().IsEmpty());
}

// A link between two processes is listed once, under the one that sends: the blanks appear as an
// output of Cut and not again as an input of Weld.
TEST_F(VariantRows, PartsRowsComeProcessByProcessOutputsFirst)
{
    Weld->Outputs().AddNew()->Materials().Add(
        MakeRef<models::Material>(MakeRef<models::Part>(std::string("scrap"), std::string("Scrap"))));
    Rows.GetPartsData({}, {}, {});
    std::vector<QString> shown;
    // Puts process, destination, default name and default quantity of a record into one text, so
    // that order and content are compared together.
    for (const auto& record : Rows.PartsRecords())
        shown.push_back(record[0].second + QLatin1Char('>') + record[1].second + QLatin1Char(':') + record[3].second +
                        QLatin1Char('=') + record[4].second);
    EXPECT_EQ(shown, (std::vector<QString>{QStringLiteral("Cut>Weld:Blank=2"), QStringLiteral("Cut>(Local In):Nut=1"),
                                           QStringLiteral("Cut>(Local In):Bolt M6=1"),
                                           QStringLiteral("Weld>(Final Production):=1"),
                                           QStringLiteral("Weld>(Local Out):Scrap=1")}));

    Rows.GetPartsData({}, QStringLiteral("Bolt"), {});
    // The finished product has no part name to match, but its row stays whatever the name filter
    // says. That makes two rows, although one part matches.
    ASSERT_EQ(Rows.PartsDataList.size(), 2u);
    EXPECT_EQ(Rows.PartsDataList[0]->DefaultItem->Material->Part()->Name(), std::string("Bolt M6"));
    // The bolt keeps its position in its own input, 1 after the nut, even though the nut's row is
    // filtered out. Edits rely on that index to reach the right material.
    EXPECT_EQ(Rows.PartsDataList[0]->PartsItems[1]->MaterialIndex, 1);
    EXPECT_EQ(Rows.PartsDataList[1]->DestinationName(), app::PartsData::FINAL_PRODUCTION);
}

TEST_F(VariantRows, ProductColumnsAreKeyedByTheEscapedName)
{
    BuildParts();
    const auto columns = Rows.PartsColumns({});
    // Five fixed columns and three for each of the two products.
    ASSERT_EQ(columns.size(), 11u);
    EXPECT_EQ(columns[5].Tag, QStringLiteral("Parts_Value_Id_Gear%20A"));
    // The key is the tag without "Parts_" and with the product's position at the end, so Gear A
    // has 0 and B has 1. The records have to use the same keys, or the cells would find no value.
    EXPECT_EQ(columns[5].Key, QStringLiteral("Value_Id_Gear%20A0"));
    EXPECT_EQ(columns[10].Key, QStringLiteral("Value_Quantity_B1"));
    EXPECT_EQ(Rows.PartsRecords()[0][5].first, QStringLiteral("Value_Id_Gear%20A0"));
    // Characters are escaped by their UTF-8 bytes, so one letter can give two groups. The tilde
    // and the plain letters and digits stay.
    EXPECT_EQ(ProductIndividualRows::EscapedName(std::string("Ä/1~x")), QStringLiteral("%C3%84%2F1~x"));

    // The finished product's id and name are not the product's to change; its amount is.
    const int final = PartsRow(Weld, {});
    EXPECT_FALSE(Rows.IsPartsCellEditable(final, Tag(QStringLiteral("Parts_Value_Id"))));
    EXPECT_FALSE(Rows.IsPartsCellEditable(final, Tag(QStringLiteral("Parts_Value_Name"))));
    EXPECT_TRUE(Rows.IsPartsCellEditable(final, Tag(QStringLiteral("Parts_Value_Quantity"))));
    EXPECT_TRUE(Rows.IsPartsCellEditable(0, Tag(QStringLiteral("Parts_Value_Id"), "Gear A")));
    // Default columns show the base and are read-only even in a row whose product cells can be
    // edited.
    EXPECT_FALSE(Rows.IsPartsCellEditable(0, QStringLiteral("Parts_Default_Id")));
}

// Editing one material must not disturb the others on the same line, which is why a second
// material with an amount of 3 is added.
TEST_F(VariantRows, AFirstQuantityMakesTheVariantWithTheBaseNumbersElsewhere)
{
    const auto chip = MakeRef<models::Material>(MakeRef<models::Part>(std::string("chip"), std::string("Chip")));
    chip->SetProduction(3);
    Cut->Outputs()[0]->Materials().Add(chip);
    BuildParts();
    const int blank = PartsRow(Cut, QStringLiteral("Blank"));
    // The blanks around the 3 are dropped before it is read.
    EXPECT_TRUE(Rows.SetPartsValue(blank, Tag(QStringLiteral("Parts_Value_Quantity")), QStringLiteral(" 3 ")));
    ASSERT_EQ(Individuals().Count(), 1);
    const Ref<models::Process> variant = Flow->Processes().back();
    EXPECT_EQ(variant->Product(), B);
    EXPECT_EQ(variant->Worktime(), Cut->Worktime());
    const Ref<models::InOut> toWeld = variant->Outputs().FindIf(
        [&](const Ref<models::InOut>& line) { return line->Destination() == Ptr<models::Process>(Weld); });
    ASSERT_TRUE(toWeld);
    ASSERT_EQ(toWeld->Materials().Count(), 2);
    EXPECT_EQ(toWeld->Materials()[0]->Part(), Part("blank"));
    // Weld has no variant for B, so an output amount is stored as the production of the sending
    // side; the quantity stays at 1.
    EXPECT_EQ(toWeld->Materials()[0]->Production(), 3);
    EXPECT_EQ(toWeld->Materials()[0]->Quantity(), 1);
    // The product's other materials keep what the base makes, also where that is not one.
    EXPECT_EQ(toWeld->Materials()[1]->Part(), Part("chip"));
    EXPECT_EQ(toWeld->Materials()[1]->Production(), 3);

    // The rebuilt rows show the product's own value, with a way back.
    BuildParts();
    const auto item =
        Rows.GetPartsItem(blank, Tag(QStringLiteral("Parts_Value_Quantity")), QStringLiteral("Parts_Value_Quantity"));
    ASSERT_TRUE(item && item->DefaultItem);
    // Columns 5 to 7 are Gear A's id, name and quantity and 8 to 10 are B's. B shows its own 3,
    // Gear A still the base's 2.
    EXPECT_EQ(Rows.PartsRecords()[blank][10].second, QStringLiteral("3"));
    EXPECT_EQ(Rows.PartsRecords()[blank][7].second, QStringLiteral("2"));

    // Resetting the only change removes the variant.
    EXPECT_TRUE(Rows.SetPartsDefault(ParamProperty{QStringLiteral("Parts_Value_Quantity"), item}));
    EXPECT_TRUE(Individuals().IsEmpty());
}

TEST_F(VariantRows, AProductTakenOffTheProductionProcessSinceTheRowsWereBuiltGetsNoVariant)
{
    // The production process dialog stays open beside this one, so a product can leave while its columns show.
    Rows.GetPropertyData({}, WORKTIME, {});
    BuildParts();
    // The rows still have B's columns, so the product has to be looked up again at the time of the
    // edit. Both edits are refused and no variant is made for a product that has left.
    Flow->Products().Remove(B);
    EXPECT_FALSE(Rows.SetPropertyValue(0, QStringLiteral("Property_Value_B"), QStringLiteral("30"), WORKTIME));
    EXPECT_FALSE(Rows.SetPartsValue(PartsRow(Cut, QStringLiteral("Blank")), Tag(QStringLiteral("Parts_Value_Quantity")),
                                    QStringLiteral("3")));
    EXPECT_TRUE(Individuals().IsEmpty());
}

TEST_F(VariantRows, AProductionProcessDeletedSinceTheRowsWereBuiltTakesNoEdits)
{
    Rows.GetPropertyData({}, WORKTIME, {});
    BuildParts();
    // The fixture keeps its own reference, so Flow still exists after the removal and can be
    // inspected; the edits are refused because the project no longer has it.
    Project->ProductionProcesses().Remove(Flow);
    EXPECT_FALSE(Rows.SetPropertyValue(0, QStringLiteral("Property_Value_B"), QStringLiteral("30"), WORKTIME));
    EXPECT_FALSE(Rows.SetPartsValue(PartsRow(Cut, QStringLiteral("Blank")), Tag(QStringLiteral("Parts_Value_Id")),
                                    QStringLiteral("blank2")));
    EXPECT_TRUE(Individuals().IsEmpty());
}

TEST_F(VariantRows, AnIdMustBeLettersDigitsBlanksDashesOrUnderscoresAndNotTakenInTheLine)
{
    BuildParts();
    const int nut = PartsRow(Cut, QStringLiteral("Nut"));
    const QString idTag = Tag(QStringLiteral("Parts_Value_Id"));
    // The first contains a dot, the second is empty, and the third belongs to the bolt that Cut
    // takes on the same input.
    for (const char* refused : {"a.1", "", "bolt6"})
        EXPECT_FALSE(Rows.SetPartsValue(nut, idTag, QString::fromLatin1(refused))) << refused;
    EXPECT_TRUE(Individuals().IsEmpty());

    // A new id makes a new part with the old name.
    ASSERT_TRUE(Rows.SetPartsValue(nut, idTag, QStringLiteral("a 1")));
    const Ref<models::Process> variant = Flow->Processes().back();
    const Ref<models::Material> changed = variant->Inputs()[0]->Materials()[0];
    EXPECT_EQ(changed->Part()->Id(), std::string("a 1"));
    EXPECT_EQ(changed->Part()->Name(), std::string("Nut"));
    // The new part has to be entered in the project's list as well, not just be held by the
    // variant's material.
    EXPECT_EQ(Part("a 1"), changed->Part());
    // The bolt beside it keeps its part: just the edited material of the variant is changed.
    EXPECT_EQ(variant->Inputs()[0]->Materials()[1]->Part(), Part("bolt6"));

    // The id of a known part takes that very part.
    ASSERT_TRUE(Rows.SetPartsValue(nut, idTag, QStringLiteral("blank")));
    EXPECT_EQ(variant->Inputs()[0]->Materials()[0]->Part(), Part("blank"));
    // An id of the same line is still refused once the variant exists, since the nut and the bolt
    // would otherwise share one part.
    EXPECT_FALSE(Rows.SetPartsValue(nut, idTag, QStringLiteral("bolt6")));
}

// The name belongs to the part, which the base and the products share. An edit in B's column
// therefore also changes the default name and the name shown for Gear A.
TEST_F(VariantRows, ANameRenamesThePartEverywhere)
{
    BuildParts();
    const int nut = PartsRow(Cut, QStringLiteral("Nut"));
    ASSERT_TRUE(Rows.SetPartsValue(nut, Tag(QStringLiteral("Parts_Value_Name")), QStringLiteral("Hex nut")));
    EXPECT_EQ(Cut->Inputs()[0]->Materials()[0]->Part()->Name(), std::string("Hex nut"));
    BuildParts();
    EXPECT_EQ(Rows.PartsRecords()[nut][3].second, QStringLiteral("Hex nut"));
    // Column 6 is Gear A's name, although the edit was made for B.
    EXPECT_EQ(Rows.PartsRecords()[nut][6].second, QStringLiteral("Hex nut"));
    // The same name again changes nothing.
    EXPECT_FALSE(Rows.SetPartsValue(nut, Tag(QStringLiteral("Parts_Value_Name"), "Gear A"), QStringLiteral("Hex nut")));
}

// An input stores its amount as quantity. An output stores it as production, unless the receiving
// process has a variant for the product: then the amount belongs to that variant's input.
TEST_F(VariantRows, AQuantityGoesWhereTheReceiverCountsIt)
{
    BuildParts();
    const int nut = PartsRow(Cut, QStringLiteral("Nut"));
    ASSERT_TRUE(Rows.SetPartsValue(nut, Tag(QStringLiteral("Parts_Value_Quantity")), QStringLiteral("5")));
    const Ref<models::Material> taken = Flow->Processes().back()->Inputs()[0]->Materials()[0];
    EXPECT_EQ(taken->Quantity(), 5);
    EXPECT_EQ(taken->Production(), 1);

    // Weld's variant takes blanks from Cut: Cut's output row shows and writes what that input takes.
    BuildParts();
    const int weldFinal = PartsRow(Weld, {});
    // Any own value makes a variant; here the amount of the finished product gives Weld one for
    // Gear A, including its input from Cut.
    ASSERT_TRUE(
        Rows.SetPartsValue(weldFinal, Tag(QStringLiteral("Parts_Value_Quantity"), "Gear A"), QStringLiteral("4")));
    const Ref<models::Process> weldVariant = Weld->Individuals()[0];
    const Ref<models::InOut> fromCut = weldVariant->Inputs().FindIf(
        [&](const Ref<models::InOut>& line) { return line->Destination() == Ptr<models::Process>(Cut); });
    ASSERT_TRUE(fromCut);
    ASSERT_EQ(fromCut->Materials().Count(), 1);
    BuildParts();
    const int blank = PartsRow(Cut, QStringLiteral("Blank"));
    const auto item = Rows.GetPartsItem(blank, Tag(QStringLiteral("Parts_Value_Quantity"), "Gear A"),
                                        QStringLiteral("Parts_Value_Quantity"));
    ASSERT_TRUE(item);
    // Marks that the value shown in Cut's row is held by a variant of another process.
    EXPECT_TRUE(item->OtherProcess);
    ASSERT_TRUE(Rows.SetPartsValue(blank, Tag(QStringLiteral("Parts_Value_Quantity"), "Gear A"), QStringLiteral("6")));
    EXPECT_EQ(fromCut->Materials()[0]->Quantity(), 6);
    // The 6 went to Weld's input, so Cut needs no variant for Gear A. Making one would store the
    // same amount in two places.
    EXPECT_FALSE(Cut->Get(GearA));
}

// B ends up with two own values on one material, the id "washer" and a quantity of 5. Each reset
// has to restore its own value and leave the other alone.
TEST_F(VariantRows, ResettingAnIdKeepsTheProductsQuantityAndTheOtherWayRound)
{
    BuildParts();
    const int nut = PartsRow(Cut, QStringLiteral("Nut"));
    Rows.SetPartsValue(nut, Tag(QStringLiteral("Parts_Value_Quantity")), QStringLiteral("5"));
    // Rebuilt between the steps so that each one starts from rows that know the variant and its
    // latest values.
    BuildParts();
    Rows.SetPartsValue(nut, Tag(QStringLiteral("Parts_Value_Id")), QStringLiteral("washer"));
    BuildParts();
    const auto idItem = Rows.GetPartsItem(nut, Tag(QStringLiteral("Parts_Value_Id")), QStringLiteral("Parts_Value_Id"));
    ASSERT_TRUE(idItem && idItem->DefaultItem);
    ASSERT_TRUE(Rows.SetPartsDefault(ParamProperty{QStringLiteral("Parts_Value_Id"), idItem}));
    const Ref<models::Material> material = Flow->Processes().back()->Inputs()[0]->Materials()[0];
    EXPECT_EQ(material->Part(), Part("nut"));
    // The quantity is now the last difference, which keeps the variant alive until it is reset
    // too.
    EXPECT_EQ(material->Quantity(), 5);

    BuildParts();
    const auto quantityItem =
        Rows.GetPartsItem(nut, Tag(QStringLiteral("Parts_Value_Quantity")), QStringLiteral("Parts_Value_Quantity"));
    ASSERT_TRUE(Rows.SetPartsDefault(ParamProperty{QStringLiteral("Parts_Value_Quantity"), quantityItem}));
    EXPECT_TRUE(Individuals().IsEmpty());
}

// A part that stands for a product has its id and name locked, as with the finished product, but
// its amount can still vary.
TEST_F(VariantRows, AProductsOwnPartTakesOnlyAnotherQuantity)
{
    const Ref<models::Product> seat = Project->Masters().Products().AddNew(std::string("Seat"));
    Cut->Inputs()[0]->Materials().Add(MakeRef<models::Material>(MakeRef<models::Part>(Ptr<models::Product>(seat))));
    BuildParts();
    const int row = PartsRow(Cut, QStringLiteral("Seat"));
    EXPECT_FALSE(Rows.IsPartsCellEditable(row, Tag(QStringLiteral("Parts_Value_Id"))));
    EXPECT_FALSE(Rows.IsPartsCellEditable(row, Tag(QStringLiteral("Parts_Value_Name"))));
    ASSERT_TRUE(Rows.SetPartsValue(row, Tag(QStringLiteral("Parts_Value_Quantity")), QStringLiteral("2")));
    // Index 2, because the seat was added to the input behind the nut and the bolt.
    const Ref<models::Material> taken = Flow->Processes().back()->Inputs()[0]->Materials()[2];
    EXPECT_EQ(taken->Part()->Product(), seat);
    EXPECT_EQ(taken->Quantity(), 2);
}

TEST_F(VariantRows, AVariantEqualsItsBaseUnlessATimeAFrequencyOrAPartDiffers)
{
    // Makes the variant directly, without an edit. Cut->Add(B) gives the process for the product
    // and InitMaterialsForNewProcess fills in the base's materials; the result must count as equal
    // to the base.
    const Ref<models::Process> variant = Rows.InitMaterialsForNewProcess(*Cut, Cut->Add(B));
    EXPECT_TRUE(ProductIndividualRows::IsDefaultProcess(*variant, *Cut));
    // A variant without a frequency has no difference to show, even though the base has "1".
    variant->SetFrequency(std::nullopt);
    EXPECT_TRUE(ProductIndividualRows::IsDefaultProcess(*variant, *Cut));
    // NaN compares unequal to every number, the base's 4 included, so it has to count as a
    // difference.
    variant->SetSetup(std::numeric_limits<double>::quiet_NaN());
    EXPECT_FALSE(ProductIndividualRows::IsDefaultProcess(*variant, *Cut));
    variant->SetSetup(Cut->Setup());
    const Ref<models::InOut> toWeld = variant->Outputs().FindIf(
        [&](const Ref<models::InOut>& line) { return line->Destination() == Ptr<models::Process>(Weld); });
    // 5 against the base's 2. The setup was put back just before, so this amount is the one
    // difference left.
    toWeld->Materials()[0]->SetProduction(5);
    EXPECT_FALSE(ProductIndividualRows::IsDefaultProcess(*variant, *Cut));
    // An amount that the base leaves open is nobody's difference.
    Cut->Outputs()[0]->Materials()[0]->SetProduction(std::nullopt);
    EXPECT_TRUE(ProductIndividualRows::IsDefaultProcess(*variant, *Cut));
}

} // namespace
} // namespace quorvik::testing
