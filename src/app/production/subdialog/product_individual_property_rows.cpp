/*
 * Builds the rows of the property grid and writes or resets a product's work time, setup time or
 * frequency. GetPropertyData pairs each base process with the shown products, and PropertyColumns
 * and PropertyRecords turn that into a grid, so both must use the same product filter.
 * SetPropertyValue stores a typed value in the product's variant process, adding one if needed,
 * and SetPropertyDefault takes the base's value back. Both remove a variant that no longer differs
 * from its base. Neither rebuilds PropertyDataList, so the rows show a change only after
 * GetPropertyData has run again.
 */
#include "app/production/subdialog/product_individual_rows.h"

#include "app/controls/document_text.h"
#include "app/controls/input_text.h"
#include "app/controls/texts.h"
#include "app/production/subdialog/individual_processes.h"

namespace quorvik::app {

using IndividualProcesses::HasOwnName;
using IndividualProcesses::IsIndividual;

// The process passed in is the one the values are read from: the variant if the product has one,
// otherwise the base. A null default item marks a value that is inherited or is the base's own.
std::shared_ptr<PropertyItem> ProductIndividualRows::MakePropertyItem(std::shared_ptr<PropertyItem> defaultItem,
                                                                      Ptr<models::Product> product,
                                                                      Ref<models::Process> process, int type)
{
    auto item = std::make_shared<PropertyItem>();
    item->Parent = process;
    item->DefaultItem = std::move(defaultItem);
    item->Product = product;
    item->PropertyType = type;
    item->Worktime = process->Worktime();
    item->Setup = process->Setup();
    item->Frequency = process->Frequency();
    return item;
}

// Rebuilds PropertyDataList with one row per base process that passes the filter. The type does
// not select the rows; it is only handed to the items.
void ProductIndividualRows::GetPropertyData(const QString& productFilter, int type, const QString& processFilter)
{
    PropertyDataList.clear();
    if (!MyProductionProcess)
        return;
    for (const Ref<models::Process>& process : MyProductionProcess->Processes()) {
        if (IsIndividual(*process) || !PassesFilter(TextOf(process->Name()), processFilter))
            continue;
        auto row = std::make_shared<PropertyData>();
        row->Process = process;
        row->DefaultItem = MakePropertyItem(nullptr, nullptr, process, type);
        for (const Ref<models::Product>& product : MyProductionProcess->Products()) {
            if (!PassesFilter(TextOf(product->Name()), productFilter))
                continue;
            // A product with a variant gets the row's default item to fall back on, even if this
            // particular value equals the base's. A product without one shows the base's values
            // and has nothing to reset.
            if (const Ref<models::Process> individual = GetIndividualProcess(process->Id(), *product))
                row->PropertyItems.push_back(MakePropertyItem(row->DefaultItem, product, individual, type));
            else
                row->PropertyItems.push_back(MakePropertyItem(nullptr, product, process, type));
        }
        PropertyDataList.push_back(row);
    }
}

// A number outside the three known types gives an empty label.
QString ProductIndividualRows::GetPropertyTypeLabel(int type)
{
    switch (static_cast<PropertyType>(type)) {
    case PropertyType::WORKTIME:
        return Texts::Get("ProductIndividualDialog__Property_WorkTime");
    case PropertyType::SETUPTIME:
        return Texts::Get("ProductIndividualDialog__Property_Setup");
    case PropertyType::FREQUENCY:
        return Texts::Get("ProductIndividualDialog__Property_Frequency");
    }
    return {};
}

// The tag holds the product's plain name, not the escaped one used in the parts grid, and
// PropertyItemAt compares it in the same form.
std::vector<VariantColumn> ProductIndividualRows::PropertyColumns(const QString& productFilter, int type) const
{
    const QString label = GetPropertyTypeLabel(type);
    std::vector<VariantColumn> columns{
        {Texts::Get("ProductIndividualDialog__Property_Col_Process"), QStringLiteral("ProcessName"),
         TAG_KEY_PROPERTY_PROCESSNAME, false},
        {Texts::Get("ProductIndividualDialog__Property_Col_Default") + QLatin1Char('\n') + label,
         QStringLiteral("DefaultValue"), TAG_KEY_PROPERTY_DEFAULT, false},
    };
    if (!MyProductionProcess)
        return columns;
    int number = 0;
    for (const Ref<models::Product>& product : MyProductionProcess->Products()) {
        const QString name = TextOf(product->Name());
        if (!PassesFilter(name, productFilter))
            continue;
        // The number counts only products that pass the filter, so that PropertyValue0 is the
        // first one shown and matches the item index in PropertyRecords.
        columns.push_back({name + QLatin1Char('\n') + label, QStringLiteral("PropertyValue%1").arg(number++),
                           TAG_KEY_PROPERTY_VALUE + QLatin1Char('_') + name, true});
    }
    return columns;
}

std::vector<VariantRecord> ProductIndividualRows::PropertyRecords() const
{
    std::vector<VariantRecord> records;
    for (const std::shared_ptr<PropertyData>& row : PropertyDataList) {
        VariantRecord record{{QStringLiteral("ProcessName"), row->ProcessName()},
                             {QStringLiteral("DefaultValue"), row->DefaultItem->Value()}};
        for (std::size_t i = 0; i < row->PropertyItems.size(); ++i)
            record.emplace_back(QStringLiteral("PropertyValue%1").arg(i), row->PropertyItems[i]->Value());
        records.push_back(std::move(record));
    }
    return records;
}

// Returns null for the process and default columns and for rows out of range. If two products have
// the same name, the first one is found.
std::shared_ptr<PropertyItem> ProductIndividualRows::PropertyItemAt(int row, const QString& tag) const
{
    if (!tag.contains(TAG_KEY_PROPERTY_VALUE) || row < 0 || row >= static_cast<int>(PropertyDataList.size()))
        return {};
    const QString productName = tag.mid(TAG_KEY_PROPERTY_VALUE.size() + 1);
    for (const std::shared_ptr<PropertyItem>& item : PropertyDataList[row]->PropertyItems)
        if (item->Product && TextOf(item->Product->Name()) == productName)
            return item;
    return {};
}

// Returns true once a value was stored, even if the variant is then removed because it equals the
// base.
bool ProductIndividualRows::SetPropertyValue(int row, const QString& tag, const QString& value, int type)
{
    const std::shared_ptr<PropertyItem> item = PropertyItemAt(row, tag);
    if (!item || !inProject())
        return false;
    // The row's process is used here because the item's parent may already be the variant, and a
    // new variant must be made from the base.
    const Ref<models::Process>& process = PropertyDataList[row]->Process;
    const QString productName = TextOf(item->Product->Name());
    // The process serves as a base only if it has its own name, belongs to no product and is still
    // in the project. Otherwise an existing variant can still be changed, but no new one is added
    // and none is removed as equal.
    const Ref<models::Process> defaultProcess =
        HasOwnName(*process) && !process->Product() && MyProductionProcess->Processes().Contains(process)
            ? process
            : Ref<models::Process>();
    Ref<models::Process> individual = individualOf(*process, productName, true);
    // Remembers whether the variant was added by this call, since only then may a rejected value
    // remove it.
    bool created = false;
    if (!individual) {
        if (!defaultProcess)
            return false;
        individual = addIndividual(*defaultProcess, item->Product);
        if (!individual)
            return false;
        created = true;
    }

    bool written = false;
    switch (static_cast<PropertyType>(type)) {
    case PropertyType::WORKTIME:
    case PropertyType::SETUPTIME:
        // Empty or unreadable text stores nothing and leaves the flag false, so the old value
        // stays.
        if (const std::optional<double> number = value.isEmpty() ? std::nullopt : ParseLocaleDouble(value)) {
            if (type == static_cast<int>(PropertyType::WORKTIME))
                individual->SetWorktime(*number);
            else
                individual->SetSetup(*number);
            written = true;
        }
        break;
    case PropertyType::FREQUENCY:
        // The frequency must read as a whole number but is stored as the typed text, not as the
        // parsed number.
        if (!value.isEmpty() && ParseLocaleInt(value)) {
            individual->SetFrequency(value.toStdString());
            written = true;
        }
        break;
    default:
        break;
    }
    if (!written) {
        if (created)
            removeProcess(individual);
        return false;
    }
    // Typing the base's value ends the override. With a base work time of 10 and a variant that
    // differs only by its 12, entering 10 removes the variant.
    if (defaultProcess && IsDefaultProcess(*individual, *defaultProcess))
        removeProcess(individual);
    return true;
}

// Resets one property and keeps the variant's others. An item without a default item is refused,
// as its product has no variant to change. The item's parent is the variant here, so the base is
// looked up from it.
bool ProductIndividualRows::SetPropertyDefault(const PropertyItem& item, int type)
{
    if (!inProject() || !item.Parent || !item.Product || !item.DefaultItem)
        return false;
    const Ref<models::Process> defaultProcess = defaultOf(*item.Parent);
    const Ref<models::Process> individual = individualOf(*item.Parent, TextOf(item.Product->Name()), true);
    if (!defaultProcess || !individual || type < 0)
        return false;
    switch (static_cast<PropertyType>(type)) {
    case PropertyType::WORKTIME:
        individual->SetWorktime(item.DefaultItem->Worktime);
        break;
    case PropertyType::SETUPTIME:
        individual->SetSetup(item.DefaultItem->Setup);
        break;
    case PropertyType::FREQUENCY:
        individual->SetFrequency(item.DefaultItem->Frequency);
        break;
    }
    // The variant stays as long as another value still sets it apart from the base.
    if (IsDefaultProcess(*individual, *defaultProcess))
        removeProcess(individual);
    return true;
}
} // namespace quorvik::app
