/*
 * Reads the behaviour texts of station activities and tooling into settings the engine can use. A
 * text is cut at semicolons into items, an item at colons into key and value, and a value at
 * commas into fields; a selection rule may also hold alternatives joined by a plus sign.
 * parseProcessBehavior hands each item to the function for its key, and words that are not known
 * mostly fall back to a default. Sequence keys are collected in a pass of their own over the same
 * text, which both the check of a text and the storing in the conversion use.
 */
#include "engine/convert/processes/process_behavior.h"

#include "base/number_text.h"
#include "base/text.h"
#include "engine/convert/activities/behavior_texts.h"
#include "engine/convert/activities/text_items.h"
#include "engine/convert/assets/asset_steps.h"
#include "engine/support/time_tools.h"

#include <array>
#include <string_view>
#include <utility>

namespace quorvik::engine::convert {

namespace {

/// A behaviour item cut at its colons. Only the key and the first value count; a further value is ignored.
struct Item
{
    // "s:FI" gives the key "S" and the value "FI". Without a colon the key is the whole item in
    // upper case, and there is no value.
    explicit Item(std::string_view text) : Pieces(Split(text, ':')), Key(ToUpper(Pieces.front())) {}

    bool HasValue() const { return Pieces.Count() >= 2; }
    const std::string& Value() const { return Pieces[1]; }

