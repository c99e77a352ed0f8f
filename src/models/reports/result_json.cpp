/*
 * Writes a whole result as one JSON document by walking through it recursively. Write decides by
 * the type of a value whether it becomes a plain value, null, an array or an object, and for
 * objects it calls the members overload of that type. Each member goes back through Write, so
 * nested records, lists and maps need no code of their own at the place where they are used. The
 * text goes straight to a JsonWriter, so keys and values must be issued in document order.
 */
#include "base/json_writer.h"
#include "models/reports/rendering_result_extentions.h"
#include "models/reports/report_writer.h"
#include "models/results/rendering_result.h"

#include <concepts>

namespace quorvik::models {

namespace {

/// Streams a result: records as objects under their members' own names, and whatever is unset as null.
class ResultJson
{
public:
    // Holds a reference only, so the JsonWriter must outlive this object.
    explicit ResultJson(JsonWriter& json) : _json(json) {}

    // The fallback for types without a closer overload below. Overloads are chosen at compile time
    // by the declared type, so a record held as its base type is written with the members of the
    // base alone.
    template <typename T>
    void Write(const T& value)
    {
        // Enums are scalars as well, so modes and statuses are passed to the writer as they are
        // and not as objects.
        if constexpr (std::is_scalar_v<T> || std::same_as<T, Symbol> || std::same_as<T, std::string>) {
            _json.Value(value);
        } else {
            _json.BeginObject();
            members(value);
            _json.EndObject();
        }
    }

    void Write(const IdText& id)
    {
        // A numeric id is passed on as text, so 42 becomes the string "42" and ids have one JSON
        // type whether numeric or not. Only an absent id is null.
        if (const std::optional<int> number = id.Number()) {
            const fmt::format_int digits(number.value());
            _json.Value(std::string_view(digits.data(), digits.size()));
        } else {
            id.IsAbsent() ? _json.Null() : _json.Value(id.Text());
        }
    }

    template <typename T>
    void Write(const std::optional<T>& value)
    {
        // Tests whether a value is present, not what it is: an optional number holding 0 is
        // written as 0.
        value ? Write(*value) : _json.Null();
    }

    template <typename T>
    void Write(const Ref<T>& value)
    {
        value ? Write(*value) : _json.Null();
    }

    void Write(const PartLogSeries& logs)
    {
        _json.BeginArray();
        // The series is visited through its own ForEach, which hands over one log at a time.
        logs.ForEach([&](const PartLog& log) { Write(log); });
        _json.EndArray();
    }

    template <typename T>
    void Write(const List<T>& items)
    {
        // An empty list gives an empty array here; memberOrNull is the way to get null instead.
        _json.BeginArray();
        for (const T& item : items)
            Write(item);
        _json.EndArray();
    }

private:
    template <typename T>
    void member(const JsonKey& name, const T& value)
    {
        // The key must come directly before its value, so Write may not be called for a member in
        // any other way.
        _json.Key(name);
        Write(value);
    }

    /// For a list that is either filled or was never set.
    template <typename T>
    void memberOrNull(const JsonKey& name, const List<T>& items)
    {
        _json.Key(name);
        items.empty() ? _json.Null() : Write(items);
    }

    // A map becomes an object whose member names are the full texts of its keys. Keys made of
    // several tab-separated fields, such as those the cost report takes apart, stay one name here.
    template <typename Key, typename Value>
    void members(const SlotMap<Key, Value>& map)
    {
        for (const auto& [key, value] : map)
            member(key.Text(), value);
    }

    // The names are spelt out by hand, here and in the overloads below, so a new field appears in
    // the document only once it has a line of its own. The spelling of a name is part of the
    // format.
    void members(const RenderingResult& result)
    {
        member("ExecMode", result.ExecMode);
        member("Seed", result.Seed);
        member("RunningStatus", result.RunningStatus);
        member("Message", result.Message);
        member("ConvertTime", result.ConvertTime);
        member("RenderingTime", result.RenderingTime);
        member("Project", result.Project);
        member("BaseResult", result.BaseResult);
        member("PartLogs", result.PartLogs);
        member("StatusLogs", result.StatusLogs);
        member("Layouts", result.Layouts);
        member("Summary", result.Summary);
        member("FlowLogs", result.FlowLogs);
        member("LeadTimes", result.LeadTimes);
        member("PartIdTable", result.PartIdTable);
        member("IntermidiateProductTable", result.IntermidiateProductTable);
        member("Warnnings", result.Warnnings);
    }

    // The figures go out in their stored units, unlike in CreateMiningResult: a period of 5400
    // seconds is 5400 here and 90 minutes there. A negative work time is written as it is instead
    // of being left blank.
    void members(const BaseResult& figures)
    {
        member("Production", figures.Production);
        member("WorkRateOfStation", figures.WorkRateOfStation);
        member("WorkRateOfDevice", figures.WorkRateOfDevice);
        member("Period", figures.Period);
        member("Inventories", figures.Inventories);
        member("Worktime", figures.Worktime);
        member("ExecCountOfSetup", figures.ExecCountOfSetup);
        member("Setuptime", figures.Setuptime);
        member("DelayedDeliveryDate", figures.DelayedDeliveryDate);
        member("MarginUpToDeliveryDate", figures.MarginUpToDeliveryDate);
        member("AbsStabilityOfDeliveryDate", figures.AbsStabilityOfDeliveryDate);
        member("StabilityOfDeliveryDate", figures.StabilityOfDeliveryDate);
        member("OnTimeDeliveryCount", figures.OnTimeDeliveryCount);
    }

