/*
 * Turns the stations and nodes of a layout into rows of the placement tab and writes edited rows
 * back. PlacementRows::Build creates a row per element and adds further rows below a station when
 * it has more than one stock entry per side; PlacementWriter takes rows one at a time and sets the
 * element's values. The cell texts are the contract between the two directions: what fillStation
 * joins with commas and colons is what the writer splits. The writer expects rows that have passed
 * the checks, and throws a FormatError for numbers it cannot read.
 */
#include "app/bulk/viewer/placement_rows.h"

#include "app/controls/colors.h"
#include "app/controls/document_text.h"
#include "app/controls/input_text.h"
#include "base/errors.h"
#include "models/document/document.h"

#include <QStringList>

#include <algorithm>

namespace quorvik::app {

namespace {

QString sizeText(std::optional<int> value)
{
    // No value gives an empty cell, while a value of 0 is shown as a number; the writer keeps the
    // two apart in the same way.
    return value ? LocaleIntText(*value) : QString();
}

/// An empty cell stores no text at all.
models::OptionalText UnlessEmptyText(const QString& value)
{
    return value.isEmpty() ? models::OptionalText() : models::OptionalText(value.toStdString());
}

QString colorName(const models::OptionalText& color)
{
    // A colour is stored as alpha, red, green and blue with commas between. The alpha is replaced
    // by 255, so "128,255,0,0" is looked up as "255,255,0,0". Fewer than four parts give no name.
    const QStringList parts = TextOf(color).split(QLatin1Char(','));
    if (parts.size() < 4)
        return {};
    // Only opaque colours have names: the alpha of the document is not shown.
    const QString opaque = QStringLiteral("255,") + parts.mid(1, 3).join(QLatin1Char(','));
    const std::string hex = ColorExtensions::HexFromColor(ColorExtensions::ColorFromARGBString(opaque.toStdString()));
    // When several names share a value, the first in the dictionary is shown. A colour that is not
    // in it gives an empty text.
    for (const NamedColor& named : ColorsDictionary())
        if (named.Value == hex)
            return QString::fromLatin1(named.Key.data(), static_cast<qsizetype>(named.Key.size()));
    return {};
}

bool sameId(Ptr<const models::Part> a, Ptr<const models::Part> b)
{
    // Parts are the same when their ids are, even if they are different objects. A missing part
    // matches nothing, not even another missing one.
    return a && b && a->Id() == b->Id();
}

bool listsPart(const std::vector<PartInventory>& entries, Ptr<const models::Part> part)
{
    return std::ranges::any_of(entries, [&](const PartInventory& entry) { return sameId(entry.Part, part); });
}

/// What the element constructor reads of a station's initial state.
struct StationState
{
    // Null when the project keeps no initial state for the station; both lookups then answer null,
    // and the entries are listed without stock.
    Ptr<models::StationStatus> status;

