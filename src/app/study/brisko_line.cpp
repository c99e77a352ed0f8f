/*
 * Turns a project's production processes into the ordered list of product and process entries that
 * a study works through. TopProcesses picks the entries where a line can start, Build joins them
 * into one line, and AddNextProcesses extends that line along the output links. The functions keep
 * no state between calls: the vector passed by reference is both the result and the record of what
 * has been visited, so the order of calls decides which product a linked process is listed under.
 */
#include "app/study/brisko_line.h"

#include "models/document/masters/product.h"
#include "models/document/processes/in_out.h"
#include "models/document/processes/process.h"
#include "models/document/processes/production_process.h"
#include "models/document/project.h"

#include <algorithm>
#include <optional>

namespace quorvik::app {

namespace {

bool HoldsProcess(const std::vector<ProductProcessInfo>& line, const models::Process& process)
{
    const auto id = process.Id();
    return std::any_of(line.begin(), line.end(),
                       [&id](const ProductProcessInfo& entry) { return entry.Process->Id() == id; });
}

// Empty for a process without a parent as well as for a parent without an id, so two such
// processes compare as equal in AddNextProcesses.
std::optional<int> ProductionProcessId(const models::Process& process)
{
    const Ptr<models::ProductionProcess> parent = process.Parent();
    return parent ? parent->Id() : std::nullopt;
}

// An input with no process at its other end counts as outside supply. A process without inputs
// gives false.
bool TakesOutsideParts(const models::Process& process)
{
    for (const auto& input : process.Inputs())
        if (!input->Destination())
            return true;
    return false;
}

} // namespace

ProductProcessInfo::ProductProcessInfo(Ref<models::Product> product, Ref<models::Process> process)
    : Product(std::move(product)), Process(std::move(process))
{
}

std::string ProductProcessInfo::Name() const
{
    return Product->Name().value_or("") + "/" + Process->Name().value_or("");
}

std::vector<Ref<models::Process>> BriskoLine::TopProcessesOf(const models::ProductionProcess& productionProcess)
{
    std::vector<Ref<models::Process>> ordered(productionProcess.Processes().begin(),
                                              productionProcess.Processes().end());
    // A process at x 5, y 1 comes before one at x 0, y 2. Equal positions keep their order, since
    // the sort is stable.
    std::stable_sort(ordered.begin(), ordered.end(), [](const Ref<models::Process>& a, const Ref<models::Process>& b) {
        return a->Y() != b->Y() ? a->Y() < b->Y() : a->X() < b->X();
    });
    std::vector<Ref<models::Process>> tops;
    std::copy_if(ordered.begin(), ordered.end(), std::back_inserter(tops),
                 [](const Ref<models::Process>& process) { return TakesOutsideParts(*process); });
    // Also covers processes that have no inputs at all, so a production process with processes
    // yields at least one start.
    if (tops.empty() && !ordered.empty())
        tops.push_back(ordered.front());
    return tops;
}

std::vector<ProductProcessInfo> BriskoLine::TopProcesses(const models::Project& project,
                                                         std::vector<MultiProductProcess>& multiProducts)
{
    std::vector<ProductProcessInfo> result;
    for (const auto& productionProcess : project.ProductionProcesses()) {
        const auto& products = productionProcess->Products();
        if (products.Count() > 1) {
            std::string names;
            for (const auto& product : products)
                names += (names.empty() ? "" : ",") + product->Name().value_or("");
            multiProducts.push_back({productionProcess->Name().value_or(""), names});
        }
        const std::vector<Ref<models::Process>> tops = TopProcessesOf(*productionProcess);
        // Two products and two first processes give four entries: both processes for the first
        // product, then both for the second.
        for (const auto& product : products)
            for (const Ref<models::Process>& process : tops)
                result.emplace_back(product, process);
    }
    return result;
}

void BriskoLine::AddNextProcesses(const ProductProcessInfo& entry, std::vector<ProductProcessInfo>& line)
{
    // Walked with a stack of open outputs rather than by recursion, since a project's chains may be long.
    struct Open
    {
        Ref<models::Process> Process;
        int NextOutput = 0;
    };
    std::vector<Open> open{{entry.Process, 0}};
    while (!open.empty()) {
        // The push_back below may move the elements of the stack, so the output index is advanced
        // before it and this reference is not used afterwards.
        Open& top = open.back();
        const auto& outputs = top.Process->Outputs();
        if (top.NextOutput >= outputs.Count()) {
            open.pop_back();
            continue;
        }
        const Ptr<models::Process> next = outputs[top.NextOutput++]->Destination();
        // HoldsProcess ignores the product, so a process already in the line for one product is
        // not added again by links for another. The same test ends the walk on a loop.
        if (!next || HoldsProcess(line, *next) || ProductionProcessId(*next) != ProductionProcessId(*top.Process))
            continue;
        const Ref<models::Process> nextProcess = next->SelfRef().Cast<models::Process>();
        line.emplace_back(entry.Product, nextProcess);
        open.push_back({nextProcess, 0});
    }
}

std::vector<ProductProcessInfo> BriskoLine::Build(const std::vector<ProductProcessInfo>& topProcesses,
                                                  const ProductProcessInfo* first)
{
    std::vector<ProductProcessInfo> line;
    const auto take = [&line](const ProductProcessInfo& entry) {
        // Here the product counts too: one first process made for products A and B is taken twice,
        // once for each.
        const bool known = std::any_of(line.begin(), line.end(), [&entry](const ProductProcessInfo& held) {
            return held.Process->Id() == entry.Process->Id() && held.Product.Get() == entry.Product.Get();
        });
        if (known)
            return;
        line.push_back(entry);
        AddNextProcesses(entry, line);
    };
    if (first)
        take(*first);
    for (const ProductProcessInfo& entry : topProcesses)
        if (&entry != first)
            take(entry);
    return line;
}

} // namespace quorvik::app
