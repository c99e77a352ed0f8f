#pragma once

#include "base/list.h"
#include "base/ptr.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quorvik::models {
class ProductionSchedule;
class Project;
class RenderingResult;
} // namespace quorvik::models

namespace quorvik::app {

/// How serious a check message is. Only errors keep a run from being started.
enum class ParameterCheckMessageType
{
    None = 0,
    Warning = 1,
    Error = 2,
    Information = 3,
};

/// The numbers of the check messages; the letter names only their family.
enum class ParameterCheckMessageNo
{
    E00 = 0,
    E01,
    E02,
    E03,
    E04,
    E05,
    E06,
    E07,
    E08,
    E09,
    W00 = 10,
    W01,
    W02,
    W03,
    W04,
    W05,
    W06,
    W07,
    W08,
    W09,
    I00 = 20,
    I01,
    I02,
    I03,
    I04,
    I05,
    I06,
    I07,
    I08,
    I09,
    MAX = 30,
};

/// One finding of the check that precedes a run, with its text filled in when it is made.
class ParameterCheckMessage
{
public:
    /// The text of a message key in the interface language.
    using TextLookup = std::function<std::string(std::string_view key)>;

    /// The text id of each number; "" for numbers that no check uses.
    static std::string_view ParameterCheckMessageKey(ParameterCheckMessageNo number);

    /// Fills "{0}" and "{1}" of the key's text by plain replacement; a placeholder whose argument is absent stays.
    ParameterCheckMessage(const TextLookup& texts, ParameterCheckMessageType type, ParameterCheckMessageNo number,
                          const std::optional<std::string>& first = std::nullopt,
                          const std::optional<std::string>& second = std::nullopt);

    ParameterCheckMessageType MessageType;
    ParameterCheckMessageNo MessageNo;
    std::string Message;

    /// A fullwidth "！" for a warning, "＊" for an error, nothing otherwise.
    std::string_view MessageTypeMark() const;
};

/// Whether the run-parameter pane holds a valid entry in each of its interval fields, and whether the run keeps the
/// stations' buffer sizes.
struct ParameterEntryState
{
    bool Period = true;
    bool StartTime = true;
    bool Sampling = true;
    bool DataInterval = true;
    bool BuffersKept = true;
    /// The title of the plan to run where one of its cells shows a text that was not taken, which the run would not
    /// use.
    std::optional<std::string> PlanWithRefusedEntry;
    /// The dispersion pattern's box holds a text that was not taken: the run would use the pattern held before.
    bool DispersionPattern = true;
    /// The name of the station whose open pane shows an entry that was not taken, which the run would not use.
    std::optional<std::string> StationWithRefusedEntry;
};

/// The checks of a project, its plan to run and its run parameters before a run, in a fixed order. They only read
/// the project.
class ParameterCheck
{
public:
    /// The plan that a run uses: the schedule at the plan index, when there is one.
    static Ptr<const models::ProductionSchedule> SelectedPlan(const models::Project& project);

    static List<ParameterCheckMessage> Run(const models::Project& project, const ParameterEntryState& entries,
                                           const ParameterCheckMessage::TextLookup& texts);
    static bool HasError(const List<ParameterCheckMessage>& messages);
    /// No layout has a station: the condition of E06 alone.
    static bool GetParameterCheckOnlyE06(const models::Project& project);
    /// What keeps the project from having a plan to edit: its missing stations, processes or products, in the
    /// check's words; with none of these, that there is no plan with a goal.
    static List<ParameterCheckMessage> WhyNoPlan(const models::Project& project,
                                                 const ParameterCheckMessage::TextLookup& texts);
    /// The names of the processes that no station does, in the order of the production processes: the run makes
    /// nothing that passes through them.
    static List<std::string> ProcessesWithoutStation(const models::Project& project);
    /// What a finished run could not take as it stood, one paragraph a warning, in the order the run told them;
    /// empty when it told none.
    static std::string RunWarnings(const models::RenderingResult& result);
};

} // namespace quorvik::app
