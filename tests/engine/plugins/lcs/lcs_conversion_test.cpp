/*
 * Converts a small factory whose agent carries life-cycle tables and looks at what arrives in the
 * CPN model. The fixture builds the factory first; a test then sets the agent's tables and the
 * unit at the drill, and convert() turns the whole into a model. One test follows the tables into
 * the controller and on into a clone of the model, the other shows that a rule text is parsed
 * during conversion, so a bad one ends it with an error.
 */
#include "engine/convert/agents/agent_fixture.h"

#include "base/errors.h"
#include "engine/elements/transport/agents/base_agent.h"
#include "engine/model/cpn_model.h"
#include "engine/plugins/lcs/base_agent_controller.h"
#include "engine/plugins/lcs/lcs_agent_unit_info.h"
#include "engine/plugins/lcs/lcs_binary_searcher.h"
#include "engine/plugins/lcs/lcs_consumer_info.h"
#include "engine/plugins/lcs/lcs_vc_agent.h"
#include "engine/run/project_converter.h"
#include "models/document/assets/member.h"
#include "models/document/project.h"
#include "models/results/rendering_result.h"
#include "support/factory_builder.h"

#include <gmock/gmock.h>

namespace quorvik::engine::convert {
namespace {

using fixture::makeProperties;
using fixture::makeTable;

/// A second-design agent carries the first factory's shelves from the saw to the drill, where it updates them.
class LcsConversion : public testing::Test
{
protected:
    LcsConversion()
    {
        // The stations and the path between their ports come before the transport that runs from
        // one to the other, and the member Market before the transport that names it.
        factory.Place("Saw", 0, 0).Place("Drill", 20, 0);
        factory.Port("Saw", "Saw-out").Port("Drill", "Drill-in").Path({"Saw-out", "Drill-in"});
        factory.Member("Market", 1, "LCS_VC2_AGENT").Transport("Cut", "Bore", std::nullopt, "Market");
    }

    // Hands out the agent inside the factory, not a copy, so changes made through it are seen by
    // the next convert().
    models::Agent& agent() { return *factory.MemberNamed("Market").Agent(); }

    // Replaces the agent's whole list of units with a single one, so a second call would drop the
    // first calculation. It has to run before convert().
    void updateAtDrill(const std::string& calculation)
    {
        const auto unit = MakeRef<models::AgentUnit>();
        unit->SetName("UPDATE_STATUS_UNIT");
        unit->SetTarget(&factory.PointNamed("Drill-in"));
        // Each cell is a triple of type word, column name and value, with the value as text
        // whatever the type. The condition is left empty, so the row carries a calculation alone.
        unit->SetTables(List{makeTable("FOMULA_TABLE", {{{"STRING", "CONSUMER_ID", "T"},
                                                         {"STRING", "STATUS", "SOH"},
                                                         {"STRING", "CONDITION", ""},
                                                         {"STRING", "CALCULATION", calculation}}})});
        agent().SetUnits(List{unit});
    }

    // Builds the project anew on each call from the present state of the factory. Errors of the
    // conversion pass through to the caller.
    std::unique_ptr<CpnModel> convert()
    {
        models::RenderingResult converted(models::ExecMode::Minimum);
        return ProjectConverter()({}, *factory.Build(), converted, std::nullopt);
    }

    test::FactoryBuilder factory = test::ShelfFactory();
};

TEST_F(LcsConversion, TheControllerReadsTheAgentsTablesAndTheStationsRules)
{
    // With a variation of 0 no spread enters the usage time, so the 3600 below can be compared
    // exactly. The empty PART_ID in the second table makes its condition the team's default, read
    // back through DefaultSelectPartCondition.
    agent().SetTables(List{
        makeTable("CONSUMER_MASTER", {{{"STRING", "ID", "T"},
                                       {"STRING", "DISTRIBUTION", "UNIFORM"},
                                       {"INT", "NUMBER_OF_CONSUMERS", "2"},
                                       {"DOUBLE", "USAGE_TIME", "3600"},
                                       {"DOUBLE", "VARIATION_IN_USAGE_TIME", "0"},
                                       {"BOOL", "REQUIRED_UPATE", "false"}}}),
        makeTable(
            "CONSUMER_STATUS_TABLE",
            {{{"STRING", "CONSUMER_ID", "T"}, {"STRING", "PART_ID", ""}, {"STRING", "CONDITION", "STATUS.SOH>=50"}}}),
        makeTable("STATUS_MASTER", {{{"STRING", "STATUS_NAME", "SOH"}, {"DOUBLE", "INITIAL_VALUE", "100"}}}),
        makeTable("PART_STATUS_MATTING_TABLE", {{{"STRING", "PART_ID", "Shelf"},
                                                 {"STRING", "STATUS1", "SOH"},
                                                 {"STRING", "STATUS2", ""},
                                                 {"STRING", "STATUS3", ""},
                                                 {"STRING", "STATUS4", ""},
                                                 {"STRING", "STATUS5", ""}}})});
    updateAtDrill("STATUS.SOH-PROPERTY.USEDTIME/100");
    const std::unique_ptr<CpnModel> model = convert();

    const Ptr<BaseAgentController> controller = model->GetBaseAgentController("LCS_VC2_AGENT"_sym);
    // An assertion that ends the test, because the lines below dereference the controller.
    ASSERT_TRUE(controller);
    const LcsConsumerInfo& team = *controller->LcsConsumerTable().At("T"_sym);
    EXPECT_EQ(team.Count(), 2);
    EXPECT_EQ(team.LcsConsumers().First()->PreparedUsageTime(), 3600);
    EXPECT_EQ(team.DefaultSelectPartCondition()->Contents(), "STATUS.SOH>=50");
    EXPECT_EQ(controller->GetStatusInfoTable().At("SOH"_sym)->InitialValue(), 100);
    EXPECT_TRUE(controller->GetPartStatusTable().Contains("Shelf"_sym));

    const BaseAgent& market = *model->BaseAgents().begin()->second;
    // The cast to a reference throws when the plug-in has another type, so a wrong plug-in fails
    // the test here instead of giving a null pointer.
    const auto& plugIn = dynamic_cast<const LCS_VC::LcsVcAgent&>(*market.PlugIn());
    ASSERT_EQ(plugIn.AgentUnitTable().Count(), 1);

    // A run's copy has a controller of its own, to which its agent's plug-in is bound.
    models::RenderingResult result(models::ExecMode::Minimum);
    const std::unique_ptr<CpnModel> run = model->Clone(result);
    const auto& copied = dynamic_cast<const LCS_VC::LcsVcAgent&>(*run->GetBaseAgent(market.Id())->PlugIn());
    // Compares addresses: a plug-in still bound to the source model's controller would hold equal
    // data and yet fail.
    EXPECT_EQ(copied.PlugInController().Get(), run->GetBaseAgentController("LCS_VC2_AGENT"_sym).Get());
    EXPECT_EQ(copied.AgentUnitTable().Count(), 1);
}

TEST_F(LcsConversion, ARuleThatDoesNotParseStopsTheConversion)
{
    updateAtDrill("1+");
    // The matcher calls the lambda itself, so the conversion must not run before it. A substring
    // is enough, which leaves the conversion free to put more text around the parser's message.
    EXPECT_THAT([&] { convert(); }, testing::ThrowsMessage<Error>(testing::HasSubstr("Invalid expression.")));
}

} // namespace
} // namespace quorvik::engine::convert
