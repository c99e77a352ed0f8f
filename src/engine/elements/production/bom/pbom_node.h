#pragma once

#include "base/slot_set.h"
#include "engine/elements/production/bom/gnode.h"
#include "engine/elements/production/bom/prd_process_info.h"
#include "engine/elements/production/bom/process_definition.h"
#include "engine/elements/production/bom/requirement_info.h"
#include "engine/kernel/change_watch.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace quorvik::engine {

class BinaryTree;
class CpnModel;
class WorkUnit;
enum class WaitReasonCode;

/// One process of one product: the parts it takes and gives, where it can run, what is required of it and what it
/// has done.
class PbomNode : public Gnode
{
public:
    PbomNode(Symbol id, Symbol name, const PrdProcessInfo& property);
    /// A node with its parts, tables and placements, not yet connected.
    explicit PbomNode(const ProcessDefinition& definition);

    /// The name of the product that the process belongs to.
    Symbol Product() const { return _product; }
    const PrdProcessInfo& Property() const { return _property; }
    Symbol PrdProcId() const { return _property.PrdProcId; }
    Symbol LayoutId() const { return _property.LayoutId; }
    int NodePoint() const { return _property.NodePoint; }
    void SetNodePoint(int point) { _property.NodePoint = point; }
    /// Moves the node below one at the given depth unless it lies there already.
    bool TrySetPoint(int point);
    bool IsFinalProcess() const { return _property.IsFinal; }
    void SetIsFinalProcess(bool isFinal) { _property.IsFinal = isFinal; }
    bool IsInputedImProduct() const { return _property.HasInputImProd; }
    void SetIsInputedImProduct(bool isInputed) { _property.HasInputImProd = isInputed; }
    /// The process makes new parts rather than passing on what it takes.
    bool IsCreateTarget() const { return _isCreateTarget; }
    /// -1 until set.
    int ParallelWorkCount() const { return _parallelWorkCount; }
    void SetParallelWorkCount(int count) { _parallelWorkCount = count; }

    // Neighbours in the process graph.
    const List<Ptr<PbomNode>>& InNodes() const { return _inodes; }
    const List<Ptr<PbomNode>>& OutNodes() const { return _onodes; }
    /// Adds the edge to the next node unless it is there.
    void ConnectTo(PbomNode& next);
    const List<Symbol>& NextProcIds() const { return _nextProcIds; }
    /// The processes of other products that take this one's output as an intermediate product.
    const SlotSet<Symbol>& NextDiffProcIds() const { return _nextDiffProcIds; }
    void AddNextDiffProcId(Symbol processId) { _nextDiffProcIds.Add(processId); }
    bool IsTopNode() const;
    // The ids of the predecessors and of the successors, in the order of the edges and then sorted.
    List<Symbol> GetPreProc() const;
    List<Symbol> GetPostProc() const;
    List<Symbol> InodeIds() const;
    List<Symbol> OnodeIds() const;
    /// The first predecessor that puts out the part; "" for none.
    Symbol GetPreProcessId(Symbol partId) const;
    /// Adds the ids of all processes upstream.
    void AddInputProcIds(SlotSet<Symbol>& ids) const;

    // Parts.
    const PartArray& CreateParts() const { return _createParts; }
    const PartArray& InputParts() const { return _inputParts; }
    const PartArray& OutputParts() const { return _outputParts; }
    /// "" for a part that the process does not handle.
    Symbol GetPartName(Symbol partId) const;
    /// The input parts that come from the given process.
    PartArray GetPreProcInputParts(Symbol preProcessId) const;
    bool IsOutputPartId(Symbol partId) const;
    bool HasOutputs(Symbol partId) const { return IsOutputPartId(partId); }
    bool HasFinalProductOutput() const;
    /// The finished products of one execution; absent when it gives none.
    std::optional<int> GetFinalProductOutputCount() const;

    // Linking processes while the model is built. Rebuilding a table discards its requirements and counts.
    void AddPartsInfo(const PartList& inputs, const PartList& creates);
    void AppendInputParts(const PartList& parts, Symbol preProcessId);
    /// Adds outputs for the next process in place of any finished product.
    void AppendOutputParts(const PartList& parts, Symbol nextProcessId);
    /// Sends the finished outputs and those without a receiver to the next process.
    void ChangeLocalOutToOutputs(Symbol nextProcessId);
    void ChangeCreateToInputs();
    void ChangeCreateToInputs(Symbol preProcessId);
    /// Turns the created parts at the given ascending positions into intermediate-product inputs.
    void ChangeCreateToInputs(const List<int>& indexes);
    void CreateInputTable();
    /// Creates or raises one input requirement.
    void CreateInputTable(Symbol partId, Symbol preProcessId, std::optional<double> requirement);
    void CreateOutputTable();

