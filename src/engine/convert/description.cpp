/*
 * Looks through a project's description line by line for run options. Both readers get their lines
 * from splitLines: setOptionSettingsFromDescription writes flags to the model and station ids to
 * the conversion, while createActivityStatusLogParameters gathers one block of KEY=value lines
 * into a new object. Keywords are compared with the whole line in any letter case, so a trailing
 * blank keeps one from being recognised.
 */
#include "engine/convert/description.h"

#include "base/text.h"
#include "engine/convert/conversion.h"
#include "engine/elements/transport/dispatch/activity_status_log_parameters.h"
#include "engine/model/cpn_model.h"
#include "engine/support/time_tools.h"
#include "models/document/project.h"

namespace quorvik::engine::convert {

namespace {

constexpr std::string_view OUTPUT_DEVICE_ID = "$$OUTPUT_DEVICE_ID";
constexpr std::string_view BATCH_PROCESSING_FOR_EACH_ORDER = "$$BATCH_PROCESSING_FOR_EACH_ORDER";
constexpr std::string_view FAILURE_STATIONS = "$$FAILURE_STATIONS";
constexpr std::string_view ACTIVITY_STATUS_LOG_PARAMETERS = "$$ACTIVITYSTATUSLOGPARAMETERS";
constexpr std::string_view DIRECTIVE_START = "$$";

/// Reads one line of the activity-status block into the parameters. False when the line spoils the whole block.
bool readLogParameter(const std::string& line, ActivityStatusLogParameters& parameters, bool& isOutput)
{
    const List<std::string> pieces = Split(line, '=');
    // A line without '=' is passed over and the block goes on; in "A=B=C" the third piece is
    // ignored.
    if (pieces.Count() < 2)
        return true;
    const std::string key = ToUpper(pieces[0]);
    const std::string value = ToUpper(pieces[1]);
    if (key == "OUTPUT") {
        // Any value but ON returns false, and the caller then drops the whole block, whatever else
        // it holds.
        isOutput = value == "ON";
        return isOutput;
    }
    if (key == "STATION") {
        SlotSet<Symbol> stations;
        for (const std::string& name : Split(value, ','))
            stations.Add(Symbol(name));
        parameters.Stations = std::move(stations);
        return true;
    }
    if (key == "TIME") {
        const List<std::string> times = Split(value, '-');
        double start = -1;
        if (!Tools::TryTimeConversion(times[0], start))
            return false;
        parameters.Starttime = start;
        // "start-end" sets both times; without a '-' only the start is set and Endtime keeps the
        // value it had.
        if (times.Count() > 1) {
            double end = -1;
            if (!Tools::TryTimeConversion(times[1], end))
                return false;
            parameters.Endtime = end;
        }
    }
    return true;
}

} // namespace

List<std::string> splitLines(std::string_view text, EmptyPieces empty)
{
    List<std::string> lines;
    std::size_t start = 0;
    const auto take = [&](std::size_t end) {
        if (end > start || empty == EmptyPieces::Keep)
            lines.emplace_back(text.substr(start, end - start));
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        take(i);
        // "\r\n" is one break. Without this skip, Keep would yield an empty line between the two
        // characters, which would end the activity-status block early.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    take(text.size());
    return lines;
}

void setOptionSettingsFromDescription(Conversion& conversion, const models::Project& project)
{
    if (!project.Desc())
        return;
    // Only the one line after the keyword lists the stations.
    bool isFailureList = false;
    // Drop lets blank lines stand between the failure keyword and its list.
    for (const std::string& line : splitLines(project.Desc().value(), EmptyPieces::Drop)) {
        const std::string word = ToUpper(line);
        if (word == OUTPUT_DEVICE_ID) {
            conversion.Model.SetIsRequiredDeviceIds(true);
            isFailureList = false;
        } else if (word == BATCH_PROCESSING_FOR_EACH_ORDER) {
            conversion.Model.SetIsBatchProcessingForEachOrder(true);
            isFailureList = false;
        } else if (word == FAILURE_STATIONS) {
            isFailureList = true;
        } else if (isFailureList) {
            isFailureList = false;
            // Split from the line and not from its upper-cased copy, so the ids keep their letter
            // case.
            for (const std::string& id : Split(line, ','))
                conversion.FailureStationIds.Add(Symbol(id));
        }
    }
}

Ref<ActivityStatusLogParameters> createActivityStatusLogParameters(const models::Project& project)
{
    if (!project.Desc())
        return nullptr;
    auto parameters = MakeRef<ActivityStatusLogParameters>();
    bool isOutput = false;
    bool isInBlock = false;
    // Keep is needed here because an empty line ends the block.
    for (const std::string& line : splitLines(project.Desc().value(), EmptyPieces::Keep)) {
        if (!isInBlock) {
            isInBlock = ToUpper(line) == ACTIVITY_STATUS_LOG_PARAMETERS;
            continue;
        }
        if (line.empty() || line.starts_with(DIRECTIVE_START))
            break;
        if (!readLogParameter(line, *parameters, isOutput))
            return nullptr;
    }
    // Without an OUTPUT=ON line the block counts as switched off, even if stations and times were
    // read.
    return isOutput ? parameters : nullptr;
}

} // namespace quorvik::engine::convert
