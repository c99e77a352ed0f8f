#pragma once

#include "models/reports/report_text.h"
#include "models/results/standstill.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace quorvik::models {

/// One text of the account of a standstill: a pattern whose "{0}", "{1}" ... take the names and figures of the line.
struct StandstillAccountText
{
    std::string_view Name;
    std::string_view English;
};

/// Words what stood still in a run, one line to a kind: when it stood still and what fell short, what waits for what,
/// the parts held, and the stations too small for one work or full in front; or, for a run whose period ended with
/// its goals unmet, when it ended, what fell short and what waited at the end. The run's message, its log and
/// quorvik-sim have it in English; the window has it in the interface's language from the same texts, each looked up
/// there by the id `TEXT_ID_PREFIX` and its name.
class StandstillAccount
{
public:
    static constexpr std::string_view TEXT_ID_PREFIX = "StandstillAccount__";

    /// How an account is worded.
    struct Wording
    {
        /// The pattern of a text, by its name, in the reader's language.
        std::function<std::string(std::string_view name)> Text = English;
        std::string_view LineBreak = LINE_BREAK;
        /// Set where a heading already says that the goals were not met, so that a period's end gives only the time.
        bool UnderHeading = false;
    };

    /// Every text of the account, in English.
    static std::span<const StandstillAccountText> Texts();
    /// The English pattern of a text; the name itself where there is no such text.
    static std::string English(std::string_view name);

    static std::string Text(const Standstill& standstill, const Wording& wording);
};

/// The account as the run's message, its log and quorvik-sim give it: in English, its lines broken with CR LF.
std::string StandstillText(const Standstill& standstill);

} // namespace quorvik::models
