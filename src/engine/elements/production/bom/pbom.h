#pragma once

#include "engine/elements/production/bom/pbom_node.h"
#include "engine/elements/production/bom/product.h"

#include <atomic>
#include <optional>
#include <string>

namespace quorvik::engine {

struct ActivityStatusLogParameters;
enum class OperateCode;
enum class PartStatusCode;
enum class StartupCode;

/// The production bill of materials: the graph of products, processes and the parts between them, and during a run
/// the ledger of what has been made.
///
/// No query fails for an unknown id. Unless it says otherwise, it answers absent, "", 0 or false.
class PBOM
{
public:
    PBOM() = default;
    PBOM(const PBOM&) = delete;
    PBOM& operator=(const PBOM&) = delete;

    // Construction. The first registration of a product or an incidental process wins.
    void InsertMasterProduct(Symbol name, int goal, int finishedCount, bool isRush);
    bool Insert(const ProcessDefinition& definition);
    void InsertIncidentalProcess(Symbol id, Ref<Placement> placement, Ref<Part> tooling, PartStatusCode partStatus,
                                 StartupCode startCode, std::optional<int> conditionValue, OperateCode operation,
                                 Symbol parentProcessId);
    void AddPartsInfo(Symbol processId, const PartList& inputs, const PartList& creates);
    void InsertStationProcessIds(Station& station, List<Symbol> processIds);
    void ChangeCreateToInputs(Symbol processId);
    void ChangeCreateToInputs(Symbol processId, const List<int>& indexes);
    /// Draws the edges and wires the placements' conditions, once all processes are in.
    void ConnectProcesses();
    /// Gives every node its depth; nothing is reordered.
    void SortProcess();

    // Lookups.
    const SlotMap<Symbol, Ref<Product>>& Products() const { return _products; }
    const SlotMap<Symbol, Ref<PbomNode>>& Nodes() const { return _bom; }
    /// The node of a process; an incidental process has none.
    [[gnu::always_inline]] Ptr<PbomNode> Item(Symbol processId) const
    {
        // Asked some forty times an operation, mostly for the process that was asked about last. Inline even where a
        // large source has used up what the compiler inlines, since the call would cost as much as the answer.
        if (PbomNode* last = _lastItem.load(std::memory_order_relaxed); last && last->Id() == processId)
            return last;
        return findItem(processId);
    }
    /// The node of a process, or of the parent of an incidental process.
    Ptr<PbomNode> ItemOrParent(Symbol id) const;
    /// Asked several times at each choice and work of a unit, mostly in factories without incidental processes.
    Ptr<IncidentalProcess> InquireIncProcess(Symbol id) const
    {
        return _incBom.IsEmpty() ? nullptr : findIncProcess(id);
    }
    Ptr<Product> InquireProduct(Symbol name) const;
    /// The product of a process or an incidental process.
    Ptr<Product> InquireProcessProduct(Symbol id) const;
    Ptr<const List<Symbol>> InquireRelatedProcesses(Ptr<Station> station) const;

    // Processes.
    Symbol InquireName(Symbol processId) const;
    Symbol InquireLayoutId(Symbol processId) const;
    Symbol InquireProductionProcessId(Symbol processId) const;
    Symbol InquireProductionProcessName(Symbol id) const;
    Symbol InquireProcessProductName(Symbol id) const;
    int InquireNodePoint(Symbol processId) const;
    bool InquireIsFinalProcess(Symbol processId) const;
    bool InquireCreateTarget(Symbol id) const;
    int InquireParallelWorkCount(Symbol processId) const;
    Ptr<const List<Ptr<PbomNode>>> InquireInNode(Symbol processId) const;
    Ptr<const List<Symbol>> InquireNextIds(Symbol processId) const;
    Ptr<const SlotSet<Symbol>> InquireNextDiffIds(Symbol processId) const;
    SlotSet<Symbol> InquireUpperSideProcessIds(Symbol processId) const;
    /// Nothing feeds the process, not even an intermediate product.
    bool IsTopPbomNode(Symbol processId) const
    {
        const Ptr<PbomNode> node = Item(processId);
        return node && node->IsTopNode() && !node->IsInputedImProduct();
    }
    bool HasFinalProductProcess(Symbol processId) const;
    bool IsRushProductProcess(Symbol id) const;

