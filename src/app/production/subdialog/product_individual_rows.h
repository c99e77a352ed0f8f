#pragma once

#include "models/document/document.h"

#include <QString>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace quorvik::app {

/// The property that the Property tab shows; the drop-down's index is one of these.
enum class PropertyType
{
    WORKTIME = 0,
    SETUPTIME = 1,
    FREQUENCY = 2,
};

/// Whether a Parts-tab row is a material of an input or of an output.
enum class DirectionType
{
    None = 0,
    In = 1,
    Out = 2,
};

/// Which part field a Parts-tab edit changes.
enum class PartsChangeType
{
    NONE = 0,
    ID = 1,
    NAME = 2,
    QUANTITY = 3,
};

/// A copy of one process's work time, setup time and frequency, as one cell of the Property tab shows it.
struct PropertyItem
{
    /// The product's variant, or the base process when the product has none.
    Ref<models::Process> Parent;
    /// The row's base values when Parent is a variant; empty otherwise.
    std::shared_ptr<PropertyItem> DefaultItem;
    Ptr<models::Product> Product;
    /// The drop-down's index when the rows were built.
    int PropertyType = 0;
    double Worktime = 0;
    double Setup = 0;
    models::OptionalText Frequency;

    /// The shown property as the user reads it; empty for an unknown property.
    QString Value() const;
};

/// One row of the Property tab: a base process with one item per product shown.
struct PropertyData
{
    Ref<models::Process> Process;
    std::shared_ptr<PropertyItem> DefaultItem;
    std::vector<std::shared_ptr<PropertyItem>> PropertyItems;

    QString ProcessName() const;
};

struct PartsData;

/// What one product uses in place of a row's material.
struct PartsItem
{
    /// The material was found on the variant of the row's destination (its input from the row's process).
    bool OtherProcess = false;
    /// The row; gone once the rows have been rebuilt.
    std::weak_ptr<PartsData> Parent;
    /// The row's default item when this item shows the product's own material; empty when it shows the default.
    std::shared_ptr<PartsItem> DefaultItem;
    /// Empty for the row's default item.
    Ptr<models::Product> Product;
    /// Where the row's material stands in its line.
    std::optional<int> MaterialIndex;
    Ref<models::Material> Material;
};

/// One row of the Parts tab: one material of one line of a base process, with what each product uses instead.
struct PartsData
{
    static inline const QString LOCAL_IN = QStringLiteral("(Local In)");
    static inline const QString LOCAL_OUT = QStringLiteral("(Local Out)");
    static inline const QString FINAL_PRODUCTION = QStringLiteral("(Final Production)");

    Ref<models::Process> Process;
    Ptr<models::Process> Destination;
    app::DirectionType DirectionType = app::DirectionType::None;
    Ptr<models::Process> Parent;
    std::shared_ptr<PartsItem> DefaultItem;
    std::vector<std::shared_ptr<PartsItem>> PartsItems;

    QString ProcessName() const;
    /// The receiving or supplying process, or what the line stands for when it has none.
    QString DestinationName() const;
};

/// What the Parts tab's reset entry carries: the kind of the pressed column and the item behind the cell.
struct ParamProperty
{
    QString TagKey;
    std::shared_ptr<app::PartsItem> PartsItem;
};

/// A column of either tab: its header, the key of the row record it shows and the tag that tells what it holds.
struct VariantColumn
{
    QString Header;
    QString Key;
    QString Tag;
    /// False for the process, destination and default columns, which are never written.
    bool PerProduct = false;
};

/// One grid row: texts by key, in column order.
using VariantRecord = std::vector<std::pair<QString, QString>>;

/// The rows of the product variant dialog and everything its cells write: for one production process, what each
/// of its products does differently from the base processes. A product's variant of a process comes into being with
/// its first accepted edit and goes again once it equals its base in every respect.
class ProductIndividualRows
{
public:
    static inline const QString TAG_KEY_PROPERTY_PROCESSNAME = QStringLiteral("ProcessName");
    static inline const QString TAG_KEY_PROPERTY_DEFAULT = QStringLiteral("Property_Default");
    static inline const QString TAG_KEY_PROPERTY_VALUE = QStringLiteral("Property_Value");
    static inline const QString TAG_KEY_PARTS_PROCESSNAME = QStringLiteral("ProcessName");
    static inline const QString TAG_KEY_PARTS_OUTPUT = QStringLiteral("Output");
    static inline const QString TAG_KEY_PARTS_DEFAULT_ID = QStringLiteral("Parts_Default_Id");
    static inline const QString TAG_KEY_PARTS_DEFAULT_NAME = QStringLiteral("Parts_Default_Name");
    static inline const QString TAG_KEY_PARTS_DEFAULT_QUANTITY = QStringLiteral("Parts_Default_Quantity");
    static inline const QString TAG_KEY_PARTS_VALUE_ID = QStringLiteral("Parts_Value_Id");
    static inline const QString TAG_KEY_PARTS_VALUE_NAME = QStringLiteral("Parts_Value_Name");
    static inline const QString TAG_KEY_PARTS_VALUE_QUANTITY = QStringLiteral("Parts_Value_Quantity");

