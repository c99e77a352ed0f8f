/*
 * Holds the engine's user-facing texts as compile-time string views, grouped into tables for
 * errors and warnings, for messages and for labels, and fills their numbered placeholders. A
 * caller picks a constant, directly or through the combined table at the end, and passes it to
 * FormatMessage with its arguments in the order of the numbers. Nothing ties a pattern to its
 * callers at compile time, so changing the number or order of placeholders means changing the
 * callers too. The views point at string literals, so they stay valid for the whole run and share
 * no mutable state.
 */
#pragma once

#include "engine/support/agent_resources.h"

#include <string>
#include <string_view>

#include <fmt/format.h>

namespace quorvik::engine {

// The engine's texts, in English only. They are patterns for FormatMessage. Their spelling and spacing are kept as
// users and their scripts know them.

/// Fills the placeholders {0}, {1} … of a pattern. Pass a double through NumberText.
template <class... Args>
std::string FormatMessage(std::string_view pattern, const Args&... args)
{
    // The pattern is known only at run time, and fmt::runtime is what lets fmt accept it without
    // its compile-time check. A placeholder with no matching argument therefore throws
    // fmt::format_error when the message is built, while a surplus argument is silently dropped. A
    // brace meant as text has to be doubled in the pattern. Arguments are inserted as they are:
    // braces inside them are not expanded, so a phrase with placeholders of its own must be filled
    // before it is passed in.
    return fmt::format(fmt::runtime(pattern), args...);
}

/// Errors and warnings about a project's settings.
struct ErrorResources
{
    static constexpr std::string_view FailedCreateProcessFlow =
        "Invalid Production Process Flow.\r\nThe OutputPart Name of bottom process must be inputted ";
    static constexpr std::string_view FailedGetResult = "Simulation data has no data.";
    // Ends after "Station : " and has no placeholder, so a station name can only be appended to
    // the text. Passed to FormatMessage as an argument, the name would be dropped.
    static constexpr std::string_view FailedLeakSequenceToStation =
        "Please input Behavior(SQ) to the all StationActivity.\r\nStation : ";
    // Takes its worker name by appending, like the station text above, but ends right at the colon
    // without a space.
    static constexpr std::string_view FailedLeakSequenceToWorker =
        "Please input Behavior(SQ) to the all StationActivity assigned the worker.\r\nWorker :";
    static constexpr std::string_view FailedQuorvikAccess =
        "Please launch the Quorvik.\r\nAnd loggin with your account.";
    static constexpr std::string_view FailedSaveFile = "Failed to save a file.";
    static constexpr std::string_view InnerError =
        "Internal error occurred. Please contact us.\r\nE-mail adress:support@quorvik.example";
    static constexpr std::string_view InvalidActivationInStAct =
        "The error occurred in the Activation of the following StationActivity.";
    static constexpr std::string_view InvalidAgentMapping =
        "The mapping of Function Unit is insufficient.\r\n Asset : {0}\r\n Function Unit : {1}";
    static constexpr std::string_view InvalidBehaviorInStAct =
        "The error occurred in the Behavior of the following StationActivity.";
    static constexpr std::string_view InvalidBehaviorInTrAct =
        "The error occurred in the Behavior of the following TransportActivity.";
    static constexpr std::string_view InvalidKanbanAgentMapping =
        "Invalid setting in mappings of AgentModel:Kanban_System.";
    // {0} and {1} are the two parties that clash and {2} is the id they share. With "A", "B" and 7
    // the text ends in: between 'A' and 'B'. Id = '7'.
    static constexpr std::string_view InvalidObjectId =
        "Error : It is not possible to set the same 'Id' between '{0}' and '{1}'. Id = '{2}'";
    static constexpr std::string_view InvalidProductionSchduleIndex =
        "Project.RenderingCondition.ProductionSchduleIndex is invalid. ProductionSchduleIndex = \"{0}\".";
    static constexpr std::string_view InvalidProductionTarget = "Error : All products has no 'Production goal'.";
    // This text and the next two tell apart three states of the production goals: no schedule at
    // all, a schedule whose goals are all zero or less, and a schedule with an empty list of
    // goals. A list holding the single goal 0 belongs to the second state, not to the third.
    static constexpr std::string_view InvalidProjNoSchedule =
        "Invalid Project. There is no Project.RenderingCondition.ProductionSchedule.";
    static constexpr std::string_view InvalidProjNoValidGoal =
        "Invalid Project. There is no Production Goal with Goal greater than 0 in "
        "Project.RenderingCondition.ProductionSchedule.Goals.";
    static constexpr std::string_view InvalidProjZeroGoal =
        "Invalid Project. The number of Project.RenderingCondition.ProductionSchedule.Goals is 0.";
    static constexpr std::string_view InvalidProjZeroProductionProcesses =
        "Invalid Project. The number of Project.ProductionProcesses is 0.";
    static constexpr std::string_view InvalidSequence =
        "The error occurred while Behavior(SQ) setting parameters of WorkerBehavior. ";
    static constexpr std::string_view InvalidSqNumber = "Please input different values at Behavior(SQ)'s Number.";
    // A sentence fragment in lower case, which needs its subject put in front of it.
    static constexpr std::string_view IsNotCorrect = "is not correct.";
    static constexpr std::string_view OverIsoratedStorageQuota =
        "More free space is required to execute production rendering.\r\nPlease Click [Execute Production Rendering] "
        "button and click [Increase work area] button.";
    static constexpr std::string_view SyntaxError = "Syntax error";
    // {0} is used twice, so six arguments fill seven places. {0} names the setting, {1} is the
    // refused value and {2} the value put in its place; {3} to {5} locate the asset. With "Speed",
    // "-1" and "1" it reads: Speed=-1 in asset is invalid. Speed is changed to 1.
    static constexpr std::string_view WarnInvalidAsset =
        "* Warnning : {0}={1} in asset is invalid. {0} is changed to {2}.\r\n                    AgentModel:{3} / "
        "WorkingHourGroup:{4} / Asset:{5}";
    static constexpr std::string_view WarnInvalidAssignmentOnConstTrA =
        "* Warnning : Invalid Assignment in TransportActivity,  Assignment=\"{0}\"";
    // {0} stands without quotes, which leaves room for a whole phrase that brings its own, such as
    // a filled MessageResources::StationActivity.
    static constexpr std::string_view WarnInvalidAssignmentOnStA =
        "* Warnning : Invalid Assignment, {0},  Assignment=\"{1}\"";
    static constexpr std::string_view WarnInvalidBehaviorOnAgentUnit =
        "* Warnning : Invalid Behavior. Behavior is ignored. Behavior=\"{0}\", Asset=\"{1}\", Node=\"{2}\"";
    static constexpr std::string_view WarnInvalidBehaviorOnConstTrA =
        "* Warnning : Invalid Behavior. Behavior is ignored. Behavior=\"{0}\"";
    static constexpr std::string_view WarnInvalidBehaviorOnStA =
        "* Warnning : Invalid Behavior. Behavior is ignored. \"{0}\", Behavior=\"{1}\"";
    // {1} gets an indented line to itself, so it suits a long description such as a filled
    // MessageResources::TransportActivity.
    static constexpr std::string_view WarnInvalidBehaviorOnTrA =
        "* Warnning : Invalid Behavior. Behavior is ignored.  Behavior=\"{0}\"\r\n   {1}";
    // The list of correct commands is plain text. It does not follow the code that reads commands,
    // so a new command has to be added here by hand.
    static constexpr std::string_view WarnInvalidCommand =
        "* Warnning : Invalid character. Command(\"{0}\") does not exist.\r\n                    Correct commands : "
        "COUNT / INSTOCK / OUTSTOCK / AOP / APTP\r\n   Behavior : {1}";
    // The three DeviceBehavior constants speak of WorkerBehavior in their text, while the
    // constants named after Behavior alone speak of Behavior. Picking the wrong one sends the user
    // to the wrong setting.
    static constexpr std::string_view WarnInvalidDeviceBehaviorOnConstTrA =
        "* Warnning :Invalid WorkerBehavior. WorkerBehavior is ignored. WorkerBehavior=\"{0}\"";
    static constexpr std::string_view WarnInvalidDeviceBehaviorOnStA =
        "* Warnning : Invalid WorkerBehavior. WorkerBehavior is ignored. \"{0}\", WorkerBehavior=\"{1}\"";
    static constexpr std::string_view WarnInvalidDeviceBehaviorOnTrA =
        "* Warnning :Invalid WorkerBehavior. WorkerBehavior is ignored. WorkerBehavior=\"{0}\"\r\n   {1}";
    static constexpr std::string_view WarnInvalidFrequencyWork =
        "* Warnning :Invalid FrequencyWork. Product=\"{0}\", Process=\"{1}\",  FrequencyWork=\"{2}\"";
    // The agent's name comes before its model here, as in the other texts below that show both.
    // WarnInvalidAsset starts its location with the model instead, so argument lists cannot be
    // copied between them.
    static constexpr std::string_view WarnInvalidFromStationInKanbanSystem2 =
        "* Warnning : Invalid FromStation Id. FromStation='{0}', AgentName='{1}', AgentModel='{2}'";
    static constexpr std::string_view WarnInvalidFromToInKanbanSystem2 =
        "* Warnning : Invalid pair FromStation and ToSttation. There is no target activities. FromStation='{0}', "
        "ToStation='{1}', AgentName='{2}', AgentModel='{3}'";
    static constexpr std::string_view WarnInvalidImProduct =
        "* Warnning : The Production goal of intermedious product=\"{0}\" is zero.";
    static constexpr std::string_view WarnInvalidInputOrder = "* Warnning : Production order has no orders.";
    static constexpr std::string_view WarnInvalidKanbanIdInKanbanSystem2 =
        "* Warnning : Kanban Id is duplicated. Kanban Id='{0}', AgentName='{1}', AgentModel='{2}'";
    static constexpr std::string_view WarnInvalidKanbanIdOnPostUnit =
        "* Warnning: Invalid Kanban Id on PostUnit. AgentName=\"{0}\", AgentModel=\"{1}\", PortId=\"{2}\", "
        "KanbanId=\"{3}\"";
    // Takes the same four arguments in the same order as the time format warning that follows, so
    // a caller can choose between the two patterns and keep one argument list.
    static constexpr std::string_view WarnInvalidLWKNumberInKanbanSystem2 =
        "* Warnning : Invalid behavior in PostUnit. Number of Kanban is required. AgentName='{0}', AgentModel='{1}', "
        "Port='{2}', Behavior='{3}'";
    static constexpr std::string_view WarnInvalidLWKTimeInKanbanSystem2 =
        "* Warnning : Invalid time format in behavior of PostUnit. AgentName='{0}', AgentModel='{1}', Port='{2}', "
        "Behavior='{3}'";
    // The outside process is {0} and the inside process {1}. Swapped arguments still format
    // without an error but point the user to the wrong side of the module.
    static constexpr std::string_view WarnInvalidModuleConnection =
        "* Warnning : The same product is not assigned to the production processes connected inside and outside the "
        "module. Outside ProductionProcess name='{0}', Inside ProductionProcess name='{1}' Unassigned product "
        "name='{2}'";
    // {0} is the name of the count at fault, not its value; the value does not appear in the
    // message.
    static constexpr std::string_view WarnInvalidPartCount =
        "* Warnning : {0} is invalid.  Product=\"{1}\" , Process=\"{2}\", Part=\"{3}\" ";
    // The unknown name is {0} and the behavior text it was found in is {1}. The product and
    // station warnings below use the same two arguments.
    static constexpr std::string_view WarnInvalidPartId =
        "* Warnning : Invalid character. Part=\"{0}\" does not exist.\r\n   Behavior : {1}";
    static constexpr std::string_view WarnInvalidPartNameInKanbanSystem2 =
        "* Warnning : Invalid Part Name. PartName='{0}', AgentName='{1}', AgentModel='{2}'";
    static constexpr std::string_view WarnInvalidProduct =
        "* Warnning : Invalid character. Product=\"{0}\" does not exist.\r\n   Behavior : {1}";
    // Tells the user that the time becomes 0, so it fits only where the caller really goes on with
    // 0. {2} is the refused setting, not the replacement.
    static constexpr std::string_view WarnInvalidSetupWorkOnProcess =
        "* Warnning : Invalid SetupWork. SetupWork time is chaged to \"0\". Product=\"{0}\", Process=\"{1}\", "
        "SetupWork=\"{2}\"";
    static constexpr std::string_view WarnInvalidStationId =
        "* Warnning : Invalid character. Station=\"{0}\" does not exist.\r\n   Behavior : {1}";
    static constexpr std::string_view WarnInvalidStockOfTooling = "* Warnning : Stock of Tooling:'{0}' is zero.";
    static constexpr std::string_view WarnInvalidToStationInKanbanSystem2 =
        "* Warnning : Invalid ToStation Id. ToStation='{0}', AgentName='{1}', AgentModel='{2}'";
    static constexpr std::string_view WarnInvalidTroubleGenerator =
        "* Warnning : Syntax error in trouble setting. Invalid '{0}'='{1}'\r\n   Station='{2}', ";
    // Reports an asset that is left out, where WarnInvalidAsset reports one that goes on with a
    // changed value. The eight rule names are plain text and must be kept in step with the rules
    // that are accepted. {0} is the setting, and {1} to {3} give the location from the model down
    // to the asset.
    static constexpr std::string_view WarnSetterWithoutRule =
        "* Warnning : {0} in asset holds no selection rule, so the asset is left out. The rules are MNOP, MXTL, "
        "MNSK, MNSS, LSSZ, PRTY, MNWT and MNST, in capitals.\r\n                    AgentModel:{1} / "
        "WorkingHourGroup:{2} / Asset:{3}";
    // {0} is the place of the schedule and {1} the product. The location is shorter than in the
    // warning above: {2} is the model and {3} the asset, with no working hour group between them.
    static constexpr std::string_view WarnLevelingScheduleOfUnmadeProduct =
        "* Warnning : The levelling schedule at {0} asks for kanbans of {1}, which the run does not make, so they "
        "never fetch a lot.\r\n                    AgentModel:{2} / Asset:{3}";
    static constexpr std::string_view WarnInvalidWorkPosition =
        "* Warnning : Invalid position. Station=\"{0}\", Product=\"{1}\", Process=\"{2}\", Position=\"{3}\"";
    // Has the same arguments as the division warning below but announces another outcome: here the
    // work takes no time, there it does not end. The two must not be exchanged.
    static constexpr std::string_view WarnInvalidWorktimeOnProcess =
        "* Warnning : Invalid Worktime. Worktime is chaged to \"0\". Product=\"{0}\", Process=\"{1}\", "
        "Worktime=\"{2}\"";
    static constexpr std::string_view WarnWorktimeDividedByZero =
        "* Warnning : Worktime formula divides by zero, so the work does not end. Product=\"{0}\", Process=\"{1}\", "
        "Worktime=\"{2}\"";
    // The tooling takes {2}, which moves the refused worktime to {3}. In the process warnings
    // above the worktime is {2}.
    static constexpr std::string_view WarnInvalidWorktimeOfTooling =
        "* Warnning : Invalid Worktime of Tooling. Worktime is changed to \"0\". Product=\"{0}\", Process=\"{1}\", "
        "Tooling=\"{2}\", Worktime=\"{3}\"";
    static constexpr std::string_view WarnNotRelatedProcessWithStation =
        "* Warnning : Product=\"{0}\" , Process=\"{1}\" does not has relation with station.";
    static constexpr std::string_view WarnUndefinedProduct =
        "* Warnning : Product(\"{0}\") is not assigned Production Process.";
    // {0} says which buffer is meant and {1} is the station.
    static constexpr std::string_view WarnZeroBuffersize = "* Warnning : {0} buffer size of Station\"{1}\" is zero.";
};

/// Information texts, and the phrases that name an activity in a warning.
struct MessageResources
{
    static constexpr std::string_view FinishedDeleteLog = "Log is deleted.";
    static constexpr std::string_view FinishedReadFile = "Completed reading import file.";
    static constexpr std::string_view FinishedSaveFile = "The file saved successfully.";
    static constexpr std::string_view InputNumber = "Please input numedical value.";
    // A part of a sentence for use inside a warning. With S1, P1 and 10 it gives Station="S1",
    // Product="P1", Process="10".
    static constexpr std::string_view StationActivity = "Station=\"{0}\", Product=\"{1}\", Process=\"{2}\"";
    static constexpr std::string_view ThereIsNoData = "There is no data.";
    // Takes six arguments: station, product and process of the origin, then the same three of the
    // destination. Both halves have the same shape, so a swapped pair goes unnoticed by the
    // formatter.
    static constexpr std::string_view TransportActivity = "From [ Station=\"{0}\", Product=\"{1}\", Process=\"{2}\" ], "
                                                          "To [ Station=\"{3}\", Product=\"{4}\", Process=\"{5}\" ]";
};

/// Labels for a front end of the engine.
struct ApplicationStrings
{
    static constexpr std::string_view AnalyzeText = "Analyzer";
    static constexpr std::string_view CancelText = "Cancelled";
    static constexpr std::string_view CheckCmndText = "Checking Commands";
    static constexpr std::string_view CleanText = "Clean";
    static constexpr std::string_view CreateText = "Create";
    static constexpr std::string_view DataIntervalText = "Statistical data interval (sec)";
    static constexpr std::string_view ExecuteText = "Execute Prodution Rendering";
    static constexpr std::string_view ExportText = "Export statistical data";
    // The part before the bar is the label shown to the user and the part after it is the pattern
    // that selects files. Both repeat the extension, so they have to be changed together.
    static constexpr std::string_view FileFilterAll = "All Files (*.*)|*.*";
    static constexpr std::string_view FileFilterCSV = "CSV Files (*.csv)|*.csv";
    static constexpr std::string_view FileFilterLog = "Log Files (*.log)|*.log";
    static constexpr std::string_view FileFilterMfl = "MFL Files (*.mfl)|*.mfl";
    static constexpr std::string_view GetInputText = "GetInputData";
    static constexpr std::string_view IncreaseQuotaText = "Increase work area";
    static constexpr std::string_view OutputFlowText = "Output flow log";
    static constexpr std::string_view OutputPartText = "Output part log";
    static constexpr std::string_view OutputStatusText = "Output status log";
    static constexpr std::string_view OverwriteText = "Overwrite System settings";
    // The label states the unit of the number next to it. A period of 2 under this label is 7200
    // under the label in seconds, so switching labels means converting the value as well.
    static constexpr std::string_view Period_HourText = "Rendering period (hour)";
    static constexpr std::string_view Period_SecondText = "Rendering period (sec)";
    static constexpr std::string_view ReactorTestText = "Start Rendering Test";
    static constexpr std::string_view ReplanTestText = "Start Replan Rendering Test";
    static constexpr std::string_view SamplingText = "Sampling interval (sec)";
    static constexpr std::string_view SaveFileText = "Save File";
    static constexpr std::string_view SaveMaterialFlowLogText = "SaveMaterialFlowLog";
    static constexpr std::string_view StartTimeText = "Start time displayed (sec)";
};

/// The three tables under one name.
struct ApplicationResources
{
    // These objects hold no data of their own; they let a text be reached as
    // ApplicationResources::Strings.CleanText. The three tables must be defined above this point,
    // since a constexpr member needs a complete type.
    static constexpr ApplicationStrings Strings{};
    static constexpr ErrorResources Errors{};
    static constexpr MessageResources Messages{};
};

} // namespace quorvik::engine