    // Parts.
    // Asked at nearly every look at a process, so inline.
    const PartArray& InquireInputs(Symbol processId) const
    {
        const Ptr<PbomNode> node = Item(processId);
        return node ? node->InputParts() : ABSENT_PARTS;
    }
    const PartArray& InquireOutputs(Symbol processId) const
    {
        const Ptr<PbomNode> node = Item(processId);
        return node ? node->OutputParts() : ABSENT_PARTS;
    }
    const PartArray& InquireCreateParts(Symbol processId) const;
    PartArray InquireProcInputParts(Symbol processId, Symbol preProcessId) const;
    Symbol InquirePartName(Symbol processId, Symbol partId) const;
    Symbol InquirePreProcess(Symbol processId, Symbol partId) const;
    /// The receiver of an output part: "" when it has none, absent when there is no such part.
    Symbol InquirePostProcess(Symbol processId, Symbol partId) const;

    // Products.
    Ptr<const List<Symbol>> InquireProductProcessIds(Symbol productName) const;
    Ptr<const SlotSet<Symbol>> InquireProductBottomProcessIds(Symbol productName) const;
    void AddProductOrder(Symbol productName, int orderIndex);

    // Placements.
    Ptr<const PlacementTable> InquirePlacements(Symbol processId) const;
    Ptr<const PlacementList> InquirePlacements(Symbol processId, Ptr<Station> station) const;
    Ptr<const List<Ptr<Station>>> InquireStations(Symbol processId) const;
    /// The placement with which the unit may run the process or incidental process now for the order of that index;
    /// else `reason` tells why not.
    Ptr<Placement> SelectPlacement(Station& station, Symbol id, double now, Ptr<WorkUnit> unit, int orderIndex,
                                   WaitReasonCode& reason, bool checksTooling) const;
    Ptr<Placement> GetIndexPlacement(Symbol id, Ptr<Station> station, int index) const;
    /// The cycle time of the first placement at the station; -1 for none.
    double InquireCycleTime(Ptr<Station> station, Symbol id) const;

    // Incidental processes.
    bool IsIncidentalProcess(Symbol id) const { return _incBom.Contains(id); }
    OperateCode InquireIncProcToolOperation(Symbol id) const;
    Ptr<Part> InquireIncProcTool(Symbol id) const;
    Ptr<Placement> InquireIncProcPlacement(Symbol id) const;
    Ptr<PbomNode> InquireIncProcParent(Symbol id) const;
    /// The parent, if the incidental process runs before the work.
    Ptr<PbomNode> InquireStartupParentProcess(Symbol id) const;
    bool IsSameConditionIncidentalProcess(Symbol id, StartupCode startCode) const;
    /// The incidental process runs after the work.
    bool IsFinishedStartupIncProcId(Symbol id) const;
    /// The incidental process runs after the work of the given parent.
    bool IsPostSetProcess(Symbol parentProcessId, Symbol id) const;

    // Requirement calculation.
    void CalculateProductsRequirementCounts();
    /// Clears the product's requirements and works them out for its goal.
    void CalculateProcessRequirementCounts(const Product& product);
    void InitializeRequirements(const Product& product);
    /// Raises the requirements of the product's processes to what `count` finished units need.
    void SetNodeRequirement(const Product& product, int count);
    /// Requires the delivery of an intermediate product from its final process to a process that consumes it.
    void CreateImProductTransportReqTable(Symbol processId, Symbol partId, Symbol preProcessId);

    // Requirements.
    std::optional<double> InquireRequirement(Symbol processId, Symbol partId = {}) const;
    /// 0, not absent, for an unknown process.
    std::optional<double> InquirePartRequirement(Symbol processId, Symbol nextProcessId, Symbol partId) const;
    std::optional<double> InquireMaximumRemainRequirement(Symbol processId) const;
    /// 1 for an unknown process.
    double InquireProcessRate(Symbol processId) const;
    double InquireMaxRequirement(Symbol processId, Ptr<const LotRequirements> requirements) const;
    /// The pieces of a part, given by id or name, that so many executions of the process take.
    double GetIntermediateProductRequirement(Symbol partIdOrName, Symbol processId, double executions) const;

    // Counting.
    void CountUpProcExecNo(Symbol elementId, Symbol processId, double rate, bool isBatch);
    void SetNodeExecuteCount(Symbol processId, Symbol elementId, int count);
    int InquireExecCount(Symbol elementId, Symbol processId) const;
    /// The executions that the element's last work of the process added to its count.
    int InquireLastExecCount(Symbol elementId, Symbol processId) const;
    void AddProcessOutputedPartCount(Symbol processId, Symbol nextProcessId, Symbol partId, double count);
    void RemoveProcessOutputedPartCount(Symbol processId, Symbol nextProcessId, Symbol partId, double count);
    double InquirePartActuralCount(Symbol processId, Symbol nextProcessId, Symbol partId) const;
    double InquirePartInitialInvCount(Symbol processId, Symbol nextProcessId, Symbol partId) const;
    int InquireProduction(Symbol processId) const;
    Ptr<const RequirementTable> InquireOutputInfoTable(Symbol processId) const;
    std::optional<double> InquireOutputRate(Symbol processId) const;
    void CountUpTransportedCount(Symbol preProcessId, Symbol processId, Symbol partId);
    void CountUpProduction(Symbol productName, double time, int count);
    /// Declares all outputs counted so far to be initial inventory.
    void InitializeProcessProduction();

