#include "engine/proof/drawn_factory.h"
#include "engine/proof/example_files.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace quorvik::engine::proof {
namespace {

/// The bracket loop of the examples, whose one kanban, of the type given, is for `number` blanks: the press stamps
/// a blank every 10 s, and the bin runner carries them to the bender; four brackets.
nlohmann::json bracketLoopOf(const std::string& type, const std::string& number)
{
    nlohmann::json project = ReadProject(ExamplesFolder() / "bracket-kanban-loop");
    for (nlohmann::json& cell : project["assets"]["agents"][0]["tables"][0]["rows"][0]) {
        if (cell["name"] == "Type")
            cell["value"] = type;
        if (cell["name"] == "Number")
            cell["value"] = number;
    }
    return project;
}

using KanbansOfNoParts = DrawnFactory;

/// A kanban of no blanks, or of fewer, never moves any. As a withdrawal kanban its bin is full as it is but takes no
/// blank: the press stamps its four blanks by 40 s, room behind it being unbounded, and the run stands still there.
/// As a production kanban its order makes none, and the press waits for it from the start. Either way the account
/// says what kanban it is. Before, the withdrawal kanban's account named only the blanks at the press.
TEST_F(KanbansOfNoParts, AKanbanOfNoPartsNeverMovesAnyAndTheAccountSaysSo)
{
    struct Case
    {
        const char* Type;
        const char* Number;
        double End;
    };
    for (const Case& loop : {Case{"Withdrawal", "0", 40}, Case{"Withdrawal", "-1", 40}, Case{"Production", "0", 0}}) {
        SCOPED_TRACE(testing::Message() << loop.Type << " " << loop.Number);
        runToAStandstill(bracketLoopOf(loop.Type, loop.Number));
        EXPECT_EQ(result->BaseResult->Period, loop.End);
        EXPECT_EQ(result->BaseResult->Production, 0);
        expectTold({"Goals not met: Wall bracket 0 of 4.",
                    std::string("Bin runner BIN-1 is a kanban of ") + loop.Number +
                        " parts, so its bin never takes a part nor does its order make one"});
    }
}

/// The shelves of the examples, whose kanban system's production or withdrawal lot is of no parts, or fewer. With a
/// production lot of 0 the saw is ordered nothing and cuts no board, 13 s each, and all stands still once the carrier
/// is at the store; with a withdrawal lot of 0 the saw cuts its two production lots of five boards, by 10 x 13 =
/// 130 s, and nothing fetches them. The account says what lot it is, by the process that its kanbans order, the saw's
/// cut, or fetch for, the drill's bore. Before, it told only what waited, and then named the kanban by the name the
/// conversion makes for it, which the user never sees.
TEST_F(KanbansOfNoParts, AKanbanSystemsLotOfNoPartsNeverMovesAnyAndTheAccountSaysSo)
{
    struct Case
    {
        const char* Property;
        const char* Lot;
        double End;
        const char* Told;
    };
    for (const Case& lot :
         {Case{"NumberOfProductionProduct", "0", 0, "production kanban for Cut, so its orders never make a part"},
          Case{"NumberOfWithdrawalProduct", "0", 130, "withdrawal kanban for Bore, so its bins never take a part"},
          Case{"NumberOfWithdrawalProduct", "-3", 130, "withdrawal kanban for Bore, so its bins never take a part"}}) {
        SCOPED_TRACE(testing::Message() << lot.Property << " " << lot.Lot);
        nlohmann::json project = ReadProject(ExamplesFolder() / "kanban-pulled-shelves");
        for (nlohmann::json& property : project["assets"]["agents"][0]["properties"])
            if (property["name"] == lot.Property)
                property["value"] = lot.Lot;
        runToAStandstill(project);
        if (lot.End > 0)
            EXPECT_EQ(result->BaseResult->Period, lot.End);
        else
            EXPECT_LT(result->BaseResult->Period, 13);
        EXPECT_EQ(result->BaseResult->Production, 0);
        expectTold({std::string("Carrier has ") + lot.Lot + " parts per " + lot.Told});
    }
}

} // namespace
} // namespace quorvik::engine::proof
