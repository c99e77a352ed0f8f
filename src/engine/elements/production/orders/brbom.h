#pragma once

#include "engine/elements/production/bom/pbom.h"
#include "engine/elements/production/orders/plan.h"

#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <utility>

namespace quorvik::models {
struct BaseResult;
struct SummaryResult;
} // namespace quorvik::models

namespace quorvik::engine {

class CpnToken;
struct InputPlan;

/// The one place where the elements ask about products, processes and orders: a facade over the bill of materials
/// and the order book, with the rules that need both.
///
/// The operations that only forward are documented in PBOM and PLAN.
class BRBOM
{
public:
    BRBOM();
    BRBOM(Ref<PBOM> pbom, Ref<PLAN> plan) : _pbom(std::move(pbom)), _plan(std::move(plan)) {}
    BRBOM(const BRBOM&) = delete;
    BRBOM& operator=(const BRBOM&) = delete;

    PBOM& Pbom() const { return *_pbom; }
    PLAN& Plan() const { return *_plan; }
    // These replace the one held.
    void Add(Ref<PBOM> pbom) { _pbom = std::move(pbom); }
    void Add(Ref<PLAN> plan) { _plan = std::move(plan); }
    /// A copy for a run. The other model must already have its stations and activities.
    Ref<BRBOM> Clone(CpnModel& copyModel) const;
    /// As Clone, but the orders themselves go to the copy, which leaves this book without any.
    Ref<BRBOM> HandOverOrders(CpnModel& copyModel);

    // ---- Preparation, in the order of the converter's calls

    void EntryMasterProduct(Symbol name, int goal, int finishedCount, bool isRush, bool hasShipping);
    void EntryIncPbom(Symbol id, Ref<Placement> placement, Ref<Part> tooling, PartStatusCode partStatus,
                      StartupCode startCode, std::optional<int> conditionValue, OperateCode operation,
                      Symbol parentProcessId);
    void EntryPbom(const ProcessDefinition& definition) { _pbom->Insert(definition); }
    void CreateShippingPlan(Symbol productName) { _plan->CreateShipping(productName); }
    void RemoveFromBottomProcessIdsOfPbom(Symbol productName, Symbol processId);
    void AddProcessPartsInfo(Symbol processId, const PartList& inputs, const PartList& creates)
    {
        _pbom->AddPartsInfo(processId, inputs, creates);
    }
    void EntryProcessList(const SlotMap<Ptr<Station>, List<Symbol>>& processesOfStations,
                          const SlotMap<Symbol, List<Symbol>>& processesOfProducts);
    void ConnectProcessFlow() { _pbom->ConnectProcesses(); }
    void SortProcessFlow() { _pbom->SortProcess(); }
    /// Enters an order of the project; makes none for an empty lot, or a product without a goal or without processes.
    Ref<PrdInstruction> EntryPlan(Symbol productName, int lotSize, int level, std::optional<double> inputTime,
                                  std::optional<double> deliveryTime, bool isLot);
    /// Replaces the entered orders by copies of them, taken in turn until every goal is covered.
    /// A plan may hold up to a million lots, so the cancellation is looked at for each.
    void CreateProductPlan(const std::stop_token& cancellation = {});
    /// Works out what each process must put out for each lot size, and then for the goals.
    void PrepairPlan();
    void InitializePlanOrderTable(Symbol processId, Station& station)
    {
        _plan->InitializeOrderTable(processId, station);
    }
    /// Has the created parts of the process that are intermediate products supplied by those products.
    void SetInterimShippingPlan(Product& product, Symbol processId);
    void CalculateShippingRequirements(Symbol imProductName, Symbol productName, Symbol processId, const PrdPlan& plan,
                                       int quantity);
    /// The executions of the process that one lot needs, not rounded.
    double CalcPlanRequireExecNumber(Symbol processId, int lotSize) const;
    /// Plans the release of the parts that the process creates, which from then on waits for them as inputs.
    Ref<InputPlan> CreateInputPlan(const PrdInstruction& order, int orderIndex, Symbol processId);
    /// Plans the same release for another order. One without an input time may go at once: the releases keep the
    /// order of the book, so it still waits for those listed before it.
    Ref<InputPlan> CreateInputPlan(const InputPlan& pattern, const PrdInstruction& order, int orderIndex) const;
    /// The sorted ids of all parts that the station handles.
    List<Symbol> CreateInputPartList(Ptr<Station> station) const;
    /// The sorted ids of the parts that the station puts out.
    List<Symbol> CreateOutputPartList(Ptr<Station> station) const;
    /// Lowers the requirements by the initial inventory that has been counted.
    void RecalculateProductRequirementCounts(const List<Symbol>& productNames);
    void InitializeProcessProduction() { _pbom->InitializeProcessProduction(); }
    /// Credits to the orders what the given processes have put out so far.
    void SetPlanOutputedCounts(const SlotMap<Symbol, SlotSet<Symbol>>& processIds);

