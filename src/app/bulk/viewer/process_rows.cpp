/*
 * Turns the document's processes into text rows and back, and rows into clipboard lines. `Build`
 * makes the rows; their constructor reads a process's values and asks `NextProcessText` for its
 * links, while `SetProcessParam` carries the plain cells back and leaves the link text alone. A
 * process without a stored name is an individual copy, tied to its named base process by the same
 * base id within one production process. The cell order of `FixedTexts` and the six-field group
 * layout are used by index in several functions, so a change to either has to be made in all of
 * them.
 */
#include "app/bulk/viewer/process_rows.h"

#include "app/bulk/viewer/bulk_setting_viewer_dialog.h"
#include "app/controls/document_text.h"
#include "app/controls/input_text.h"
#include "base/collation.h"
#include "base/errors.h"
#include "models/document/document.h"

#include <algorithm>

namespace quorvik::app {

namespace {

// An absent count gives an empty field, while a stored 0 still gives a number, so the two stay
// apart in the text.
QString countText(std::optional<int> value)
{
    return value ? LocaleIntText(*value) : QString();
}

// Null is allowed and gives an empty text, so the parent of a process can be passed without a
// test.
QString nameOf(Ptr<const models::ProductionProcess> productionProcess)
{
    return productionProcess ? TextOf(productionProcess->Name()) : QString();
}

// Tests that a name is stored, not that it has characters. Where this is false, the process counts
// as an individual one.
bool named(const models::Process& process)
{
    return process.Name().has_value();
}

/// The groups a process's output gives, in the order of its materials.
void outputGroups(const models::Process& process, const models::InOut& output, QStringList& groups)
{
    const Ptr<models::Process> destination = output.Destination();
    // The flow field stays empty for a destination in the same production process; readers of the
    // text take an empty flow as the row's own.
    const bool elsewhere = destination && destination->Parent() != process.Parent();
    const QString flow = elsewhere ? nameOf(destination->Parent()) : QString();
    const QString target = destination ? TextOf(destination->Name()) : QString();
    // One group per material. `fields` stays empty for a material with nothing to show, such as a
    // linked one without part and counts, and then no group is added.
    for (const Ref<models::Material>& material : output.Materials()) {
        const Ptr<models::Part> part = material->Part();
        QStringList fields;
        if (destination) {
            if (part)
                fields = {flow,
                          target,
                          TextOf(part->Id()),
                          TextOf(part->Name()),
                          countText(material->Production()),
                          countText(material->Quantity())};
            else if (material->Production() || material->Quantity())
                fields = {flow, target, {}, {}, countText(material->Production()), countText(material->Quantity())};
        } else if (part) {
            // A part that leaves the flow has no taker in the document, so the sixth field stays
            // empty.
            fields = {{},
                      BulkSettingViewerTexts::LocalOut,
                      TextOf(part->Id()),
                      TextOf(part->Name()),
                      countText(material->Production()),
                      {}};
        } else if (material->Production()) {
            fields = {{}, BulkSettingViewerTexts::FinalProduction, {}, {}, countText(material->Production()), {}};
        }
        if (!fields.isEmpty())
            groups << fields.join(QLatin1Char(','));
    }
    // A link without materials still gets a group, because the text is also what the links are
    // read back from. A link to "Weld" in the same flow gives ",Weld,,,,".
    if (destination && output.Materials().IsEmpty())
        groups << QStringList{flow, target, {}, {}, {}, {}}.join(QLatin1Char(','));
}

/// The first process of a production process that has no stored name, the product and the base id.
Ptr<models::Process> individualOf(const models::ProductionProcess& productionProcess, Ptr<models::Product> product,
                                  const models::OptionalText& baseId)
{
    // The product is compared by identity and may be null; the first match in list order wins.
    for (const Ref<models::Process>& candidate : productionProcess.Processes())
        if (!named(*candidate) && candidate->Product() == product && candidate->Id() == baseId)
            return candidate.Get();
    return {};
}

/// For an individual process, the counts that its destination's individual copy takes from the base process.
void individualFillIn(const models::Process& process, const models::InOut& output, QStringList& groups)
{
    // The count made is stored with the individual process's output, but the count taken is stored
    // with an input of the destination's copy for the same product. This joins the two into one
    // group.
    const Ptr<models::Process> destination = output.Destination();
    const Ptr<models::Process> base = ProcessRows::BaseProcessOf(process);
    if (!destination || !base || !destination->Parent())
        return;
    const Ptr<models::Process> counterpart = individualOf(*destination->Parent(), process.Product(), destination->Id());
    if (!counterpart)
        return;
    const bool elsewhere = destination->Parent() != process.Parent();
    const QString flow = elsewhere ? nameOf(destination->Parent()) : QString();
    const QString target = TextOf(destination->Name());
    for (const Ref<models::InOut>& input : counterpart->Inputs()) {
        // The copy's input leads back to the named base process, not to the individual process
        // itself, so the comparison is with `base`.
        if (input->Destination() != base)
            continue;
        for (const Ref<models::Material>& material : input->Materials()) {
            QString prefix;
            if (const Ptr<models::Part> part = material->Part())
                prefix = QStringList{flow, target, TextOf(part->Id()), TextOf(part->Name())}.join(QLatin1Char(','));
            else if (material->Production() || material->Quantity())
                prefix = QStringList{flow, target, {}, {}}.join(QLatin1Char(','));
            else
                continue;
            // The closing comma ends the name field, so that a part named "Bolt" does not match
            // the group of a part "Bolt2" with the same id.
            prefix += QLatin1Char(',');
            const auto found =
                std::ranges::find_if(groups, [&](const QString& group) { return group.startsWith(prefix); });
            if (found != groups.end()) {
                // The fields are copied before the erase, which invalidates `found`. The changed
                // group then goes to the end of the list.
                QStringList fields = found->split(QLatin1Char(','));
                groups.erase(found);
                while (fields.size() < 6)
                    fields << QString();
                // Only the count taken is replaced. With ",Weld,P1,Bolt,4," from the output and a
                // quantity of 2 at the input, the group becomes ",Weld,P1,Bolt,4,2".
                fields[5] = countText(material->Quantity());
                groups << fields.join(QLatin1Char(','));
            } else {
                // The output side gave no group for this part, so both counts come from the
                // input's material.
                groups << prefix + countText(material->Production()) + QLatin1Char(',') +
                              countText(material->Quantity());
            }
        }
    }
}

/// A line's cells, split at tabs.
QStringList cells(const QString& line)
{
    // Empty cells are kept, which lets the callers address cells by a fixed index.
    return line.split(QLatin1Char('\t'));
}

// A group reduced to what `IndividualMaterialsClear` compares. The part's name is left out, so a
// difference in the name alone does not keep two groups apart.
struct CountedGroup
{
    QString flow;
    QString process;
    QString part;
    int produced = -1;
    int taken = -1;
};

/// A six-field group with a process and a part id and integer counts (an empty count is -1).
std::optional<CountedGroup> readGroup(const QString& group)
{
    const QStringList fields = group.split(QLatin1Char(','));
    if (fields.size() != 6)
        return std::nullopt;
    // The texts are trimmed for the comparison, and the name in `fields[3]` is passed over.
    CountedGroup read{fields[0].trimmed(), fields[1].trimmed(), fields[2].trimmed()};
    // A bare link or a group without a part gives no result, so it can neither be replaced nor
    // serve as a match.
    if (read.process.isEmpty() || read.part.isEmpty())
        return std::nullopt;
    // Pairs each count's field index with the member it fills. One count that does not read
    // rejects the whole group.
    for (auto [field, into] : {std::pair{4, &read.produced}, std::pair{5, &read.taken}}) {
        if (fields[field].isEmpty())
            continue;
        const std::optional<int> value = ParseLocaleInt(fields[field]);
        if (!value)
            return std::nullopt;
        *into = *value;
    }
    return read;
}

} // namespace

// A text that does not read as a truth value is neither true nor false, so `IsTrue` and `IsFalse`
// can both answer false for it. Neither may be replaced by the negation of the other.
bool ProcessRows::IsTrue(const QString& value)
{
    return ParseBoolText(value) == true;
}

// Compares the optional itself: an empty optional is not equal to `false`, which keeps unreadable
// text out.
bool ProcessRows::IsFalse(const QString& value)
{
    return ParseBoolText(value) == false;
}

// Called with a named process, this finds that process itself or an earlier named one with the
// same id. The result is null for a process without a parent or without a match.
Ptr<models::Process> ProcessRows::BaseProcessOf(const models::Process& process)
{
    const Ptr<models::ProductionProcess> parent = process.Parent();
    if (!parent)
        return {};
    const models::OptionalText id = process.Id();
    for (const Ref<models::Process>& candidate : parent->Processes())
        if (named(*candidate) && candidate->Id() == id)
            return candidate.Get();
    return {};
}

// The text is empty when an individual process has no base to take the name from.
QString ProcessRows::ProcessNameOf(const models::Process& process)
{
    if (named(process))
        return TextOf(process.Name());
    const Ptr<models::Process> base = BaseProcessOf(process);
    return base ? TextOf(base->Name()) : QString();
}

// Local inputs come first, then the outputs in their stored order.
QString ProcessRows::NextProcessText(const models::Process& process)
{
    QStringList groups;
    for (const Ref<models::InOut>& input : process.Inputs()) {
        // An input that comes from another process is left out here; the link appears in the text
        // of the process that sends it.
        if (input->Destination())
            continue;
        // A local input carries only a count taken, so the fifth field is empty. Materials without
        // a part give no group.
        for (const Ref<models::Material>& material : input->Materials())
            if (const Ptr<models::Part> part = material->Part())
                groups << QStringList{{}, BulkSettingViewerTexts::LocalIn, TextOf(part->Id()), TextOf(part->Name()),
                                      {}, countText(material->Quantity())}
                              .join(QLatin1Char(','));
    }
    for (const Ref<models::InOut>& output : process.Outputs()) {
        outputGroups(process, *output, groups);
        // Has to follow `outputGroups` for the same output, since it completes the groups that
        // call has just added.
        if (!named(process) && output->Destination())
            individualFillIn(process, *output, groups);
    }
    return groups.join(QLatin1Char(':'));
}

// A null process leaves the row at its defaults. The fallback stands in when the process stores no
// product of its own.
BulkSetting_ProductionProcess::BulkSetting_ProductionProcess(Ptr<models::Process> process,
                                                             Ptr<models::Product> fallbackProduct)
{
    if (!process)
        return;
    Name = nameOf(process->Parent());
    ProjectProduct = process->Product() ? process->Product() : fallbackProduct;
    Product = ProjectProduct ? TextOf(ProjectProduct->Name()) : QString();
    ProcessName = ProcessRows::ProcessNameOf(*process);
    WorkTime = LocaleDoubleText(process->Worktime());
    SetupWork = LocaleDoubleText(process->Setup());
    FrequencyWork = TextOf(process->Frequency());
    // Asks for the process's own product, not the fallback, so a named process in a one-product
    // flow still shows both cells.
    if (!process->Product()) {
        X = LocaleDoubleText(process->X());
        Y = LocaleDoubleText(process->Y());
    }
    FinalProcess = process->IsFinal() ? QStringLiteral("True") : QStringLiteral("False");
    // Whether a process is individual is not stored as a flag; it follows from the missing name.
    Individual = named(*process) ? QStringLiteral("False") : QStringLiteral("True");
    ProjectProcess = process;
    NextProcess = ProcessRows::NextProcessText(*process);
}

// A row for a product that no process stands for. `ProjectProcess` and the process name stay
// unset, and the update then attaches the product without making a process.
BulkSetting_ProductionProcess::BulkSetting_ProductionProcess(const models::ProductionProcess& productionProcess,
                                                             Ptr<models::Product> product)
{
    if (!product)
        return;
    Name = TextOf(productionProcess.Name());
    Product = TextOf(product->Name());
    ProjectProduct = product;
}

// The order is the column order of the clipboard lines: index 0 is the name, 6 and 7 are `X` and
// `Y`, 9 is the individual flag. The pointers lead into this row and are good only while it lives.
std::vector<QString*> BulkSetting_ProductionProcess::FixedTexts()
{
    return {&Name, &Product, &ProcessName, &WorkTime, &SetupWork, &FrequencyWork, &X, &Y, &FinalProcess, &Individual};
}

// Runs parallel to `FixedTexts`: the box at an index shows the text at the same index, and
// `SetProcessValueFromText` relies on that.
std::vector<CellBox*> BulkSetting_ProductionProcess::FixedBoxes()
{
    return {&NameTextBox,          &ProductTextBox, &ProcessNameTextBox, &WorkTimeTextBox,     &SetupWorkTextBox,
            &FrequencyWorkTextBox, &XTextBox,       &YTextBox,           &FinalProcessTextBox, &IndividualTextBox};
}

std::vector<ProcessRow> ProcessRows::Build(const models::Project& project)
{
    std::vector<ProcessRow> rows;
    for (const Ref<models::ProductionProcess>& productionProcess : project.ProductionProcesses()) {
        // Each product once, in the order the production process lists them, with whether a row shows it.
        std::vector<std::pair<Ptr<models::Product>, bool>> products;
        // The search compares only the first half of each pair, the product, so a product listed
        // twice gets one entry.
        for (const Ref<models::Product>& product : productionProcess->Products())
            if (std::ranges::find(products, product.Get(), &std::pair<Ptr<models::Product>, bool>::first) ==
                products.end())
                products.emplace_back(product.Get(), false);

        // A separate list is sorted, so the order in the document does not change.
        std::vector<Ptr<models::Process>> ordered;
        for (const Ref<models::Process>& process : productionProcess->Processes())
            ordered.push_back(process.Get());
        // A missing id sorts as an empty text.
        std::ranges::stable_sort(ordered, [](const Ptr<models::Process>& a, const Ptr<models::Process>& b) {
            return CompareText(a->Id().value_or(""), b->Id().value_or("")) < 0;
        });

        // With exactly one product, processes without a product of their own show that product,
        // and no extra product rows are needed.
        const bool single = productionProcess->Products().Count() == 1;
        const Ptr<models::Product> fallback = single ? productionProcess->Products()[0].Get() : Ptr<models::Product>();
        for (const Ptr<models::Process>& process : ordered) {
            // Only a process's own product marks a product as shown. With products A and B, a
            // named process and its individual copy for A, the rows are those two and then one for
            // B.
            for (auto& [product, shown] : products)
                if (process->Product() && product == process->Product())
                    shown = true;
            rows.push_back(std::make_shared<BulkSetting_ProductionProcess>(process, fallback));
        }
        if (!single)
            for (const auto& [product, shown] : products)
                if (!shown)
                    rows.push_back(std::make_shared<BulkSetting_ProductionProcess>(*productionProcess, product));
    }
    return rows;
}

// The next-process text is not touched here; the links and materials it describes need the other
// rows as well.
void ProcessRows::SetProcessParam(models::Process& process, const BulkSetting_ProductionProcess& row, bool keepName)
{
    // An emptied cell is written as 0, not as a missing value.
    const auto number = [](const QString& value) {
        if (value.isEmpty())
            return 0.0;
        const std::optional<double> read = ParseLocaleDouble(value);
        if (!read)
            throw FormatError("Not a number: " + value.toStdString());
        return *read;
    };
    // The missing name is what makes a process individual, so writing a name here would turn it
    // into a named one.
    if (!keepName)
        process.SetName(row.ProcessName.trimmed().toStdString());
    process.SetWorktime(number(row.WorkTime));
    process.SetSetup(number(row.SetupWork));
    // An empty cell is stored as no frequency at all, not as an empty text.
    process.SetFrequency(row.FrequencyWork.isEmpty() ? models::OptionalText() : row.FrequencyWork.toStdString());
    // Individual rows made from the document have empty `X` and `Y` cells, so 0 is written for
    // both.
    process.SetX(number(row.X));
    process.SetY(number(row.Y));
    bool isFinal = false;
    // An empty cell means not final; other text has to read as a truth value.
    if (!row.FinalProcess.isEmpty()) {
        const std::optional<bool> read = ParseBoolText(row.FinalProcess);
        if (!read)
            throw FormatError("Not a truth value: " + row.FinalProcess.toStdString());
        isFinal = *read;
    }
    process.SetIsFinal(isFinal);
}

// A short line leaves the fixed cells it does not reach unchanged. The next-process text is
// rebuilt in any case, so a line of ten cells empties it.
void ProcessRows::SetProcessValueFromText(BulkSetting_ProductionProcess& row, const QString& line)
{
    const QStringList given = cells(line);
    const std::vector<QString*> fixed = row.FixedTexts();
    const std::vector<CellBox*> boxes = row.FixedBoxes();
    for (std::size_t i = 0; i < fixed.size() && static_cast<int>(i) < given.size(); ++i) {
        *fixed[i] = given[static_cast<int>(i)];
        // The box pointer can be null; the row's text is then the only thing that changes.
        if (*boxes[i])
            (*boxes[i])->SetText(given[static_cast<int>(i)]);
    }
    QStringList groups;
    // Groups start after the ten fixed cells, and an incomplete last one is dropped. Of 24 cells,
    // the groups at 10 and 16 are read and the last two cells ignored. This also disposes of the
    // empty cell after a line's closing tab.
    for (int first = 10; first + 6 <= given.size(); first += 6) {
        const QStringList group = given.mid(first, 6);
        // Blank groups are mere column filling; keeping them would put groups without a
        // destination into the text.
        if (std::ranges::all_of(group, [](const QString& field) { return field.isEmpty(); }))
            continue;
        groups << group.join(QLatin1Char(','));
    }
    row.NextProcess = groups.join(QLatin1Char(':'));
    if (row.NextProcessTextBox)
        row.NextProcessTextBox->SetText(row.NextProcess);
    // The texts were set directly through pointers, so the change of each property is announced
    // here by its name.
    for (const char* name : {"Name", "Product", "ProcessName", "WorkTime", "SetupWork", "FrequencyWork", "X", "Y",
                             "FinalProcess", "Individual", "NextProcess"})
        row.OnPropertyChanged(QString::fromLatin1(name));
}

void ProcessRows::IndividualMaterialsClear(const std::vector<ProcessRow>& rows)
{
    for (const ProcessRow& row : rows) {
        if (!IsTrue(row->Individual) || row->ProcessName.isEmpty() || row->NextProcess.isEmpty())
            continue;
        QStringList groups = row->NextProcess.split(QLatin1Char(':'));
        // Collected first and applied after the loop, because `groups` is being walked while the
        // matches are sought.
        std::vector<std::pair<QString, QString>> replacements;
        for (const QString& group : groups) {
            const std::optional<CountedGroup> own = readGroup(group);
            if (!own)
                continue;
            std::optional<QString> replacement;
            for (const ProcessRow& other : rows) {
                // The other row has to read as false explicitly; an empty or unreadable flag does
                // not make it a named row here.
                if (other->ProcessName != row->ProcessName || !IsFalse(other->Individual) ||
                    other->NextProcess.isEmpty())
                    continue;
                for (const QString& candidate : other->NextProcess.split(QLatin1Char(':'))) {
                    const std::optional<CountedGroup> theirs = readGroup(candidate);
                    // Flow, process, part and both counts have to agree. If both rows have
                    // ",Weld,P1,Bolt,4,4", the individual row's group becomes ",Weld,,,,"; with 2
                    // taken in one of them it stays as it is.
                    if (theirs && theirs->flow == own->flow && theirs->process == own->process &&
                        theirs->part == own->part && theirs->produced == own->produced && theirs->taken == own->taken) {
                        const QStringList fields = group.split(QLatin1Char(','));
                        // Built from the row's own group, so it makes no difference which named
                        // row matched.
                        replacement = QStringList{fields[0].trimmed(), fields[1].trimmed(), {}, {}, {}, {}}.join(
                            QLatin1Char(','));
                        break;
                    }
                }
            }
            if (replacement &&
                std::ranges::find(replacements, group, &std::pair<QString, QString>::first) == replacements.end())
                replacements.emplace_back(group, *replacement);
        }
        if (replacements.empty())
            continue;
        // The groups that stay keep their order ahead of the new links: replacing the first of
        // three gives second, third, link.
        for (const auto& [group, replacement] : replacements) {
            groups.removeOne(group);
            groups << replacement;
        }
        row->NextProcess = groups.join(QLatin1Char(':'));
        row->OnPropertyChanged(QStringLiteral("NextProcess"));
    }
}

// For an individual process whose link has no materials of its own, the lines show the base
// process's materials instead. Only the copied text is filled in; the rows and the document stay
// as they are.
QStringList ProcessRows::CreateCopyProcessTexts(const std::vector<ProcessRow>& rows)
{
    QStringList lines{BulkSettingViewerTexts::ProcessHeader};
    int widest = 0;
    for (const ProcessRow& row : rows) {
        QString line;
        for (const QString* cell : row->FixedTexts())
            line += *cell + QLatin1Char('\t');
        int groups = 0;
        // Splitting an empty text gives one empty piece, so a row without links still counts one
        // group, and the header gets at least one set of destination columns.
        for (const QString& piece : row->NextProcess.split(QLatin1Char(':'))) {
            line += piece.split(QLatin1Char(',')).join(QLatin1Char('\t')) + QLatin1Char('\t');
            widest = std::max(widest, ++groups);
        }
        const Ptr<models::Process> process = row->ProjectProcess;
        const Ptr<models::Process> base = process && !named(*process) ? BaseProcessOf(*process) : nullptr;
        if (base) {
            for (const Ref<models::InOut>& output : process->Outputs()) {
                const Ptr<models::Process> destination = output->Destination();
                if (!destination || !destination->Parent())
                    continue;
                // The destination's copy for the same product, whose input from the base process
                // holds the counts taken.
                const Ptr<models::Process> counterpart =
                    individualOf(*destination->Parent(), process->Product(), destination->Id());
                Ptr<models::InOut> baseInput;
                if (counterpart)
                    for (const Ref<models::InOut>& input : counterpart->Inputs())
                        if (!baseInput && input->Destination() == base)
                            baseInput = input.Get();
                // Materials at either end mean that the individual process has values of its own,
                // which must not be covered by those of the base.
                if (!output->Materials().IsEmpty() || (baseInput && !baseInput->Materials().IsEmpty()))
                    continue;
                Ptr<models::InOut> baseOutput;
                for (const Ref<models::InOut>& candidate : base->Outputs())
                    if (!baseOutput && candidate->Destination() == destination)
                        baseOutput = candidate.Get();
                if (!baseOutput)
                    continue;
                const QString flow =
                    destination->Parent() == base->Parent() ? QString() : nameOf(destination->Parent());
                const QString target = TextOf(destination->Name());
                for (const Ref<models::Material>& material : baseOutput->Materials()) {
                    const Ptr<models::Part> part = material->Part();
                    // Only materials with a part are taken over from the base process.
                    if (!part)
                        continue;
                    QString group;
                    for (const QString& field : {flow, target, TextOf(part->Id()), TextOf(part->Name()),
                                                 countText(material->Production()), countText(material->Quantity())})
                        group += field + QLatin1Char('\t');
                    // This is the bare link as it stands in the line: flow, target and four empty
                    // fields, each closed by a tab. The first material takes its place. A second
                    // one no longer finds it and is appended as a further group, which may widen
                    // the header.
                    const QString key = flow + QLatin1Char('\t') + target + QStringLiteral("\t\t\t\t\t");
                    if (line.contains(key)) {
                        line.replace(key, group);
                    } else {
                        line += group;
                        widest = std::max(widest, ++groups);
                    }
                }
            }
        }
        lines << line;
    }
    // The header can be finished only now, when the largest number of groups is known. Each group
    // takes six numbered columns, counted from 1.
    for (int n = 1; n <= widest; ++n)
        for (const char* column : {"Dest%1-ProductionProcessName", "Dest%1-ProcessName", "Dest%1-PartID",
                                   "Dest%1-PartName", "Dest%1-PartOutputCount", "Dest%1-PartInputCount"})
            lines[0] += QString::fromLatin1(column).arg(n) + QLatin1Char('\t');
    return lines;
}

// Individual lines are set aside first and written out beneath the named line they belong to, not
// in row order.
QString ProcessRows::AddAllProductIndividualText(const std::vector<ProcessRow>& rows)
{
    const QStringList lines = CreateCopyProcessTexts(rows);
    QStringList output{BulkSettingViewerTexts::AddIndividualProcessColumnName + QLatin1Char('\t') + lines[0]};
    std::vector<QStringList> namedLines;
    std::vector<QStringList> individualLines;
    for (int at = 1; at < lines.size(); ++at) {
        const QStringList split = cells(lines[at]);
        // The cells are addressed up to index 9 below, so ten are required.
        if (split.size() < 10)
            continue;
        (IsTrue(split[9]) ? individualLines : namedLines).push_back(split);
    }
    const QString marked = QStringLiteral("TRUE\t");
    for (const QStringList& line : namedLines) {
        output << marked + line.join(QLatin1Char('\t'));
        // A line without a process name stands for a product alone and has no individual
        // processes.
        if (line[2].isEmpty())
            continue;
        // The lines are plain text, so the row is sought again to reach the production process and
        // its list of products.
        const auto row = std::ranges::find_if(rows, [&](const ProcessRow& candidate) {
            return candidate->Name == line[0] && candidate->ProcessName == line[2] && IsFalse(candidate->Individual);
        });
        if (row == rows.end() || !(*row)->ProjectProcess || !(*row)->ProjectProcess->Parent())
            continue;
        const models::ProductionProcess& productionProcess = *(*row)->ProjectProcess->Parent();
        // Individual lines are offered only where there are at least two products to tell apart.
        if (productionProcess.Products().Count() < 2)
            continue;
        for (const Ref<models::Product>& product : productionProcess.Products()) {
            const QString productName = TextOf(product->Name());
            // Production process, product and process name together identify an individual line.
            const auto individual = std::ranges::find_if(individualLines, [&](const QStringList& candidate) {
                return candidate[0] == line[0] && candidate[1] == productName && candidate[2] == line[2];
            });
            if (individual != individualLines.end()) {
                output << marked + individual->join(QLatin1Char('\t'));
                continue;
            }
            // The template keeps the named line's times, frequency and groups and changes only the
            // product, the flag and the two cells that individual rows leave empty. With products
            // A and B and a line for A only, the output is the named line, A marked "TRUE" and B
            // marked "FALSE".
            QStringList generated = line;
            generated[1] = productName;
            generated[6].clear();
            generated[7].clear();
            generated[9] = QStringLiteral("True");
            output << QStringLiteral("FALSE\t") + generated.join(QLatin1Char('\t'));
        }
    }
    return output.join(QStringLiteral("\r\n"));
}

} // namespace quorvik::app
