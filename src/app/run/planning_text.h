#pragma once

#include "base/list.h"
#include "base/ptr.h"

#include <string>
#include <string_view>

namespace quorvik::models {
class Order;
class Product;
class ProductionSchedule;
class Project;
} // namespace quorvik::models

namespace quorvik::app {

/// The plans of a project as tab-separated text, so that goals and launch orders can be edited in a spreadsheet
/// and brought back. Each plan is a block headed by "[Planning]": one line per plan product with its goal, then one
/// line per order with product, quantity, station, process ("Flow:2"), lot flag, start day and start time.
/// Lines are written with CR LF; a line feed alone is read as well.
class PlanningText
{
public:
    static constexpr std::string_view HEADER = "[Planning]";
    static constexpr std::string_view LINE_BREAK = "\r\n";

    /// A line that cannot be read: its number within its block (the header is line 1), the text id of the reason
    /// and the text at fault.
    struct LineError
    {
        int Line = 0;
        std::string ErrorKey;
        std::string Offending;
    };

    /// The block of one plan; the header alone for an absent plan.
    static std::string MakeStringPlanning(Ptr<const models::ProductionSchedule> schedule,
                                          const List<Ptr<models::Product>>& productItems);
    /// The blocks of the plans, joined by line breaks, with none after the last line.
    static std::string MakeText(const List<Ptr<const models::ProductionSchedule>>& schedules,
                                const List<Ptr<models::Product>>& productItems);

    /// Every line that cannot be read, with only the first fault of each.
    static List<LineError> Check(const models::Project& project, std::string_view text);
    /// Checks one line. Both outputs are emptied first and hold the reason's text id and the text at fault.
    static bool SingleCheckPlanning(const models::Project& project, std::string_view line, std::string& errorKey,
                                    std::string& offending);
    /// Replaces every plan of the project by the plans of a text that passed the check. The plan to run stays the
    /// same position when the new plans reach it, else the first.
    static void Replace(models::Project& project, std::string_view text, int selectedIndex);
    /// Quantity, launch point, lot flag and start time of an order from the fields of a checked order line.
    static void SetOrderParam(const models::Project& project, models::Order& order, const List<std::string>& fields);

    /// The blocks of a text, each as its lines with the header in front.
    static List<List<std::string>> Blocks(std::string_view text);
    /// Whether a line of the blocks is a header, empty or only tabs, and so is not read.
    static bool IsSkipped(const std::string& line);
    /// At most six fields, or nothing in fields 3 to 7.
    static bool IsGoalLine(const List<std::string>& fields);
};

} // namespace quorvik::app