    // Placements.
    const PlacementTable& Placements() const { return _placements; }
    /// The stations that the process is placed at.
    const List<Ptr<Station>>& RelatedStations() const { return _relatedStations; }
    void AddPlacements(Ptr<Station> station, PlacementList placements);
    /// Absent when the process is not placed at the station.
    Ptr<const PlacementList> GetPlacements(Ptr<Station> station) const;
    Ptr<Placement> SelectPlacement(Ptr<Station> station, int index) const;
    /// The first placement that the unit may run now; without one, `reason` tells why.
    Ptr<Placement> GetPlacement(Station& station, double now, Ptr<WorkUnit> unit, Symbol processId, int orderIndex,
                                WaitReasonCode& reason, bool checksTooling) const;
    /// Parses the placements' conditions and wires them to the stations they watch.
    void ParsePlaceBahavior();
    void ParseTree(BinaryTree& tree, Station& station, std::string_view message);
    std::string CreateErrorMsgPrefix(Symbol stationId) const;

    // Requirements.
    /// Absent for a process without outputs.
    Ptr<const RequirementTable> OutputInfoTable() const { return _outputInfo.IsEmpty() ? nullptr : &_outputInfo; }
    /// Asked some five times a work for each output, by the counts and shares of what is left to make.
    [[gnu::always_inline]] Ptr<const RequirementInfo> GetOutputPartRequirementInfo(Symbol nextProcessId,
                                                                                   Symbol partId) const
    {
        if (!_outputEntries)
            return searchOutputInfo(nextProcessId, partId);
        for (const OutputEntry& entry : *_outputEntries) {
            if (entry.PartId == partId && entry.NextProcessId == nextProcessId)
                return entry.Info;
        }
        return nullptr;
    }
    Ptr<const RequirementInfo> GetInputPartRequirementInfo(Symbol preProcessId, Symbol partId) const;
    Ptr<RequirementInfo> GetInputPartRequirementInfo(Symbol preProcessId, Symbol partId);
    /// Counts every time that entries of the input requirements may have come or gone, so that an entry found once
    /// may be kept while the count stands.
    int InputTableChanges() const { return _inputTableChanges; }
    /// Tells at the next change of InputTableChanges, at the next change of an input requirement and whenever an
    /// input entry becomes complete or no longer is. Whoever counts into an entry from outside tells it too.
    ChangeWatch& InputWatch() { return _inputWatch; }
    /// Clears every requirement; the counts stay.
    void InitializeRequirements();
    /// Requires the count of the finished product.
    void CalcBottomRequire(double count);
    /// Requires of this supplier what the receiver still needs; true when that raised a requirement.
    bool CalcRequire(PbomNode& receiver);
    /// Gives a dead-end receiver its input entries; true when this supplier already owes it a count.
    bool CalcSubRequire(PbomNode& receiver);
    /// Raises an existing requirement; true when it rose.
    bool SetOutputPartRequirement(Symbol nextProcessId, Symbol partId, std::optional<double> requirement);
    std::optional<double> GetOutputPartRequirement(Symbol nextProcessId, Symbol partId) const;
    /// The largest requirement over all output parts, whichever part is named.
    std::optional<double> GetRequirement(Symbol partId) const;
    /// The executions still needed, not rounded; absent when nothing is required.
    std::optional<double> GetMaximumRemainRequirement() const;
    /// The share of one execution that is still needed, in (0, 1].
    double GetRemainRequirementRate() const;
    /// The executions that the given requirements call for, not rounded.
    double GetMaximumRequirement(Ptr<const LotRequirements> requirements) const;

    // Counting. Counting against an entry that does not exist does nothing.
    /// Adds to the executions of a work unit or station.
    void SetExecuteCount(Symbol elementId, int count);
    int GetExecuteCount(Symbol elementId) const;
    /// What the last count of the element added: 1 for a work, a lot's size where lots are worked whole.
    int GetLastExecuteCount(Symbol elementId) const;
    int GetSumExecuteCount() const;
    /// Adds the output of one work that did the given share of an execution.
    void SetOutputCount(double rate, bool isBatch);
    /// The pieces of one of the node's output parts that SetOutputCount adds for such a work.
    static double OutputCountOf(const Part& part, double rate, bool isBatch);
    /// Adds the output of whole executions.
    void SetOutputCount(int count);
    void AddOutputedPartCount(Symbol nextProcessId, Symbol partId, double count);
    void RemoveOutputedPartCount(Symbol nextProcessId, Symbol partId, double count);
    double GetOutputedPartCount(Symbol nextProcessId, Symbol partId) const;
    double GetInitialInvPartCount(Symbol nextProcessId, Symbol partId) const;
    /// Declares the outputs counted so far to be initial inventory.
    void InputInitialInvCounts();
    /// The pieces produced during the run.
    int CountSumOutputParts() const;
    /// The smallest fraction of an output requirement that has been met.
    std::optional<double> GetOutputRate() const;
    /// Whether the outputs meet their requirements once the running works, and optionally those of the reserved units,
    /// are done. A reserved unit counts only while its station may still take an order of the process: one whose
    /// orders have all been finished or given to other stations makes nothing more. A process of which nothing is
    /// required is never complete.
    /// Asked at most offers and choices of the stations, and answered inline from the last answer while the outputs
    /// and the executions to come stand and no reserved unit is counted.
    bool IsCompleted(int runningCount, bool countsReservedUnits) const
    {
        if ((!countsReservedUnits || _reservedUnits.IsEmpty()) && _keptCompletion.OutputChanges == _outputChanges &&
            _keptCompletion.ExecutionsToCome == std::max(runningCount, 0))
            return _keptCompletion.IsCompleted;
        return workOutCompletion(runningCount, countsReservedUnits);
    }

