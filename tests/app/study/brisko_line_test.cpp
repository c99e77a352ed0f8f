/*
 * Checks how a project's flow becomes the ordered line of product and process pairs. TopProcesses
 * finds the pairs a line can start with and reports production processes that make several
 * products; Build then walks from those pairs, beginning with the chosen one. Build is given a
 * pointer into the list of first processes, so that list has to stay alive and unchanged for the
 * call.
 */
#include "app/study/brisko_line.h"
#include "models/document/document.h"
#include "models/document/processes/process.h"
#include "models/document/project.h"
#include "support/factory_builder.h"

#include <gtest/gtest.h>

namespace quorvik::testing {
namespace {

using app::BriskoLine;
using app::ProductProcessInfo;
using test::FactoryBuilder;

// Each entry reads product/process, so one string checks both parts.
std::vector<std::string> Names(const std::vector<ProductProcessInfo>& line)
{
    std::vector<std::string> names;
    for (const ProductProcessInfo& entry : line)
        names.push_back(entry.Name());
    return names;
}

// Returns a reference into the given list, not a copy, so its address can be passed to Build as
// the start. With several products the first match counts; no match throws.
const ProductProcessInfo& EntryOf(const std::vector<ProductProcessInfo>& entries, const std::string& process)
{
    for (const ProductProcessInfo& entry : entries)
        if (entry.Process->Name() == process)
            return entry;
    throw std::runtime_error("no entry for " + process);
}

TEST(BriskoLine, StartsWhereRawPartsComeInAndFollowsEachChainOnce)
{
    FactoryBuilder factory;
    factory.Product("Bolt").Step("Cut", "Saw1", 10).Step("Drill", "Drill1", 20).FedBy("Saw", "Saw2", 5);
    const Ref<models::Project> project = factory.Build();

    // Filled by TopProcesses in addition to its return value; it stays empty here because the flow
    // makes only Bolt.
    std::vector<app::MultiProductProcess> multiProducts;
    const std::vector<ProductProcessInfo> tops = BriskoLine::TopProcesses(*project, multiProducts);
    EXPECT_TRUE(multiProducts.empty());
    ASSERT_EQ(tops.size(), 2u);

    // The drill is reached from both first processes but listed once, after the one the line starts with.
    EXPECT_EQ(Names(BriskoLine::Build(tops, &EntryOf(tops, "Saw"))),
              (std::vector<std::string>{"Bolt/Saw", "Bolt/Drill", "Bolt/Cut"}));
    // Starting with Cut turns the order round, and Drill again follows the first process that
    // reaches it.
    EXPECT_EQ(Names(BriskoLine::Build(tops, &EntryOf(tops, "Cut"))),
              (std::vector<std::string>{"Bolt/Cut", "Bolt/Drill", "Bolt/Saw"}));
    // Without a chosen start the line is still complete; only its length is checked.
    EXPECT_EQ(BriskoLine::Build(tops).size(), 3u);
}

TEST(BriskoLine, AProjectWithoutProductionProcessesHasNoLine)
{
    const Ref<models::Project> project = FactoryBuilder().Build();
    std::vector<app::MultiProductProcess> multiProducts;
    EXPECT_TRUE(BriskoLine::TopProcesses(*project, multiProducts).empty());
}

TEST(BriskoLine, OffersEachFirstProcessOncePerProductAndTheTopMostWhenEveryInputIsLinked)
{
    FactoryBuilder factory;
    factory.Product("Bolt").Step("Cut", "Saw1", 10).Step("Drill", "Drill1", 20);
    const Ref<models::Project> project = factory.Build();
    auto nut = MakeRef<models::Product>(std::string("Nut"));
    project->Masters().Products().Add(nut);
    project->ProductionProcesses()[0]->Products().Add(nut);
    // No process takes parts from outside: the one highest in the flow starts, the left-most of a row.
    factory.ProcessNamed("Cut").Inputs().Clear();
    // Both processes get the same Y, so X decides: Drill at 0 lies left of Cut at 50 and starts
    // the line, although Cut feeds it.
    factory.ProcessNamed("Cut").SetX(50);
    factory.ProcessNamed("Drill").SetX(0);
    factory.ProcessNamed("Cut").SetY(10);
    factory.ProcessNamed("Drill").SetY(10);

    std::vector<app::MultiProductProcess> multiProducts;
    const std::vector<ProductProcessInfo> tops = BriskoLine::TopProcesses(*project, multiProducts);
    ASSERT_EQ(multiProducts.size(), 1u);
    EXPECT_EQ(multiProducts[0].ProductNames, "Bolt,Nut");
    EXPECT_EQ(Names(tops), (std::vector<std::string>{"Bolt/Drill", "Nut/Drill"}));
    // The same process is a first process once for each product.
    EXPECT_EQ(Names(BriskoLine::Build(tops)), (std::vector<std::string>{"Bolt/Drill", "Nut/Drill"}));
}

} // namespace
} // namespace quorvik::testing
