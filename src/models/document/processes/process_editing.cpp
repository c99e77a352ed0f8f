/*
 * Edits the links between processes and manages the individual processes that vary a base for one
 * product. Connect, Disconnect and SetIsFinal change the ordinary process and repeat the change on
 * its individuals, which have lines of their own. A link within a flow is an output without
 * materials, while a link to another flow carries the finished product as a material without a
 * part. Add builds an individual from the links of its base, and Individuals, Get, Change and
 * Remove find it again by product and Original.
 */
#include "models/document/masters/product.h"
#include "models/document/processes/production_process.h"
#include "models/document/project.h"

namespace quorvik::models {

namespace {

Ref<InOut> lineTo(const ObjectList<InOut>& lines, Ptr<Process> destination)
{
    // For an input, Destination is the supplier, so the same search serves both directions.
    return lines.FindIf([&](const Ref<InOut>& line) { return line->Destination() == destination; });
}

List<Ref<InOut>> finalOutputs(const Process& process)
{
    return process.Outputs().Where(std::mem_fn(&InOut::IsFinal));
}

Ref<InOut> newLine(Ptr<Process> destination)
{
    const auto line = MakeRef<InOut>();
    line->SetDestination(destination);
    return line;
}

Ref<InOut> newFinalLine(Ptr<Process> destination, std::optional<int> production, std::optional<int> quantity)
{
    const Ref<InOut> line = newLine(destination);
    // The new material has no part, which is what makes InOut::IsFinal true for the line. It is
    // also the first material, where the functions below look for it.
    const Ref<Material> product = line->Materials().AddNew();
    product->SetProduction(production);
    product->SetQuantity(quantity);
    return line;
}

/// The process followed by its individual processes, which take every change of its links with it.
List<Ptr<Process>> withIndividuals(Process& process)
{
    // The process itself comes first. For an individual process the list holds nothing else, since
    // Individuals is then empty.
    List<Ptr<Process>> family{process};
    family.Append(process.Individuals());
    return family;
}

/// Sends the finished product on to a process of another flow, or (without one) out of the factory again.
void redirectFinalOutput(Process& base, Ptr<Process> destination)
{
    for (const Ptr<Process> process : withIndividuals(base)) {
        // Takes the first final output of each process and skips processes that have none.
        if (const Ref<InOut> output = process->Outputs().FindIf(std::mem_fn(&InOut::IsFinal))) {
            output->SetDestination(destination);
            // A receiving process takes one product per cycle; without a receiver there is nothing
            // to take, so the quantity is cleared. Production stays as it was.
            output->Materials().front()->SetQuantity(destination ? std::optional(1) : std::nullopt);
        }
    }
}

/// Lets another final output keep the quantity of the output to `item`, which is about to go.
void handOverQuantity(const Process& process, Ptr<Process> item)
{
    // Must be called while the output to `item` is still in the list, or there is nothing to read
    // the quantity from.
    const Ref<InOut> leaving = lineTo(process.Outputs(), item);
    if (!leaving || leaving->Materials().IsEmpty())
        return;
    const std::optional<int> quantity = leaving->Materials().front()->Quantity();
    const Ref<InOut> heir =
        process.Outputs().FindIf([&](const Ref<InOut>& line) { return line != leaving && line->IsFinal(); });
    // If the leaving output has quantity 3 and the other final output 1, the latter ends with 3.
    // Without a quantity to hand over, the other keeps its own.
    if (quantity && heir)
        heir->Materials().front()->SetQuantity(quantity);
}

/// The material that says how many products one cycle finishes.
Ptr<Material> finalMaterial(const Process& process)
{
    const auto countsProducts = [](const Ref<Material>& material) {
        // Production is required too, because Connect creates further final outputs without one;
        // those are passed over.
        return !material->Part() && material->Production();
    };
    for (const Ref<InOut>& output : process.Outputs())
        if (output->Materials().FindIf(countsProducts))
            return output->Materials().front();
    return nullptr;
}

Ref<Process> individualFor(const Process& base, Ptr<Product> product)
{
    // The base must be in a flow. The product alone is not enough, since several bases may each
    // have an individual process for it.
    return base.Parent()->Processes().FindIf([&](const Ref<Process>& process) {
        return process->Product() == product && process->Original().Get() == &base;
    });
}

bool hasProcessFor(const ProductionProcess& flow, Ptr<Product> product)
{
    // Looks at the whole flow, whatever base the process belongs to.
    return std::ranges::any_of(flow.Processes(),
                               [&](const Ref<Process>& process) { return process->Product() == product; });
}

[[noreturn]] void throwInvalidProduct(Ptr<Product> product)
{
    throw ArgumentError("Invalid product specified: " + (product ? OrEmpty(product->Name()) : ""));
}

[[noreturn]] void throwInvalidProcess(const Process& process)
{
    throw ArgumentError("Invalid process specified: " + OrEmpty(process.Name()));
}

/// Gives a new individual process the links of its base, without their materials.
void copyLinks(Process& base, Process& individual)
{
    // Goes through every flow of the project, because a supplier may belong to another one; the
    // base must therefore be in a project. Individual suppliers are skipped, so each input points
    // to an ordinary process.
    for (const Ref<ProductionProcess>& flow : base.OwningProject()->ProductionProcesses())
        for (const Ref<Process>& supplier : flow->Processes())
            if (!supplier->Product() && lineTo(supplier->Outputs(), base))
                individual.Inputs().Add(newLine(supplier));

    // The output that ships the product has no destination, so the loop below passes it over and
    // it is copied here, with its production.
    const Ref<InOut> shipped =
        base.Outputs().FindIf([](const Ref<InOut>& line) { return line->IsFinal() && !line->Destination(); });
    if (shipped)
        individual.Outputs().Add(newFinalLine(nullptr, shipped->Materials().front()->Production(), std::nullopt));

    for (const Ref<InOut>& output : base.Outputs())
        if (output->Destination())
            individual.Outputs().Add(newLine(output->Destination()));
}

} // namespace

Ref<InOut> Process::Connect(Ptr<Process> item)
{
    if (!item)
        throw MissingArgumentError("");
    // Id is absent outside a named flow, so this also guarantees that both processes have a
    // parent.
    if (!Id() || !item->Id())
        throw Error("Both process should be added to production process");
    // Individual processes follow their base, so links are made only between ordinary ones.
    if (Product() || item->Product())
        throw Error("Cannot connect the process for product own");
    const bool sameFlow = Parent() == item->Parent();
    if (!sameFlow && !IsFinal())
        throw Error(OrEmpty(_name) + " should be marked as final process");

    // Connecting twice gives back the same line instead of a second one.
    if (const Ref<InOut> existing = lineTo(_outputs, item))
        return existing;

    const List<Ref<InOut>> finals = finalOutputs(*this);
    // A sole final output without destination is reused. If it makes 5 products per cycle, it now
    // leads to `item` with quantity 1 and still makes 5. Connecting to a further flow then adds a
    // new line, because the first one already has a destination.
    if (!sameFlow && finals.Count() == 1 && !finals.front()->Destination()) {
        redirectFinalOutput(*this, item);
        return finals.front();
    }

    const Ref<InOut> output = sameFlow ? newLine(item) : newFinalLine(item, std::nullopt, 1);
    _outputs.Add(output);
    // Each individual gets its own clone, since a line has only one parent.
    for (const Ref<Process>& individual : Individuals())
        individual->Outputs().Add(output->Clone());
    if (sameFlow)
        for (const Ref<Process>& receiver : item->Individuals())
            receiver->Inputs().Add(newLine(this));
    return output;
}

bool Process::Disconnect(Ptr<Process> item)
{
    if (!item)
        throw MissingArgumentError("");
    const Ref<InOut> output = lineTo(_outputs, item);
    if (!output)
        return false;

    // The only final output is kept and merely loses its destination and quantity, so the process
    // stays final after the link is gone.
    if (output->IsFinal() && finalOutputs(*this).Count() == 1) {
        redirectFinalOutput(*this, nullptr);
    } else {
        if (output->IsFinal())
            for (const Ptr<Process> process : withIndividuals(*this))
                handOverQuantity(*process, item);
        _outputs.Remove(output);
    }

    for (const Ref<Process>& individual : Individuals()) {
        individual->Outputs().Remove(lineTo(individual->Outputs(), item));
        if (item->Parent() == Parent())
            if (const Ref<Process> receiver = individualFor(*item, individual->Product()))
                receiver->Inputs().Remove(lineTo(receiver->Inputs(), this));
    }
    return true;
}

bool Process::IsFinal() const
{
    return std::ranges::any_of(_outputs, std::mem_fn(&InOut::IsFinal));
}

void Process::SetIsFinal(bool isFinal)
{
    // Without this test, a process that is already final would get a second final output.
    if (isFinal == IsFinal())
        return;
    for (const Ptr<Process> process : withIndividuals(*this)) {
        // The new line ships one product per cycle and has no receiver, so GetFinalProduction then
        // returns 1.
        if (isFinal)
            process->Outputs().Add(newFinalLine(nullptr, 1, std::nullopt));
        else
            process->Outputs().RemoveIf(std::mem_fn(&InOut::IsFinal));
    }
}

int Process::GetFinalProduction() const
{
    const Ptr<Material> material = finalMaterial(*this);
    return material ? material->Production().value_or(-1) : -1;
}

bool Process::SetFinalProduction(int production)
{
    const Ptr<Material> material = finalMaterial(*this);
    // Changes this process only; its individuals keep their own production.
    if (material)
        material->SetProduction(production);
    return static_cast<bool>(material);
}

List<Ref<Process>> Process::Individuals() const
{
    // An individual process has no individuals of its own, and without a flow there is no list to
    // search.
    if (!Parent() || Product())
        return {};
    return Parent()->Processes().Where(
        [this](const Ref<Process>& process) { return process->Product() && process->Original().Get() == this; });
}

Ref<Process> Process::Add(Ptr<models::Product> product)
{
    requireOrdinary();
    // The product must be one that the flow makes; requireOrdinary has already ensured that there
    // is a flow.
    if (!product || !Parent()->Products().Contains(product))
        throwInvalidProduct(product);
    if (individualFor(*this, product))
        throw ArgumentError("Already exists: " + OrEmpty(_name) + ", " + OrEmpty(product->Name()));

    const auto individual = MakeRef<Process>();
    individual->SetProduct(product);
    // Stores the position of the base. If the base stands at 2, Original of the new process
    // returns Processes()[2].
    individual->SetIndex(PositionIn(Parent()->Processes()));
    copyLinks(*this, *individual);
    // Joins the flow last, so that the flow receives it with product, index and lines in place.
    Parent()->Processes().Add(individual);
    return individual;
}

Ref<Process> Process::Get(Ptr<models::Product> product) const
{
    requireOrdinary();
    return individualFor(*this, product);
}

void Process::Change(Ptr<models::Product> product)
{
    if (!Product() || Product() == product || !Parent())
        throwInvalidProcess(*this);
    // Stricter than Add: the new product must not have a process anywhere in the flow, not just
    // under this base.
    if (!product || !Parent()->Products().Contains(product) || hasProcessFor(*Parent(), product))
        throwInvalidProduct(product);
    // Index and lines stay, so the process remains a variant of the same base.
    SetProduct(product);
}

bool Process::Remove(Ptr<models::Product> product)
{
    requireOrdinary();
    // A product without any process in the flow is a wrong argument; one that has a process only
    // under another base gets the InvalidOperationError below.
    if (!product || !hasProcessFor(*Parent(), product))
        throwInvalidProduct(product);
    const Ref<Process> individual = individualFor(*this, product);
    if (!individual)
        throw InvalidOperationError("No individual process of " + OrEmpty(_name) + " for " + OrEmpty(product->Name()));
    return Parent()->Processes().Remove(individual);
}

void Process::requireOrdinary() const
{
    // Also guarantees a parent, which is why the callers use Parent() without testing it.
    if (Product() || !Parent())
        throwInvalidProcess(*this);
}

} // namespace quorvik::models