    // Completion.
    bool IsCompletedTransportNode(Symbol preProcessId, Symbol processId, Symbol partId) const;
    /// True when the part has been delivered in full.
    bool HasRequiredTransportNode(Symbol processId, Symbol partId) const;
    /// True for an unknown process.
    bool IsCompletedNode(Symbol processId, int runningCount, bool countsReservedUnits) const;
    bool IsCompletedMasterProduct(Symbol productName) const;
    /// Asked after every event: a product found short before is asked first, and while it stays short it answers.
    bool IsFinishedAllProducts() const
    {
        if (const Product* unfinished = _shortProduct.load(std::memory_order_relaxed);
            unfinished && !unfinished->IsCompleted())
            return false;
        return findsAllProductsFinished();
    }

    // Times.
    /// Only the first start counts.
    void SetStartTime(Symbol processId, double time);
    /// Counts only when the process is complete.
    void SetEndTime(Symbol processId, double time);
    std::optional<double> InquireStartTime(Symbol processId) const;
    std::optional<double> InquireEndTime(Symbol processId) const;
    /// The earliest start of a process whose name ends in "___SP" or, without one, of any process.
    std::optional<double> InquireFirstStartTime() const;
    /// When the last product was finished; absent while one is short of its goal.
    std::optional<double> InquireLastEndTime() const;

    // Work units that have tooled up for a process.
    void AddToExecutedToolingActUnits(Symbol processId, Ptr<WorkUnit> unit);
    void RemoveFromExecutedToolingActUnits(Symbol processId, Ptr<WorkUnit> unit);
    bool IsExecutedToolingActWorkUnit(Symbol id, Ptr<WorkUnit> unit) const;

    // Outputs.
    /// Closes the activity status logs of the placements at the stations that are logged.
    void OutputLastActivityStatusLogs(const ActivityStatusLogParameters& parameters, double startTime, double endTime);
    void CreateActivityStatusInfos(SlotMap<Symbol, List<std::string>>& statusesOfActivity);
    /// The mean cycle time of each placement of the process at the station.
    List<std::optional<double>> CrewateWorkTimes(Symbol processId, Ptr<Station> station) const;
    std::string CrewateWorkTimesString(Symbol processId, Ptr<Station> station) const;
    void CreateProductsString(std::string& text) const;
    void CreateProductionsString(std::string& text) const;
    /// Samples the activity status of every placement.
    void OutputProcStatuses(double now);
    /// Writes the samples, which were taken every `interval` seconds.
    void SaveProcessStatuses(double interval, double endTime, std::string& text) const;

    /// A connected copy for a run. The other model must already have its stations and activities.
    Ref<PBOM> Clone(CpnModel& copyModel) const;

private:
    Ptr<Product> findProcessProduct(Symbol id) const { return InquireProduct(InquireProcessProductName(id)); }
    [[gnu::noinline]] Ptr<PbomNode> findItem(Symbol processId) const;
    bool findsAllProductsFinished() const;
    Ptr<IncidentalProcess> findIncProcess(Symbol id) const;
    void indexProcessProducts();
    void forgetProcessProducts();
    using ProcessProducts = SlotMap<Symbol, Ptr<Product>>;
    const ProcessProducts::value_type* knownProcessProduct(Symbol id) const;

    SlotMap<Symbol, Ref<Product>> _products;
    SlotMap<Ptr<Station>, List<Symbol>> _stationKeys;
    SlotMap<Symbol, Ref<PbomNode>> _bom;
    /// The node found last. Nodes are never removed, and each is filed under its own id.
    mutable std::atomic<PbomNode*> _lastItem = nullptr;
    /// The first product found short by the last full look, or none. Products are never removed.
    mutable std::atomic<const Product*> _shortProduct = nullptr;
    IncidentalProcessMap _incBom;
    /// The product of each process and incidental process, which the guards ask for at every event. It is made once
    /// the processes are connected and dropped by anything added later, which the queries then work out afresh.
    ProcessProducts _processProducts;
    /// The entry of `_processProducts` found last, since the orders looked through in turn ask about one process.
    /// Entries stay where they are until the table is dropped, which forgets it too.
    mutable std::atomic<const ProcessProducts::value_type*> _lastProcessProduct = nullptr;
};

} // namespace quorvik::engine