    Ptr<models::Inventory> OfPart(Ptr<const models::Part> part) const
    {
        if (!status)
            return {};
        return status->Inventories().FindIf(
            [&](const Ref<models::Inventory>& inventory) { return sameId(inventory->Part(), part); });
    }
    Ptr<models::Inventory> OfProduct(Ptr<const models::Product> product) const
    {
        if (!status)
            return {};
        return status->Inventories().FindIf(
            [&](const Ref<models::Inventory>& inventory) { return inventory->Product() == product; });
    }
};

Ptr<models::StationStatus> statusOf(const models::Project& project, const models::Station& station)
{
    // The state is found by the address of the station, so it has to be the project's own object
    // and not a copy.
    return project.RenderingCondition().StationStatus().FindIf(
        [&](const Ref<models::StationStatus>& status) { return status->Station().Get() == &station; });
}

/// The other processes of a process's production process that copy it for a product.
std::vector<Ptr<models::Process>> copiesOf(const models::Process& process)
{
    std::vector<Ptr<models::Process>> copies;
    if (!process.Parent())
        return copies;
    // A copy carries the id of the original but no name of its own. A process that has a name is
    // therefore not counted as its own copy.
    for (const Ref<models::Process>& candidate : process.Parent()->Processes())
        if (!candidate->Name() && candidate->Id() == process.Id())
            copies.push_back(candidate.Get());
    return copies;
}

// Collects the parts that the station may hold as input: those its own process takes in, those
// delivered by processes that send to it, and those of the process's copies.
void addInputs(BulkSetting_Placement& row, const models::Project& project, const models::Process& process,
               const StationState& state)
{
    // The entry is listed even when the state has no inventory for the part, so the user can enter
    // stock for it.
    const auto add = [&](Ptr<models::Part> part) {
        row.InputBufferInventories.push_back(PartInventory{part, state.OfPart(part), nullptr});
    };
    for (const Ref<models::InOut>& input : process.Inputs())
        for (const Ref<models::Material>& material : input->Materials())
            if (material->Part())
                add(material->Part());
    // Parts that the stations upstream deliver.
    for (const Ref<models::StationActivity>& activity : project.StationActivities()) {
        if (!activity->Process())
            continue;
        // The destination of an output tells which process it feeds. A part already known from the
        // inputs of the process is not listed again.
        for (const Ref<models::InOut>& output : activity->Process()->Outputs())
            if (output->Destination().Get() == &process)
                for (const Ref<models::Material>& material : output->Materials())
                    if (material->Part() && !listsPart(row.InputBufferInventories, material->Part()))
                        add(material->Part());
    }
    for (const Ptr<models::Process>& copy : copiesOf(process))
        if (!copy->Inputs().IsEmpty())
            for (const Ref<models::InOut>& input : copy->Inputs())
                for (const Ref<models::Material>& material : input->Materials())
                    if (material->Part())
                        add(material->Part());
}

void addOutputs(BulkSetting_Placement& row, const models::Process& process, const StationState& state)
{
    std::vector<PartInventory>& outputs = row.OutputBufferInventories;
    const auto addPart = [&](Ptr<models::Part> part) {
        outputs.push_back(PartInventory{part, state.OfPart(part), nullptr});
    };
    for (const Ref<models::InOut>& output : process.Outputs())
        for (const Ref<models::Material>& material : output->Materials()) {
            // A part is listed once, however many outputs carry it.
            if (material->Part() && !listsPart(outputs, material->Part())) {
                addPart(material->Part());
                continue;
            }
            // Reached by a material that has not added a part. At the last process of a production
            // process this stands for the finished goods, so its products are listed instead, each
            // once and without a part.
            if (!process.IsFinal() || !process.Parent())
                continue;
            for (const Ref<models::Product>& product : process.Parent()->Products())
                if (std::ranges::none_of(outputs, [&](const PartInventory& entry) { return entry.Product == product; }))
                    outputs.push_back(PartInventory{nullptr, state.OfProduct(product), product.Get()});
        }
    for (const Ptr<models::Process>& copy : copiesOf(process))
        if (!copy->Outputs().IsEmpty())
            for (const Ref<models::InOut>& output : copy->Outputs())
                for (const Ref<models::Material>& material : output->Materials())
                    if (material->Part() && !listsPart(outputs, material->Part()))
                        addPart(material->Part());
}

void fillStation(BulkSetting_Placement& row, const models::Station& station, const models::Project& project)
{
    // A parallel count that is set makes the row a "Station", one that is not set makes it a
    // "Module". CheckPlacement_Type uses the same rule.
    row.Type = station.Parallel() ? QStringLiteral("Station") : QStringLiteral("Module");
    // The id cell shows the station's Name and the name cell its Desc.
    row.Id = TextOf(station.Name());
    row.Name = TextOf(station.Desc());
    row.X = LocaleDoubleText(station.X());
    row.Y = LocaleDoubleText(station.Y());
    row.H = LocaleDoubleText(station.H());
    row.V = LocaleDoubleText(station.V());
    row.Color = PlacementRows::ColorNameOf(station);
    row.Parallel = sizeText(station.Parallel());
    // Position and name of the group, such as "0:Day", in the form that
    // CheckPlacement_WorkingGroup accepts. The cell stays empty without a group.
    if (const Ptr<models::WorkingHourGroup> group = station.WorkingHourGroup())
        row.WorkingGroup = LocaleIntText(project.Masters().WorkingHourGroups().IndexOf(group)) + QLatin1Char(':') +
                           TextOf(group->Name());
    row.MTBF = TextOf(station.MTBF());
    row.MTTR = TextOf(station.MTTR());
    row.TotalBufferSize = sizeText(station.TotalBufferSize());
    row.InputBufferSize = sizeText(station.InputBufferSize());
    row.OutputBufferSize = sizeText(station.OutputBufferSize());

    const StationState state{statusOf(project, station)};
    for (const Ref<models::StationActivity>& activity : project.StationActivities()) {
        if (activity->Station().Get() != &station)
            continue;
        // A module holds no initial stock of its own: the tab neither lists nor writes one.
        if (const Ptr<models::Process> process = activity->Process(); process && station.Parallel()) {
            addInputs(row, project, *process, state);
            addOutputs(row, *process, state);
        }
        // Toolings are gathered for modules as well, unlike the stock above.
        for (const Ref<models::ToolingActivity>& tooling : activity->ToolingActivities()) {
            const Ptr<models::Tooling> used = tooling->Tooling();
            // Several activities may use the same tooling; it is listed at its first use only.
            if (!used || std::ranges::any_of(row.Toolings, [&](const auto& entry) { return entry.first == used; }))
                continue;
            // Without an initial state the station holds no tooling, so its entries end in False.
            const bool held = state.status && state.status->Toolings().Contains(used);
            row.Toolings.emplace_back(used, held);
        }
    }
    QStringList toolings;
    // Gives "Drill,True:Jig,False" for two toolings of which the station holds the first.
    for (const auto& [tooling, held] : row.Toolings)
        toolings << TextOf(tooling->Name()) + (held ? QStringLiteral(",True") : QStringLiteral(",False"));
    row.Tooling = toolings.join(QLatin1Char(':'));
}

void showInput(BulkSetting_Placement& row, const PartInventory& entry)
{
    // The entry is kept beside its text because Build takes a missing one as the sign that the
    // row's input cell is still free.
    row.InputBufferInventory = entry;
    row.InputBuffer = entry.GetViewString(true);
}

void showOutput(BulkSetting_Placement& row, const PartInventory& entry)
{
    row.OutputBufferInventory = entry;
    row.OutputBuffer = entry.GetViewString(false);
}

double number(const QString& value)
{
    // An empty text is not taken as 0. What ParseLocaleDouble rejects ends in the exception, so
    // callers must leave out cells that may be empty.
    const std::optional<double> read = ParseLocaleDouble(value);
    if (!read)
        throw FormatError("Not a number: " + value.toStdString());
    return *read;
}

int integer(const QString& value)
{
    const std::optional<int> read = ParseLocaleInt(value);
    if (!read)
        throw FormatError("Not a whole number: " + value.toStdString());
    return *read;
}

std::optional<int> optionalInteger(const QString& value)
{
    // Only an empty cell means no value; other text that does not read still throws.
    return value.isEmpty() ? std::nullopt : std::optional<int>(integer(value));
}

} // namespace

BulkSetting_Placement::BulkSetting_Placement(Ptr<models::DocumentObject> element, const models::Project& project)
{
    if (const auto* station = dynamic_cast<const models::Station*>(element.Get())) {
        // An element that is neither a station nor a node leaves the row blank and without a
        // project element.
        fillStation(*this, *station, project);
        ProjectElement = element;
    } else if (const auto* node = dynamic_cast<const models::Node*>(element.Get())) {
        Type = QStringLiteral("Node");
        Id = TextOf(node->Name());
        X = LocaleDoubleText(node->X());
        Y = LocaleDoubleText(node->Y());
        // A node has no size of its own, but the checks refuse empty size cells, so both are
        // filled with 1. SetNodeParam does not write them back.
        H = QStringLiteral("1");
        V = QStringLiteral("1");
        Color = PlacementRows::ColorNameOf(*node);
        ProjectElement = element;
    }
}

// Makes the further rows of a station. Only type and id are filled; the empty position, size and
// colour tell the writer to leave the shape alone.
BulkSetting_Placement::BulkSetting_Placement(Ptr<models::Station> station)
{
    Type = QStringLiteral("Station");
    Id = station ? TextOf(station->Name()) : QString();
    // Keeps the link to the station, without which the writer would skip the stock on this row.
    ProjectElement = station;
}

// The order is that of the columns in PlacementHeader and of Boxes(), so the same index means the
// same cell in all three; a new column has to go into each at the same place. The pointers lead
// into this row and are good only while it lives.
std::vector<QString*> BulkSetting_Placement::Texts()
{
    return {&Type,
            &Id,
            &Name,
            &X,
            &Y,
            &H,
            &V,
            &Color,
            &Parallel,
            &WorkingGroup,
            &MTBF,
            &MTTR,
            &TotalBufferSize,
            &InputBufferSize,
            &InputBuffer,
            &OutputBufferSize,
            &OutputBuffer,
            &Tooling};
}

// Same order as Texts(), so the box at an index belongs to the text at that index.
std::vector<CellBox*> BulkSetting_Placement::Boxes()
{
    return {&TypeTextBox,
            &IdTextBox,
            &NameTextBox,
            &XTextBox,
            &YTextBox,
            &HTextBox,
            &VTextBox,
            &ColorTextBox,
            &ParallelTextBox,
            &WorkingGroupTextBox,
            &MTBFTextBox,
            &MTTRTextBox,
            &TotalBufferSizeTextBox,
            &InputBufferSizeTextBox,
            &InputBufferTextBox,
            &OutputBufferSizeTextBox,
            &OutputBufferTextBox,
            &ToolingTextBox};
}

QString PlacementRows::ColorNameOf(const models::DocumentObject& element)
{
    if (const auto* station = dynamic_cast<const models::Station*>(&element)) {
        // Has to be tested before colorName, which puts 255 in place of the alpha and would look
        // ",255,255,255" up as opaque white.
        if (!station->Color() || *station->Color() == ",255,255,255")
            return QStringLiteral("Transparent");
        return colorName(station->Color());
    }
    if (const auto* node = dynamic_cast<const models::Node*>(&element)) {
        // A node without a colour is shown as black, where a station without one is transparent.
        if (!node->Color())
            return QStringLiteral("Black");
        return colorName(node->Color());
    }
    return {};
}

bool PlacementRows::IsColorName(const QString& name)
{
    return NamedColorIndex(name.toStdString()).has_value();
}

QString PlacementRows::GetColorPatternFromName(const QString& name)
{
    // An unknown name gives an empty text, which the writer stores as no colour.
    const std::optional<std::size_t> found = NamedColorIndex(name.toStdString());
    if (!found)
        return {};
    const std::string_view hex = ColorsDictionary().at(*found).Value;
    // The transparent entry is stored with an empty alpha, the very form that ColorNameOf turns
    // back into "Transparent". Other names are stored with 255 as alpha.
    if (hex == "#00FFFFFF")
        return QStringLiteral(",255,255,255");
    return QString::fromStdString(ColorExtensions::ARGBStringFromHex(hex, std::string_view("255")));
}

std::vector<PlacementRow> PlacementRows::Build(const models::Project& project, const models::Layout& layout)
{
    std::vector<PlacementRow> rows;
    for (const Ref<models::Station>& station : layout.Stations())
        rows.push_back(std::make_shared<BulkSetting_Placement>(Ptr<models::DocumentObject>(station), project));
    // The rows to extend are picked out first, since the loop below inserts into rows and must not
    // walk it at the same time.
    std::vector<PlacementRow> withInventories;
    for (const PlacementRow& row : rows)
        if (!row->InputBufferInventories.empty() || !row->OutputBufferInventories.empty())
            withInventories.push_back(row);
    for (const PlacementRow& row : withInventories) {
        const auto station = Ptr<models::Station>(dynamic_cast<models::Station*>(row->ProjectElement.Get()));
        // The station's row and the rows added for its inputs. Outputs fill these first and get
        // new rows only when they run out. With inputs A and B and outputs C, D and E, the
        // station's row shows A and C, the next B and D, and a third one only E.
        std::vector<PlacementRow> group{row};
        // Kept as an index and not an iterator, as each insertion can move the vector's storage.
        // It is searched anew for every station because earlier stations may have pushed this one
        // down.
        auto position = std::ranges::find(rows, row) - rows.begin();
        for (const PartInventory& entry : row->InputBufferInventories) {
            // The first input goes on the station's own row; each later one gets a row below it.
            if (!row->InputBufferInventory) {
                showInput(*row, entry);
                continue;
            }
            auto extra = std::make_shared<BulkSetting_Placement>(station);
            showInput(*extra, entry);
            // The position is moved on before the insertion, so the new row lands directly below
            // the last one of the station and the entries keep their order.
            rows.insert(rows.begin() + ++position, extra);
            group.push_back(extra);
        }
        // The last row of the group: with the station at index 4 and a group of 2 this is 5, and
        // the next row is inserted at 6.
        position = std::ranges::find(rows, row) - rows.begin() + static_cast<long>(group.size()) - 1;
        for (std::size_t at = 0; at < row->OutputBufferInventories.size(); ++at) {
            const PartInventory& entry = row->OutputBufferInventories[at];
            if (at < group.size()) {
                showOutput(*group[at], entry);
                continue;
            }
            auto extra = std::make_shared<BulkSetting_Placement>(station);
            showOutput(*extra, entry);
            rows.insert(rows.begin() + ++position, extra);
        }
    }
    // Nodes come after the stations, so the insertions above do not have to reckon with them.
    for (const Ref<models::Node>& node : layout.Nodes())
        rows.push_back(std::make_shared<BulkSetting_Placement>(Ptr<models::DocumentObject>(node), project));
    return rows;
}

void PlacementWriter::SetNodeParam(models::Node& node, const BulkSetting_Placement& row) const
{
    // Position and colour are all that a row gives to a node; its name, size and other cells are
    // not stored.
    node.SetX(number(row.X));
    node.SetY(number(row.Y));
    node.SetColor(UnlessEmptyText(PlacementRows::GetColorPatternFromName(row.Color)));
}

void PlacementWriter::writeShape(models::Station& station, const BulkSetting_Placement& row) const
{
    // The name cell goes back into Desc, where fillStation read it. The id is not written here.
    station.SetDesc(UnlessEmptyText(row.Name));
    station.SetX(number(row.X));
    station.SetY(number(row.Y));
    station.SetH(number(row.H));
    station.SetV(number(row.V));
    station.SetColor(UnlessEmptyText(PlacementRows::GetColorPatternFromName(row.Color)));
    // Stays null for an empty cell, which takes the station out of its group.
    Ptr<models::WorkingHourGroup> group;
    if (!row.WorkingGroup.isEmpty())
        group = _project.Masters().WorkingHourGroups()[integer(row.WorkingGroup.section(QLatin1Char(':'), 0, 0))].Get();
    station.SetWorkingHourGroup(group);
}

void PlacementWriter::SetModuleParam(models::Station& station, const BulkSetting_Placement& row)
{
    writeShape(station, row);
    // A missing parallel count is what marks a module, so the row reads as "Module" again when the
    // tab is rebuilt.
    station.SetParallel(std::nullopt);
}

void PlacementWriter::SetStationParam(models::Station& station, const BulkSetting_Placement& row)
{
    // The same five cells as in CheckPlacement_SameStation. A further row of the station leaves
    // them empty and must not overwrite the shape, group and sizes that the complete row sets.
    const bool full =
        !row.X.isEmpty() && !row.Y.isEmpty() && !row.H.isEmpty() && !row.V.isEmpty() && !row.Color.isEmpty();
    if (full) {
        writeShape(station, row);
        // An empty cell becomes 1 and not a missing value, since a station without a count would
        // turn into a module.
        station.SetParallel(row.Parallel.isEmpty() ? 1 : integer(row.Parallel));
        station.SetMTBF(UnlessEmptyText(row.MTBF));
        station.SetMTTR(UnlessEmptyText(row.MTTR));
        station.SetTotalBufferSize(optionalInteger(row.TotalBufferSize));
        station.SetInputBufferSize(optionalInteger(row.InputBufferSize));
        station.SetOutputBufferSize(optionalInteger(row.OutputBufferSize));
    }
    // Stock and toolings are written only for rows linked to an existing station. If the input,
    // output and tooling cells are empty together, the stored state stays as it was, including its
    // toolings.
    if (!dynamic_cast<const models::Station*>(row.ProjectElement.Get()) ||
        (row.InputBuffer.isEmpty() && row.OutputBuffer.isEmpty() && row.Tooling.isEmpty()))
        return;
    writeInventories(station, row);
}

void PlacementWriter::writeInventories(models::Station& station, const BulkSetting_Placement& row)
{
    Ptr<models::StationStatus> status = statusOf(_project, station);
    // The state is created at the first row that needs it; later rows of the station find it again
    // and add to it.
    if (!status) {
        auto made = MakeRef<models::StationStatus>(Ptr<models::Station>(&station));
        _project.RenderingCondition().StationStatus().Add(made);
        status = made;
    }
    // Gives the station's inventory for a part and creates it when it is missing. Input and output
    // of the same part share one inventory, each setting its own stock and size.
    const auto inventoryOfPart = [&](const QString& id) -> Ptr<models::Inventory> {
        const std::string wanted = id.toStdString();
        const Ptr<models::Part> part =
            _project.PartsList().FindIf([&](const Ref<models::Part>& candidate) { return candidate->Id() == wanted; });
        Ptr<models::Inventory> inventory = status->Inventories().FindIf(
            [&](const Ref<models::Inventory>& candidate) { return candidate->Part() == part; });
        if (!inventory) {
            auto made = MakeRef<models::Inventory>(part);
            status->Inventories().Add(made);
            inventory = made;
        }
        return inventory;
    };
    if (!row.InputBuffer.isEmpty()) {
        const QStringList fields = row.InputBuffer.split(QLatin1Char(','));
        const Ptr<models::Inventory> inventory = inventoryOfPart(fields.value(0));
        // A field that is missing or does not read as a number leaves the stored value as it is,
        // so leaving out the buffer size does not reset it.
        if (const std::optional<int> stock = ParseLocaleInt(fields.value(2)))
            inventory->SetInputStock(*stock);
        if (const std::optional<int> size = ParseLocaleInt(fields.value(3)))
            inventory->SetInputBufferSize(*size);
    }
    if (!row.OutputBuffer.isEmpty()) {
        const QStringList fields = row.OutputBuffer.split(QLatin1Char(','));
        Ptr<models::Inventory> inventory;
        // With a part id the inventory is found by the part; an empty first field means a finished
        // product, named by the second.
        if (!fields.value(0).isEmpty()) {
            inventory = inventoryOfPart(fields.value(0));
        } else {
            const std::string name = fields.value(1).toStdString();
            const Ptr<models::Product> product = _project.Masters().Products().FindIf(
                [&](const Ref<models::Product>& candidate) { return candidate->Name() == name; });
            inventory = status->Inventories().FindIf([&](const Ref<models::Inventory>& candidate) {
                // Inventories that belong to a part are passed over, so the stock of a finished
                // product does not end up in one of them.
                return !candidate->Part() && candidate->Product() == product;
            });
            if (!inventory) {
                auto made = MakeRef<models::Inventory>();
                made->SetProduct(product);
                status->Inventories().Add(made);
                inventory = made;
            }
        }
        if (const std::optional<int> stock = ParseLocaleInt(fields.value(2)))
            inventory->SetOutputStock(*stock);
        if (const std::optional<int> size = ParseLocaleInt(fields.value(3)))
            inventory->SetOutputBufferSize(*size);
    }
    // insert reports true only for the first row of a station, so the toolings are cleared once
    // and the later rows add to what is there. Clearing at each row would lose what earlier ones
    // set. The set lasts as long as the writer, so a writer used for a second update would not
    // clear again.
    if (_toolingsEmptied.insert(&station).second)
        status->Toolings().Clear();
    if (row.Tooling.isEmpty())
        return;
    QStringList held;
    for (const QString& entry : row.Tooling.split(QLatin1Char(':'))) {
        const QStringList fields = entry.split(QLatin1Char(','));
        // Entries marked False need no step of their own: the clearing has already removed them.
        if (fields.size() >= 2 && fields[1] == QLatin1String("True"))
            held << fields[0];
    }
    for (const Ref<models::StationActivity>& activity : _project.StationActivities()) {
        if (activity->Station().Get() != &station)
            continue;
        for (const Ref<models::ToolingActivity>& tooling : activity->ToolingActivities()) {
            const Ptr<models::Tooling> used = tooling->Tooling();
            // The tooling object is taken from the station's activities, as the cell holds just
            // its name. The last test keeps one that several activities use from being added
            // twice.
            if (used && held.contains(TextOf(used->Name())) && !status->Toolings().Contains(used))
                status->Toolings().Add(models::Share(used));
        }
    }
}

} // namespace quorvik::app
