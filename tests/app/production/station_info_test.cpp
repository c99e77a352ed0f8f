/*
 * Checks how StationInfo and ToolingInfo turn cell text into values on the activity models, and
 * what they show back. The tests mostly write through a row's setter and then read the model, so
 * parsing and storing are covered together. The station's number setters keep the stored value
 * when they refuse a text, while the tooling quantity drops to zero.
 */
#include "app/production/station_info.h"
#include "models/document/document.h"

#include <gtest/gtest.h>

namespace quorvik::testing {
namespace {

using app::StationInfo;
using app::ToolingInfo;

struct Rows : ::testing::Test
{
    // The two rows below are built from these models. Members are initialised in declaration
    // order, so the models must stay declared first.
    Ref<models::StationActivity> activity = MakeRef<models::StationActivity>();
    Ref<models::ToolingActivity> tooling = MakeRef<models::ToolingActivity>();
    StationInfo station{activity};
    // The 7 is the row number that comes back as the suffix of the tag names.
    ToolingInfo toolingRow{activity, tooling, 7};
};

TEST_F(Rows, WorkTimeIsClearedByABlankCellAndKeptAgainstWhatIsNoNumberOfZeroOrMore)
{
    EXPECT_EQ(station.worktime(), QString());
    station.setWorktime(QStringLiteral("12.5"));
    EXPECT_EQ(activity->Worktime(), 12.5);
    // "-1" reads as a number but is negative, "abc" is no number at all; neither may replace the
    // 12.5.
    for (const char* refused : {"-1", "abc"}) {
        station.setWorktime(QString::fromLatin1(refused));
        EXPECT_EQ(activity->Worktime(), 12.5) << refused;
    }
    // Blanks alone count as an empty cell, which leaves no value rather than a zero.
    station.setWorktime(QStringLiteral("   "));
    EXPECT_FALSE(activity->Worktime());
}

TEST_F(Rows, DispersionAndDefectivesShowZeroUntilAValueIsAcceptedAndIgnoreTheRest)
{
    EXPECT_EQ(station.dispersion(), QStringLiteral("0"));
    EXPECT_EQ(station.defectives(), QStringLiteral("0"));
    station.setDispersion(QStringLiteral("0.5"));
    // Unlike the work time, an empty text does not clear the dispersion: 0.5 survives both this
    // and the negative number.
    station.setDispersion(QString());
    station.setDispersion(QStringLiteral("-2"));
    EXPECT_EQ(activity->Dispersion(), 0.5);
    EXPECT_EQ(station.dispersion(), QStringLiteral("0.5"));
    station.setDefectives(QStringLiteral("3"));
    EXPECT_EQ(activity->Defectives(), 3);
}

TEST_F(Rows, BehaviourAndActivationLoseTheirTabs)
{
    station.setBehavior(QStringLiteral("a\tb\t"));
    station.setActivation(QStringLiteral("\tgo"));
    toolingRow.setBehavior(QStringLiteral("x\ty"));
    EXPECT_EQ(activity->Behavior(), "ab");
    EXPECT_EQ(activity->Activation(), "go");
    EXPECT_EQ(tooling->Behavior(), "xy");
}

TEST_F(Rows, QuantityFallsToZeroForWhatIsNoWholeNumberOfZeroOrMore)
{
    toolingRow.setQuantity(QStringLiteral("7"));
    EXPECT_EQ(tooling->Quantity(), 7);
    for (const char* refused : {"", "abc", "-3", "1.5"}) {
        // The 7 is stored again for each text, since a zero left by the previous round would let
        // the check pass by itself.
        toolingRow.setQuantity(QStringLiteral("7"));
        toolingRow.setQuantity(QString::fromLatin1(refused));
        EXPECT_EQ(tooling->Quantity(), 0) << refused;
    }
}

TEST_F(Rows, ConditionAndOperationAreSetByTheirExactNames)
{
    toolingRow.setStartCondition(QStringLiteral("EndOfLife"));
    EXPECT_EQ(tooling->Condition(), models::ToolingCondition::EndOfLife);
    for (const char* ignored : {"endoflife", "-1", ""}) {
        toolingRow.setStartCondition(QString::fromLatin1(ignored));
        EXPECT_EQ(tooling->Condition(), models::ToolingCondition::EndOfLife) << ignored;
    }
    toolingRow.setOperation(QStringLiteral("Release"));
    // Without a tooling the operation reads NA, whatever is stored.
    EXPECT_EQ(toolingRow.operation(), QStringLiteral("NA"));
    // Release is already stored, so giving the activity a tooling is enough to make it show.
    const auto jig = MakeRef<models::Tooling>(std::string("Jig"));
    tooling->SetTooling(jig.Get());
    EXPECT_EQ(toolingRow.operation(), QStringLiteral("Release"));
}

TEST_F(Rows, AToolingRowIsReadOnlyWithoutToolingAndCarriesTagsOfItsNumber)
{
    EXPECT_TRUE(toolingRow.isReadOnly);
    EXPECT_FALSE(toolingRow.isEnabled);
    EXPECT_EQ(toolingRow.startConditionTagName, QStringLiteral("StationActivity_Tooling_StartConditionRow_7"));
    EXPECT_EQ(toolingRow.toolingAssetTagName, QStringLiteral("StationActivity_Tooling_ToolingAssetRow_7"));
    EXPECT_EQ(toolingRow.toolOperationTagName, QStringLiteral("StationActivity_Tooling_ToolOperationRow_7"));
}

} // namespace
} // namespace quorvik::testing