    Ptr<models::ProductionProcess> MyProductionProcess;
    std::vector<std::shared_ptr<PropertyData>> PropertyDataList;
    std::vector<std::shared_ptr<PartsData>> PartsDataList;

    /// An empty filter takes every name; otherwise the name must contain it, letter case and blanks as typed.
    static bool PassesFilter(const QString& name, const QString& filter);
    /// A product's name as its Parts-tab columns are keyed: percent-encoded, only letters, digits and "-._~" kept.
    static QString EscapedName(const models::OptionalText& name);

    /// The product's variant of the base process with this id; products are matched by name.
    Ref<models::Process> GetIndividualProcess(const models::OptionalText& id, const models::Product& product) const;

    // Property tab

    void GetPropertyData(const QString& productFilter, int type, const QString& processFilter);
    static std::shared_ptr<PropertyItem> MakePropertyItem(std::shared_ptr<PropertyItem> defaultItem,
                                                          Ptr<models::Product> product, Ref<models::Process> process,
                                                          int type);
    /// The label of a property type; empty for an unknown one.
    static QString GetPropertyTypeLabel(int type);
    std::vector<VariantColumn> PropertyColumns(const QString& productFilter, int type) const;
    std::vector<VariantRecord> PropertyRecords() const;
    /// The item behind a cell of a product column, or none.
    std::shared_ptr<PropertyItem> PropertyItemAt(int row, const QString& tag) const;
    /// Writes a value typed into a product's cell of a row. False when nothing was written.
    bool SetPropertyValue(int row, const QString& tag, const QString& text, int type);
    /// Gives a product's variant the base value of the property again. False when nothing changed.
    bool SetPropertyDefault(const PropertyItem& item, int type);

    // Parts tab

    void GetPartsData(const QString& productFilter, const QString& partsFilter, const QString& processFilter);
    /// The material that the product uses in place of the row's, if it has its own, and whether it was found on the
    /// destination's variant.
    std::pair<Ref<models::Material>, bool> GetIndividualProcessParts(const models::OptionalText& processId,
                                                                     const models::Product& product,
                                                                     Ptr<models::Process> destination,
                                                                     DirectionType direction, int materialIndex,
                                                                     bool isFinal) const;
    std::vector<VariantColumn> PartsColumns(const QString& productFilter) const;
    std::vector<VariantRecord> PartsRecords() const;
    /// The key of a per-product column tag ("Parts_Value_Id" and the like), or empty.
    static QString PartsValueKey(const QString& tag);
    /// The item behind a cell of a per-product column, or none.
    std::shared_ptr<PartsItem> GetPartsItem(int row, const QString& tag, const QString& key) const;
    /// Whether the user may type into that cell: every per-product quantity, and the id and name of a plain part.
    bool IsPartsCellEditable(int row, const QString& tag) const;
    /// Writes a value typed into a product's cell of a row. False when nothing was written.
    bool SetPartsValue(int row, const QString& tag, const QString& text);
    /// Gives a product's material the row's default value again. False when nothing was written.
    bool SetPartsDefault(const ParamProperty& param);

    // Shared by both tabs

    /// Gives a new variant its base's times and frequency, and its lines the base's parts.
    Ref<models::Process> InitMaterialsForNewProcess(models::Process& defaultProcess,
                                                    Ref<models::Process> individualProcess) const;
    /// Whether a variant equals its base in work time, setup time, frequency and parts.
    static bool IsDefaultProcess(const models::Process& individualProcess, const models::Process& defaultProcess);

    static Ref<models::Material> SetMaterialValue(models::Project& project, const models::Material& current,
                                                  PartsChangeType kind, const QString& text, const PartsData& row,
                                                  const PartsItem& item);
    static bool CheckDuplicateMaterial(const models::InOut& line, int position, const models::Material& material);
    static Ref<models::InOut> GetSameInOut(const models::Process& process, const PartsData& row, const PartsItem& item);
    static Ref<models::InOut> InitMaterialsForNewInOut(const models::InOut& defaultLine, Ref<models::InOut> newLine,
                                                       int position, Ref<models::Material> material);

private:
    Ref<models::Process> individualOf(const models::Process& process, const QString& productKey, bool byName) const;
    Ref<models::Process> defaultOf(const models::Process& process) const;
    /// Whether the production process shown still belongs to a project, so that edits may be written.
    bool inProject() const;
    void removeProcess(const Ref<models::Process>& process) const;
    /// A product's new variant of a base process, or none when the product is no longer one of the production
    /// process's products.
    Ref<models::Process> addIndividual(models::Process& defaultProcess, const Ptr<models::Product>& product) const;
    bool writeNewIndividual(const PartsData& row, const PartsItem& item, PartsChangeType kind, const QString& text);
    bool writeIndividual(models::Process& individual, const PartsData& row, const PartsItem& item, PartsChangeType kind,
                         const QString& text);
};

} // namespace quorvik::app
