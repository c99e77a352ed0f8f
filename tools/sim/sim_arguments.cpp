/*
 * Turns the command line into one of three outcomes: the settings of a run, a request for help, or
 * the message of a usage error. ParseArguments walks the words once from left to right, leaning on
 * parseReport for the report kinds, and then checks what can only be judged once all options are
 * known. It neither prints nor touches the project or the output file; main prints the two texts
 * kept here and chooses the exit status by the kind of outcome. The first error ends the reading,
 * so a command line gets one message at a time.
 */
#include "sim_arguments.h"

#include "base/number_text.h"

#include <array>
#include <string_view>

namespace quorvik::sim {
namespace {

// A name's position is the number of its LogMode, since parseReport casts the index. The order
// must therefore follow the enum, and a name put in the wrong place would silently select another
// report.
constexpr std::array<std::string_view, 8> LOG_MODE_NAMES = {"PartLog",         "StatusLog", "FlowLog",   "BaseData",
                                                            "StatisticalData", "CostData",  "Leadtimes", "All"};

// Matches the exact spelling, capitals included. An empty result has two meanings, which isJson
// tells apart: with "json" it stands for the whole result, otherwise the kind is unknown.
std::optional<models::LogMode> parseReport(std::string_view kind, bool& isJson)
{
    isJson = kind == "json";
    for (std::size_t index = 0; index < LOG_MODE_NAMES.size(); ++index) {
        if (LOG_MODE_NAMES[index] == kind)
            return static_cast<models::LogMode>(index);
    }
    return std::nullopt;
}

} // namespace

// The header declares both texts extern, which gives these constants external linkage; without
// that declaration they would be private to this file and main would not link.
const char* const SYNOPSIS = "Usage: quorvik-sim FOLDER --out FILE [--report KIND] [--mode EXECMODE] [--seed N]\n"
                             "       quorvik-sim FOLDER --out FILE --runs N [--parallel N] [--seed N]\n";

// The kinds, the mode numbers and the exit statuses are written out by hand, so a change to
// LOG_MODE_NAMES, to the default of SimArguments::Mode or to main's status constants has to be
// repeated here.
const char* const HELP =
    "\n"
    "Runs the project in FOLDER/project.json and writes its result to FILE, as the run page exports it.\n"
    "\n"
    "  --out FILE        the file to write; it is replaced whole, or, a device or a pipe, written to\n"
    "  --report KIND     json (the default) for the whole result, or a text report: PartLog, StatusLog,\n"
    "                    FlowLog, BaseData, StatisticalData, CostData, Leadtimes or All\n"
    "  --mode EXECMODE   what the run collects, as a number; 67108847 by default (67108863 with the\n"
    "                    Leadtimes report), 0 for the key figures only\n"
    "  --seed N          the seed of the run's random numbers, in place of the project's own\n"
    "  --runs N          a line study of N runs, as the study dialog makes it: the seeds counted on from\n"
    "                    the first, the runs side by side, each collecting what the dialog's runs collect\n"
    "                    (so neither --report nor --mode goes with it). FILE gets the study's averaged\n"
    "                    table, tab-separated: a line that names the study and its seeds, the runs\n"
    "                    read, then the parts an hour, each station's\n"
    "                    operating rate and inventory and each worker's operating rate, as the mean over\n"
    "                    the runs with the least and the most and the run each came from\n"
    "  --parallel N      how many runs of a study go at once; one a core by default\n"
    "  --help            shows this\n"
    "\n"
    "Progress goes to standard error when that is a terminal; Ctrl-C cancels the run, which then writes nothing.\n"
    "Exit status: 0 when the run completed; 1 when the project does not load, the run is aborted or\n"
    "cancelled, or the file cannot be written; 2 for bad arguments. A run that comes to a standstill before its\n"
    "goals are met is aborted, and its result, figures and all, is written as well. A run that reaches the end\n"
    "of its period with its goals unmet completes, and what it fell short by goes to standard error.\n"
    "A run of a study that does not complete ends the study with 1; the table of the runs before it is written.\n";

// Options and folder may come in any order, and an option given twice keeps its last value.
ParsedArguments ParseArguments(int argc, const char* const* argv)
{
    SimArguments arguments;
    bool hasFolder = false;
    bool hasMode = false;
    // Needed beside arguments.Report, which stays empty for "--report json"; without it that
    // option would slip past the check against --runs.
    bool hasReport = false;
    for (int index = 1; index < argc; ++index) {
        const std::string_view argument = argv[index];
        if (argument == "--help" || argument == "-h")
            return HelpRequest{};
        const bool takesValue = argument == "--out" || argument == "--report" || argument == "--mode" ||
                                argument == "--seed" || argument == "--runs" || argument == "--parallel";
        if (takesValue) {
            // The next word is taken as the value even when it starts with a dash: "--out --help"
            // names a file called --help and shows no help.
            if (index + 1 >= argc)
                return UsageError{std::string(argument) + " needs a value."};
            // Moving the index on keeps the value from being read again as a folder or an option.
            const std::string_view value = argv[++index];
            if (argument == "--out") {
                arguments.Out = std::string(value);
            } else if (argument == "--report") {
                bool isJson = false;
                arguments.Report = parseReport(value, isJson);
                hasReport = true;
                if (!isJson && !arguments.Report)
                    return UsageError{"--report wants json or a report kind, not \"" + std::string(value) + "\"."};
            } else if (argument == "--mode") {
                const std::optional<int> mode = TryParseInt(value);
                // The range is checked before the cast, so no number beyond the known flags
                // becomes an ExecMode; 0 is allowed.
                if (!mode || *mode < 0 || *mode > static_cast<int>(models::ExecMode::All))
                    return UsageError{"--mode wants a number from 0 to " +
                                      std::to_string(static_cast<int>(models::ExecMode::All)) + ", not \"" +
                                      std::string(value) + "\"."};
                arguments.Mode = static_cast<models::ExecMode>(*mode);
                hasMode = true;
            } else if (argument == "--runs" || argument == "--parallel") {
                const std::optional<int> count = TryParseInt(value);
                if (!count || *count < 1)
                    return UsageError{std::string(argument) + " wants a whole number from 1, not \"" +
                                      std::string(value) + "\"."};
                if (argument == "--runs")
                    arguments.Runs = count;
                else
                    arguments.ParallelRuns = *count;
            } else {
                arguments.Seed = TryParseInt(value);
                if (!arguments.Seed)
                    return UsageError{"--seed wants a whole number, not \"" + std::string(value) + "\"."};
            }
        } else if (argument.starts_with("-")) {
            // Options are compared whole, so "--out=FILE" ends here too, and a folder whose name
            // starts with a dash has to be given as "./-name".
            return UsageError{"unknown option " + std::string(argument) + "."};
        } else if (hasFolder) {
            return UsageError{"only one project folder can be run."};
        } else {
            arguments.Folder = std::string(argument);
            hasFolder = true;
        }
    }
    if (!hasFolder)
        return UsageError{"the project folder is missing."};
    // The empty path itself marks the missing option, so an empty value for --out is refused in
    // the same way.
    if (arguments.Out.empty())
        return UsageError{"--out is missing."};
    // A study collects what the study dialog's runs collect, and writes its table rather than a run's result.
    if (arguments.Runs && (hasReport || hasMode))
        return UsageError{std::string(hasMode ? "--mode" : "--report") + " does not go with --runs."};
    // The lead-time report is empty unless the run collects lead times, which the default leaves out.
    if (arguments.Report == models::LogMode::Leadtimes) {
        const int leadTimes = static_cast<int>(models::ExecMode::LeadTimes);
        const int mode = static_cast<int>(arguments.Mode);
        // A default mode is widened, but one that the user chose is never altered, only refused.
        // By the help's figures the flag is 16: 67108847 | 16 gives 67108863, while "--mode 0"
        // lacks it and gets the error.
        if (!hasMode)
            arguments.Mode = static_cast<models::ExecMode>(mode | leadTimes);
        else if ((mode & leadTimes) == 0)
            return UsageError{"--report Leadtimes needs a --mode that collects the lead times (add " +
                              std::to_string(leadTimes) + ")."};
    }
    return arguments;
}

} // namespace quorvik::sim