    // Has to stay declared before Key, which is initialised from its first piece.
    List<std::string> Pieces;
    std::string Key;
};

/// The selection code of a word; the priority and sequence keys are worked out from all the fields.
std::string selectionCode(const List<std::string>& fields)
{
    // Upper and lower case are equal here, and a word on none of the lists ends as "LW" without
    // any message.
    const std::string word = ToUpper(fields.front());
    if (isOneOf(word, {"FI", "FIRSTINPUT"}))
        return "FI";
    if (isOneOf(word, {"ST", "LS", "STOCK", "LARGERSTOCK"}))
        return "LS";
    if (isOneOf(word, {"LO", "LC", "LONGCYCLETIME"}))
        return "LC";
    if (isOneOf(word, {"SH", "SC", "SHORTCYCLETIME"}))
        return "SC";
    if (isOneOf(word, {"NE", "ND", "NEARIST", "NEARDISTANCE"}))
        return "ND";
    if (isOneOf(word, {"SP", "SP1", "SAMEPROCESS"}))
        return "SP1";
    if (isOneOf(word, {"SP2", "SAMEPROCESS2"}))
        return "SP2";
    if (isOneOf(word, {"PO", "PRODUCTION ORDER"}))
        return "PO";
    if (isOneOf(word, {"PR", "OOP", "UPPERPRIORITY", "ORDER OF PRIORITY"}))
        return generatePriorityCondition(fields);
    if (isOneOf(word, {"SQ", "SEQ", "SEQUENCE"}))
        return generateSequenceCondition(fields);
    // The largest amount of work first is the rule when nothing else is asked for, "SW" included.
    return "LW";
}

bool isSequenceWord(std::string_view field)
{
    const std::string word = ToUpper(field);
    return isOneOf(word, {"SQ", "SEQ", "SEQUENCE"});
}

} // namespace

void parseProcessBehavior(std::string_view behavior, ProcessBehavior& result)
{
    // Which item wins depends on the key: the first C and the first selection rule stay, while a
    // later P, D or F replaces an earlier one. So "S:FI;LO" selects by "FI", and "LO;S:FI" by
    // "LC".
    for (const std::string& text : Split(behavior, ';')) {
        const Item item(text);
        const std::string& key = item.Key;
        if (key == "C") {
            if (item.HasValue() && result.StartCondition.empty())
                result.StartCondition = item.Value();
        } else if (key == "S") {
            if (item.HasValue() && result.SelectionRule.empty())
                result.SelectionRule = generateSelectCondition(item.Value());
        } else if (key == "P") {
            // A later P item that cannot be read clears the plan of an earlier one.
            if (item.HasValue())
                result.WorkPlan = generatePlanCondition(item.Value());
        } else if (key == "D") {
            if (item.HasValue())
                result.Distribution = generateDistributeCondition(item.Value());
        } else if (key == "T") {
            // The whole item is passed on because the timer function expects "T:TI" as its first
            // field, and because the value would end at the next colon. A T item that gave 0
            // leaves the time open for a later one.
            if (item.HasValue() && result.StartTime == 0)
                result.StartTime = generateTimerCondition(text);
        } else if (key == "F") {
            if (item.HasValue())
                result.Finish = tryGenerateFinishMode(ToUpper(item.Value())).value_or(FinishMode::Undefined);
        } else if (key.starts_with("TI,") || key.starts_with("TIMETOGO,")) {
            // Unlike a T item, this one replaces a start time that is already set, even with 0.
            result.StartTime = generateTimerCondition(text);
        } else if (!key.empty()) {
            // Items with any other key land here too, and are read as a selection rule together
            // with their key. The check for an empty key lets stray semicolons pass.
            if (result.SelectionRule.empty())
                result.SelectionRule = generateSelectCondition(text);
        }
    }
}

std::string generateSelectCondition(std::string_view text)
{
    std::string rule;
    // A flag is used rather than a look at whether the rule is empty, since an alternative may
    // itself give an empty code. The plus sign is then still written, and the alternatives keep
    // their places.
    bool first = true;
    for (const std::string& alternative : Split(text, '+')) {
        if (!first)
            rule += '+';
        first = false;
        rule += selectionCode(Split(alternative, ','));
    }
    return rule;
}

// "WORKPLAN,10,2,K" gives the start time 10, the order index "2" as text and the key K, and leaves
// the option unset. A start time that is not a number gives no plan at all.
std::optional<WorkPlanItem> generatePlanCondition(std::string_view text)
{
    const List<std::string> fields = Split(text, ',');
    if (fields.Count() < 3 || ToUpper(fields[0]) != "WORKPLAN")
        return std::nullopt;
    const std::optional<double> startTime = TryParseDouble(fields[1]);
    if (!startTime)
        return std::nullopt;
    WorkPlanItem plan{.StartTime = *startTime, .OrderIndex = fields[2]};
    if (fields.Count() > 3)
        plan.Key = Symbol(fields[3]);
    if (fields.Count() > 4)
        plan.Option = Symbol(fields[4]);
    return plan;
}

DistributionType generateDistributeCondition(std::string_view text)
{
    // Only the first field counts, and an unknown word means Uniform.
    const std::string word = ToUpper(Split(text, ',').front());
    if (isOneOf(word, {"GA", "GAUSSIAN"}))
        return DistributionType::Gaussian;
    if (isOneOf(word, {"EX", "EXPONENTIAL"}))
        return DistributionType::Exponential;
    if (isOneOf(word, {"WA", "WALD"}))
        return DistributionType::Wald;
    return DistributionType::Uniform;
}

double generateTimerCondition(std::string_view item)
{
    const List<std::string> fields = Split(item, ',');
    // The key is read together with its item, so "T:TI" is a word here but "T:TIMETOGO" is not.
    if (fields.Count() < 2 || !isOneOf(ToUpper(fields[0]), {"T:TI", "TI", "TIMETOGO"}))
        return 0;
    double time = 0;
    if (!Tools::TryTimeConversion(fields[1], time))
        return 0;
    // The third field is a number of days: with 2, twice OneDaySecond is added to the time. If it
    // is not a number it is dropped, and the time stands alone.
    if (fields.Count() > 2) {
        if (const std::optional<double> days = TryParseDouble(fields[2]))
            return *days * Tools::OneDaySecond + time;
    }
    return time;
}

void parseToolingActivityBehavior(std::string_view behavior, ToolingBehavior& result)
{
    // The whole text is put in upper case first because createConditionalCycletimes compares its
    // word as it stands. "cc:wt,30,5" therefore reads as a gap of 30 and a time of 5.
    for (const std::string& text : Split(ToUpper(behavior), ';')) {
        const Item item(text);
        if (!item.HasValue())
            continue;
        if (item.Key == "CC")
            result.ConditionalCycletimes = createConditionalCycletimes(item.Value());
        else if (item.Key == "OR")
            result.Startup = createOverrideStartupCondition(item.Value());
        else if (item.Key == "SO")
            result.PartStatus = createPartStatusCondition(item.Value());
    }
}

std::optional<ConditionalCycletime> createConditionalCycletimes(std::string_view text)
{
    const List<std::string> fields = Split(text, ',');
    if (fields.Count() < 3 || fields[0] != "WT")
        return std::nullopt;
    const std::optional<double> gap = TryParseDouble(fields[1]);
    const std::optional<double> time = TryParseDouble(fields[2]);
    if (!gap || !time)
        return std::nullopt;
    return ConditionalCycletime{.Gap = *gap, .Time = *time};
}

StartupCode createOverrideStartupCondition(std::string_view text)
{
    const std::string word = ToUpper(text);
    if (word == "ATH")
        return StartupCode::AfterTheHoliday;
    if (word == "POA")
        return StartupCode::ProductChangedOrATH;
    return StartupCode::NA;
}

PartStatusCode createPartStatusCondition(std::string_view text)
{
    const std::string word = ToUpper(text);
    // Any word other than these two means Release, so a misspelt one does as well.
    return isOneOf(word, {"PART_ARE_ATTACHED", "PAA"}) ? PartStatusCode::Attach : PartStatusCode::Release;
}

// Collects the keys of all readable sequence items, written either as "SQ,..." or as "S:SQ,...". C
// and T items are passed over.
SequenceKeys readSequenceKeys(std::string_view behavior)
{
    SequenceKeys read;
    for (const std::string& text : Split(behavior, ';')) {
        const Item item(text);
        if (item.Key == "C" || item.Key == "T")
            continue;
        if (item.Key == "S" && !item.HasValue())
            continue;
        const List<std::string> fields = Split(item.Key == "S" ? item.Value() : text, ',');
        if (!isSequenceWord(fields.front()))
            continue;
        std::string key = generateSequenceCondition(fields);
        // Overwritten by each sequence item, so the last one decides: an unreadable item followed
        // by a readable one counts as success, and the other way round as failure. The readable
        // key is kept in both cases.
        read.LastFailed = key.empty();
        if (!key.empty())
            read.Keys.push_back(std::move(key));
    }
    return read;
}

bool StationBehaviorReads(std::string_view behavior)
{
    return !readSequenceKeys(behavior).LastFailed;
}

// Returns true when the last sequence item failed, not when a sequence was set. Keys that could be
// read are stored even then, and a text without any adds no entry for the process.
bool trySetQvkSequence(Conversion& conversion, Symbol processId, Symbol stationId, Placement& placement,
                       std::string_view behavior)
{
    SequenceKeys read = readSequenceKeys(behavior);
    if (!read.Keys.IsEmpty()) {
        conversion.SequenceActs.GetOrAdd(processId).push_back(
            {.StationId = stationId, .Keys = std::move(read.Keys), .Place = placement});
    }
    return read.LastFailed;
}

} // namespace quorvik::engine::convert
