#pragma once

#include "app/designer/models/abstract_agent_model.h"

#include <memory>

// The editors of the kinds of agent models. They keep no state of their own: each one answers the virtual operations
// of the base its own way.

namespace quorvik::app {

/// Vehicles that run to a timetable.
class AGVScheduled : public AbstractAgentModel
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
    void SetInteractivePassageTableDataGrid_ColumnWidth(const std::string& columnName, int& width) override;
    void FunctionUnitParameterReflection(models::AgentProperty& parameter) override;
    bool ValidateCustom(const models::AgentProperty& property, const models::OptionalText& value) override;
};

/// Vehicles that run on call; they edit like the timetabled ones.
class AGVUnscheduled : public AGVScheduled
{
public:
    AGVUnscheduled() = default;
};

class BeltConveyor : public AbstractAgentModel
{
public:
    BeltConveyor();

    List<std::string> GetMemberIconNames() const override;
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

/// The consumer market; its condition units compare against "new" or "old" stock.
class ConsumerModel : public AbstractAgentModel
{
public:
    ConsumerModel();

    List<std::string> GetMemberIconNames() const override;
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

/// The accumulating conveyor that passes parts on first in, first out.
class ConveyorAsyncFifo : public AbstractAgentModel
{
public:
    ConveyorAsyncFifo();

    List<std::string> GetMemberIconNames() const override;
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

/// The inspection that sorts good parts from defective ones.
class DefectInspector : public AbstractAgentModel
{
public:
    DefectInspector();

    List<std::string> GetMemberIconNames() const override;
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

class KanbanSystem : public AbstractAgentModel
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
    void SetInteractivePassageTableDataGrid_ColumnWidth(const std::string& columnName, int& width) override;
    void FunctionUnitParameterReflection(models::AgentProperty& parameter) override;
    bool ValidateCustom(const models::AgentProperty& property, const models::OptionalText& value) override;
};

/// The editor of an agent for which no model is chosen, and the designer's general editor. It offers no
/// function-unit kinds: its FunctionUnitBaseList stays none.
class SelectAgentModel : public AbstractAgentModel
{
public:
    SelectAgentModel() = default;

    List<std::string> GetMemberIconNames() const override;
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

class TowTractor : public AbstractAgentModel
{
public:
    TowTractor();

    List<std::string> GetMemberIconNames() const override;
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

/// A tow tractor that keeps to its own passages.
class TowTractorWithPassage : public AbstractAgentModel
{
public:
    TowTractorWithPassage();

    List<std::string> GetMemberIconNames() const override;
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

/// A worker who sets up tools away from the line.
class WorkerOffLineSetup : public AbstractAgentModel
{
public:
    WorkerOffLineSetup();

    List<std::string> GetMemberIconNames() const override;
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

class WorkerStandard : public AbstractAgentModel
{
public:
    WorkerStandard();

    List<std::string> GetMemberIconNames() const override;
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

/// A worker who keeps to his own passages.
class WorkerWithPassage : public AbstractAgentModel
{
public:
    WorkerWithPassage();

    List<std::string> GetMemberIconNames() const override;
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

/// The editor for a catalogue model of that name ("AGV_Scheduled", "Worker_Standard", ...); a SelectAgentModel
/// for a model that has no editor of its own, and for none.
std::unique_ptr<AbstractAgentModel> CreateAgentModelEditor(const models::OptionalText& modelName);

} // namespace quorvik::app
