/*
 * Checks the text built for a run whose period ended before its goals were met: a line on the end,
 * one on the goals, one on what was waiting. Both tests start from the same record; the first
 * compares the whole text, the second swaps the waiting entries and part of the wording and reads
 * only the last line.
 */
#include "models/reports/standstill_account.h"

#include <gtest/gtest.h>

namespace quorvik::models {
namespace {

Standstill periodEnded()
{
    Standstill standstill;
    standstill.Time = 86400;
    standstill.PeriodEnded = true;
    // Name, number reached, number asked for: the second goal reads "Sill 2 of 3".
    standstill.GoalsNotMet = {{"Window profile", 0, 4}, {"Sill", 2, 3}};
    standstill.Waiting = {{"Extruder", Standstill::Hold::Parts, "", "", {}}};
    return standstill;
}

TEST(StandstillAccount, TheRunsMessageTellsAPeriodsEndWhollyOnLinesBrokenWithCrLf)
{
    EXPECT_EQ(StandstillText(periodEnded()), "The period ended at 86400 s, before the run's goals were met.\r\n"
                                             "Goals not met: Window profile 0 of 4; Sill 2 of 3.\r\n"
                                             "Waiting at the end: Extruder waits for parts.");
    // Under a heading that says the goals were not met, the first line gives only the time.
    EXPECT_EQ(StandstillAccount::Text(periodEnded(), {.LineBreak = "\n", .UnderHeading = true}),
              "End of the period: 86400 s.\nGoals not met: Window profile 0 of 4; Sill 2 of 3.\n"
              "Waiting at the end: Extruder waits for parts.");
}

TEST(StandstillAccount, IsWordedFromTheReadersTextsAndTakesNamesAsTheyStand)
{
    Standstill standstill = periodEnded();
    // Names come from the drawing, and a placeholder in one is not filled in.
    standstill.Waiting = {{"Saw {1}", Standstill::Hold::Parts, "", "", {}},
                          {"Drill", Standstill::Hold::Status, "{0}", "", {}}};
    const StandstillAccount::Wording reversed{.Text = [](std::string_view name) {
        // With {1} ahead of {0}, values must go in by number, not by order. The "{0}" that
        // replaces {1} has to stay as it is; filling one placeholder after another could turn it
        // into "Drill". {2} has no value and stays too.
        if (name == "StandsIn")
            return std::string("[{1}] holds {0} up, {2}");
        return name == "Separator" ? std::string(" / ") : StandstillAccount::English(name);
    }};
    const std::string text = StandstillAccount::Text(standstill, reversed);
    EXPECT_EQ(text.substr(text.rfind('\n') + 1),
              "Waiting at the end: Saw {1} waits for parts / [{0}] holds Drill up, {2}.");
}

} // namespace
} // namespace quorvik::models
