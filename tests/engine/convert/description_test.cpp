#include "engine/convert/assets/asset_tables.h"
#include "engine/convert/conversion.h"
#include "engine/convert/description.h"
#include "engine/elements/production/stations/work_station.h"
#include "engine/elements/transport/dispatch/activity_status_log_parameters.h"
#include "engine/model/cpn_model.h"
#include "models/document/project.h"

#include <gmock/gmock.h>

namespace quorvik::engine::convert {
namespace {

using testing::ElementsAre;

/// A conversion of a project that has nothing but its description.
struct DescribedProject
{
    explicit DescribedProject(const std::string& desc) : project(MakeRef<models::Project>("Plant"))
    {
        project->SetDesc(desc);
    }

    List<std::string> failureStations() const
    {
        List<std::string> ids;
        for (const Symbol id : conversion.FailureStationIds)
            ids.push_back(id.Text());
        return ids;
    }

    Ref<models::Project> project;
    CpnModel model{ModelSettings()};
    AssetTables assets;
    Conversion conversion{*project, model, assets};
};

TEST(DescriptionOptions, SwitchOnTheModelOptionsWrittenInAnyCase)
{
    DescribedProject plant("Line 3\n$$output_device_id\r\n$$Batch_Processing_For_Each_Order");
    setOptionSettingsFromDescription(plant.conversion, *plant.project);
    EXPECT_TRUE(plant.model.IsRequiredDeviceIds());
    EXPECT_TRUE(plant.model.IsBatchProcessingForEachOrder());
}

TEST(DescriptionOptions, IgnoreAKeywordWithABlankBeforeIt)
{
    DescribedProject plant(" $$OUTPUT_DEVICE_ID\n$$BATCH_PROCESSING_FOR_EACH_ORDER ");
    setOptionSettingsFromDescription(plant.conversion, *plant.project);
    EXPECT_FALSE(plant.model.IsRequiredDeviceIds());
    EXPECT_FALSE(plant.model.IsBatchProcessingForEachOrder());
}

TEST(DescriptionOptions, ReadTheOneLineAfterTheFailureKeywordAsWritten)
{
    const struct
    {
        std::string desc;
        List<std::string> ids;
    } cases[] = {
        {"$$failure_stations\nPress, Saw\nDrill", {"Press", " Saw"}},
        // Empty lines do not count, so the list may stand apart from its keyword.
        {"$$FAILURE_STATIONS\r\n\r\nPress,,Saw", {"Press", "", "Saw"}},
        // A keyword in its place cancels the list, or restarts it.
        {"$$FAILURE_STATIONS\n$$OUTPUT_DEVICE_ID\nPress", {}},
        {"$$FAILURE_STATIONS\n$$FAILURE_STATIONS\nPress", {"Press"}},
        {"$$FAILURE_STATIONS\nPress\n$$FAILURE_STATIONS\nSaw", {"Press", "Saw"}},
    };
    for (const auto& [desc, ids] : cases) {
        DescribedProject plant(desc);
        setOptionSettingsFromDescription(plant.conversion, *plant.project);
        EXPECT_EQ(plant.failureStations(), ids) << desc;
    }
}

TEST(ActivityStatusLog, IsKeptOnlyWhenTheBlockSwitchesItOn)
{
    const std::string block = "Notes\n$$ActivityStatusLogParameters\nTIME=8:00-17:00\nSTATION=press,saw\n";
    const struct
    {
        std::string desc;
        bool isKept;
    } cases[] = {
        {block, false},
        {block + "OUTPUT=on", true},
        {block + "OUTPUT=ON\nOUTPUT=OFF", false},
        {"$$ACTIVITYSTATUSLOGPARAMETERS\nOUTPUT=YES", false},
        // The block ends at an empty line or the next directive.
        {"$$ACTIVITYSTATUSLOGPARAMETERS\n\nOUTPUT=ON", false},
        {"$$ACTIVITYSTATUSLOGPARAMETERS\n$$OUTPUT_DEVICE_ID\nOUTPUT=ON", false},
        // A key with blanks around "=" is another key.
        {"$$ACTIVITYSTATUSLOGPARAMETERS\nOUTPUT = ON", false},
        {"$$ACTIVITYSTATUSLOGPARAMETERS\r\nOUTPUT=ON\r\n", true},
        // An unreadable time spoils the block.
        {"$$ACTIVITYSTATUSLOGPARAMETERS\nOUTPUT=ON\nTIME=8.00-17:00", false},
        {"$$ACTIVITYSTATUSLOGPARAMETERS\nOUTPUT=ON\nTIME=8:00-5pm", false},
        {"OUTPUT=ON", false},
    };
    for (const auto& [desc, isKept] : cases) {
        const auto project = MakeRef<models::Project>("Plant");
        project->SetDesc(desc);
        EXPECT_EQ(static_cast<bool>(createActivityStatusLogParameters(*project)), isKept) << desc;
    }
}

TEST(ActivityStatusLog, TakesTheWindowAndTheStationsInUpperCase)
{
    const auto project = MakeRef<models::Project>("Plant");
    project->SetDesc("$$ACTIVITYSTATUSLOGPARAMETERS\nTIME=8:00-17:00\nSTATION=press,saw\nOUTPUT=On\n\nSTATION=x");
    const Ref<ActivityStatusLogParameters> parameters = createActivityStatusLogParameters(*project);
    ASSERT_TRUE(parameters);
    EXPECT_EQ(parameters->Starttime, 28800);
    EXPECT_EQ(parameters->Endtime, 61200);
    ASSERT_TRUE(parameters->Stations);
    EXPECT_THAT(parameters->Stations->ToList(), ElementsAre("PRESS"_sym, "SAW"_sym));
}

TEST(ActivityStatusLog, LeavesTheEndOpenForATimeWithoutOne)
{
    const auto project = MakeRef<models::Project>("Plant");
    project->SetDesc("$$ACTIVITYSTATUSLOGPARAMETERS\nOUTPUT=ON\nTIME=1:30:00");
    const Ref<ActivityStatusLogParameters> parameters = createActivityStatusLogParameters(*project);
    ASSERT_TRUE(parameters);
    EXPECT_EQ(parameters->Starttime, 5400);
    EXPECT_EQ(parameters->Endtime, -1);
    EXPECT_FALSE(parameters->Stations);
}

} // namespace
} // namespace quorvik::engine::convert

namespace quorvik::engine::convert {
namespace {

TEST(ActivityStatusLog, FindsAStationWhateverTheCaseOfItsName)
{
    const auto project = MakeRef<models::Project>("Plant");
    project->SetDesc("$$ACTIVITYSTATUSLOGPARAMETERS\nOUTPUT=ON\nSTATION=Press line");
    const Ref<ActivityStatusLogParameters> parameters = createActivityStatusLogParameters(*project);
    ASSERT_TRUE(parameters);
    CpnModel model{ModelSettings()};
    const auto station = [&](const char* name) {
        return model.Make<WorkStation>(Symbol(std::string("0\t") + name), Symbol(name), "0"_sym, Symbol(name), -1, -1,
                                       -1, 1, 0.0, 0.0, 1.0, 1.0, "", "", model);
    };
    EXPECT_TRUE(parameters->IsTarget(*station("Press line"), 0));
    EXPECT_FALSE(parameters->IsTarget(*station("Press"), 0));
}

} // namespace
} // namespace quorvik::engine::convert
