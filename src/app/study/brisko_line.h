#pragma once

#include "base/ptr.h"
#include "base/ref.h"

#include <string>
#include <vector>

namespace quorvik::models {
class Process;
class Product;
class ProductionProcess;
class Project;
} // namespace quorvik::models

namespace quorvik::app {

/// One process of the studied line for one product; as a first process it is offered as "product/process".
class ProductProcessInfo
{
public:
    ProductProcessInfo(Ref<models::Product> product, Ref<models::Process> process);

    Ref<models::Product> Product;
    Ref<models::Process> Process;
    /// "{product}/{process}", the text offered in the first-process choice.
    std::string Name() const;
};

/// A production process that makes several products, which the study cannot tell apart.
struct MultiProductProcess
{
    std::string ProcessName;
    /// The names of its products joined by ",".
    std::string ProductNames;
};

/// Finds the lines of a project: where they start and which processes follow, depth first.
class BriskoLine
{
public:
    /// The first processes of every production process, for each of its products, in project order. The production
    /// processes with several products are added to the list given.
    static std::vector<ProductProcessInfo> TopProcesses(const models::Project& project,
                                                        std::vector<MultiProductProcess>& multiProducts);
    /// The processes of the production process that take parts from outside it, top to bottom, then left to right;
    /// the top-most, left-most process when every input is linked.
    static std::vector<Ref<models::Process>> TopProcessesOf(const models::ProductionProcess& productionProcess);
    /// Appends the processes that follow the entry, depth first, each process once.
    static void AddNextProcesses(const ProductProcessInfo& entry, std::vector<ProductProcessInfo>& line);
    /// The line that starts with the given first process (when there is one) and then takes the other first
    /// processes in their order, each followed by its chain.
    static std::vector<ProductProcessInfo> Build(const std::vector<ProductProcessInfo>& topProcesses,
                                                 const ProductProcessInfo* first = nullptr);
};

} // namespace quorvik::app
