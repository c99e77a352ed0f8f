/*
 * Damages example projects and runs them through the engine, sorting each case by how it ended.
 * The seed and the case number alone choose the example and its one to three damages, so a case
 * can be made again from its number. Run builds the damaged text and Replay reads a stored one;
 * both hand it to runProject. That loads the project, executes it on a second thread and watches
 * time and memory from the calling thread, cancelling where a limit is passed. The verdict is
 * drawn only after the second thread has been joined.
 */
#include "damage_driver.h"

#include "example_files.h"

#include "engine/run/project_converter.h"
#include "engine/run/run_protocol.h"
#include "models/document/assets/agent_model.h"
#include "models/document/assets/agent_model_catalogue.h"
#include "models/document/conditions/rendering_condition.h"
#include "models/document/document.h"
#include "models/reports/rendering_result_extentions.h"
#include "models/results/rendering_result.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <fstream>
#include <iostream>
#include <ostream>
#include <streambuf>
#include <thread>

#include <malloc.h>
#include <unistd.h>

namespace quorvik::engine::proof {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using Pointer = Json::json_pointer;

/// The most text that copies of one entry add to a project.
constexpr std::size_t MOST_COPIED_BYTES = std::size_t(64) << 20;

// Takes the remainder of a raw mt19937_64 value, which the standard fixes, whereas the library's
// distributions may differ between implementations and would change what a case number stands for.
// A bound of 0 gives 0 without using up a draw, so callers with an empty list must return before
// they index.
std::size_t below(std::mt19937_64& draw, std::size_t bound)
{
    return bound == 0 ? 0 : static_cast<std::size_t>(draw() % bound);
}

// N must be above 0, since below answers 0 for an empty array as well.
template <typename T, std::size_t N>
const T& oneOf(std::mt19937_64& draw, const std::array<T, N>& choices)
{
    return choices[below(draw, N)];
}

/// Every value of the tree, by where it lies; the root is left out, since a project that is not an object is a case
/// of its own.
std::vector<Pointer> everyValue(const Json& root)
{
    // Walks the tree with a stack of its own instead of recursion, so deep nesting cannot exhaust
    // the call stack.
    std::vector<Pointer> found;
    std::vector<Pointer> pending{Pointer()};
    while (!pending.empty()) {
        const Pointer at = pending.back();
        pending.pop_back();
        const Json& value = root.at(at);
        if (!at.empty())
            found.push_back(at);
        if (value.is_object()) {
            for (const auto& [key, member] : value.items())
                pending.push_back(at / key);
        } else if (value.is_array()) {
            for (std::size_t index = 0; index < value.size(); ++index)
                pending.push_back(at / index);
        }
    }
    // The stack yields parents first and last children first; reversed, children come before their
    // parent in document order. For {"a":[1],"b":2} the result is /a/0, /a, /b. The order matters
    // because damages draw an index into this list.
    std::reverse(found.begin(), found.end());
    return found;
}

// The pointers are paths, not references, so they outlive changes to values but not the removal of
// an entry on their way. The list is empty when nothing matches, and each damage then returns
// without a change.
std::vector<Pointer> valuesWhere(const Json& root, const std::function<bool(const Json&)>& wanted)
{
    std::vector<Pointer> found;
    for (const Pointer& at : everyValue(root))
        if (wanted(root.at(at)))
            found.push_back(at);
    return found;
}

/// Whether a text reads like a reference to a process, a station or a port: "Flow:2", "Hall:3:1".
bool isReference(const Json& value)
{
    if (!value.is_string())
        return false;
    // Needs a colon anywhere and a digit at the end, so "Hall:" fails and a behaviour such as
    // "N:10:-5" passes too. The cast is needed because isdigit is undefined for negative values,
    // which bytes above 127 have where char is signed.
    const std::string& text = value.get_ref<const std::string&>();
    return text.find(':') != std::string::npos && !text.empty() &&
           std::isdigit(static_cast<unsigned char>(text.back()));
}

std::string garbage(std::mt19937_64& draw)
{
    static constexpr std::array<const char*, 34> PIECES = {"D:EX",     "EXP:",
                                                           "N:",       "U:",
                                                           "T:",       "L:",
                                                           ":",        "::",
                                                           "-1",       "0",
                                                           "1e999",    "-1e308",
                                                           "NaN",      "inf",
                                                           "(",        ")",
                                                           ",",        ";",
                                                           "IF(",      "%",
                                                           "\xff\xfe", "\xe6\x97\xa5",
                                                           " ",        "\t",
                                                           "\n",       "999999999999",
                                                           "-0",       "0.0000001",
                                                           "#",        "EXP:0:0",
                                                           "N:10:-5",  "ADD",
                                                           "WORK",     "\\"};
    std::string text;
    // One text in sixteen is a single character repeated up to 100000 times, which tries long
    // numbers and deep nesting instead of odd syntax.
    if (draw() % 16 == 0)
        return std::string(1 + below(draw, 100000), "9:("[below(draw, 3)]);
    // One to five pieces are joined without a separator, so "EXP:", "-1" and ";" make "EXP:-1;".
    for (std::size_t piece = 0, pieces = 1 + below(draw, 5); piece < pieces; ++piece)
        text += oneOf(draw, PIECES);
    return text;
}

Json strangeNumber(std::mt19937_64& draw)
{
    static constexpr std::array<double, 14> NUMBERS = {0,      -0.0, -1,           -1e9,          1e9,    1e308, -1e308,
                                                       1e-300, 0.5,  2147483648.0, -2147483649.0, 9.3e18, 1e15,  3};
    const double number = oneOf(draw, NUMBERS);
    // Half of the whole numbers are stored as JSON integers, since a loader may treat 3 and 3.0
    // differently. The bound of 9e18 keeps the cast within int64: 9.3e18 is beyond its largest
    // value, about 9.22e18, and stays a double.
    if (number == std::trunc(number) && std::abs(number) < 9e18 && draw() % 2 == 0)
        return static_cast<std::int64_t>(number);
    return number;
}

Json otherType(const Json& value, std::mt19937_64& draw)
{
    const std::array<Json, 9> CHOICES = {Json(nullptr), Json(true),     Json("x"),           Json(0),       Json(-1),
                                         Json::array(), Json::object(), Json::array({1, 2}), Json{{"a", 1}}};
    // Draws until the type differs, which ends because the choices cover several types. The
    // library counts signed and unsigned integers as different types, so a parsed 5, which is
    // unsigned, may become 0 or -1.
    for (;;) {
        Json chosen = oneOf(draw, CHOICES);
        if (chosen.type() != value.type())
            return chosen;
    }
}

/// Swallows what is written to it.
class Discard : public std::streambuf
{
protected:
    // Returning anything but eof reports success. Together with xsputn claiming the full count it
    // keeps the stream good, so the report writers go on to their end as they would with a real
    // file.
    int_type overflow(int_type character) override { return traits_type::not_eof(character); }
    std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

// The second field of statm is the resident size in pages, hence the multiplication by the page
// size. If the file cannot be read the result is 0.
std::int64_t residentBytes()
{
    std::ifstream statm("/proc/self/statm");
    std::int64_t size = 0;
    std::int64_t resident = 0;
    statm >> size >> resident;
    return resident * ::sysconf(_SC_PAGESIZE);
}

} // namespace

const char* OutcomeName(DamageDriver::Outcome outcome)
{
    // The names are indexed by the enumerator's value, so they must keep the order of Outcome. A
    // value past the last name makes at() throw.
    constexpr std::array NAMES{"refused to load", "aborted", "completed", "cancelled", "finding"};
    return NAMES.at(static_cast<std::size_t>(outcome));
}

DamageDriver::DamageDriver(const fs::path& examples, std::uint64_t seed, Limits limits) : _seed(seed), _limits(limits)
{
    // The catalogue is set for the whole program, not for this driver, and comes before any
    // project is loaded.
    models::AgentModel::SetItems(models::LoadAgentModelCatalogue(models::DefaultAgentModelCataloguePath()));
    std::vector<fs::path> folders;
    for (const fs::directory_entry& entry : fs::directory_iterator(examples))
        if (fs::exists(entry.path() / "project.json"))
            folders.push_back(entry.path());
    // The directory's own order differs between file systems.
    std::sort(folders.begin(), folders.end());
    // Each example is parsed once and kept whole; cases work on copies. An example that does not
    // parse ends the constructor with an exception.
    for (const fs::path& folder : folders)
        _examples.push_back({folder.filename().string(), Json::parse(ReadFile(folder / "project.json"))});
}

// Applies one damage to the project in place and adds a description to done. A kind that finds
// nothing to work on in this project returns without an entry, so done can hold fewer descriptions
// than there were attempts.
void DamageDriver::damage(Json& project, std::mt19937_64& draw, std::vector<std::string>& done) const
{
    const std::vector<Pointer> values = everyValue(project);
    if (values.empty())
        return;
    // Drawn for every kind, although only the first two use it; the others pick from a list of
    // their own. Moving this draw would shift all later ones and give each case number a different
    // project.
    const Pointer at = values[below(draw, values.size())];
    Json& value = project.at(at);
    // Eighteen kinds, 0 to 17. Only 11 has no case of its own and goes to default. Adding a kind
    // or changing the bound changes what existing case numbers produce.
    switch (below(draw, 18)) {
    case 0: { // A member or an entry is missing.
        // The value has to be erased through its parent. The root is not among the values, so
        // there is a parent; in an array the last part of the pointer is the index as text and is
        // converted first.
        Json& parent = project.at(at.parent_pointer());
        if (parent.is_object())
            parent.erase(at.back());
        else
            parent.erase(parent.begin() + static_cast<std::ptrdiff_t>(std::stoul(at.back())));
        done.push_back("dropped " + at.to_string());
        return;
    }
    case 1:
        value = otherType(value, draw);
        done.push_back("retyped " + at.to_string() + " as " + value.dump());
        return;
    case 2: { // A number out of its range.
        const std::vector<Pointer> numbers = valuesWhere(project, [](const Json& v) { return v.is_number(); });
        if (numbers.empty())
            return;
        const Pointer number = numbers[below(draw, numbers.size())];
        project.at(number) = strangeNumber(draw);
        done.push_back("set " + number.to_string() + " to " + project.at(number).dump());
        return;
    }
    case 3: { // A reference to something else, to itself or to nothing: wrong ids and circles.
        const std::vector<Pointer> references = valuesWhere(project, isReference);
        if (references.empty())
            return;
        const Pointer reference = references[below(draw, references.size())];
        std::string text = project.at(reference).get<std::string>();
        // Half of the time the text of a drawn reference is taken over, which points at something
        // that exists but is wrong here, or by chance at the same thing. Otherwise only the last
        // index changes: "Hall:3:1" with "999" becomes "Hall:3:999".
        if (draw() % 2 == 0) {
            text = project.at(references[below(draw, references.size())]).get<std::string>();
        } else {
            static constexpr std::array<const char*, 6> INDEXES = {"-1", "999", "2147483648", "0", "1", "x"};
            text = text.substr(0, text.rfind(':') + 1) + oneOf(draw, INDEXES);
        }
        project.at(reference) = text;
        done.push_back("pointed " + reference.to_string() + " at " + text);
        return;
    }
    case 4: { // Garbage in a text, most often a behaviour.
        const std::vector<Pointer> texts = valuesWhere(project, [](const Json& v) { return v.is_string(); });
        if (texts.empty())
            return;
        const Pointer text = texts[below(draw, texts.size())];
        project.at(text) = garbage(draw);
        done.push_back("garbled " + text.to_string());
        return;
    }
    case 5: { // An entry twice, so that names and ids repeat.
        const std::vector<Pointer> lists =
            valuesWhere(project, [](const Json& v) { return v.is_array() && !v.empty(); });
        if (lists.empty())
            return;
        Json& list = project.at(lists[below(draw, lists.size())]);
        list.push_back(list.at(below(draw, list.size())));
        done.push_back("repeated an entry of a list");
        return;
    }
    case 6: { // Indexes into lists that are too short.
        const std::vector<Pointer> integers =
            valuesWhere(project, [](const Json& v) { return v.is_number_integer() || v.is_number_unsigned(); });
        if (integers.empty())
            return;
        const Pointer integer = integers[below(draw, integers.size())];
        // Negative, small and beyond 32 bits. The small ones are in range for long lists and out
        // of range for short ones.
        static constexpr std::array<std::int64_t, 6> INDEXES = {-1, 1, 2, 7, 4294967296, -2147483648};
        project.at(integer) = oneOf(draw, INDEXES);
        done.push_back("set " + integer.to_string() + " to " + project.at(integer).dump());
        return;
    }
    case 7: { // A line that gives out or takes in nothing.
        // contains has to come first: the const operator[] may only be used with a key that is
        // there. It is also false for anything that is no object.
        const std::vector<Pointer> materials = valuesWhere(project, [](const Json& v) {
            return v.is_object() && v.contains("materials") && v["materials"].is_array();
        });
        if (materials.empty())
            return;
        const Pointer line = materials[below(draw, materials.size())];
        project.at(line)["materials"] = Json::array();
        done.push_back("emptied the materials of " + line.to_string());
        return;
    }
    case 8: { // A quantity far beyond any factory's.
        const std::vector<Pointer> quantities = valuesWhere(project, [](const Json& v) {
            return v.is_object() && (v.contains("quantity") || v.contains("production"));
        });
        if (quantities.empty())
            return;
        const Pointer owner = quantities[below(draw, quantities.size())];
        static constexpr std::array<double, 4> HUGE_NUMBERS = {1e9, 2147483647.0, 1e7, 1e12};
        Json& member = project.at(owner);
        // An object with both members has its quantity changed. The member is overwritten whatever
        // type it had before.
        const char* key = member.contains("quantity") ? "quantity" : "production";
        member[key] = oneOf(draw, HUGE_NUMBERS);
        done.push_back("enlarged " + (owner / key).to_string() + " to " + member[key].dump());
        return;
    }
    case 9: { // A reference to a process, station or port that is not there.
        const std::vector<Pointer> references = valuesWhere(project, isReference);
        if (references.empty())
            return;
        const Pointer reference = references[below(draw, references.size())];
        const std::string text = project.at(reference).get<std::string>();
        static constexpr std::array<const char*, 3> BEYOND = {"51", "1000", "65536"};
        // Either the last index or the first name is replaced: "Hall:3:1" becomes "Hall:3:51" or
        // "Nowhere:3:1".
        project.at(reference) = draw() % 2 == 0 ? text.substr(0, text.rfind(':') + 1) + oneOf(draw, BEYOND)
                                                : "Nowhere" + text.substr(text.find(':'));
        done.push_back("misdirected " + reference.to_string() + " to " + project.at(reference).get<std::string>());
        return;
    }
    case 10: { // Thousands of copies of one element.
        const std::vector<Pointer> lists =
            valuesWhere(project, [](const Json& v) { return v.is_array() && !v.empty() && v.front().is_object(); });
        if (lists.empty())
            return;
        const Pointer chosen = lists[below(draw, lists.size())];
        Json& list = project.at(chosen);
        // A copy, not a reference, because push_back may move the list's storage while the entry
        // is still needed.
        const Json copied = list.at(below(draw, list.size()));
        // An entry that an earlier damage has copied thousands of times already is not copied thousands of times
        // again: the project would take gigabytes before it is even loaded.
        const std::size_t copies = std::min<std::size_t>(
            1000 + below(draw, 4001),
            MOST_COPIED_BYTES / (copied.dump(-1, ' ', false, Json::error_handler_t::replace).size() + 1) + 1);
        for (std::size_t copy = 0; copy < copies; ++copy)
            list.push_back(copied);
        done.push_back("copied an entry of " + chosen.to_string() + " " + std::to_string(copies) + " times");
        return;
    }
    case 12: { // A part sent back to the process that made it, or the last process of a flow feeding its first.
        // Earlier damages of the same case may have dropped or retyped any of this, so each level
        // is tested before it is used.
        Json* flows = project.contains("productionProcesses") ? &project["productionProcesses"] : nullptr;
        if (!flows || !flows->is_array() || flows->empty())
            return;
        Json& flow = flows->at(below(draw, flows->size()));
        if (!flow.contains("processes") || !flow["processes"].is_array() || flow["processes"].empty() ||
            !flow.contains("name") || !flow["name"].is_string())
            return;
        Json& processes = flow["processes"];
        const bool toItself = draw() % 2 == 0;
        // With three processes in "Flow", the circle over the whole flow goes from 2 to 0 and
        // writes "Flow:0", while a process feeding itself, say 1, gets "Flow:1". With a single
        // process both come to the same.
        const std::size_t from = toItself ? below(draw, processes.size()) : processes.size() - 1;
        const std::size_t to = toItself ? from : 0;
        const std::string dest = flow["name"].get<std::string>() + ":" + std::to_string(to);
        Json& process = processes.at(from);
        if (!process.is_object())
            return;
        // A process without outputs gets one that produces 1, as there would otherwise be no
        // output to carry the new destination.
        if (!process.contains("outputs") || !process["outputs"].is_array() || process["outputs"].empty())
            process["outputs"] = Json::array({Json{{"materials", Json::array({Json{{"production", 1}}})}}});
        for (Json& output : process["outputs"])
            if (output.is_object())
                output["dest"] = dest;
        done.push_back("looped the outputs of process " + std::to_string(from) + " to " + dest);
        return;
    }
    case 13: { // Every work of no time, of next to none, or of years.
        const std::vector<Pointer> times = valuesWhere(project, [](const Json& v) {
            return v.is_object() && v.contains("worktime") && v["worktime"].is_number();
        });
        if (times.empty())
            return;
        static constexpr std::array<double, 5> TIMES = {0, 1e-300, 1e-9, 1e9, 1e300};
        // One time is drawn for all works, so the whole project runs at the same extreme rather
        // than a single process.
        const double time = oneOf(draw, TIMES);
        for (const Pointer& owner : times)
            project.at(owner)["worktime"] = time;
        done.push_back("retimed every work to " + Json(time).dump());
        return;
    }
    case 14: { // Lots of millions, with goals to match.
        const std::vector<Pointer> plans =
            valuesWhere(project, [](const Json& v) { return v.is_object() && v.contains("orders"); });
        if (plans.empty())
            return;
        static constexpr std::array<std::int64_t, 3> LOTS = {1'000'000, 100'000'000, 2'147'483'647};
        const std::int64_t lot = oneOf(draw, LOTS);
        Json& plan = project.at(plans[below(draw, plans.size())]);
        for (const char* list : {"orders", "goals"}) {
            // Tested first because operator[] on an object that can be changed would add the
            // missing list as null.
            if (!plan.contains(list) || !plan[list].is_array())
                continue;
            for (Json& entry : plan[list])
                if (entry.is_object())
                    entry[std::string(list) == "orders" ? "lotsize" : "production"] = lot;
        }
        done.push_back("relotted a plan to " + std::to_string(lot));
        return;
    }
    case 15: { // Counts of workers and units side by side far beyond any plant's.
        const std::vector<Pointer> counted = valuesWhere(
            project, [](const Json& v) { return v.is_object() && (v.contains("count") || v.contains("parallel")); });
        if (counted.empty())
            return;
        static constexpr std::array<std::int64_t, 4> COUNTS = {1000, 1001, 100'000, 2'147'483'647};
        const Pointer owner = counted[below(draw, counted.size())];
        Json& member = project.at(owner);
        // count wins where an object has both members.
        const char* key = member.contains("count") ? "count" : "parallel";
        member[key] = oneOf(draw, COUNTS);
        done.push_back("counted " + (owner / key).to_string() + " as " + member[key].dump());
        return;
    }
    case 16: { // A period of decades, the longest a project holds.
        if (!project.contains("renderingCondition") || !project["renderingCondition"].is_object())
            return;
        project["renderingCondition"]["renderingParameters"]["period"] = 2'147'483'647;
        done.push_back("lengthened the period");
        return;
    }
    case 17: { // Orders due before they are released.
        const std::vector<Pointer> orders = valuesWhere(
            project, [](const Json& v) { return v.is_object() && v.contains("lotsize") && v.contains("product"); });
        if (orders.empty())
            return;
        // All orders get the same pair: due at 3600, released at 36000.
        for (const Pointer& order : orders) {
            project.at(order)["daytime"] = 36'000;
            project.at(order)["deliveryTime"] = 3'600;
        }
        done.push_back("made every order due before its release");
        return;
    }
    default: { // A behaviour text with something else in it.
        // Any text with a colon qualifies, references included, so "Flow:2" can become
        // "Flow:2IF(". The original text stays in front, which gets the damage past a check of the
        // beginning alone.
        const std::vector<Pointer> behaviours = valuesWhere(project, [](const Json& v) {
            return v.is_string() && v.get<std::string>().find(':') != std::string::npos;
        });
        if (behaviours.empty())
            return;
        const Pointer text = behaviours[below(draw, behaviours.size())];
        project.at(text) = project.at(text).get<std::string>() + garbage(draw);
        done.push_back("extended " + text.to_string());
        return;
    }
    }
}

// Writes the very text that was loaded, so that Replay can take the file as it is. An empty folder
// setting means nothing is kept. A file of the same case number is overwritten, and binary mode
// leaves the bytes unchanged.
void DamageDriver::keep(const Case& finding, const std::string& text) const
{
    if (_limits.KeepFolder.empty())
        return;
    fs::create_directories(_limits.KeepFolder);
    std::ofstream(_limits.KeepFolder / ("case-" + std::to_string(finding.Number) + ".json"), std::ios::binary) << text;
}

// Depends on nothing but the seed, the number and the examples. If damage is not null it receives
// the example's name first and then the descriptions, an order that Run relies on. Without any
// example, at() throws.
std::string DamageDriver::Damaged(std::uint64_t number, std::vector<std::string>* damage) const
{
    // Spreads the seeds so that their cases do not overlap for the first 1000003 numbers: seed 2
    // with case 5 starts from 2000011. Unsigned arithmetic wraps for very large seeds, which does
    // no harm here.
    std::mt19937_64 draw(_seed * 1'000'003 + number);
    const Example& example = _examples.at(below(draw, _examples.size()));
    Json project = example.Project;
    std::vector<std::string> done{example.Name};
    // One to three damages, each working on what the one before left. The member is called through
    // this because the parameter has the same name.
    for (std::size_t count = 0, times = 1 + below(draw, 3); count < times; ++count)
        this->damage(project, draw, done);
    if (damage)
        *damage = done;
    // Bytes that are not UTF-8 are replaced, since a plain dump would throw on the garbage. The
    // loader therefore gets valid UTF-8.
    return project.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Makes and runs one case. Every eighth is cancelled after number % 40 milliseconds: case 16 after
// 16 ms, case 40 at once, and the delays are 0, 8, 16, 24 or 32. The others run for RunFor before
// they are cancelled.
DamageDriver::Case DamageDriver::Run(std::uint64_t number)
{
    Case result;
    result.Number = number;
    const std::string text = Damaged(number, &result.Damage);
    // Damaged puts the example's name in front; it is moved to its own field so that Damage holds
    // descriptions only.
    result.Example = result.Damage.front();
    result.Damage.erase(result.Damage.begin());
    // Some runs are cancelled at once, while they convert or start.
    const std::chrono::milliseconds cancelAfter =
        number % 8 == 0 ? std::chrono::milliseconds(number % 40) : _limits.RunFor;
    return runProject(std::move(result), text, cancelAfter);
}

// Runs a stored project under the number given, with no damage added. It always gets the whole
// RunFor, also for a number such as 16 that Run would cancel early, so a result that hangs on an
// early cancellation may differ.
DamageDriver::Case DamageDriver::Replay(std::uint64_t number, const fs::path& project) const
{
    Case replayed;
    replayed.Number = number;
    replayed.Example = project.filename().string();
    return runProject(std::move(replayed), ReadFile(project), _limits.RunFor);
}

DamageDriver::Case DamageDriver::runProject(Case outcome, const std::string& text,
                                            std::chrono::milliseconds cancelAfter) const
{
    // What an earlier case freed is handed back first, so that each case is measured by what it takes itself.
    ::malloc_trim(0);
    // Taken before loading, so the memory of the project itself counts towards the limit of the
    // run.
    const std::int64_t residentBefore = residentBytes();
    Ref<models::Project> project;
    try {
        project = models::Project::Load(text);
        // A fixed seed for the run itself, so that a case differs from another only by its project
        // and the time of its cancellation.
        SetSeed(*project, 1);
    } catch (const std::bad_alloc&) {
        // A project that takes all memory to load is refused by no message the user could act on.
        outcome.Ended = Outcome::Finding;
        outcome.Message = "loading took all memory";
        keep(outcome, text);
        return outcome;
    } catch (const std::exception& error) {
        // A refusal is a proper answer only if it says something; one with an empty message counts
        // as a finding.
        outcome.Ended = std::string(error.what()).empty() ? Outcome::Finding : Outcome::RefusedToLoad;
        outcome.Message = error.what();
        return outcome;
    }

    // This and the variables up to the thread are used by it through references. They are declared
    // before it, so that on any early exit the jthread is destroyed, and joined, first.
    models::RenderingResult result(models::ExecMode::All);
    std::atomic<bool> isDone = false;
    // Writing the reports of a long run takes its time, and is no part of the run that a cancellation must end.
    std::atomic<bool> isReporting = false;
    // Stored before isReporting is set. Whoever sees isReporting as true therefore reads the
    // finished time.
    std::atomic<std::chrono::steady_clock::time_point> reportedAt;
    std::optional<std::string> failure;
    std::string escaped;
    std::jthread run([&] {
        // Nothing may leave the thread function, since an exception escaping from it would
        // terminate the program. What is caught is kept as text and judged after the join.
        try {
            // A run has the room that the driver allows it, not all that this machine has.
            RunProtocol protocol({.MaxThreadsOfReactor = 0, .MemoryRoom = _limits.MaxResidentBytes},
                                 ProjectConverter());
            failure = protocol.Execute(result, *project);
            // The time is taken as soon as Execute returns, whatever the status, so the reports do
            // not count towards the time a run takes to stop.
            reportedAt = std::chrono::steady_clock::now();
            isReporting = true;
            if (result.RunningStatus == models::RunningStatus::Completed) {
                // The reports are written whole, as a user's export would write them, but not kept: those of a
                // long run with long names run to gigabytes, which a file takes and memory should not.
                Discard sink;
                std::ostream report(&sink);
                if (const auto error = RunProtocol::WriteRenderingLog(report, result, models::LogMode::All))
                    failure = "the report failed: " + *error;
                // Also written when the log before it failed; failure keeps the log's error and
                // later turns the completed run into a finding.
                models::RenderingResultExtentions::WriteJson(result, report);
            }
        } catch (const std::exception& error) {
            escaped = error.what();
        } catch (...) {
            escaped = "something that is no exception";
        }
        // Must stay last and be reached on each path, because the watching loop ends on nothing
        // else but this or the exit of the program.
        isDone = true;
    });

    // Counted from the start of the thread; the time for loading is not included.
    const auto cancelAt = std::chrono::steady_clock::now() + cancelAfter;
    bool isCancelled = false;
    bool ranAway = false;
    std::chrono::steady_clock::time_point cancelledAt;
    while (!isDone) {
        // The limits are checked about every 5 ms, so times and memory are noticed with that much
        // delay.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const auto now = std::chrono::steady_clock::now();
        // Compares the growth since before loading, not the total. ranAway makes this happen once.
        // If the run had already been cancelled for time, it is cancelled again and the wait for
        // its end starts anew.
        if (!ranAway && residentBytes() - residentBefore > _limits.MaxResidentBytes) {
            ranAway = true;
            result.Cancel();
            isCancelled = true;
            cancelledAt = now;
        }
        if (!isCancelled && now >= cancelAt) {
            result.Cancel();
            isCancelled = true;
            cancelledAt = now;
        }
        if (isCancelled && !isReporting && now - cancelledAt > _limits.EndWithin) {
            // The run cannot be stopped and the thread cannot be left behind: nothing but ending the program helps.
            std::cerr << "damage case " << outcome.Number << " does not end when it is cancelled\n";
            // Kept before the exit, as nothing after it runs. _Exit skips destructors, among them
            // that of the jthread, which would wait for the run without end.
            keep(outcome, text);
            std::_Exit(3);
        }
    }
    // The join is what makes failure, escaped and the result readable here; they are plain
    // variables that the thread wrote.
    run.join();
    if (isCancelled) {
        // The run ends where its report begins; a cancellation during the report came after it.
        const auto ended = isReporting ? reportedAt.load() : std::chrono::steady_clock::now();
        // A cancellation that came during the report gives a negative span: a report begun at 900
        // ms and a cancellation at 1000 ms make -100, which counts as 0.
        outcome.Stopping = std::max(std::chrono::milliseconds(0),
                                    std::chrono::duration_cast<std::chrono::milliseconds>(ended - cancelledAt));
    }

    // The order decides which verdict wins. An exception comes first, then memory, then a slow
    // end, and only then the status, so a run that completed but took too much memory is still a
    // finding.
    if (!escaped.empty()) {
        outcome.Ended = Outcome::Finding;
        outcome.Message = "the run threw: " + escaped;
    } else if (ranAway) {
        outcome.Ended = Outcome::Finding;
        outcome.Message = "the run took more memory than allowed";
    } else if (outcome.Stopping > _limits.AnswerWithin) {
        outcome.Ended = Outcome::Finding;
        outcome.Message = "the run took " + std::to_string(outcome.Stopping.count()) + " ms to end once cancelled";
    } else if (result.RunningStatus == models::RunningStatus::Completed) {
        // A completed run is a finding if Execute or the log writer left a failure text.
        outcome.Ended = failure ? Outcome::Finding : Outcome::Completed;
        outcome.Message = failure.value_or("");
    } else if (result.RunningStatus == models::RunningStatus::Cancelled) {
        outcome.Ended = Outcome::Cancelled;
    } else if (result.RunningStatus == models::RunningStatus::Aborted) {
        // The result's own message is preferred and the text from Execute is used where there is
        // none. An abort that explains nothing is a finding.
        const std::string message = result.Message.value_or(failure.value_or(""));
        outcome.Ended = message.empty() ? Outcome::Finding : Outcome::Aborted;
        outcome.Message = message.empty() ? "aborted without a message" : message;
    } else {
        outcome.Ended = Outcome::Finding;
        outcome.Message = "the run ended as neither completed, cancelled nor aborted";
    }
    // A single place keeps the text for all findings of the run, so a new verdict above needs no
    // call of its own.
    if (outcome.Ended == Outcome::Finding)
        keep(outcome, text);
    return outcome;
}

} // namespace quorvik::engine::proof
