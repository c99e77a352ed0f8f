/*
 * Turns the text of a transport's behavior settings into start conditions, written as word lists
 * led by a key such as PUSH, PULL, ST, FT or INV. A behavior is split on ';' into items, the first
 * item that can hold a condition is split on ',', and its key picks the helper that checks the
 * fields. Text that cannot be read falls back to the default condition, with a flag beside it
 * telling the caller so. The later functions scan the same kind of text for other items: transport
 * conditions, work figures, worker priorities and a threshold.
 */
#include "base/number_text.h"
#include "base/text.h"
#include "engine/convert/activities/activity_steps.h"
#include "engine/convert/activities/behavior_texts.h"
#include "engine/convert/activities/text_items.h"
#include "engine/elements/production/work_units/cause_condition.h"
#include "engine/support/time_tools.h"

namespace quorvik::engine::convert {

namespace {

const ConditionWords DEFAULT_CONDITION = {"PUSH", "0"};

// An empty optional marks unreadable text, so a reading of 0 seconds still counts as a time.
std::optional<double> timeOfDay(std::string_view text)
{
    double seconds = -1;
    return Tools::TryTimeConversion(text, seconds) ? std::optional(seconds) : std::nullopt;
}

// Cannot fail: a missing or non-whole count becomes "0", and the condition still counts as valid.
ConditionWords generatePUSHCondition(const List<std::string>& fields, bool& invalid)
{
    const std::string count = fields.Count() > 1 && isWhole(fields[1]) ? fields[1] : "0";
    invalid = false;
    return {"PUSH", count};
}

/// A fixed quantity is written with the word after its key: "FQ,PULL,5".
ConditionWords generatePULLCondition(const List<std::string>& fields, int start, bool& invalid)
{
    // `start` is the index of the word PULL: 1 for "FQ,PULL,5", which needs three fields, and 0
    // for "PULL,5", which needs two. Both give {"PULL", "5"}.
    if (fields.Count() < start + 2)
        return {};
    if (ToUpper(fields[start]) != "PULL" || !isWhole(fields[start + 1]))
        return {};
    invalid = false;
    return {"PULL", fields[start + 1]};
}

/// A number of parts, or else an expression over the stocks, and whether the transport waits for its load.
ConditionWords generateInvCondition(const List<std::string>& fields, bool& invalid)
{
    if (fields.Count() < 2)
        return {};
    const bool isNumber = isWhole(fields[1]);
    const std::string number = isNumber ? fields[1] : "";
    const std::string expression = isNumber ? "" : fields[1];
    std::string wait = fields.Count() > 2 ? ToUpper(fields[2]) : "";
    // A missing or unknown flag means waiting, unlike the ST and FT conditions, where it means not
    // waiting.
    if (wait != "TRUE" && wait != "FALSE")
        wait = "TRUE";
    if (number.empty() && expression.empty())
        return {};
    invalid = false;
    // The unused one of number and expression stays as an empty word, so the flag keeps its place:
    // "INV,5" gives {"INV", "5", "", "TRUE"}.
    return {"INV", number, expression, wait};
}

/// So many parts at each of the listed times of day.
ConditionWords generateSTCondition(const List<std::string>& fields, bool& invalid)
{
    if (fields.Count() < 2)
        return {};
    ConditionWords words{"ST", isWhole(fields[1]) ? fields[1] : "1"};
    for (int index = 1; index < fields.Count(); ++index) {
        if (const auto seconds = timeOfDay(fields[index]))
            words.push_back(NumberText(*seconds));
    }
    // The key and the count are already in the list, so two words mean that no field was read as a
    // time.
    if (words.Count() == 2)
        return {};
    words.push_back(TryParseBool(fields.back()) ? fields.back() : "false");
    invalid = false;
    return words;
}

/// From a time of day, every so many minutes, until a day later or an end time.
ConditionWords generateFTCondition(const List<std::string>& fields, bool& invalid)
{
    if (fields.Count() < 3)
        return {};
    const auto start = timeOfDay(fields[1]);
    const auto interval = TryParseDouble(fields[2]);
    if (!start || !interval)
        return {};
    double end = *start + Tools::OneDaySecond;
    bool wait = false;
    if (fields.Count() >= 4) {
        if (const auto given = timeOfDay(fields[3]))
            end = *given;
        // With exactly four fields this is the field just tried as an end time, so a flag may
        // follow the interval directly.
        wait = TryParseBool(fields.back()).value_or(false);
    }
    invalid = false;
    // The interval is given in minutes but handed on in seconds, like the times: 30 becomes 1800.
    const double intervalSeconds = *interval * 60;
    return {"FT", NumberText(*start), NumberText(end), NumberText(intervalSeconds), std::string(BoolText(wait))};
}

} // namespace

// Never returns an empty list. A key that no branch knows yields the default and leaves `invalid`
// as the caller set it.
ConditionWords generateTransActCauseCondition(std::string_view item, bool& invalid)
{
    const List<std::string> fields = Split(item, ',');
    const std::string key = ToUpper(fields[0]);
    ConditionWords words;
    if (isOneOf(key, {"OBOP", "ONE BY ONE PRODUCTION"})) {
        invalid = false;
        return {"OBOP"};
    }
    if (isOneOf(key, {"ST", "SCHEDULEDTIME"})) {
        // Set before the call because the helpers only ever clear the flag; their early returns of
        // an empty list thus report a failure.
        invalid = true;
        words = generateSTCondition(fields, invalid);
    } else if (isOneOf(key, {"FT", "FIXEDTIME"})) {
        invalid = true;
        words = generateFTCondition(fields, invalid);
    } else if (isOneOf(key, {"FQ", "FIXQUANTITY"})) {
        invalid = true;
        words = generatePULLCondition(fields, 1, invalid);
    } else if (key == "PULL") {
        invalid = true;
        words = generatePULLCondition(fields, 0, invalid);
    } else if (isOneOf(key, {"PUSH", "DEFAULT"})) {
        invalid = true;
        words = generatePUSHCondition(fields, invalid);
    } else if (isOneOf(key, {"INV", "INVENTORY"})) {
        invalid = true;
        words = generateInvCondition(fields, invalid);
    }
    return words.IsEmpty() ? DEFAULT_CONDITION : words;
}

// Only the first item that is neither a TC item nor a bare "C" is read. "TC:TTWS;PUSH,2" skips the
// first item and gives {"PUSH", "2"}.
StartCondition generateTransActBehavior(std::string_view behavior)
{
    StartCondition condition{DEFAULT_CONDITION};
    if (behavior.empty())
        return condition;
    for (const std::string& item : Split(behavior, ';')) {
        const List<std::string> pieces = Split(item, ':');
        const std::string key = ToUpper(pieces[0]);
        if (key == "TC" || (key == "C" && pieces.Count() < 2))
            continue;
        // "C:" carries the condition in its second piece; anything after a further ":" is lost.
        const std::string_view read = key == "C" ? std::string_view(pieces[1]) : std::string_view(item);
        condition.Words = generateTransActCauseCondition(read, condition.Invalid);
        break;
    }
    return condition;
}

bool TransportBehaviorReads(std::string_view behavior)
{
    return !generateTransActBehavior(behavior).Invalid;
}

// Null for conditions that need no cause, which includes malformed text, since that has already
// become PUSH.
Ref<CauseCondition> createCauseCondition(CpnModel& model, Symbol layoutKey, std::string_view behavior)
{
    const ConditionWords words = generateTransActBehavior(behavior).Words;
    if (!isOneOf(words[0], {"FT", "ST", "INV"}))
        return nullptr;
    auto condition = MakeRef<CauseCondition>();
    condition->SetCondition(model, layoutKey, words);
    return condition;
}

// Reads the TC items that generateTransActBehavior passes over; one with another word does not end
// the search.
bool parseTransportCondition(const std::optional<std::string>& behavior)
{
    if (!behavior)
        return false;
    for (const std::string& item : Split(*behavior, ';')) {
        const List<std::string> fields = Split(item, ':');
        if (fields.Count() < 2 || ToUpper(fields[0]) != "TC")
            continue;
        if (isOneOf(ToUpper(fields[1]), {"TTWS", "TRANSPORTTOWORKABLESTATION"}))
            return true;
    }
    return false;
}

// Gives both values or neither: "TW,3,2.5" gives 3 and 2.5, while an item with an unreadable
// number is passed over for the next.
std::pair<std::optional<int>, std::optional<double>> createTransportWorkInfo(std::string_view behavior)
{
    for (const std::string& item : Split(ToUpper(behavior), ';')) {
        if (!item.starts_with("TW"))
            continue;
        const List<std::string> fields = Split(item, ',');
        if (fields.Count() < 3)
            continue;
        const auto count = TryParseInt(fields[1]);
        const auto time = TryParseDouble(fields[2]);
        if (count && time)
            return {count, time};
    }
    return {};
}

// Names are stored in upper case, so look them up that way. "AC:PR,a=1,b=x" yields only A with 1.
SlotMap<std::string, int> parseBehaviorPriorities(const std::optional<std::string>& workerBehavior)
{
    SlotMap<std::string, int> priorities;
    if (!workerBehavior)
        return priorities;
    for (const std::string& item : Split(*workerBehavior, ';')) {
        const List<std::string> fields = Split(ToUpper(item), ',');
        if (fields[0] != "AC:PR")
            continue;
        // The leading "AC:PR" field is visited too, but drops out for having no '='.
        for (const std::string& field : fields) {
            const List<std::string> pieces = Split(field, '=');
            if (pieces.Count() < 2)
                continue;
            if (const auto priority = TryParseInt(pieces[1]))
                priorities.Set(pieces[0], *priority);
        }
    }
    return priorities;
}

// The result starts with a comma, ready to follow other text; a missing or non-integer second
// argument gives ",0".
std::string getThresholdValue(const List<std::string>& arguments)
{
    const auto threshold = arguments.Count() >= 2 ? TryParseInt(arguments[1]) : std::nullopt;
    return threshold ? fmt::format(",{}", *threshold) : ",0";
}

} // namespace quorvik::engine::convert