    void members(const SummaryResult& summary)
    {
        member("OrderInfos", summary.OrderInfos);
        member("Times", summary.Times);
        member("Products", summary.Products);
        member("StationStatuses", summary.StationStatuses);
        member("AssetStatuses", summary.AssetStatuses);
        // The list holds references, so each process passes through the Ref overload, and an empty
        // reference would become null.
        member("Processes", summary.Processes);
        member("Toolings", summary.Toolings);
        member("StatusesOfActivity", summary.StatusesOfActivity);
    }

    // The common start of stations, assets, toolings, processes and logged items. A new type
    // derived from BaseInfo that lacks its own overload would still compile, but would be written
    // with these three members only.
    void members(const BaseInfo& element)
    {
        member("Id", element.Id);
        member("Name", element.Name);
        member("LayoutId", element.LayoutId);
    }

    void members(const StationInfo& station)
    {
        // The cast selects the overload for the base. Without it this function would call itself
        // without end.
        members(static_cast<const BaseInfo&>(station));
        // Position, Size and Statuses are null when empty, whereas Ports and the inventories stay
        // empty arrays.
        memberOrNull("Position", station.Position);
        memberOrNull("Size", station.Size);
        member("Ports", station.Ports);
        member("ProcessBaseInfos", station.ProcessBaseInfos);
        member("FrontInventories", station.FrontInventories);
        member("BackInventories", station.BackInventories);
        memberOrNull("Statuses", station.Statuses);
    }

    void members(const AssetInfo& asset)
    {
        members(static_cast<const BaseInfo&>(asset));
        member("IsPlugInAgent", asset.IsPlugInAgent);
        member("WorkingHourGroup", asset.WorkingHourGroup);
        // Assets without status records are included with an empty array, although
        // CreateSortedAssetInfos leaves them out of its lists.
        member("Statuses", asset.Statuses);
        member("OptionTable", asset.OptionTable);
    }

    void members(const ToolingInfo& tooling)
    {
        members(static_cast<const BaseInfo&>(tooling));
        member("Life", tooling.Life);
        member("UnitOfLife", tooling.UnitOfLife);
        member("UsagePolicy", tooling.UsagePolicy);
        member("TotalCount", tooling.TotalCount);
        member("ZeroLifeCount", tooling.ZeroLifeCount);
        member("UsedCount", tooling.UsedCount);
        member("UnusedCount", tooling.UnusedCount);
        member("Statuses", tooling.Statuses);
    }

    void members(const ProcessBaseInfo& process)
    {
        members(static_cast<const BaseInfo&>(process));
        member("ProductName", process.ProductName);
        memberOrNull("Worktimes", process.Worktimes);
    }

    void members(const ProcessInfo& process)
    {
        // The base overload in turn calls that of BaseInfo, so an object starts with Id, Name and
        // LayoutId, followed by ProductName and Worktimes.
        members(static_cast<const ProcessBaseInfo&>(process));
        member("StartTime", process.StartTime);
        member("EndTime", process.EndTime);
        member("Productions", process.Productions);
        member("Requirements", process.Requirements);
        member("IndirectWorkInfos", process.IndirectWorkInfos);
        member("StationActInfos", process.StationActInfos);
    }

    void members(const StationActivityInfo& activity)
    {
        member("Production", activity.Production);
        // Missing direct work is written as null, where the cost report would throw.
        member("DirectWorkInfo", activity.DirectWorkInfo);
        member("Members", activity.Members);
        // A missing headcount is null here but 0 in the cost report, so only this document keeps
        // the two apart.
        member("Headcount", activity.Headcount);
    }

    void members(const DirectWorkInfo& work)
    {
        member("Production", work.Production);
        member("Worktime", work.Worktime);
    }

    // The time values are written as stored; the cost report gives only their averages.
    void members(const IndirectWorkInfo& work)
    {
        member("WaitWorkTimes", work.WaitWorkTimes);
        member("TransportTimes", work.TransportTimes);
        member("WaitTransportTimes", work.WaitTransportTimes);
    }

    void members(const ProductInfo& product)
    {
        member("Goal", product.Goal);
        // All the production figures are written, of which the cost report uses the last.
        member("Productions", product.Productions);
        member("AveragePitch", product.AveragePitch);
        member("MaxPitch", product.MaxPitch);
        member("MinPitch", product.MinPitch);
    }

    void members(const OrderInfo& order)
    {
        member("ProductName", order.ProductName);
        member("Lotsize", order.Lotsize);
        member("Production", order.Production);
        member("IsLot", order.IsLot);
        member("Station", order.Station);
        member("Process", order.Process);
        member("Day", order.Day);
        member("InputTime", order.InputTime);
        member("DeliveryTime", order.DeliveryTime);
        member("StartTime", order.StartTime);
        member("EndTime", order.EndTime);
    }

