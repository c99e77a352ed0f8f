/*
 * Turns the values of station and tooling activities into cell texts, and typed texts back into
 * values. The getters read the document's activity each time, apart from dispersion and
 * defectives, which read fields of the record that their setters keep in step with the activity.
 * Numbers pass through ActivityNumbers in both directions. The setters report nothing: unusable
 * text leaves the old value in place, except for a quantity, which becomes 0.
 */
#include "app/production/station_info.h"

#include "app/controls/document_text.h"
#include "app/controls/input_text.h"
#include "app/production/tooling_names.h"
#include "models/document/document.h"

namespace quorvik::app {
namespace {

// Tabs are removed, not replaced by spaces, so "a", a tab and "b" become "ab". The work is done on
// a copy because the caller's text is const.
QString withoutTabs(const QString& text)
{
    QString kept = text;
    kept.remove(QLatin1Char('\t'));
    return kept;
}

/// A work time as its cell shows it: empty while none is given.
QString worktimeText(std::optional<double> worktime)
{
    return worktime ? ActivityNumbers::Text(*worktime) : QString();
}

/// Takes a typed work time: an empty cell clears it, a number of 0 or more is stored, anything else leaves it as it
/// was.
template <class Activity>
void takeWorktime(Activity& activity, const QString& text)
{
    if (text.trimmed().isEmpty()) {
        activity.SetWorktime(std::nullopt);
        return;
    }
    if (const std::optional<double> value = ActivityNumbers::ReadDecimal(text); value && *value >= 0)
        activity.SetWorktime(*value);
}

} // namespace

namespace ActivityNumbers {

QString Text(double value)
{
    return LocaleDoubleText(value);
}

QString Text(int value)
{
    return LocaleIntText(value);
}

std::optional<double> ReadDecimal(const QString& text)
{
    return ParseLocaleDouble(text);
}

std::optional<int> ReadInteger(const QString& text)
{
    return ParseLocaleInt(text);
}

} // namespace ActivityNumbers

ToolingInfo::ToolingInfo(Ref<models::StationActivity> owner, Ref<models::ToolingActivity> tooling, int row)
    : stationActivity(std::move(owner)), toolingActivity(std::move(tooling)), rowIndex(row)
{
    // The member is read here because the parameter has already been moved from. A row without a
    // tooling asset starts with its quantity locked and its operation disabled.
    isReadOnly = !toolingActivity->Tooling();
    isEnabled = !isReadOnly;
    const QString number = QString::number(row);
    // The row number makes the three tags distinct per row: row 3 gets names ending in "Row_3".
    // They are built once, so a row that moves keeps its old number.
    startConditionTagName = QStringLiteral("StationActivity_Tooling_StartConditionRow_") + number;
    toolingAssetTagName = QStringLiteral("StationActivity_Tooling_ToolingAssetRow_") + number;
    toolOperationTagName = QStringLiteral("StationActivity_Tooling_ToolOperationRow_") + number;
}

QString ToolingInfo::worktime() const
{
    return worktimeText(toolingActivity->Worktime());
}

void ToolingInfo::setWorktime(const QString& text)
{
    takeWorktime(*toolingActivity, text);
}

QString ToolingInfo::quantity() const
{
    return ActivityNumbers::Text(toolingActivity->Quantity());
}

void ToolingInfo::setQuantity(const QString& text)
{
    // An empty, unreadable or negative text stores 0 instead of keeping the old quantity: "7"
    // gives 7, while "-4" and "abc" both give 0.
    const std::optional<int> value = text.trimmed().isEmpty() ? std::nullopt : ActivityNumbers::ReadInteger(text);
    toolingActivity->SetQuantity(value && *value >= 0 ? *value : 0);
}

QString ToolingInfo::headcount() const
{
    const std::optional<int> value = toolingActivity->Headcount();
    return value ? ActivityNumbers::Text(*value) : QString();
}

void ToolingInfo::setHeadcount(const QString& text)
{
    // No cell types a head count; a text that is no whole number is passed over like an empty one.
    if (text.isEmpty())
        return;
    if (const std::optional<int> value = ActivityNumbers::ReadInteger(text))
        toolingActivity->SetHeadcount(*value);
}

QString ToolingInfo::operation() const
{
    return ToolingOperationName(toolingActivity->Operation());
}

void ToolingInfo::setOperation(const QString& text)
{
    if (text.isEmpty())
        return;
    // A name that matches no operation changes nothing, so the text must be one that operation()
    // could have returned.
    if (const std::optional<models::ToolingOperation> named = ToolingOperationNamed(text))
        toolingActivity->SetOperation(*named);
}

QString ToolingInfo::startCondition() const
{
    return ToolingConditionName(toolingActivity->Condition());
}

void ToolingInfo::setStartCondition(const QString& text)
{
    if (text.isEmpty())
        return;
    if (const std::optional<models::ToolingCondition> named = ToolingConditionNamed(text))
        toolingActivity->SetCondition(*named);
}

QString ToolingInfo::behavior() const
{
    return TextOf(toolingActivity->Behavior());
}

void ToolingInfo::setBehavior(const QString& text)
{
    // An emptied cell is passed on as an empty string, not skipped, so the user can delete a
    // behaviour.
    toolingActivity->SetBehavior(withoutTabs(text).toStdString());
}

QString StationInfo::worktime() const
{
    return worktimeText(activity->Worktime());
}

void StationInfo::setWorktime(const QString& text)
{
    takeWorktime(*activity, text);
}

QString StationInfo::dispersion() const
{
    // An unset dispersion shows as "0", whereas an unset work time shows as an empty cell.
    return _dispersion ? ActivityNumbers::Text(*_dispersion) : QStringLiteral("0");
}

void StationInfo::setDispersion(const QString& text)
{
    if (const std::optional<double> value = ActivityNumbers::ReadDecimal(text); value && *value >= 0) {
        // Both places must be written: dispersion() reads only the field, and the document only
        // has the activity. Negative or unreadable text changes neither.
        _dispersion = *value;
        activity->SetDispersion(*value);
    }
}

QString StationInfo::defectives() const
{
    return _defectives ? ActivityNumbers::Text(*_defectives) : QStringLiteral("0");
}

void StationInfo::setDefectives(const QString& text)
{
    if (const std::optional<double> value = ActivityNumbers::ReadDecimal(text); value && *value >= 0) {
        // As with the dispersion, the field feeds the cell and the activity feeds the document, so
        // they are set together.
        _defectives = *value;
        activity->SetDefectives(*value);
    }
}

QString StationInfo::activation() const
{
    return TextOf(activity->Activation());
}

void StationInfo::setActivation(const QString& text)
{
    activity->SetActivation(withoutTabs(text).toStdString());
}

QString StationInfo::behavior() const
{
    return TextOf(activity->Behavior());
}

void StationInfo::setBehavior(const QString& text)
{
    activity->SetBehavior(withoutTabs(text).toStdString());
}

} // namespace quorvik::app