    // ---- Processes

    Ptr<PbomNode> GetProcessbomNode(Symbol processId) const { return _pbom->Item(processId); }
    Symbol GetProcessName(Symbol processId) const { return _pbom->InquireName(processId); }
    Symbol GetProcessLayoutId(Symbol processId) const { return _pbom->InquireLayoutId(processId); }
    Symbol GetProductionProcessId(Symbol processId) const { return _pbom->InquireProductionProcessId(processId); }
    Symbol GetProductionProcessName(Symbol id) const { return _pbom->InquireProductionProcessName(id); }
    bool IsSameProductionProcess(Symbol a, Symbol b) const
    {
        return GetProductionProcessName(a) == GetProductionProcessName(b);
    }
    int GetProcessPoint(Symbol processId) const { return _pbom->InquireNodePoint(processId); }
    bool IsFinalProcess(Symbol processId) const { return _pbom->InquireIsFinalProcess(processId); }
    /// True also for a process without inputs, and for an unknown one.
    bool IsTopProcess(Symbol processId) const
    {
        return _pbom->IsTopPbomNode(processId) || GetProcessInputs(processId).IsAbsent();
    }
    bool ContainsFinalProductProcess(Symbol processId) const { return _pbom->HasFinalProductProcess(processId); }
    bool GetProcessCreateTarget(Symbol id) const { return _pbom->InquireCreateTarget(id); }
    int GetProcessParallelWorkCount(Symbol processId) const { return _pbom->InquireParallelWorkCount(processId); }
    Ptr<const List<Symbol>> GetProcessNextProcessIds(Symbol processId) const
    {
        return _pbom->InquireNextIds(processId);
    }
    Ptr<const SlotSet<Symbol>> GetDifferentNextProcessIds(Symbol processId) const
    {
        return _pbom->InquireNextDiffIds(processId);
    }
    Ptr<const List<Ptr<PbomNode>>> GetProcessInNodes(Symbol processId) const { return _pbom->InquireInNode(processId); }
    SlotSet<Symbol> GetUpperSideProcessIds(Symbol processId) const
    {
        return _pbom->InquireUpperSideProcessIds(processId);
    }

    // ---- Parts

    struct ProcessParts
    {
        const PartArray& Creates;
        const PartArray& Inputs;
        const PartArray& Outputs;
    };

    const PartArray& GetProcessCreates(Symbol processId) const { return _pbom->InquireCreateParts(processId); }
    const PartArray& GetProcessInputs(Symbol processId) const { return _pbom->InquireInputs(processId); }
    const PartArray& GetProcessOutputs(Symbol processId) const { return _pbom->InquireOutputs(processId); }
    /// Asked at every choice of an order and start of a work, so inline.
    ProcessParts GetProcessInformation(Symbol processId) const
    {
        if (const Ptr<PbomNode> node = _pbom->Item(processId))
            return {node->CreateParts(), node->InputParts(), node->OutputParts()};
        return {ABSENT_PARTS, ABSENT_PARTS, ABSENT_PARTS};
    }
    PartArray GetProcessInputParts(Symbol processId, Symbol preProcessId) const
    {
        return _pbom->InquireProcInputParts(processId, preProcessId);
    }
    Symbol GetProcessPartName(Symbol processId, Symbol partId) const
    {
        return _pbom->InquirePartName(processId, partId);
    }
    Symbol GetPartPreProcess(Symbol processId, Symbol partId) const
    {
        return _pbom->InquirePreProcess(processId, partId);
    }
    Symbol GetPartPostProcess(Symbol processId, Symbol partId) const
    {
        return _pbom->InquirePostProcess(processId, partId);
    }
    bool IsProcessOutputPartId(Symbol processId, Symbol partId) const;
    /// Whether the station handles the part on the side that a condition's keyword ("INSTOCK", "AOP"...) counts. Case
    /// does not matter in the part id, which is corrected to its declared spelling.
    bool IsExistPart(Ptr<Station> station, std::string_view keyword, Symbol& partId) const;