    // Has its own Id and Name lines and no LayoutId, since the object is itself the layout.
    void members(const LayoutInfo& layout)
    {
        member("Id", layout.Id);
        member("Name", layout.Name);
        member("ProjectId", layout.ProjectId);
        member("ProjectName", layout.ProjectName);
        member("X", layout.X);
        member("Y", layout.Y);
        member("Z", layout.Z);
        member("H", layout.H);
        member("V", layout.V);
        member("UnitOfLength", layout.UnitOfLength);
    }

    // The lead time itself is not a member and has to be taken as Endtime minus Starttime. The
    // layout ids are written even when there is only one layout.
    void members(const LeadTimeInfo& lead)
    {
        member("InstanceId", lead.InstanceId);
        member("ProductName", lead.ProductName);
        member("StartProcessId", lead.StartProcessId);
        member("StartProcessName", lead.StartProcessName);
        member("StartLayoutId", lead.StartLayoutId);
        member("StartStationId", lead.StartStationId);
        member("StartStationName", lead.StartStationName);
        member("EndProcessId", lead.EndProcessId);
        member("EndProcessName", lead.EndProcessName);
        member("EndLayoutId", lead.EndLayoutId);
        member("EndStationId", lead.EndStationId);
        member("EndStationName", lead.EndStationName);
        member("Starttime", lead.Starttime);
        member("Endtime", lead.Endtime);
    }

    void members(const PartLog& log)
    {
        member("Time", log.Time);
        // Each part is written with all members of DynamicItemLog, including Angle and Status,
        // which the text part log does not take from it.
        member("Parts", log.Parts);
    }

    void members(const StatusLog& log)
    {
        member("Time", log.Time);
        member("Production", log.Production);
        member("OperationRateOfStations", log.OperationRateOfStations);
        member("OperationRateOfAssets", log.OperationRateOfAssets);
        member("Stations", log.Stations);
        member("Assets", log.Assets);
        // Toolings are found only in this form of the log, as writeStatusRecords has no line for
        // them.
        member("Toolings", log.Toolings);
    }

    void members(const DynamicItemLog& item)
    {
        members(static_cast<const BaseInfo&>(item));
        member("X", item.X);
        member("Y", item.Y);
        member("Angle", item.Angle);
        // The owner keeps its full text here; ownerText shortens it only for the part log.
        member("Owner", item.Owner);
        member("PersonalId", item.PersonalId);
        member("Status", item.Status);
    }

    void members(const StaticItemLog& item)
    {
        members(static_cast<const BaseInfo&>(item));
        member("FrontBufInventory", item.FrontBufInventory);
        member("WorkInBufInventory", item.WorkInBufInventory);
        member("BackBufInventory", item.BackBufInventory);
        member("Production", item.Production);
        member("Module", item.Module);
        member("Product", item.Product);
        member("Process", item.Process);
        member("Status", item.Status);
    }

    void members(const StatusInfo& status)
    {
        // The raw code, without the shift that StatusIndex applies to plug-in statuses.
        member("Status", status.Status);
        member("Attribute", status.Attribute);
        member("ExecutedNumber", status.ExecutedNumber);
        member("SpanTime", status.SpanTime);
        member("Place", status.Place);
        member("Process", status.Process);
        member("Order", status.Order);
        member("IsToolingActivity", status.IsToolingActivity);
        member("Tooling", status.Tooling);
        member("ToolingOperation", status.ToolingOperation);
        member("LoadedParts", status.LoadedParts);
        member("DeviceIds", status.DeviceIds);
    }

    // The stops are written column by column: entry n of Products, Processes, Stations and the
    // other lists describes the same stop, which writeFlow turns into one line.
    void members(const PartFlowLog& flow)
    {
        member("PartId", flow.PartId);
        member("PersonalId", flow.PersonalId);
        member("NextPersonalId", flow.NextPersonalId);
        member("Products", flow.Products);
        member("Processes", flow.Processes);
        member("Stations", flow.Stations);
        member("NextLayoutId", flow.NextLayoutId);
        member("NextStations", flow.NextStations);
        member("ArrivedTimes", flow.ArrivedTimes);
        member("StartWorkTimes", flow.StartWorkTimes);
        member("EndWorkTimes", flow.EndWorkTimes);
        member("DepartureTimes", flow.DepartureTimes);
        // An unset entry has to keep its place in the array, or later options would move to the
        // wrong stop.
        member("Options", flow.Options);
    }

    JsonWriter& _json;
};

} // namespace

void RenderingResultExtentions::WriteJson(const RenderingResult& result, std::ostream& stream)
{
    JsonWriter json(stream);
    ResultJson(json).Write(result);
    // The JSON writer must pass on its remaining text before the stream is flushed and checked, or
    // the check would miss that text.
    json.Flush();
    FlushOrThrow(stream);
}

} // namespace quorvik::models
