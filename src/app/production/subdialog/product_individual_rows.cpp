/*
 * Finds, creates and compares product variants within one production process. A variant and its
 * base carry the same id; what tells them apart is that the base has no product. A new variant
 * gets the base's times, frequency and copies of its materials, and IsDefaultProcess later tells
 * whether it still differs from that base. The work runs on the shared MyProductionProcess, which
 * the private helpers that search, add or remove use without a test, so it has to be set before
 * they are called.
 */
#include "app/production/subdialog/product_individual_rows.h"

#include "app/controls/document_text.h"
#include "app/controls/input_text.h"
#include "app/production/subdialog/individual_processes.h"

namespace quorvik::app {

using IndividualProcesses::FirstLine;
using IndividualProcesses::HasOwnName;
using IndividualProcesses::HasPart;
using IndividualProcesses::IsFinalType;
using IndividualProcesses::IsIndividual;

QString PropertyItem::Value() const
{
    // The enum is qualified because the int member PropertyType hides it inside this struct. A
    // number outside the three cases, such as 3, matches none of them and ends in the empty text.
    switch (static_cast<app::PropertyType>(PropertyType)) {
    case app::PropertyType::WORKTIME:
        return LocaleDoubleText(Worktime);
    case app::PropertyType::SETUPTIME:
        return LocaleDoubleText(Setup);
    case app::PropertyType::FREQUENCY:
        return TextOf(Frequency);
    }
    return {};
}

QString PropertyData::ProcessName() const
{
    return Process ? TextOf(Process->Name()) : QString();
}

QString PartsData::ProcessName() const
{
    return Process ? TextOf(Process->Name()) : QString();
}

QString PartsData::DestinationName() const
{
    if (Destination)
        return TextOf(Destination->Name());
    // Tested before the direction, because a line without a destination whose default material has
    // no part stands for the final production even when it is an output; otherwise it would read
    // "(Local Out)".
    if (DefaultItem && !HasPart(DefaultItem->Material))
        return FINAL_PRODUCTION;
    switch (DirectionType) {
    case app::DirectionType::In:
        return LOCAL_IN;
    case app::DirectionType::Out:
        return LOCAL_OUT;
    case app::DirectionType::None:
        break;
    }
    return {};
}

bool ProductIndividualRows::PassesFilter(const QString& name, const QString& filter)
{
    return filter.isEmpty() || name.contains(filter, Qt::CaseSensitive);
}

QString ProductIndividualRows::EscapedName(const models::OptionalText& name)
{
    // Percent-encoded text is plain ASCII, so the Latin-1 conversion loses nothing. "A b" becomes
    // "A%20b".
    return QString::fromLatin1(TextOf(name).toUtf8().toPercentEncoding());
}

Ref<models::Process> ProductIndividualRows::GetIndividualProcess(const models::OptionalText& id,
                                                                 const models::Product& product) const
{
    if (!MyProductionProcess)
        return {};
    return MyProductionProcess->Processes().FindIf([&](const Ref<models::Process>& process) {
        // The id alone would also match the base. IsIndividual has to come before the name test,
        // which dereferences the process's product.
        return process->Id() == id && IsIndividual(*process) && process->Product()->Name() == product.Name();
    });
}

// Finds a product's variant by id and product key. The key is the plain name when byName is set
// and the escaped one otherwise: "A b" or "A%20b" for the same product.
Ref<models::Process> ProductIndividualRows::individualOf(const models::Process& process, const QString& productKey,
                                                         bool byName) const
{
    const models::OptionalText id = process.Id();
    return MyProductionProcess->Processes().FindIf([&](const Ref<models::Process>& candidate) {
        if (candidate->Id() != id || !IsIndividual(*candidate))
            return false;
        const models::OptionalText& name = candidate->Product()->Name();
        return byName ? TextOf(name) == productKey : EscapedName(name) == productKey;
    });
}

Ref<models::Process> ProductIndividualRows::defaultOf(const models::Process& process) const
{
    const models::OptionalText id = process.Id();
    return MyProductionProcess->Processes().FindIf([&](const Ref<models::Process>& candidate) {
        // Variants share the id, so the candidate must also have no product to count as the base.
        return candidate->Id() == id && HasOwnName(*candidate) && !candidate->Product();
    });
}

bool ProductIndividualRows::inProject() const
{
    // The production process dialog stays open beside this one and may delete the production process shown.
    return MyProductionProcess && MyProductionProcess->Parent();
}

void ProductIndividualRows::removeProcess(const Ref<models::Process>& process) const
{
    MyProductionProcess->Processes().Remove(process);
}

// Returns an empty reference when no variant was made, so the caller has to test the result before
// using it.
Ref<models::Process> ProductIndividualRows::addIndividual(models::Process& defaultProcess,
                                                          const Ptr<models::Product>& product) const
{
    // The rows may still show a product that has left the production process since they were built.
    if (!product || !MyProductionProcess->Products().Contains(product))
        return {};
    return InitMaterialsForNewProcess(defaultProcess, defaultProcess.Add(product));
}

// Fills the variant's lines that have a process at their other end, matching them to the base's
// lines by that process. Lines without one keep the materials they came with.
Ref<models::Process> ProductIndividualRows::InitMaterialsForNewProcess(models::Process& defaultProcess,
                                                                       Ref<models::Process> individualProcess) const
{
    models::Process& individual = *individualProcess;
    individual.SetSetup(defaultProcess.Setup());
    individual.SetWorktime(defaultProcess.Worktime());
    individual.SetFrequency(defaultProcess.Frequency());

    // The copies keep the base's numbers, so that a variant made for another value takes as many parts as before.
    const auto fill = [](models::InOut& line, const Ref<models::InOut>& source) {
        // The caller has already cleared the line, so a line without a source stays empty.
        if (!source)
            return;
        // Clones are added instead of the base's own materials, so that a later change to the
        // variant's parts does not reach the base.
        for (const Ref<models::Material>& material : source->Materials())
            line.Materials().Add(material->Clone());
    };

    for (const Ref<models::InOut>& input : individual.Inputs()) {
        // On an input, the destination is the process that supplies it.
        const Ptr<models::Process> supplier = input->Destination();
        if (!supplier)
            continue;
        input->Materials().Clear();
        Ref<models::InOut> source = FirstLine(
            defaultProcess.Inputs(), [&](const models::InOut& line) { return line.Destination() == supplier; });
        // When the base has no input from this supplier, the materials are read from the
        // supplier's side: from its variant for the same product if there is one, otherwise from
        // its base, and there from the output that leads to defaultProcess.
        if (!source) {
            Ref<models::Process> from = individualOf(*supplier, TextOf(individual.Product()->Name()), true);
            if (!from)
                from = MyProductionProcess->Processes().FindIf([&](const Ref<models::Process>& process) {
                    return process->Id() == supplier->Id() && process->Name() == supplier->Name() &&
                           !process->Product();
                });
            if (from)
                source = FirstLine(from->Outputs(), [&](const models::InOut& line) {
                    return line.Destination().Get() == &defaultProcess;
                });
        }
        fill(*input, source);
    }
    for (const Ref<models::InOut>& output : individual.Outputs()) {
        const Ptr<models::Process> receiver = output->Destination();
        if (!receiver)
            continue;
        output->Materials().Clear();
        fill(*output, FirstLine(defaultProcess.Outputs(),
                                [&](const models::InOut& line) { return line.Destination() == receiver; }));
    }
    return individualProcess;
}

namespace {

/// Whether a variant's line takes or gives the same parts as the base's line, by the amount that counts for it.
bool sameMaterials(const models::InOut& individual, const models::InOut& base, bool isOutput)
{
    // Materials are compared by position, so the counts must agree first; the second list is
    // indexed with the first one's count. The same parts in another order count as different.
    if (individual.Materials().Count() != base.Materials().Count())
        return false;
    for (int i = 0; i < individual.Materials().Count(); ++i) {
        const models::Material& mine = *individual.Materials()[i];
        const models::Material& theirs = *base.Materials()[i];
        // A part missing on either side is not a difference; two parts that are both present must
        // be the same.
        if (mine.Part() && theirs.Part() && mine.Part() != theirs.Part())
            return false;
        // Outputs are compared by production and inputs by quantity. An absent amount matches
        // anything: 2 against nothing passes, 2 against 3 does not.
        const std::optional<int> a = isOutput ? mine.Production() : mine.Quantity();
        const std::optional<int> b = isOutput ? theirs.Production() : theirs.Quantity();
        if (a && b && *a != *b)
            return false;
    }
    return true;
}

bool sameLines(const models::ObjectList<models::InOut>& individual, const models::ObjectList<models::InOut>& base,
               bool isOutput)
{
    for (const Ref<models::InOut>& line : individual) {
        // An empty line on the variant says nothing about parts and is passed over.
        if (line->Materials().IsEmpty())
            continue;
        const Ref<models::InOut> counterpart = FirstLine(base, [&](const models::InOut& other) {
            return other.Destination() == line->Destination() && !IsFinalType(other);
        });
        // A line that finds no counterpart on the base does not count as a difference.
        if (counterpart && !sameMaterials(*line, *counterpart, isOutput))
            return false;
    }
    return true;
}

} // namespace

bool ProductIndividualRows::IsDefaultProcess(const models::Process& individualProcess,
                                             const models::Process& defaultProcess)
{
    // NaN compares unequal to everything, itself included.
    if (!(individualProcess.Worktime() == defaultProcess.Worktime()) ||
        !(individualProcess.Setup() == defaultProcess.Setup()))
        return false;
    // The frequency counts only when both sides have one: "5" against none is equal, "5" against
    // "6" is not.
    if (individualProcess.Frequency() && defaultProcess.Frequency() &&
        *individualProcess.Frequency() != *defaultProcess.Frequency())
        return false;
    return sameLines(individualProcess.Inputs(), defaultProcess.Inputs(), false) &&
           sameLines(individualProcess.Outputs(), defaultProcess.Outputs(), true);
}
} // namespace quorvik::app
