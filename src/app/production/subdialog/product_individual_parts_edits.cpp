/*
 * Writes text typed into a parts cell to the project, and undoes it when a cell is reset.
 * SetPartsValue checks the text, finds the row's item and then the product's variant process;
 * without one, writeNewIndividual adds a variant of the base process, otherwise writeIndividual
 * changes the existing one. Both get the new material from SetMaterialValue and pass it through
 * CheckDuplicateMaterial before it enters a line. False covers refused input as well as a value
 * that is already there. GetPartsData must have filled PartsDataList first, since row numbers are
 * indexes into that list.
 */
#include "app/production/subdialog/product_individual_rows.h"

#include "app/controls/document_text.h"
#include "app/controls/input_text.h"
#include "app/production/subdialog/individual_processes.h"
#include "models/document/processes/part_registration.h"

#include <QRegularExpression>

#include <algorithm>

namespace quorvik::app {

using IndividualProcesses::FirstLine;
using IndividualProcesses::HasPart;
using IndividualProcesses::IsFinalType;

// Matching on the destination alone is not enough: lines with the same destination can differ in
// being final or not, so the line must also be final exactly when the item's material has no part.
Ref<models::InOut> ProductIndividualRows::GetSameInOut(const models::Process& process, const PartsData& row,
                                                       const PartsItem& item)
{
    const bool final = !HasPart(item.Material);
    return FirstLine(
        row.DirectionType == DirectionType::In ? process.Inputs() : process.Outputs(),
        [&](const models::InOut& line) { return line.Destination() == row.Destination && IsFinalType(line) == final; });
}

// Returns true when the material may be placed at the position, that is, when no other material of
// the line has the same part id. The position itself is skipped because its material is about to
// be replaced, and materials without a part never clash.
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

// Gives a new line the base line's materials, with the changed one in place of the one at the
// position. The others are cloned, so that the variant and the base share no material objects.
// With base materials A, B, C and position 1, the line ends up with copies of A and C around the
// new material.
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

// Builds the material that should replace the current one and leaves the current one untouched.
// Null means there is nothing to write: the text is empty or unusable, or the value is the same as
// before. Callers must test for it before placing the result.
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
        // A part already in the project is reused along with its name. An unknown id yields a new
        // part that keeps the former part's name, so changing the id does not blank the name cell.
        Ref<models::Part> part = models::Share(models::FindPart(project.PartsList(), id));
        if (!part)
            part = MakeRef<models::Part>(id, currentPart ? currentPart->Name() : models::OptionalText());
        return materialOf(part);
    }
    case PartsChangeType::NAME: {
        // The name belongs to the part in the project's list, not to the material, so a rename
        // takes effect on that part itself and reaches beyond this product's cell.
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
        // For a material with a part, inputs count in Quantity and the process's own outputs in
        // Production. An output whose value was found in the receiving process is an input there,
        // so it counts in Quantity too.
        const bool quantity = currentPart && (row.DirectionType == DirectionType::In || item.OtherProcess);
        if ((quantity ? current.Quantity() : current.Production()) == number)
            return {};
        // Only one of the two numbers changes; the other is carried over. Typing 5 for a material
        // with quantity 2 and production 7 gives 5 and 7 in an input row, but 2 and 5 in an own
        // output.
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

// Entry point for an edited parts cell. The tag names both the kind of value and the product; a
// tag without a value key belongs to a column that cannot be written.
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
    // Ids may hold letters, digits, underscores, hyphens and white space. An empty id skips this
    // test but still writes nothing, because SetMaterialValue answers it with null.
    static const QRegularExpression allowedId(QStringLiteral(R"(^[a-zA-Z0-9_\-\s]+$)"));
    if (kind == PartsChangeType::ID && !value.isEmpty() && !allowedId.match(value).hasMatch())
        return false;
    const std::shared_ptr<PartsItem> item = GetPartsItem(row, tag, key);
    if (!item)
        return false;
    const PartsData& data = *PartsDataList[row];
    // Decides whose variant holds the value. If the item was read from the receiving process's
    // input, the edit must go to the destination's variant; otherwise it goes to a variant of the
    // row's own process.
    const bool fromReceiver = data.DirectionType == DirectionType::Out && data.Destination && item->OtherProcess;
    // Cuts off the key and the underscore that PartsColumns put after it, which leaves the escaped
    // product name. SetPartsDefault passes the plain name instead, hence the different last
    // argument to individualOf.
    const QString productKey = tag.mid(key.size() + 1);
    const Ref<models::Process> individual =
        individualOf(fromReceiver ? *data.Destination : *data.Process, productKey, false);
    if (!individual)
        return writeNewIndividual(data, *item, kind, value);
    return writeIndividual(*individual, data, *item, kind, value);
}