    // ---- Stations and placements

    Ptr<const List<Ptr<Station>>> GetRelatedStations(Symbol processId) const
    {
        return _pbom->InquireStations(processId);
    }
    Ptr<const List<Symbol>> GetRelatedProcesses(Ptr<Station> station) const
    {
        return _pbom->InquireRelatedProcesses(station);
    }
    Ptr<const PlacementTable> GetProcessPlacements(Symbol processId) const
    {
        return _pbom->InquirePlacements(processId);
    }
    Ptr<const PlacementList> GetProcessPlacements(Symbol processId, Ptr<Station> station) const
    {
        return _pbom->InquirePlacements(processId, station);
    }
    Ptr<Placement> GetProcessIndexPlacement(Symbol id, Ptr<Station> station, int index) const
    {
        return _pbom->GetIndexPlacement(id, station, index);
    }
    Ptr<Placement> SelectProcessPlacement(Station& station, Symbol id, double now, Ptr<WorkUnit> unit, int orderIndex,
                                          WaitReasonCode& reason, bool checksTooling) const
    {
        return _pbom->SelectPlacement(station, id, now, unit, orderIndex, reason, checksTooling);
    }
    double GetProcessCycletime(Ptr<Station> station, Symbol id) const { return _pbom->InquireCycleTime(station, id); }
    List<std::optional<double>> CreateProcessWorkTimes(Symbol processId, Ptr<Station> station) const
    {
        return _pbom->CrewateWorkTimes(processId, station);
    }

    // ---- Products

    Ptr<Product> GetProduct(Symbol name) const { return _pbom->InquireProduct(name); }
    Ptr<Product> GetProcessProduct(Symbol id) const { return _pbom->InquireProcessProduct(id); }
    Symbol GetProcessProductName(Symbol id) const { return _pbom->InquireProcessProductName(id); }
    bool IsSameProduct(Symbol a, Symbol b) const { return GetProcessProductName(a) == GetProcessProductName(b); }
    Ptr<const List<Symbol>> GetProductProcessIds(Symbol name) const { return _pbom->InquireProductProcessIds(name); }
    Ptr<const SlotSet<Symbol>> GetProductBottomProcessIds(Symbol name) const
    {
        return _pbom->InquireProductBottomProcessIds(name);
    }
    /// Whether the order or the process's product is a rush one.
    bool IsRushProduct(Symbol id, int orderIndex) const
    {
        return _plan->IsRushOrder(orderIndex) || _pbom->IsRushProductProcess(id);
    }
    bool IsCompletedAllProducts() const { return _pbom->IsFinishedAllProducts(); }
    /// Counts finished units for both the product and the order.
    void CountUpPlanProduction(Symbol productName, int orderIndex, double time, int count);

    // ---- Incidental processes

    Ptr<IncidentalProcess> GetIncProcess(Symbol id) const { return _pbom->InquireIncProcess(id); }
    bool IsIncidentalProcessId(Symbol id) const { return _pbom->IsIncidentalProcess(id); }
    Ptr<PbomNode> GetIncProcessParent(Symbol id) const { return _pbom->InquireIncProcParent(id); }
    Ptr<Placement> GetIncProcessPlacement(Symbol id) const { return _pbom->InquireIncProcPlacement(id); }
    Ptr<Part> GetIncProcessTool(Symbol id) const { return _pbom->InquireIncProcTool(id); }
    OperateCode GetIncProcessToolOperation(Symbol id) const { return _pbom->InquireIncProcToolOperation(id); }
    bool IsSameConditionIncProcess(Symbol id, StartupCode startCode) const
    {
        return _pbom->IsSameConditionIncidentalProcess(id, startCode);
    }
    bool IsFinishedStartupIncProcess(Symbol id) const { return _pbom->IsFinishedStartupIncProcId(id); }
    Ptr<PbomNode> GetStartupIncProcParentProcess(Symbol id) const { return _pbom->InquireStartupParentProcess(id); }
    /// Whether the incidental process is due on a unit, judged by the given process.
    bool IsSatisfyStartupCondition(Symbol unitId, const IncidentalProcess& incidental, Symbol processId,
                                   bool isAfterHoliday) const;
    void AddToExecutedToolingActUnits(Symbol processId, Ptr<WorkUnit> unit)
    {
        _pbom->AddToExecutedToolingActUnits(processId, unit);
    }
    void RemoveFromExecutedToolingActUnits(Symbol processId, Ptr<WorkUnit> unit)
    {
        _pbom->RemoveFromExecutedToolingActUnits(processId, unit);
    }
    bool IsExecutedToolingActWorkUnit(Symbol id, Ptr<WorkUnit> unit) const
    {
        return unit && _pbom->IsExecutedToolingActWorkUnit(id, unit);
    }

