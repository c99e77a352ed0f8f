#pragma once

#include "app/controls/notify_base.h"
#include "base/ptr.h"
#include "base/ref.h"
#include "models/document/activities/station_activity.h"

#include <QString>

#include <memory>
#include <utility>
#include <vector>

namespace quorvik::models {
class Product;
class Tooling;
} // namespace quorvik::models

namespace quorvik::app {

/// Choices keyed by their shown text, in the order they are offered.
template <class T>
using NamedChoices = std::vector<std::pair<QString, T>>;

/// Whether a row part is shown.
enum class RowVisibility
{
    Visible = 0,
    Collapsed = 1,
};

/// One start condition offered in a tooling row: the condition's name (or "-1" for the blank entry) and its text.
struct StartConditionInfo
{
    QString value;
    QString startCondition;
};

/// One tool operation offered in a tooling row: the operation's name and its text.
struct ToolOperationInfo
{
    QString value;
    QString toolOperation;
};

/// The number texts of the activity rows: the general form of the user's locale, and what reads back from it.
namespace ActivityNumbers {
QString Text(double value);
QString Text(int value);
/// A decimal as the user types it; blanks around are allowed, the empty text is none.
std::optional<double> ReadDecimal(const QString& text);
/// An optional sign and digits, blanks around, within 32 bits.
std::optional<int> ReadInteger(const QString& text);
} // namespace ActivityNumbers

class StationInfoCollection;

/// The row of one tooling activity under its station activity. Its text properties read the tooling activity and
/// write what they accept straight into it; setting raises no notification, the dialog raises what it needs.
class ToolingInfo : public Observable
{
public:
    ToolingInfo(Ref<models::StationActivity> owner, Ref<models::ToolingActivity> tooling, int row);

    /// The dialog's shared choices, the same in every row.
    const std::vector<StartConditionInfo>* StartConditionList = nullptr;
    const NamedChoices<Ptr<models::Tooling>>* ToolingAssetList = nullptr;
    const std::vector<ToolOperationInfo>* ToolOperationList = nullptr;
    QString startConditionTagName;
    QString toolingAssetTagName;
    QString toolOperationTagName;
    Ref<models::StationActivity> stationActivity;
    Ref<models::ToolingActivity> toolingActivity;
    int rowIndex = 0;
    QString assignments;
    /// True exactly while the tooling activity has no tooling: its quantity cannot be typed, its operation not chosen.
    bool isReadOnly = true;
    bool isEnabled = false;

    QString worktime() const;
    void setWorktime(const QString& text);
    QString quantity() const;
    void setQuantity(const QString& text);
    QString headcount() const;
    void setHeadcount(const QString& text);
    QString operation() const;
    void setOperation(const QString& text);
    QString startCondition() const;
    void setStartCondition(const QString& text);
    QString behavior() const;
    void setBehavior(const QString& text);
};

/// The row of one station activity. Its text properties read the activity and write what they accept straight into
/// it; setting raises no notification, the dialog raises what it needs.
class StationInfo : public Observable
{
public:
    explicit StationInfo(Ref<models::StationActivity> owner) : activity(std::move(owner)) {}

    Ref<models::StationActivity> activity;
    StationInfoCollection* parent = nullptr;
    QString assignments;
    Ptr<models::Product> product;
    std::optional<double> _dispersion;
    std::optional<double> _defectives;
    /// The empty entry for no product, then the products of the production process shown.
    NamedChoices<Ptr<models::Product>> ProductList;
    std::vector<std::shared_ptr<ToolingInfo>> ToolingInfos;
    RowVisibility CheckBoxVisibility = RowVisibility::Collapsed;
    RowVisibility ToolingVisibility = RowVisibility::Collapsed;

    QString worktime() const;
    void setWorktime(const QString& text);
    QString dispersion() const;
    void setDispersion(const QString& text);
    QString defectives() const;
    void setDefectives(const QString& text);
    QString activation() const;
    void setActivation(const QString& text);
    QString behavior() const;
    void setBehavior(const QString& text);
    bool showToolingActivities() const { return activity->ShowToolingActivities(); }
    void setShowToolingActivities(bool show) { activity->SetShowToolingActivities(show); }
};

/// The rows of one station in the station activity table, under the group key "description(name)".
class StationInfoCollection
{
public:
    explicit StationInfoCollection(QString key) : Key(std::move(key)) {}

    QString Key;
    std::vector<std::shared_ptr<StationInfo>> Rows;

    void Add(std::shared_ptr<StationInfo> row)
    {
        row->parent = this;
        Rows.push_back(std::move(row));
    }
};

} // namespace quorvik::app
