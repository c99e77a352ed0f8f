/*
 * Builds the rows of the parts grid and the columns and texts that show them. GetPartsData makes
 * one row per material of the base processes' lines and one item per shown product, asking
 * GetIndividualProcessParts for the product's own material. PartsColumns and PartsRecords then
 * describe the grid, joined by binding names that end in the product's position among those shown,
 * so both must be used with the same product filter. The column tags lead back from a cell to its
 * item through PartsValueKey and GetPartsItem, which editing relies on.
 */
#include "app/production/subdialog/product_individual_rows.h"

#include "app/controls/document_text.h"
#include "app/controls/texts.h"
#include "app/production/subdialog/individual_processes.h"

namespace quorvik::app {

using IndividualProcesses::HasPart;
using IndividualProcesses::IsIndividual;

namespace {

// An unset amount gives an empty cell, while an amount of zero is shown as 0.
QString amountText(std::optional<int> amount)
{
    return amount ? QString::number(*amount) : QString();
}

} // namespace

// Rebuilds PartsDataList from the project. The list is cleared before the process is checked, so
// without a production process no old rows remain.
void ProductIndividualRows::GetPartsData(const QString& productFilter, const QString& partsFilter,
                                         const QString& processFilter)
{
    PartsDataList.clear();
    if (!MyProductionProcess)
        return;
    const auto addRows = [&](const Ref<models::Process>& process, const models::InOut& line, DirectionType direction) {
        for (int i = 0; i < line.Materials().Count(); ++i) {
            const Ref<models::Material>& material = line.Materials()[i];
            // A material is left out only if it has a part whose name fails the filter. Materials
            // without a part stay, and so do outputs whose part has an empty name, whatever the
            // filter says.
            if (material->Part() && !PassesFilter(TextOf(material->Part()->Name()), partsFilter) &&
                (direction == DirectionType::In || !TextOf(material->Part()->Name()).isEmpty()))
                continue;
            auto row = std::make_shared<PartsData>();
            row->Process = process;
            row->DirectionType = direction;
            row->Destination = line.Destination();
            row->Parent = line.Parent();
            row->DefaultItem = std::make_shared<PartsItem>();
            // The row owns its items while an item only refers back to the row, which must be
            // locked before use.
            row->DefaultItem->Parent = row;
            row->DefaultItem->MaterialIndex = i;
            row->DefaultItem->Material = material;
            for (const Ref<models::Product>& product : MyProductionProcess->Products()) {
                if (!PassesFilter(TextOf(product->Name()), productFilter))
                    continue;
                auto item = std::make_shared<PartsItem>();
                item->Parent = row;
                item->Product = product;
                item->MaterialIndex = i;
                // The last argument marks an output without a part as final, so that it is matched
                // only with a product's material that has no part either.
                const auto [own, otherProcess] =
                    GetIndividualProcessParts(process->Id(), *product, line.Destination(), direction, i,
                                              direction == DirectionType::Out && !material->Part());
                // DefaultItem is set only when the product has a value of its own, and so tells
                // own values from inherited ones. Otherwise the item shows the base's material
                // itself, which must not be changed through the item.
                if (own) {
                    item->DefaultItem = row->DefaultItem;
                    item->Material = own;
                    item->OtherProcess = otherProcess;
                } else {
                    item->Material = material;
                }
                row->PartsItems.push_back(item);
            }
            PartsDataList.push_back(row);
        }
    };
    // Variants get no rows of their own; their values appear in the product columns of their base
    // process. Outputs are listed before inputs.
    for (const Ref<models::Process>& process : MyProductionProcess->Processes()) {
        if (IsIndividual(*process) || !PassesFilter(TextOf(process->Name()), processFilter))
            continue;
        for (const Ref<models::InOut>& output : process->Outputs())
            addRows(process, *output, DirectionType::Out);
        for (const Ref<models::InOut>& input : process->Inputs())
            addRows(process, *input, DirectionType::In);
    }
}

// Finds the product's own material for a base line and index, or null if it has none. The flag is
// true when the material comes from the receiving process's input instead of the variant of the
// process itself; editing, resetting and the choice of amount all depend on it.
std::pair<Ref<models::Material>, bool>
ProductIndividualRows::GetIndividualProcessParts(const models::OptionalText& processId, const models::Product& product,
                                                 Ptr<models::Process> destination, DirectionType direction,
                                                 int materialIndex, bool isFinal) const
{
    const auto materialAt = [&](const models::InOut& line) {
        return line.Materials().Count() > materialIndex ? line.Materials()[materialIndex] : Ref<models::Material>();
    };
    // An output to another process can be overridden at either end. The variant of the sending
    // process is asked first, so its output wins if both ends hold a value; the receiver's variant
    // counts only when the sender's gives no match.
    if (direction == DirectionType::Out && destination) {
        if (const Ref<models::Process> own = GetIndividualProcess(processId, product)) {
            for (const Ref<models::InOut>& output : own->Outputs()) {
                if (!output->Destination() || output->Destination()->Id() != destination->Id())
                    continue;
                const Ref<models::Material> material = materialAt(*output);
                if (material && (!isFinal || !material->Part()))
                    return {material, false};
            }
        }
        if (const Ref<models::Process> receiver = GetIndividualProcess(destination->Id(), product)) {
            for (const Ref<models::InOut>& input : receiver->Inputs()) {
                if (!input->Destination() || input->Destination()->Id() != processId)
                    continue;
                if (const Ref<models::Material> material = materialAt(*input))
                    return {material, true};
            }
        }
        return {};
    }
    // Inputs, and outputs without a destination, can only be held by the process's own variant. A
    // variant has the same id as its base, so it is told apart by IsIndividual and by its
    // product's name.
    for (const Ref<models::Process>& process : MyProductionProcess->Processes()) {
        if (process->Id() != processId || !IsIndividual(*process) || process->Product()->Name() != product.Name())
            continue;
        const bool isInput = direction == DirectionType::In;
        for (const Ref<models::InOut>& line : isInput ? process->Inputs() : process->Outputs()) {
            if (line->Destination() != destination)
                continue;
            const Ref<models::Material> material = materialAt(*line);
            // An input matches with or without a part. An output must agree with the base on
            // having one, or a final output could be taken for a part with the same destination.
            if (material && (isInput || isFinal == !material->Part()))
                return {material, false};
        }
    }
    return {};
}

// Five fixed columns come first, then an id, a name and a quantity column for each product that
// passes the filter. Without a production process only the fixed ones are returned.
std::vector<VariantColumn> ProductIndividualRows::PartsColumns(const QString& productFilter) const
{
    const QString id = Texts::Get("ProductIndividualDialog__Parts_Col_Id");
    const QString name = Texts::Get("ProductIndividualDialog__Parts_Col_Name");
    const QString quantity = Texts::Get("ProductIndividualDialog__Parts_Col_Quantity");
    const QString byDefault = Texts::Get("ProductIndividualDialog__Parts_Col_Default") + QLatin1Char('\n');
    std::vector<VariantColumn> columns{
        {Texts::Get("ProductIndividualDialog__Parts_Col_Process"), QStringLiteral("ProcessName"),
         TAG_KEY_PARTS_PROCESSNAME, false},
        {Texts::Get("ProductIndividualDialog__Parts_Col_Output"), QStringLiteral("DestinationName"),
         TAG_KEY_PARTS_OUTPUT, false},
        {byDefault + id, QStringLiteral("Default_Id"), TAG_KEY_PARTS_DEFAULT_ID, false},
        {byDefault + name, QStringLiteral("Default_Name"), TAG_KEY_PARTS_DEFAULT_NAME, false},
        {byDefault + quantity, QStringLiteral("Default_Quantity"), TAG_KEY_PARTS_DEFAULT_QUANTITY, false},
    };
    if (!MyProductionProcess)
        return columns;
    int number = 0;
    for (const Ref<models::Product>& product : MyProductionProcess->Products()) {
        const QString productName = TextOf(product->Name());
        if (!PassesFilter(productName, productFilter))
            continue;
        const QString escaped = EscapedName(product->Name());
        // The number counts shown products only, to agree with the item index in PartsRecords. If
        // the filter hides the first of three products, the second gets 0 and the third 1. The tag
        // carries the escaped name without the number.
        const QString suffix = escaped + QString::number(number++);
        const QString header = productName + QLatin1Char('\n');
        columns.push_back({header + id, QStringLiteral("Value_Id_") + suffix,
                           TAG_KEY_PARTS_VALUE_ID + QLatin1Char('_') + escaped, true});
        columns.push_back({header + name, QStringLiteral("Value_Name_") + suffix,
                           TAG_KEY_PARTS_VALUE_NAME + QLatin1Char('_') + escaped, true});
        columns.push_back({header + quantity, QStringLiteral("Value_Quantity_") + suffix,
                           TAG_KEY_PARTS_VALUE_QUANTITY + QLatin1Char('_') + escaped, true});
    }
    return columns;
}

// Turns the rows into texts keyed by the binding names of PartsColumns. A material without a part
// leaves its id and name empty but can still show an amount.
std::vector<VariantRecord> ProductIndividualRows::PartsRecords() const
{
    std::vector<VariantRecord> records;
    for (const std::shared_ptr<PartsData>& row : PartsDataList) {
        const auto partTexts = [](const Ref<models::Material>& material) -> std::pair<QString, QString> {
            if (!HasPart(material))
                return {};
            return {TextOf(material->Part()->Id()), TextOf(material->Part()->Name())};
        };
        VariantRecord record{{QStringLiteral("ProcessName"), row->ProcessName()},
                             {QStringLiteral("DestinationName"), row->DestinationName()}};
        const Ref<models::Material>& base = row->DefaultItem->Material;
        const auto [baseId, baseName] = partTexts(base);
        const bool isOut = row->DirectionType == DirectionType::Out;
        record.emplace_back(QStringLiteral("Default_Id"), baseId);
        record.emplace_back(QStringLiteral("Default_Name"), baseName);
        record.emplace_back(QStringLiteral("Default_Quantity"),
                            base ? amountText(isOut ? base->Production() : base->Quantity()) : QString());
        for (std::size_t n = 0; n < row->PartsItems.size(); ++n) {
            const PartsItem& item = *row->PartsItems[n];
            const QString suffix = EscapedName(item.Product->Name()) + QString::number(n);
            const auto [id, name] = partTexts(item.Material);
            // Own outputs show Production. Inputs, and outputs whose value sits in the receiving
            // process, show Quantity, because the material there is an input.
            const bool production = isOut && (!row->Destination || !item.OtherProcess);
            record.emplace_back(QStringLiteral("Value_Id_") + suffix, id);
            record.emplace_back(QStringLiteral("Value_Name_") + suffix, name);
            record.emplace_back(QStringLiteral("Value_Quantity_") + suffix,
                                item.Material
                                    ? amountText(production ? item.Material->Production() : item.Material->Quantity())
                                    : QString());
        }
        records.push_back(std::move(record));
    }
    return records;
}

// Returns the value key contained in the tag, or an empty text if there is none, which callers
// take as a cell that holds no product value.
QString ProductIndividualRows::PartsValueKey(const QString& tag)
{
    for (const QString& key : {TAG_KEY_PARTS_VALUE_ID, TAG_KEY_PARTS_VALUE_NAME, TAG_KEY_PARTS_VALUE_QUANTITY})
        if (tag.contains(key))
            return key;
    return {};
}

// Finds a cell's item by comparing escaped names, since the tag does not hold the plain one. The
// key must be the one PartsValueKey found in this tag, as its length decides where the name
// starts.
std::shared_ptr<PartsItem> ProductIndividualRows::GetPartsItem(int row, const QString& tag, const QString& key) const
{
    if (key.isEmpty() || !tag.contains(key) || row < 0 || row >= static_cast<int>(PartsDataList.size()))
        return {};
    const QString escaped = tag.mid(key.size() + 1);
    for (const std::shared_ptr<PartsItem>& item : PartsDataList[row]->PartsItems)
        if (item->Product && EscapedName(item->Product->Name()) == escaped)
            return item;
    return {};
}

// The base's columns have no value key, so they find no item and stay read-only. A quantity can be
// typed even where the material has no part.
bool ProductIndividualRows::IsPartsCellEditable(int row, const QString& tag) const
{
    if (tag == TAG_KEY_PARTS_PROCESSNAME || tag == TAG_KEY_PARTS_OUTPUT)
        return false;
    const QString key = PartsValueKey(tag);
    const std::shared_ptr<PartsItem> item = GetPartsItem(row, tag, key);
    if (!item)
        return false;
    if (key == TAG_KEY_PARTS_VALUE_QUANTITY)
        return true;
    // A product's own part has no id to change, and its name is the product's.
    return HasPart(item->Material) && item->Material->Part()->Id();
}
} // namespace quorvik::app
