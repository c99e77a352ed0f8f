/*
 * Checks what a token answers by itself: which types show their number, what it says without part
 * information, and what a clone takes from its source. The tokens are built directly and never
 * enter a place, so the answers do not depend on one.
 */
#include "engine/elements/production/bom/part_info.h"
#include "engine/kernel/cpn_location.h"
#include "engine/kernel/cpn_token.h"
#include "engine/kernel/cpn_transition.h"

#include <gtest/gtest.h>

namespace quorvik::engine {
namespace {

TEST(CpnToken, OnlyPartsPeopleVehiclesAndAgentElementsKeepTheirNumber)
{
    for (const auto& [type, kept] : {std::pair{CpnTokenType::Part, true},
                                     {CpnTokenType::Worker, true},
                                     {CpnTokenType::Agv, true},
                                     {CpnTokenType::AgentElement, true},
                                     {CpnTokenType::Instruction, false},
                                     {CpnTokenType::Kanban, false},
                                     {CpnTokenType::DevController, false}}) {
        const CpnToken token("t"_sym, 7, type);
        EXPECT_EQ(token.IdText(), kept ? "7" : "") << static_cast<int>(type);
    }
}

TEST(CpnToken, WithoutPartInformationItAnswersNeutrallyAndIgnoresWrites)
{
    CpnToken token("bolt"_sym, 1, CpnTokenType::Part);
    EXPECT_TRUE(token.IsInPlace());
    EXPECT_EQ(token.Time(), 0);
    EXPECT_EQ(token.Location()->X(), 0);
    EXPECT_EQ(token.Place(), nullptr);
    // Null stands for no route, so a token that was not routed yet answers true.
    EXPECT_TRUE(token.HasRoutedTo(nullptr));
    EXPECT_EQ(token.OrderIndex(), -1);
    EXPECT_EQ(token.Quantity(), 0);
    EXPECT_FALSE(token.IsRushPartToken());
    EXPECT_TRUE(token.PartName().IsEmpty());
    EXPECT_EQ(token.History(), nullptr);
    EXPECT_EQ(token.Tokens(), std::nullopt);
    // Without part information the value has nowhere to go: the write is dropped without an error
    // and the answer stays empty.
    token.SetWorktime(5.0);
    EXPECT_EQ(token.Worktime(), std::nullopt);

    // The state belongs to the token itself, so it changes even without part information.
    token.StartWork();
    EXPECT_TRUE(token.IsProgress());
    token.EndMove();
    EXPECT_TRUE(token.IsInPlace());
}

TEST(CpnToken, ACloneHasItsOwnLocationPartAndRoute)
{
    CpnTransition next("next"_sym, 0);
    const auto source = MakeRef<CpnToken>("bolt"_sym, 4, MakeRef<CpnLocation>(2, 3), CpnTokenType::Part);
    source->SetPartItem(MakeRef<PartInfo>("bolt"_sym, Symbol(), Symbol(), Symbol(), 5, "A"_sym, 2, false, false));
    source->SetInputTime(9);
    source->StartMove();

    // The route comes from the argument; number, input time and state come from the source, even
    // in the middle of a move.
    const Ref<CpnToken> copy = source->Clone(&next);
    EXPECT_EQ(copy->IdText(), "4");
    EXPECT_EQ(copy->InputTime(), 9);
    EXPECT_TRUE(copy->IsMoving());
    EXPECT_TRUE(copy->HasRoutedTo(&next));
    EXPECT_EQ(copy->Place(), nullptr);
    EXPECT_NE(copy->Location(), source->Location());
    EXPECT_EQ(copy->Location()->Y(), 3);
    // Were the part shared, the source would now read 1 and not 5.
    copy->PartItem()->SetQuantity(1);
    EXPECT_EQ(source->Quantity(), 5);
}

} // namespace
} // namespace quorvik::engine