    void AddTransportedPartCount(Symbol preProcessId, Symbol partId);
    void SetTransportPartRequirement(Symbol partId, Symbol preProcessId, std::optional<double> requirement);
    bool IsCompletedTransport(Symbol preProcessId, Symbol partId) const;
    /// True when the part has been delivered in full from every supplier, that is, when no transport is required.
    bool HasRequiredTransport(Symbol partId) const;
    /// The parts of the kind that are still to be delivered, from all its suppliers; none when a supplier has no count
    /// to reach.
    std::optional<double> RemainingTransport(Symbol partId) const;

    std::optional<double> StartTime() const { return _startTime; }
    void SetStartTime(double time) { _startTime = time; }
    std::optional<double> EndTime() const { return _endTime; }
    void SetEndTime(double time) { _endTime = time; }
    /// The work units that have tooled up for the process; each stands for one execution to come.
    const SlotSet<Ptr<WorkUnit>>& ExecutedToolingActUnits() const { return _reservedUnits; }
    SlotSet<Ptr<WorkUnit>>& ExecutedToolingActUnits() { return _reservedUnits; }

    // Sampled activity statuses of the placements.
    void OutputPlaceStatus(double now);
    void SavePlaceStatuses(double interval, double endTime, std::string& text) const;

    /// An unconnected copy placed at the other model's stations, without times, executions or reserved units.
    Ref<PbomNode> Clone(CpnModel& copyModel, const IncidentalProcessMap& incidentalProcesses) const;

private:
    void updateIsCreateTarget();
    void addToNextProcessIds(Symbol processId) { _nextProcIds.push_back(processId); }
    void requireCreateParts() const;
    /// The entry of an output part if a count is required of it.
    /// Defined where the counts and shares of what is left to make ask it, for each output at nearly every event.
    inline Ptr<const RequirementInfo> requiredOutput(const Part& part) const;
    /// Lists the entries of the output table beside the keys they were filed under, when there are few.
    void listOutputEntries();
    /// Every change of an output entry goes through the node, which counts it.
    Ptr<RequirementInfo> GetOutputPartRequirementInfo(Symbol nextProcessId, Symbol partId)
    {
        return const_cast<RequirementInfo*>(
            std::as_const(*this).GetOutputPartRequirementInfo(nextProcessId, partId).Get());
    }
    Ptr<const RequirementInfo> searchOutputInfo(Symbol nextProcessId, Symbol partId) const;
    void noteOutputChange() { ++_outputChanges; }
    double remainRequirementRate() const;
    bool workOutCompletion(int runningCount, bool countsReservedUnits) const;
    /// Whether every output required is met once the given executions are done, and any is required.
    bool meetsRequirements(double executionsToCome) const;

    List<Ptr<PbomNode>> _inodes;
    List<Ptr<PbomNode>> _onodes;
    Symbol _product;
    PrdProcessInfo _property;
    RequirementTable _inputInfo;
    int _inputTableChanges = 0;
    ChangeWatch _inputWatch;
    RequirementTable _outputInfo;
    /// An output part's entry of `_outputInfo`, found once. The guards ask for them at nearly every event, and a few
    /// keys are compared sooner than two tables are searched.
    struct OutputEntry
    {
        Symbol NextProcessId;
        Symbol PartId;
        Ptr<RequirementInfo> Info;
    };
    /// Every entry of `_outputInfo`, since the table is filled only from the output parts; absent for a table that is
    /// searched.
    std::optional<List<OutputEntry>> _outputEntries;
    /// Counts every change of the output parts and of their entries: requirements set, raised and cleared, and pieces
    /// counted. The offers and choices of the stations ask what is left to make at nearly every event, and are told
    /// again what they were told last while the count stands. Only the run that works the model asks them, and a copy
    /// of the node starts with nothing kept.
    int _outputChanges = 0;
    struct KeptRate
    {
        int OutputChanges = -1;
        double Rate = 1;
    };
    mutable KeptRate _keptRate;
    struct KeptCompletion
    {
        int OutputChanges = -1;
        double ExecutionsToCome = 0;
        bool IsCompleted = false;
    };
    mutable KeptCompletion _keptCompletion;
    PlacementTable _placements;
    List<Ptr<Station>> _relatedStations;
    PartArray _createParts;
    PartArray _inputParts;
    PartArray _outputParts;
    bool _isCreateTarget = false;
    int _parallelWorkCount = -1;
    List<Symbol> _nextProcIds;
    SlotSet<Symbol> _nextDiffProcIds;
    std::optional<double> _startTime;
    std::optional<double> _endTime;
    SlotMap<Symbol, int> _execCounts;
    SlotMap<Symbol, int> _lastExecCounts;
    SlotSet<Ptr<WorkUnit>> _reservedUnits;
};

} // namespace quorvik::engine
