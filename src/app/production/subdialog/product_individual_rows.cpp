#include "app/production/subdialog/product_individual_rows.h"

#include "app/controls/document_text.h"
#include "app/controls/input_text.h"
#include "app/controls/texts.h"
#include "models/document/processes/part_registration.h"

#include <QRegularExpression>

#include <algorithm>
#include <functional>

namespace quorvik::app {
namespace {

bool hasOwnName(const models::Process& process)
{
    return process.Name() && !process.Name()->empty();
}

bool isIndividual(const models::Process& process)
{
    return !hasOwnName(process) && process.Product();
}

/// The finished product's line: one material, and that without a part.
bool isFinalType(const models::InOut& line)
{
    return line.Materials().Count() == 1 && !line.Materials()[0]->Part();
}

bool hasPart(const Ref<models::Material>& material)
{
    return material && material->Part();
}

Ref<models::InOut> firstLine(const models::ObjectList<models::InOut>& lines,
                             const std::function<bool(const models::InOut&)>& matches)
{
    return lines.FindIf([&](const Ref<models::InOut>& line) { return matches(*line); });
}

QString amountText(std::optional<int> amount)
{
    return amount ? QString::number(*amount) : QString();
}

} // namespace

QString PropertyItem::Value() const
{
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
    if (DefaultItem && !hasPart(DefaultItem->Material))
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
    return QString::fromLatin1(TextOf(name).toUtf8().toPercentEncoding());
}

Ref<models::Process> ProductIndividualRows::GetIndividualProcess(const models::OptionalText& id,
                                                                 const models::Product& product) const
{
    if (!MyProductionProcess)
        return {};
    return MyProductionProcess->Processes().FindIf([&](const Ref<models::Process>& process) {
        return process->Id() == id && isIndividual(*process) && process->Product()->Name() == product.Name();
    });
}

Ref<models::Process> ProductIndividualRows::individualOf(const models::Process& process, const QString& productKey,
                                                         bool byName) const
{
    const models::OptionalText id = process.Id();
    return MyProductionProcess->Processes().FindIf([&](const Ref<models::Process>& candidate) {
        if (candidate->Id() != id || !isIndividual(*candidate))
            return false;
        const models::OptionalText& name = candidate->Product()->Name();
        return byName ? TextOf(name) == productKey : EscapedName(name) == productKey;
    });
}

Ref<models::Process> ProductIndividualRows::defaultOf(const models::Process& process) const
{
    const models::OptionalText id = process.Id();
    return MyProductionProcess->Processes().FindIf([&](const Ref<models::Process>& candidate) {
        return candidate->Id() == id && hasOwnName(*candidate) && !candidate->Product();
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

Ref<models::Process> ProductIndividualRows::addIndividual(models::Process& defaultProcess,
                                                          const Ptr<models::Product>& product) const
{
    // The rows may still show a product that has left the production process since they were built.
    if (!product || !MyProductionProcess->Products().Contains(product))
        return {};
    return InitMaterialsForNewProcess(defaultProcess, defaultProcess.Add(product));
}

// ---- Property tab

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

void ProductIndividualRows::GetPropertyData(const QString& productFilter, int type, const QString& processFilter)
{
    PropertyDataList.clear();
    if (!MyProductionProcess)
        return;
    for (const Ref<models::Process>& process : MyProductionProcess->Processes()) {
        if (isIndividual(*process) || !PassesFilter(TextOf(process->Name()), processFilter))
            continue;
        auto row = std::make_shared<PropertyData>();
        row->Process = process;
        row->DefaultItem = MakePropertyItem(nullptr, nullptr, process, type);
        for (const Ref<models::Product>& product : MyProductionProcess->Products()) {
            if (!PassesFilter(TextOf(product->Name()), productFilter))
                continue;
            if (const Ref<models::Process> individual = GetIndividualProcess(process->Id(), *product))
                row->PropertyItems.push_back(MakePropertyItem(row->DefaultItem, product, individual, type));
            else
                row->PropertyItems.push_back(MakePropertyItem(nullptr, product, process, type));
        }
        PropertyDataList.push_back(row);
    }
}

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

bool ProductIndividualRows::SetPropertyValue(int row, const QString& tag, const QString& value, int type)
{
    const std::shared_ptr<PropertyItem> item = PropertyItemAt(row, tag);
    if (!item || !inProject())
        return false;
    const Ref<models::Process>& process = PropertyDataList[row]->Process;
    const QString productName = TextOf(item->Product->Name());
    const Ref<models::Process> defaultProcess =
        hasOwnName(*process) && !process->Product() && MyProductionProcess->Processes().Contains(process)
            ? process
            : Ref<models::Process>();
    Ref<models::Process> individual = individualOf(*process, productName, true);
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
        if (const std::optional<double> number = value.isEmpty() ? std::nullopt : ParseLocaleDouble(value)) {
            if (type == static_cast<int>(PropertyType::WORKTIME))
                individual->SetWorktime(*number);
            else
                individual->SetSetup(*number);
            written = true;
        }
        break;
    case PropertyType::FREQUENCY:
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
    if (defaultProcess && IsDefaultProcess(*individual, *defaultProcess))
        removeProcess(individual);
    return true;
}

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
    if (IsDefaultProcess(*individual, *defaultProcess))
        removeProcess(individual);
    return true;
}

// ---- Shared by both tabs

Ref<models::Process> ProductIndividualRows::InitMaterialsForNewProcess(models::Process& defaultProcess,
                                                                       Ref<models::Process> individualProcess) const
{
    models::Process& individual = *individualProcess;
    individual.SetSetup(defaultProcess.Setup());
    individual.SetWorktime(defaultProcess.Worktime());
    individual.SetFrequency(defaultProcess.Frequency());

    // The copies keep the base's numbers, so that a variant made for another value takes as many parts as before.
    const auto fill = [](models::InOut& line, const Ref<models::InOut>& source) {
        if (!source)
            return;
        for (const Ref<models::Material>& material : source->Materials())
            line.Materials().Add(material->Clone());
    };

    for (const Ref<models::InOut>& input : individual.Inputs()) {
        const Ptr<models::Process> supplier = input->Destination();
        if (!supplier)
            continue;
        input->Materials().Clear();
        Ref<models::InOut> source = firstLine(
            defaultProcess.Inputs(), [&](const models::InOut& line) { return line.Destination() == supplier; });
        if (!source) {
            Ref<models::Process> from = individualOf(*supplier, TextOf(individual.Product()->Name()), true);
            if (!from)
                from = MyProductionProcess->Processes().FindIf([&](const Ref<models::Process>& process) {
                    return process->Id() == supplier->Id() && process->Name() == supplier->Name() &&
                           !process->Product();
                });
            if (from)
                source = firstLine(from->Outputs(), [&](const models::InOut& line) {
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
        fill(*output, firstLine(defaultProcess.Outputs(),
                                [&](const models::InOut& line) { return line.Destination() == receiver; }));
    }
    return individualProcess;
}

namespace {

/// Whether a variant's line takes or gives the same parts as the base's line, by the amount that counts for it.
bool sameMaterials(const models::InOut& individual, const models::InOut& base, bool isOutput)
{
    if (individual.Materials().Count() != base.Materials().Count())
        return false;
    for (int i = 0; i < individual.Materials().Count(); ++i) {
        const models::Material& mine = *individual.Materials()[i];
        const models::Material& theirs = *base.Materials()[i];
        if (mine.Part() && theirs.Part() && mine.Part() != theirs.Part())
            return false;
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
        if (line->Materials().IsEmpty())
            continue;
        const Ref<models::InOut> counterpart = firstLine(base, [&](const models::InOut& other) {
            return other.Destination() == line->Destination() && !isFinalType(other);
        });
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
    if (individualProcess.Frequency() && defaultProcess.Frequency() &&
        *individualProcess.Frequency() != *defaultProcess.Frequency())
        return false;
    return sameLines(individualProcess.Inputs(), defaultProcess.Inputs(), false) &&
           sameLines(individualProcess.Outputs(), defaultProcess.Outputs(), true);
}

// ---- Parts tab

void ProductIndividualRows::GetPartsData(const QString& productFilter, const QString& partsFilter,
                                         const QString& processFilter)
{
    PartsDataList.clear();
    if (!MyProductionProcess)
        return;
    const auto addRows = [&](const Ref<models::Process>& process, const models::InOut& line, DirectionType direction) {
        for (int i = 0; i < line.Materials().Count(); ++i) {
            const Ref<models::Material>& material = line.Materials()[i];
            if (material->Part() && !PassesFilter(TextOf(material->Part()->Name()), partsFilter) &&
                (direction == DirectionType::In || !TextOf(material->Part()->Name()).isEmpty()))
                continue;
            auto row = std::make_shared<PartsData>();
            row->Process = process;
            row->DirectionType = direction;
            row->Destination = line.Destination();
            row->Parent = line.Parent();
            row->DefaultItem = std::make_shared<PartsItem>();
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
                const auto [own, otherProcess] =
                    GetIndividualProcessParts(process->Id(), *product, line.Destination(), direction, i,
                                              direction == DirectionType::Out && !material->Part());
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
    for (const Ref<models::Process>& process : MyProductionProcess->Processes()) {
        if (isIndividual(*process) || !PassesFilter(TextOf(process->Name()), processFilter))
            continue;
        for (const Ref<models::InOut>& output : process->Outputs())
            addRows(process, *output, DirectionType::Out);
        for (const Ref<models::InOut>& input : process->Inputs())
            addRows(process, *input, DirectionType::In);
    }
}

std::pair<Ref<models::Material>, bool>
ProductIndividualRows::GetIndividualProcessParts(const models::OptionalText& processId, const models::Product& product,
                                                 Ptr<models::Process> destination, DirectionType direction,
                                                 int materialIndex, bool isFinal) const
{
    const auto materialAt = [&](const models::InOut& line) {
        return line.Materials().Count() > materialIndex ? line.Materials()[materialIndex] : Ref<models::Material>();
    };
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
    for (const Ref<models::Process>& process : MyProductionProcess->Processes()) {
        if (process->Id() != processId || !isIndividual(*process) || process->Product()->Name() != product.Name())
            continue;
        const bool isInput = direction == DirectionType::In;
        for (const Ref<models::InOut>& line : isInput ? process->Inputs() : process->Outputs()) {
            if (line->Destination() != destination)
                continue;
            const Ref<models::Material> material = materialAt(*line);
            if (material && (isInput || isFinal == !material->Part()))
                return {material, false};
        }
    }
    return {};
}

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

std::vector<VariantRecord> ProductIndividualRows::PartsRecords() const
{
    std::vector<VariantRecord> records;
    for (const std::shared_ptr<PartsData>& row : PartsDataList) {
        const auto partTexts = [](const Ref<models::Material>& material) -> std::pair<QString, QString> {
            if (!hasPart(material))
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

QString ProductIndividualRows::PartsValueKey(const QString& tag)
{
    for (const QString& key : {TAG_KEY_PARTS_VALUE_ID, TAG_KEY_PARTS_VALUE_NAME, TAG_KEY_PARTS_VALUE_QUANTITY})
        if (tag.contains(key))
            return key;
    return {};
}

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
    return hasPart(item->Material) && item->Material->Part()->Id();
}

Ref<models::InOut> ProductIndividualRows::GetSameInOut(const models::Process& process, const PartsData& row,
                                                       const PartsItem& item)
{
    const bool final = !hasPart(item.Material);
    return firstLine(
        row.DirectionType == DirectionType::In ? process.Inputs() : process.Outputs(),
        [&](const models::InOut& line) { return line.Destination() == row.Destination && isFinalType(line) == final; });
}

bool ProductIndividualRows::CheckDuplicateMaterial(const models::InOut& line, int position,
                                                   const models::Material& material)
{
    if (!material.Part())
        return true;
    for (int j = 0; j < line.Materials().Count(); ++j) {
        const Ref<models::Material>& other = line.Materials()[j];
        if (j == position || !other->Part())
            continue;
        if (other->Part()->Id() == material.Part()->Id())
            return false;
    }
    return true;
}

Ref<models::InOut> ProductIndividualRows::InitMaterialsForNewInOut(const models::InOut& defaultLine,
                                                                   Ref<models::InOut> newLine, int position,
                                                                   Ref<models::Material> material)
{
    List<Ref<models::Material>> materials;
    for (int j = 0; j < defaultLine.Materials().Count(); ++j)
        materials.push_back(j == position ? material : defaultLine.Materials()[j]->Clone());
    newLine->Materials().Assign(std::move(materials));
    return newLine;
}

Ref<models::Material> ProductIndividualRows::SetMaterialValue(models::Project& project, const models::Material& current,
                                                              PartsChangeType kind, const QString& value,
                                                              const PartsData& row, const PartsItem& item)
{
    const Ptr<models::Part> currentPart = current.Part();
    const auto materialOf = [&](Ptr<models::Part> part) {
        const auto material = MakeRef<models::Material>(part);
        material->SetProduction(current.Production());
        material->SetQuantity(current.Quantity());
        return material;
    };
    switch (kind) {
    case PartsChangeType::ID: {
        if (value.isEmpty())
            return {};
        const std::string id = value.toStdString();
        if (currentPart && currentPart->Id() == id)
            return {};
        Ref<models::Part> part = models::Share(models::FindPart(project.PartsList(), id));
        if (!part)
            part = MakeRef<models::Part>(id, currentPart ? currentPart->Name() : models::OptionalText());
        return materialOf(part);
    }
    case PartsChangeType::NAME: {
        const Ptr<models::Part> part =
            currentPart ? models::FindPart(project.PartsList(), currentPart->Id()) : Ptr<models::Part>();
        if (!part || TextOf(part->Name()) == value)
            return {};
        part->SetName(value.toStdString());
        return materialOf(part);
    }
    case PartsChangeType::QUANTITY: {
        const std::optional<int> number = ParseLocaleInt(value);
        if (!number)
            return {};
        Ptr<models::Part> part;
        if (currentPart) {
            part = models::FindPart(project.PartsList(), currentPart->Id());
            if (!part)
                part = currentPart;
        }
        const bool quantity = currentPart && (row.DirectionType == DirectionType::In || item.OtherProcess);
        if ((quantity ? current.Quantity() : current.Production()) == number)
            return {};
        const auto material = MakeRef<models::Material>(part);
        material->SetQuantity(quantity ? number : current.Quantity());
        material->SetProduction(quantity ? current.Production() : number);
        return material;
    }
    case PartsChangeType::NONE:
        break;
    }
    return {};
}

bool ProductIndividualRows::SetPartsValue(int row, const QString& tag, const QString& typed)
{
    if (!inProject() || row < 0 || row >= static_cast<int>(PartsDataList.size()))
        return false;
    const QString key = PartsValueKey(tag);
    if (key.isEmpty())
        return false;
    const PartsChangeType kind = key == TAG_KEY_PARTS_VALUE_ID     ? PartsChangeType::ID
                                 : key == TAG_KEY_PARTS_VALUE_NAME ? PartsChangeType::NAME
                                                                   : PartsChangeType::QUANTITY;
    const QString value = typed.trimmed();
    static const QRegularExpression allowedId(QStringLiteral(R"(^[a-zA-Z0-9_\-\s]+$)"));
    if (kind == PartsChangeType::ID && !value.isEmpty() && !allowedId.match(value).hasMatch())
        return false;
    const std::shared_ptr<PartsItem> item = GetPartsItem(row, tag, key);
    if (!item)
        return false;
    const PartsData& data = *PartsDataList[row];
    const bool fromReceiver = data.DirectionType == DirectionType::Out && data.Destination && item->OtherProcess;
    const QString productKey = tag.mid(key.size() + 1);
    const Ref<models::Process> individual =
        individualOf(fromReceiver ? *data.Destination : *data.Process, productKey, false);
    if (!individual)
        return writeNewIndividual(data, *item, kind, value);
    return writeIndividual(*individual, data, *item, kind, value);
}

bool ProductIndividualRows::writeNewIndividual(const PartsData& row, const PartsItem& item, PartsChangeType kind,
                                               const QString& value)
{
    const Ref<models::Process> base = defaultOf(*row.Process);
    if (!base || !item.MaterialIndex)
        return false;
    const Ref<models::InOut> baseLine = GetSameInOut(*base, row, item);
    const int k = *item.MaterialIndex;
    if (!baseLine || k >= baseLine->Materials().Count())
        return false;
    const Ref<models::Material> changed =
        SetMaterialValue(*MyProductionProcess->Parent(), *baseLine->Materials()[k], kind, value, row, item);
    if (!changed || !CheckDuplicateMaterial(*baseLine, k, *changed))
        return false;

    const Ref<models::Process> created = addIndividual(*base, item.Product);
    if (!created)
        return false;
    try {
        Ref<models::InOut> line = GetSameInOut(*created, row, item);
        if (!line) {
            const bool isInput = row.DirectionType == DirectionType::In;
            models::ObjectList<models::InOut>& lines = isInput ? created->Inputs() : created->Outputs();
            const int position = baseLine->PositionIn(isInput ? base->Inputs() : base->Outputs());
            line = MakeRef<models::InOut>();
            line->SetDestination(row.Destination);
            lines.Insert(std::clamp(position, 0, lines.Count()), line);
        }
        InitMaterialsForNewInOut(*baseLine, line, k, changed);
    } catch (const Error&) {
        // The model refused the part; the product is left as it was, without a variant.
        removeProcess(created);
        return false;
    }
    return true;
}

bool ProductIndividualRows::writeIndividual(models::Process& individual, const PartsData& row, const PartsItem& item,
                                            PartsChangeType kind, const QString& value)
{
    models::Project& project = *MyProductionProcess->Parent();
    const bool isInput = row.DirectionType == DirectionType::In;
    Ref<models::InOut> line;
    if (isInput)
        line = firstLine(individual.Inputs(),
                         [&](const models::InOut& other) { return other.Destination() == row.Destination; });
    else if (item.OtherProcess)
        line = firstLine(individual.Inputs(),
                         [&](const models::InOut& other) { return other.Destination().Get() == row.Process.Get(); });
    else if (hasPart(item.Material))
        line = firstLine(individual.Outputs(),
                         [&](const models::InOut& other) { return other.Destination() == row.Destination; });
    else
        line = firstLine(individual.Outputs(),
                         [](const models::InOut& other) { return isFinalType(other) && !other.Destination(); });

    // A fresh material of the row's part, with the base's numbers, for the product that has none of its own yet.
    const Ref<models::Material>& base = row.DefaultItem->Material;
    const auto copyOfBase = [&] { return base->Clone(); };

    if (!line) {
        if (item.OtherProcess)
            return false;
        const Ref<models::Process> defaultProcess = defaultOf(*row.Process);
        const Ref<models::InOut> baseLine = defaultProcess ? GetSameInOut(*defaultProcess, row, item) : nullptr;
        const Ref<models::Material> changed = SetMaterialValue(project, *copyOfBase(), kind, value, row, item);
        if (!changed || !baseLine || !item.MaterialIndex ||
            !CheckDuplicateMaterial(*baseLine, *item.MaterialIndex, *changed))
            return false;
        auto added = MakeRef<models::InOut>();
        added->SetDestination(row.Destination);
        InitMaterialsForNewInOut(*baseLine, added, *item.MaterialIndex, changed);
        (isInput ? individual.Inputs() : individual.Outputs()).Add(added);
        return true;
    }

    if (!item.MaterialIndex)
        return false;
    const int k = *item.MaterialIndex;
    models::ObjectList<models::Material>& materials = line->Materials();
    if (materials.Count() <= k) {
        const Ref<models::Material> changed = SetMaterialValue(project, *copyOfBase(), kind, value, row, item);
        if (!changed || !CheckDuplicateMaterial(*line, k, *changed))
            return false;
        materials.Insert(std::min(k, materials.Count()), changed);
        return true;
    }
    const Ref<models::Material> changed = SetMaterialValue(project, *materials[k], kind, value, row, item);
    if (!changed || !CheckDuplicateMaterial(*line, k, *changed))
        return false;
    List<Ref<models::Material>> replaced = materials.ToList();
    replaced[k] = changed;
    materials.Assign(std::move(replaced));
    return true;
}

bool ProductIndividualRows::SetPartsDefault(const ParamProperty& param)
{
    const std::shared_ptr<PartsItem>& item = param.PartsItem;
    const std::shared_ptr<PartsData> parent = item ? item->Parent.lock() : nullptr;
    if (!inProject() || !parent || !item->Product)
        return false;
    const PartsData& row = *parent;
    const QString productName = TextOf(item->Product->Name());
    const bool fromReceiver = row.DirectionType == DirectionType::Out && row.Destination && item->OtherProcess;
    const Ref<models::Process> individual =
        individualOf(fromReceiver ? *row.Destination : *row.Process, productName, true);
    const Ref<models::Process> defaultProcess = defaultOf(*row.Process);
    if (!individual || !defaultProcess)
        return false;
    const Ref<models::InOut> line =
        item->OtherProcess
            ? firstLine(individual->Inputs(),
                        [&](const models::InOut& other) { return other.Destination().Get() == row.Process.Get(); })
            : GetSameInOut(*individual, row, *item);
    if (!line)
        return false;

    const int k = item->MaterialIndex.value_or(0);
    const Ref<models::Material>& base = row.DefaultItem->Material;
    List<Ref<models::Material>> materials = line->Materials().ToList();
    if (k >= materials.Count())
        return false;
    auto restored =
        MakeRef<models::Material>(param.TagKey == TAG_KEY_PARTS_VALUE_QUANTITY ? item->Material->Part() : base->Part());
    const models::Material& numbers = param.TagKey == TAG_KEY_PARTS_VALUE_QUANTITY ? *base : *item->Material;
    restored->SetProduction(numbers.Production());
    restored->SetQuantity(numbers.Quantity());
    materials[k] = restored;
    line->Materials().Assign(std::move(materials));

    if (IsDefaultProcess(*individual, *defaultProcess))
        removeProcess(individual);
    return true;
}

} // namespace quorvik::app
