#include "engine/proof/drawn_factory.h"
#include "engine/proof/factory_drawing.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <tuple>

namespace quorvik::engine::proof {
namespace {

/// A surface grinder named `name`, with the failure settings given, grinds 100 plates of 11 s each.
nlohmann::json grinder(const std::string& name, const char* mtbf, const char* mttr)
{
    return FactoryDrawing("Grinder with failure settings", "Grinding bay")
        .Flow("Plate flow", "Ground plate")
        .Step("Grind plate", name, 11)
        .Station(name, {{"mtbf", mtbf}, {"mttr", mttr}})
        .Plan({{"Ground plate", 100}})
        .Json();
}

using UnreadFailureSettings = DrawnFactory;

/// Settings that do not read leave the grinder without failures: it grinds its 100 plates in 1,100 s. The run says
/// which setting it could not read and of which station, as its message table words it: a time that is no number, a
/// time to repair left empty beside a time between failures (the station's name then stands in for both, and holds
/// none), or a setting in the name that is no number. Settings that read, in the fields or in the name, and no
/// settings at all, say nothing.
TEST_F(UnreadFailureSettings, AGrinderWhoseSettingsDoNotReadNeverFailsAndTheRunSaysWhy)
{
    struct Case
    {
        std::string Name;
        const char* Mtbf;
        const char* Mttr;
        std::string Told;
    };
    const Case cases[] = {
        {"Grinder", "abc", "60", "Invalid 'MTBF'='abc'"},
        {"Grinder", "900", "1:2:x", "Invalid 'MTTR'='1:2:x'"},
        {"Grinder", "900", "", "Invalid 'MTTR'=''"},
        {"Grinder@TRBL,9oo,60", "", "", "Invalid 'MTBF'='9oo'"},
    };
    for (const Case& settings : cases) {
        SCOPED_TRACE(settings.Name + " " + settings.Mtbf + " " + settings.Mttr);
        runToTheEnd(grinder(settings.Name, settings.Mtbf, settings.Mttr));
        EXPECT_EQ(result->BaseResult->Period, 1100);
        EXPECT_EQ(result->Warnnings.ValueOr("WarnInvalidTroubleGenerator"_sym),
                  List<std::string>{"* Warnning : Syntax error in trouble setting. " + settings.Told +
                                    "\r\n   Station='" + settings.Name + "(" + settings.Name + ")', "});
    }
    for (const auto& [name, mtbf, mttr] : {std::tuple{"Grinder", "", ""}, std::tuple{"Grinder", "EXP:900:0", "60"},
                                           std::tuple{"Grinder@TRBL,900,60", "", ""}}) {
        SCOPED_TRACE(std::string(name) + " " + mtbf + " " + mttr);
        runToTheEnd(grinder(name, mtbf, mttr));
        EXPECT_FALSE(result->Warnnings.Find("WarnInvalidTroubleGenerator"_sym));
    }
}

} // namespace
} // namespace quorvik::engine::proof