    // ---- Requirements, counts and times

    void CountupProcessExecNo(Symbol elementId, Symbol processId, double rate, bool isBatch)
    {
        _pbom->CountUpProcExecNo(elementId, processId, rate, isBatch);
    }
    void SetProcExecuteCount(Symbol processId, Symbol elementId, int count)
    {
        _pbom->SetNodeExecuteCount(processId, elementId, count);
    }
    int GetProcessExecuCont(Symbol elementId, Symbol processId) const
    {
        return _pbom->InquireExecCount(elementId, processId);
    }
    void CountupProcessPartOutputCount(Symbol processId, Symbol nextProcessId, Symbol partId, double count)
    {
        _pbom->AddProcessOutputedPartCount(processId, nextProcessId, partId, count);
    }
    void CountDownProcessPartOutputCount(Symbol processId, Symbol nextProcessId, Symbol partId, double count)
    {
        _pbom->RemoveProcessOutputedPartCount(processId, nextProcessId, partId, count);
    }
    void CountUpTransportedCount(Symbol preProcessId, Symbol processId, Symbol partId, int /*orderIndex*/)
    {
        _pbom->CountUpTransportedCount(preProcessId, processId, partId);
    }
    double GetProcessPartInitialInvCount(Symbol processId, Symbol nextProcessId, Symbol partId) const
    {
        return _pbom->InquirePartInitialInvCount(processId, nextProcessId, partId);
    }
    double GetProcessPartActuralCount(Symbol processId, Symbol nextProcessId, Symbol partId) const
    {
        return _pbom->InquirePartActuralCount(processId, nextProcessId, partId);
    }
    std::optional<double> GetProcessRequirement(Symbol processId, Symbol partId = {}) const
    {
        return _pbom->InquireRequirement(processId, partId);
    }
    std::optional<double> GetProcessPartRequirement(Symbol processId, Symbol nextProcessId, Symbol partId) const
    {
        return _pbom->InquirePartRequirement(processId, nextProcessId, partId);
    }
    std::optional<double> GetProcessMaximumRemainRequirement(Symbol processId) const
    {
        return _pbom->InquireMaximumRemainRequirement(processId);
    }
    int GetProcessProduction(Symbol processId) const { return _pbom->InquireProduction(processId); }
    std::optional<double> CalcProcOutputRate(Symbol processId) const { return _pbom->InquireOutputRate(processId); }
    bool IsCompletedRequireNo(Symbol processId, int runningCount, bool countsReservedUnits) const
    {
        return _pbom->IsCompletedNode(processId, runningCount, countsReservedUnits);
    }
    bool IsCompletedTransportProcess(Symbol preProcessId, Symbol processId, Symbol partId) const
    {
        return _pbom->IsCompletedTransportNode(preProcessId, processId, partId);
    }
    bool HasRequiredTransportProcess(Symbol processId, Symbol partId) const
    {
        return _pbom->HasRequiredTransportNode(processId, partId);
    }
    /// Whether one of the candidates follows the process and still waits for the part from it.
    bool HasRequiredTransportProcess(Symbol processId, const SlotSet<Symbol>& candidateIds, Symbol partId) const;
    /// The share of an execution that the next work must do. Only a process named "…@LOT" heeds the order.
    double GetProcessRate(Symbol id, int orderIndex) const;
    /// The executions that one batch for the order stands for.
    double GetBatchProcessRate(Symbol id, int orderIndex) const;
    void SetProcessStartTime(Symbol processId, double time) { _pbom->SetStartTime(processId, time); }
    void SetProcessEndTime(Symbol processId, double time) { _pbom->SetEndTime(processId, time); }
    std::optional<double> GetProcessStartTime(Symbol processId) const { return _pbom->InquireStartTime(processId); }
    std::optional<double> GetProcessEndTime(Symbol processId) const { return _pbom->InquireEndTime(processId); }
    std::optional<double> GetFirstStartTime() const { return _pbom->InquireFirstStartTime(); }
    std::optional<double> GetLastEndTime() const { return _pbom->InquireLastEndTime(); }

    // ---- Orders

