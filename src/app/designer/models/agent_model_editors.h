#pragma once

#include "app/designer/models/abstract_agent_model.h"

#include <memory>

// The editors of the kinds of agent models. They keep no state of their own: each one answers those virtual
// operations of the base its own way that it names below, and leaves the others to AgentModelEditor.

namespace quorvik::app {

/// What the kinds of agent models have in common where they have nothing of their own: a kind copies no value
/// into a row, sets no width, writes nothing back and accepts every value unless it says otherwise.
class AgentModelEditor : public AbstractAgentModel
{
public:
    void CreateFunctionUnitParameterDataGrid_PropertiesColumn(FunctionUnitParameterItemInfo& row,
                                                              const models::AgentProperty& parameter,
                                                              int& width) override;
    void CreateFunctionUnitParameterDataGrid_TablesColumnWidth(const std::string& columnName, int& width) override;
    void CreateFunctionUnitParameterDataGrid_TablesColumn(FunctionUnitParameterItemInfo& row,
                                                          const models::AgentProperty& cell) override;
    void SetInteractivePassageTableDataGrid_ColumnWidth(const std::string& columnName, int& width) override;
    void FunctionUnitParameterReflection(models::AgentProperty& parameter) override;
    bool ValidateCustom(const models::AgentProperty& property, const models::OptionalText& value) override;
};

/// Vehicles that run to a timetable.
class AGVScheduled : public AgentModelEditor
{
public:
    AGVScheduled();

    List<std::string> GetMemberIconNames() const override;
    void CreateFunctionUnitParameterDataGrid_PropertiesColumn(FunctionUnitParameterItemInfo& row,
                                                              const models::AgentProperty& parameter,
                                                              int& width) override;
    void CreateFunctionUnitParameterDataGrid_TablesColumnWidth(const std::string& columnName, int& width) override;
    void CreateFunctionUnitParameterDataGrid_TablesColumn(FunctionUnitParameterItemInfo& row,
                                                          const models::AgentProperty& cell) override;
    void FunctionUnitParameterReflection(models::AgentProperty& parameter) override;
};

/// Vehicles that run on call; they edit like the timetabled ones.
class AGVUnscheduled : public AGVScheduled
{
public:
    AGVUnscheduled() = default;
};

class BeltConveyor : public AgentModelEditor
{
public:
    BeltConveyor();

    List<std::string> GetMemberIconNames() const override;
    void CreateFunctionUnitParameterDataGrid_TablesColumnWidth(const std::string& columnName, int& width) override;
    void CreateFunctionUnitParameterDataGrid_TablesColumn(FunctionUnitParameterItemInfo& row,
                                                          const models::AgentProperty& cell) override;
    void FunctionUnitParameterReflection(models::AgentProperty& parameter) override;
};

/// The consumer market; its condition units compare against "new" or "old" stock.
class ConsumerModel : public AgentModelEditor
{
public:
    ConsumerModel();

    List<std::string> GetMemberIconNames() const override;
    void CreateFunctionUnitParameterDataGrid_PropertiesColumn(FunctionUnitParameterItemInfo& row,
                                                              const models::AgentProperty& parameter,
                                                              int& width) override;
    void FunctionUnitParameterReflection(models::AgentProperty& parameter) override;
    bool ValidateCustom(const models::AgentProperty& property, const models::OptionalText& value) override;
};

/// The accumulating conveyor that passes parts on first in, first out.
class ConveyorAsyncFifo : public AgentModelEditor
{
public:
    ConveyorAsyncFifo();

    List<std::string> GetMemberIconNames() const override;
    void CreateFunctionUnitParameterDataGrid_TablesColumnWidth(const std::string& columnName, int& width) override;
    void CreateFunctionUnitParameterDataGrid_TablesColumn(FunctionUnitParameterItemInfo& row,
                                                          const models::AgentProperty& cell) override;
    void FunctionUnitParameterReflection(models::AgentProperty& parameter) override;
    bool ValidateCustom(const models::AgentProperty& property, const models::OptionalText& value) override;
};

/// The inspection that sorts good parts from defective ones.
class DefectInspector : public AgentModelEditor
{
public:
    DefectInspector();

    List<std::string> GetMemberIconNames() const override;
    void CreateFunctionUnitParameterDataGrid_PropertiesColumn(FunctionUnitParameterItemInfo& row,
                                                              const models::AgentProperty& parameter,
                                                              int& width) override;
    void FunctionUnitParameterReflection(models::AgentProperty& parameter) override;
};

class KanbanSystem : public AgentModelEditor
{
public:
    KanbanSystem();

    List<std::string> GetMemberIconNames() const override;
    void CreateFunctionUnitParameterDataGrid_PropertiesColumn(FunctionUnitParameterItemInfo& row,
                                                              const models::AgentProperty& parameter,
                                                              int& width) override;
    void CreateFunctionUnitParameterDataGrid_TablesColumnWidth(const std::string& columnName, int& width) override;
    void CreateFunctionUnitParameterDataGrid_TablesColumn(FunctionUnitParameterItemInfo& row,
                                                          const models::AgentProperty& cell) override;
    void FunctionUnitParameterReflection(models::AgentProperty& parameter) override;
    bool ValidateCustom(const models::AgentProperty& property, const models::OptionalText& value) override;
};

/// The editor of an agent for which no model is chosen, and the designer's general editor. It offers no
/// function-unit kinds: its FunctionUnitBaseList stays none.
class SelectAgentModel : public AgentModelEditor
{
public:
    SelectAgentModel() = default;

    List<std::string> GetMemberIconNames() const override;
    void CreateFunctionUnitParameterDataGrid_PropertiesColumn(FunctionUnitParameterItemInfo& row,
                                                              const models::AgentProperty& parameter,
                                                              int& width) override;
};

class TowTractor : public AgentModelEditor
{
public:
    TowTractor();

    List<std::string> GetMemberIconNames() const override;
};

/// A mover that keeps to its own passages: its one kind of function unit is the turnout, and its passage tables name
/// the arcs in a narrow column.
class PassageKeepingModel : public AgentModelEditor
{
public:
    PassageKeepingModel();

    List<std::string> GetMemberIconNames() const override;
    void SetInteractivePassageTableDataGrid_ColumnWidth(const std::string& columnName, int& width) override;
};

/// A tow tractor that keeps to its own passages.
class TowTractorWithPassage : public PassageKeepingModel
{
};

/// A worker who sets up tools away from the line.
class WorkerOffLineSetup : public AgentModelEditor
{
public:
    WorkerOffLineSetup();

    List<std::string> GetMemberIconNames() const override;
    void CreateFunctionUnitParameterDataGrid_TablesColumnWidth(const std::string& columnName, int& width) override;
    void CreateFunctionUnitParameterDataGrid_TablesColumn(FunctionUnitParameterItemInfo& row,
                                                          const models::AgentProperty& cell) override;
    void FunctionUnitParameterReflection(models::AgentProperty& parameter) override;
    bool ValidateCustom(const models::AgentProperty& property, const models::OptionalText& value) override;
};

class WorkerStandard : public AgentModelEditor
{
public:
    WorkerStandard();

    List<std::string> GetMemberIconNames() const override;
};

/// A worker who keeps to his own passages.
class WorkerWithPassage : public PassageKeepingModel
{
};

/// The editor for a catalogue model of that name ("AGV_Scheduled", "Worker_Standard", ...); a SelectAgentModel
/// for a model that has no editor of its own, and for none.
std::unique_ptr<AbstractAgentModel> CreateAgentModelEditor(const models::OptionalText& modelName);

} // namespace quorvik::app
