/*
 * Turns a worker behaviour text into a finish mode and a list of selection keys. The text is
 * upper-cased and cut at ";", and each item is read as a finish mode ("F:"), a selection ("S:") or
 * a bare selection. Sequence and job rows met on the way are noted in the conversion under the
 * activity's id, so the id must exist before the text is read. The same reading runs without a
 * conversion to check a text and leave nothing behind. Activity ids are also numbered here, and
 * agents of the set-selecting model are gathered from assigned members and teams.
 */
#include "base/errors.h"
#include "base/number_text.h"
#include "base/text.h"
#include "engine/convert/activities/activity_steps.h"
#include "engine/convert/activities/behavior_texts.h"
#include "engine/convert/activities/text_items.h"
#include "engine/convert/assets/asset_steps.h"
#include "engine/convert/conversion.h"
#include "engine/convert/ids.h"
#include "engine/elements/transport/agents/base_agent.h"
#include "engine/kernel/kernel_types.h"
#include "engine/support/resources.h"
#include "models/document/assets/member.h"
#include "models/document/masters/working_hours.h"

#include <array>
#include <fmt/format.h>
#include <fmt/ranges.h>

namespace quorvik::engine::convert {

namespace {

constexpr std::array<std::string_view, 5> ACTIVITY_KINDS = {"mta", "pma", "sta", "tla", "tra"};

struct FinishWord
{
    std::string_view Word;
    FinishMode Mode;
};

// Words are compared letter for letter with text that is already upper case, so a new entry has to
// be in upper case to be found.
constexpr std::array<FinishWord, 12> FINISH_WORDS = {{
    {"TWT", FinishMode::TerminateWithoutTakeOver},
    {"TERMINATEONENDTIMEWITHOUTTAKEOVER", FinishMode::TerminateWithoutTakeOver},
    {"TERMINATE_ON_ENDTIME_WITHOUT_TAKEOVER", FinishMode::TerminateWithoutTakeOver},
    {"TBE", FinishMode::TerminateBeforeEndTime},
    {"TERMINATEBEFOREENDTIME", FinishMode::TerminateBeforeEndTime},
    {"TERMINATE_BEFORE_ENDTIME", FinishMode::TerminateBeforeEndTime},
    {"CUC", FinishMode::ContinueUntilCompleted},
    {"CONTINUEUNTILCOMPLETED", FinishMode::ContinueUntilCompleted},
    {"CONTINUE_UNTIL_COMPLETED", FinishMode::ContinueUntilCompleted},
    {"TAE", FinishMode::TakeOverAndExit},
    {"TAKEOVERANDEXITONENDTIME", FinishMode::TakeOverAndExit},
    {"TAKEOVER_AND_EXIT_ON_ENDTIME", FinishMode::TakeOverAndExit},
}};

/// The plain selection keys and the words by which a behaviour may name them.
struct SelectionWord
{
    std::string_view Word;
    std::string_view Key;
};

// Several words lead to one key, and the key itself is listed as a word too, so "LS" and "STOCK"
// both give "LS". Words with blanks match only with the same blanks.
constexpr std::array<SelectionWord, 22> SELECTION_WORDS = {{
    {"FI", "FI"},
    {"FIRSTINPUT", "FI"},
    {"ST", "LS"},
    {"LS", "LS"},
    {"STOCK", "LS"},
    {"LARGERSTOCK", "LS"},
    {"LO", "LC"},
    {"LC", "LC"},
    {"LONGCYCLETIME", "LC"},
    {"SH", "SC"},
    {"SC", "SC"},
    {"SHORTCYCLETIME", "SC"},
    {"NE", "ND"},
    {"ND", "ND"},
    {"NEARIST", "ND"},
    {"NEARDISTANCE", "ND"},
    {"OM", "LW"},
    {"LW", "LW"},
    {"LAGER AMOUNT OF WORK", "LW"},
    {"OPERATIONRATIOMAXIMIZE", "LW"},
    {"SW", "SW"},
    {"SMALL AMOUNT OF WORK", "SW"},
}};

// An empty result means that the word is no plain key. The view points into the constant table, so
// it stays valid after the call.
std::string_view plainSelectionKey(std::string_view word)
{
    for (const SelectionWord& entry : SELECTION_WORDS) {
        if (entry.Word == word)
            return entry.Key;
    }
    return {};
}

std::string joined(const List<std::string>& fields, std::string_view separator)
{
    return fmt::format("{}", fmt::join(fields.begin(), fields.end(), separator));
}

/// A job row: the job's name, its order, two times, what follows a break off and whether the step is exclusive.
/// A row that cannot be read stops the conversion.
std::string generateJobCondition(const List<std::string>& fields, std::string_view context)
{
    // Ends in a throw in every case; the string return type is there only so that callers can
    // write "return fail()".
    const auto fail = [&]() -> std::string {
        throw Error(fmt::format("{}\r\n{} , \"{}\" {}", ErrorResources::SyntaxError,
                                context.empty() ? std::string_view("Transport Activity") : context, joined(fields, ","),
                                ErrorResources::IsNotCorrect));
    };
    // The first field is the word JOB itself, so "JOB,J1,10,20,WAIT" has just enough fields and
    // becomes "J1,10,20,WAIT,FALSE".
    if (fields.Count() < 5 || !isWhole(fields[2]) || !isWhole(fields[3]))
        return fail();
    const std::string mode = ToUpper(fields[4]);
    if (!isOneOf(mode, {"WAIT", "ABORT", "NEXT"}))
        return fail();
    // The flag is the one lenient field: left out or unreadable, it counts as FALSE instead of
    // stopping the conversion.
    std::string flag = fields.Count() > 5 ? ToUpper(fields[5]) : "FALSE";
    if (!TryParseBool(flag))
        flag = "FALSE";
    return fmt::format("{},{},{},{},{}", ToUpper(fields[1]), fields[2], fields[3], mode, flag);
}

/// One selection item: alternatives joined by "+". Once an alternative fails, the keys read so far stay as they
/// were, but the sequence and job rows of the later ones are still noted, where there is a conversion to note them in.
/// True when nothing failed.
bool tryGenerateDeviceSelectCondition(Conversion* conversion, std::string_view text, Symbol activityId,
                                      std::string_view context, List<std::string>& selection)
{
    // Stays set once an alternative fails, which freezes the selection while the loop runs on for
    // the rows still to be noted.
    bool failed = false;
    List<std::string> keys;
    for (const std::string& alternative : Split(text, '+')) {
        const List<std::string> fields = Split(alternative, ',');
        const std::string word = ToUpper(fields[0]);
        if (const std::string_view key = plainSelectionKey(word); !key.empty()) {
            keys.emplace_back(key);
        } else if (isOneOf(word, {"PR", "UPPERPRIORITY", "OOP", "ORDER OF PRIORITY"})) {
            // A failed priority puts an empty key in the list, but the failure set beside it keeps
            // that list from being copied to the selection.
            std::string key = generatePriorityCondition(fields);
            failed = failed || key.empty();
            keys.push_back(std::move(key));
        } else if (isOneOf(word, {"SQ", "SEQ", "SEQUENCE"})) {
            std::string key = generateSequenceCondition(fields);
            failed = failed || key.empty();
            if (!key.empty()) {
                if (conversion)
                    conversion->Assets.SqActTable.GetOrAdd(activityId).push_back(key);
                keys.push_back(std::move(key));
            }
        } else if (word == "JOB" && conversion) {
            // A job gives a row and no key, so an item with nothing but jobs leaves the selection
            // as it was. A word that matches no branch is passed over without counting as a
            // failure.
            conversion->Assets.JobActTable.GetOrAdd(activityId).push_back(generateJobCondition(fields, context));
        }
        // Replaces the earlier selection, default included, instead of adding to it: "FI;SW" ends
        // as SW alone. With "FI+PR,1+SW" the second alternative has too few fields, so the
        // selection stays at FI although SW is still read.
        if (!failed && !keys.IsEmpty())
            selection = keys;
    }
    return !failed;
}

} // namespace

// All kinds draw on one counter: "tra" at count 7 gives "tra.7", and a following "sta" gives
// "sta.8". An unknown kind gets an empty symbol and uses up no number.
Symbol createActivityId(Conversion& conversion, std::string_view kind)
{
    for (const std::string_view known : ACTIVITY_KINDS) {
        if (kind == known)
            return Symbol(fmt::format("{}.{}", kind, conversion.Assets.ActivityCount++));
    }
    return {};
}

std::optional<FinishMode> tryGenerateFinishMode(std::string_view word)
{
    for (const FinishWord& entry : FINISH_WORDS) {
        if (entry.Word == word)
            return entry.Mode;
    }
    return std::nullopt;
}

// Needs two whole numbers after the word and takes 1 for a missing third: "PR,2,5" becomes
// "PR,2,5,1". An empty result tells the caller that the item failed.
std::string generatePriorityCondition(const List<std::string>& fields)
{
    if (fields.Count() < 3)
        return {};
    const std::string third = fields.Count() > 3 ? fields[3] : "1";
    if (!isWhole(fields[1]) || !isWhole(fields[2]) || !isWhole(third))
        return {};
    return fmt::format("PR,{},{},{}", fields[1], fields[2], third);
}

// Without a third field the limit is 0, so "SQ,3" becomes "SQ,3,0", while "SQ,3,*" becomes
// "SQ,3,-1". Other limits are passed on as written; only the second field is checked to be whole.
std::string generateSequenceCondition(const List<std::string>& fields)
{
    if (fields.Count() < 2 || fields[1].empty() || !isWhole(fields[1]))
        return {};
    if (fields.Count() < 3)
        return fmt::format("SQ,{},0", fields[1]);
    // A lone "*" is a step without a count of its own; anywhere else it multiplies.
    const std::string_view limit = Trim(fields[2]) == "*" ? std::string_view("-1") : std::string_view(fields[2]);
    return fmt::format("SQ,{},{}", fields[1], limit);
}

namespace {

/// The behaviour of the devices, noting its sequence and job rows in the conversion when there is one.
DeviceBehavior readDeviceBehavior(Conversion* conversion, Symbol activityId,
                                  const std::optional<std::string>& workerBehavior, std::string_view context)
{
    // The kind of activity is read from the id's prefix and decides the default selection, which
    // holds until an item yields keys of its own.
    const bool isTransport = activityId.Text().starts_with(TRANS_ACT);
    DeviceBehavior behavior{FinishMode::Undefined, {isTransport ? "SW" : "LW"}};
    if (!workerBehavior || workerBehavior->empty())
        return behavior;

    for (const std::string& item : Split(ToUpper(*workerBehavior), ';')) {
        const List<std::string> pieces = Split(item, ':');
        const std::string& key = pieces[0];
        bool read = true;
        if (key == "F") {
            // An "F" or "S" without a colon is skipped and does not make the behaviour invalid.
            if (pieces.Count() < 2)
                continue;
            // The last readable mode wins; an unreadable one marks the behaviour invalid but keeps
            // the mode found before it.
            const std::optional<FinishMode> mode = tryGenerateFinishMode(pieces[1]);
            read = mode.has_value();
            if (mode)
                behavior.Finish = *mode;
        } else if (key == "S") {
            if (pieces.Count() < 2)
                continue;
            read = tryGenerateDeviceSelectCondition(conversion, pieces[1], activityId, context, behavior.Selection);
        } else {
            read = tryGenerateDeviceSelectCondition(conversion, item, activityId, context, behavior.Selection);
        }
        behavior.HasInvalidItem = behavior.HasInvalidItem || !read;
    }
    return behavior;
}

} // namespace

DeviceBehavior tryGenerateDeviceBehavior(Conversion& conversion, Symbol activityId,
                                         const std::optional<std::string>& workerBehavior, std::string_view context)
{
    return readDeviceBehavior(&conversion, activityId, workerBehavior, context);
}

// With no conversion, job items are passed over unread, so a malformed job row neither throws nor
// counts as invalid here.
bool WorkerBehaviorReads(const std::optional<std::string>& behavior)
{
    return !readDeviceBehavior(nullptr, Symbol(), behavior, "").HasInvalidItem;
}

SlotSet<Ptr<BaseAgent>> createBaseAgentOfSetSelectConditionAgent(const Conversion& conversion,
                                                                 const Assignees& assignments)
{
    const AssetTables& tables = conversion.Assets;
    SlotSet<Ptr<BaseAgent>> agents;
    const auto pick = [&agents](Ptr<BaseAgent> agent) {
        // The lookup for a member can come back null, hence the test before the model is asked
        // for. The set keeps an agent once even if it is reached through both a member and a team.
        if (agent && agent->AgentModel() == "Select_Condition_Set_Agent"_sym)
            agents.Add(agent);
    };
    for (const Ptr<models::Assignee>& assignee : assignments) {
        if (const auto member = assignee.As<models::Member>()) {
            pick(tables.MemberBaseAgents.ValueOr(member));
        } else if (const auto group = assignee.As<models::WorkingHourGroup>()) {
            // The team itself goes first, followed by the teams that the hierarchy table lists for
            // it, so an agent kept at a lower team is found as well.
            List<Ptr<models::WorkingHourGroup>> groups{group};
            if (const auto children = conversion.WhGroupHierarchyTable.Find(group))
                groups.Append(*children);
            for (const Ptr<models::WorkingHourGroup>& each : groups) {
                if (const auto found = tables.GroupBaseAgents.Find(each)) {
                    for (const Ptr<BaseAgent>& agent : *found)
                        pick(agent);
                }
            }
        }
    }
    return agents;
}

} // namespace quorvik::engine::convert