// Creates the product's variant for its first own value. The material is built and checked against
// the base line before the process is added, so a refused value adds no process to the project.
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
            // The new line takes the place its counterpart has in the base, limited to the lines
            // present. With base position 2 and only one line in the variant, clamp gives 1 and
            // the line goes to the end.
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

// Changes a variant that already exists. It first finds the line that holds the value, then
// handles three cases: no such line, a line too short for the material index, and a material to
// replace.
bool ProductIndividualRows::writeIndividual(models::Process& individual, const PartsData& row, const PartsItem& item,
                                            PartsChangeType kind, const QString& value)
{
    models::Project& project = *MyProductionProcess->Parent();
    const bool isInput = row.DirectionType == DirectionType::In;
    Ref<models::InOut> line;
    // For a value held by the receiving process, the variant passed in is the receiver's, so its
    // inputs are searched for the line that comes from the row's process.
    if (isInput)
        line = FirstLine(individual.Inputs(),
                         [&](const models::InOut& other) { return other.Destination() == row.Destination; });
    else if (item.OtherProcess)
        line = FirstLine(individual.Inputs(),
                         [&](const models::InOut& other) { return other.Destination().Get() == row.Process.Get(); });
    else if (HasPart(item.Material))
        line = FirstLine(individual.Outputs(),
                         [&](const models::InOut& other) { return other.Destination() == row.Destination; });
    else
        line = FirstLine(individual.Outputs(),
                         [](const models::InOut& other) { return IsFinalType(other) && !other.Destination(); });

    // A fresh material of the row's part, with the base's numbers, for the product that has none of its own yet.
    const Ref<models::Material>& base = row.DefaultItem->Material;
    const auto copyOfBase = [&] { return base->Clone(); };

    if (!line) {
        // A missing receiver line is not rebuilt, because the base line found below belongs to the
        // row's process and not to the receiver.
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
    // The list is changed as a copy and assigned whole, so the other materials keep their objects
    // and order.
    List<Ref<models::Material>> replaced = materials.ToList();
    replaced[k] = changed;
    materials.Assign(std::move(replaced));
    return true;
}

// Puts one value of a product's cell back to the base's and leaves its other values alone. The
// item knows its row only through a weak pointer, so a reset that arrives after the rows were
// rebuilt can find no parent and returns false.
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
            ? FirstLine(individual->Inputs(),
                        [&](const models::InOut& other) { return other.Destination().Get() == row.Process.Get(); })
            : GetSameInOut(*individual, row, *item);
    if (!line)
        return false;

    const int k = item->MaterialIndex.value_or(0);
    const Ref<models::Material>& base = row.DefaultItem->Material;
    List<Ref<models::Material>> materials = line->Materials().ToList();
    if (k >= materials.Count())
        return false;
    // A quantity reset keeps the product's part and takes the base's numbers; an id or name reset
    // does the opposite. With base P1 at quantity 2 and own P9 at 5, the first gives P9 at 2, the
    // second P1 at 5.
    auto restored =
        MakeRef<models::Material>(param.TagKey == TAG_KEY_PARTS_VALUE_QUANTITY ? item->Material->Part() : base->Part());
    const models::Material& numbers = param.TagKey == TAG_KEY_PARTS_VALUE_QUANTITY ? *base : *item->Material;
    restored->SetProduction(numbers.Production());
    restored->SetQuantity(numbers.Quantity());
    materials[k] = restored;
    line->Materials().Assign(std::move(materials));

    // A variant that no longer differs from its base is dropped, so the product follows the base
    // process again.
    if (IsDefaultProcess(*individual, *defaultProcess))
        removeProcess(individual);
    return true;
}
} // namespace quorvik::app