    Ptr<PrdInstruction> GetPrdInstruction(int orderIndex) const { return _plan->Item(orderIndex); }
    int GetLotSizeOfOrder(int orderIndex) const { return _plan->InquireLotSize(orderIndex); }
    Symbol GetPlanedOrderId(int orderIndex) const { return _plan->InquireOrderId(orderIndex); }
    bool IsPlanLotOrder(int orderIndex) const { return _plan->IsLotOrder(orderIndex); }
    bool IsLotStartProduction(Symbol id, int orderIndex) const
    {
        return !IsIncidentalProcessId(id) && _plan->IsStartLot(orderIndex);
    }
    void UpdatePrdInstructionLotStatus(int orderIndex) { _plan->UpdateOrderLotStatus(orderIndex); }
    bool IsPlanChargeStation(Symbol processId, Ptr<Station> station, int orderIndex) const
    {
        return _plan->IsOrderChargeStation(processId, station, orderIndex);
    }
    /// Whether the station may work the order for the process: the order is in its charge and, where a schedule decides
    /// who works the order, the station's schedule holds it. An order on the schedules of two stations is charged to
    /// neither, and yet only those two ever work it.
    bool MayStationWorkOrder(Symbol processId, Station& station, int orderIndex) const;
    /// Whether a part made for the order may be put down at the station for the process: where the station may work
    /// the order, and anywhere once the order is done for the process, as the part then serves another order.
    bool MayStationTakePartOfOrder(Symbol processId, Station& station, int orderIndex) const
    {
        return MayStationWorkOrder(processId, station, orderIndex) || IsCompletedOrder(processId, orderIndex);
    }
    /// Whether the order fits the station's schedule for the process: where a schedule decides who works the order,
    /// the station's schedule holds it.
    bool FitsStationSchedule(Symbol processId, Station& station, int orderIndex) const;
    /// Whether the station's schedule holds the order for the process, and so decides when the station works it.
    bool IsOrderOnStationSchedule(Symbol processId, Station& station, int orderIndex) const;
    void SetPlanOrderStartTime(int orderIndex, double time) { _plan->SetOrderStartTime(orderIndex, time); }
    void UpdatePlanProcOutputCount(const WorkInfo& work) { _plan->CountUpOrderProcExecCount(work); }
    void UpdateProcessPlan(Symbol processId, Station& station, int unitIndex, int orderIndex)
    {
        _plan->UpdateProductPlan(processId, station, unitIndex, orderIndex);
    }
    /// Notes that the station takes up the process, or the parent of an incidental process, for a lot order. Told of
    /// nearly every part that is routed or taken up, mostly of orders that are no lot orders, which is seen inline.
    void UpdateTargetStationsOfInstruction(Symbol id, int orderIndex, Ptr<Station> station)
    {
        if (_plan->IsLotOrder(orderIndex))
            updateTargetStationsOfLot(id, orderIndex, station);
    }
    /// Lets the new order follow the same stations and consuming processes as the old one.
    void UpdateTargetStationsOfInstruction(Symbol id, int orderIndex, int newOrderIndex);
    /// The executions of the process that the order still needs and that no work has been counted for.
    double GetOpenExecutions(Symbol processId, int orderIndex) const;
    bool IsCompletedOrder(Symbol processId, int orderIndex) const
    {
        return _plan->IsCompletedOrder(processId, orderIndex, GetProcessOutputs(processId));
    }

    // ---- Selecting orders; -1 is none

    /// The orders of the process's product, in the book's order; none for a process of no product. Asked at every
    /// look for a station's next order, so inline.
    Ptr<const List<int>> OrdersOfProcess(Symbol id) const
    {
        const Ptr<Product> product = GetProcessProduct(id);
        return product ? product->Orders() : nullptr;
    }
    /// The same from the first order that the process has yet to complete on.
    std::span<const int> OpenOrdersOfProcess(Symbol id) const
    {
        return _plan->OpenOrders(OrdersOfProcess(id), id, GetProcessOutputs(id));
    }
    bool HasPlanInputOrder(Symbol id) const;
    /// The last order of the process's product.
    int GetTargetOrderIndex(Symbol id) const;
    /// The first open order, other than the excluded one, that the station may serve and that no schedule has claimed.
    int GetPlanNextTargetOrderIndex(Symbol processId, Ptr<Station> station, int excludedIndex = -1) const;
    /// The first open order that the station may serve, scheduled or not.
    int GetBehaviorPoNextTargetOrderIndex(Symbol processId, Ptr<Station> station) const;
    bool HasSelectablePlannedOrderProcess(Symbol processId, Ptr<Station> station) const;
    Ptr<PrdInstruction> GetPlanNextUnscheduledOrder(Symbol productName, Symbol processId, Ptr<Station> station) const
    {
        return _plan->GetNextUnscheduledOrder(productName, processId, station);
    }
    /// The level of the station's next order.
    int GetProcessRushLevel(Symbol processId, Ptr<Station> station) const;
    /// For routing: whether the order is scheduled for the process, of another product, or a lot that is still open.
    bool IsScheduledOrder(Symbol processId, int orderIndex) const;
    /// For a station: whether it must pick another order, since this one is scheduled for the process, of another
    /// product, or a lot that is another station's or complete.
    bool IsScheduledOrder(Symbol processId, int orderIndex, Ptr<Station> station) const;

    // ---- Intermediate products

    bool HasIntermediateProducts() const { return _plan->HasIntermediateProduct(); }
    bool IsIntermediateProduct(Symbol productName) const { return _plan->HasShippingTable(productName); }
    bool IsShippingTargetProcess(Symbol productName, Symbol processId) const
    {
        return IsIntermediateProduct(productName) && _plan->IsShippingTarget(productName, processId);
    }
    /// Whether the token is a finished unit of an intermediate product.
    bool IsImProductToken(const CpnToken& token) const;
    bool IsEnableShippingImProductPlan(const CpnToken& token) const;
    /// Counts the token as shipped.
    void UpdateShippingImProductPlan(const CpnToken& token);
    bool HasWaitShippingProductPlan() const { return _plan->HasWaitShippingNumber(); }
    double UpdateWaitShippingImProductPlan(double now) { return _plan->UpdateWaitShippingImProduct(now); }
    /// Gives a finished unit of an intermediate product to the process and the order that need it first.
    void UpdateInterimProductInfo(CpnToken& token);
    /// Moves the supply of the process's product on to its next order once the current one has all it needs.
    void UpdateShippingPlan(Symbol imProductName, Symbol processId);

    // ---- Results

    int SumActualProduction() const;
    /// From the first start to the last finished product; -1 while either is unknown.
    double GetProductTime() const;
    void CalculateDeliveryKPIs(models::BaseResult& result) const;
    /// Appends a line of the process table: the leading text, the pieces made, the start and the end.
    void SetProcessString(Symbol processId, std::string_view leadingText, std::string& text) const;
    void CreateActivityStatusInfos(models::SummaryResult& summary);
    void CreateProductsString(std::string& text) const { _pbom->CreateProductsString(text); }
    void CreateProductionsString(std::string& text) const { _pbom->CreateProductionsString(text); }
    std::string CreateWorkTimesString(Symbol processId, Ptr<Station> station) const
    {
        return _pbom->CrewateWorkTimesString(processId, station);
    }
    void SaveActivityStatuses(double interval, double endTime, std::string& text) const
    {
        _pbom->SaveProcessStatuses(interval, endTime, text);
    }
    void OutputActStatuses(double now) { _pbom->OutputProcStatuses(now); }
    void OutputLastActivityStatusLogs(const ActivityStatusLogParameters& parameters, double startTime, double endTime)
    {
        _pbom->OutputLastActivityStatusLogs(parameters, startTime, endTime);
    }

private:
    void updateTargetStationsOfLot(Symbol id, int orderIndex, Ptr<Station> station);
    bool isClaimedElsewhere(const PrdInstruction& order, Symbol processId) const;
    Ref<PrdInstruction> createPrdInstruction(OrderTerms terms);
    SlotMap<Symbol, int> createProductGoalTable() const;
    void recordLotRequirements(const Product& product, int lotSize);
    Ref<InputPlan> planRelease(Symbol processId, const PartArray& parts, const PrdInstruction& order, int orderIndex,
                               double time) const;
    List<Ptr<Station>> createChargeStations(const PrdInstruction& order, Symbol processId) const;
    void linkImProduct(Product& product, Symbol processId, Part& part, Symbol imProductName);
    double executionsOfOrder(Symbol processId, int orderIndex) const;
    int getShippingOrderIndex(Symbol processId, int currentIndex) const;

    Ref<PBOM> _pbom;
    Ref<PLAN> _plan;
    /// While orders are made: for each product the empty table whose keys all its orders share.
    SlotMap<Symbol, OrderCredits> _blankCredits;
};

} // namespace quorvik::engine
