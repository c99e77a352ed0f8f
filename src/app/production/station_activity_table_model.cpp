#include "app/production/station_activity_table_model.h"

#include "app/controls/document_text.h"
#include "app/controls/texts.h"
#include "app/production/activity_dialog.h"
#include "models/document/document.h"

#include <QComboBox>
#include <QFont>

namespace quorvik::app {
namespace {

/// The position of a value among keyed choices, -1 when it is none of them.
template <class T>
int choiceIndex(const NamedChoices<T>& choices, const T& value)
{
    for (std::size_t at = 0; at < choices.size(); ++at)
        if (choices[at].second == value)
            return static_cast<int>(at);
    return -1;
}

template <class T>
QStringList choiceTexts(const NamedChoices<T>& choices)
{
    QStringList texts;
    for (const auto& choice : choices)
        texts << choice.first;
    return texts;
}

} // namespace

ActivityCellDelegate::ActivityCellDelegate(ActivityDialog& dialog, QObject* parent)
    : QStyledItemDelegate(parent), _dialog(dialog)
{
}

QWidget* ActivityCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                            const QModelIndex& index) const
{
    const QVariant choices = index.data(ActivityCellRole::Choices);
    QWidget* editor = nullptr;
    if (choices.isValid()) {
        auto* box = new QComboBox(parent);
        box->addItems(choices.toStringList());
        // The choice counts once the user has made it; filling the box hands nothing on.
        connect(box, &QComboBox::activated, this, [this, box] {
            auto* self = const_cast<ActivityCellDelegate*>(this);
            emit self->commitData(box);
            emit self->closeEditor(box);
        });
        editor = box;
    } else {
        editor = QStyledItemDelegate::createEditor(parent, option, index);
    }
    _dialog.DGrid_PreparingCellForEdit(editor);
    return editor;
}

void ActivityCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
        const QSignalBlocker quiet(box);
        box->setCurrentIndex(index.data(ActivityCellRole::ChoiceIndex).toInt());
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void ActivityCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
        model->setData(index, box->currentIndex(), ActivityCellRole::ChoiceIndex);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

StationActivityTableModel::StationActivityTableModel(ActivityDialog& dialog, QObject* parent)
    : QAbstractTableModel(parent), _dialog(dialog)
{
}

void StationActivityTableModel::Reset(const std::vector<std::shared_ptr<StationInfoCollection>>& groups)
{
    beginResetModel();
    _lines.clear();
    for (const auto& group : groups) {
        _lines.push_back({RowKind::Group, group.get(), nullptr});
        for (const auto& row : group->Rows) {
            _lines.push_back({RowKind::Station, group.get(), row});
            if (row->ToolingVisibility == RowVisibility::Visible && !row->ToolingInfos.empty())
                _lines.push_back({RowKind::Details, group.get(), row});
        }
    }
    endResetModel();
}

QString StationActivityTableModel::ColumnTag(int column)
{
    switch (column) {
    case StationActivity_Product:
        return ActivityDialog::TAG_KEY_SA_PRODUCT;
    case StationActivity_Process:
        return ActivityDialog::TAG_KEY_SA_PROCESS;
    case StationActivity_Assignments:
        return ActivityDialog::TAG_KEY_SA_ASSIGNMENTS;
    case StationActivity_WorkTime:
        return ActivityDialog::TAG_KEY_SA_WORK_TIME;
    case StationActivity_Dispersion:
        return ActivityDialog::TAG_KEY_SA_DISPERSION;
    case StationActivity_Defectives:
        return ActivityDialog::TAG_KEY_SA_DEFECTIVES;
    case StationActivity_Position:
        return ActivityDialog::TAG_KEY_SA_POSITION;
    case StationActivity_Behavior:
        return ActivityDialog::TAG_KEY_SA_BEHAVIOR;
    case StationActivity_Activation:
        return ActivityDialog::TAG_KEY_SA_ACTIVATION;
    default:
        return {};
    }
}

int StationActivityTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(_lines.size());
}

int StationActivityTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : StationActivityColumnCount;
}

QVariant StationActivityTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Line& line = _lines[static_cast<std::size_t>(index.row())];
    if (line.kind == RowKind::Group) {
        if (index.column() == 0 && role == Qt::DisplayRole)
            return ActivityDialog::DGrid_StationActivity_LoadingRowGroup(*line.group);
        if (role == Qt::FontRole) {
            QFont font;
            font.setBold(true);
            return font;
        }
        return {};
    }
    if (line.kind == RowKind::Details)
        return {};
    const StationInfo& row = *line.row;
    const models::StationActivity& activity = *row.activity;
    if (role == ActivityCellRole::CellTag && index.column() == StationActivity_Assignments)
        return ActivityDialog::TAG_CELL_ASSIGNMENTS;
    switch (index.column()) {
    case StationActivity_Tooling_ShowToolingActivities:
        if (role == Qt::CheckStateRole && row.CheckBoxVisibility == RowVisibility::Visible)
            return row.showToolingActivities() ? Qt::Checked : Qt::Unchecked;
        return {};
    case StationActivity_Product:
        if (role == Qt::DisplayRole) {
            const int at = choiceIndex(row.ProductList, row.product);
            return at >= 0 ? row.ProductList[static_cast<std::size_t>(at)].first : QString();
        }
        if (role == ActivityCellRole::Choices)
            return choiceTexts(row.ProductList);
        if (role == ActivityCellRole::ChoiceIndex)
            return choiceIndex(row.ProductList, row.product);
        return {};
    default:
        break;
    }
    if (role == Qt::TextAlignmentRole &&
        (index.column() == StationActivity_WorkTime || index.column() == StationActivity_Dispersion ||
         index.column() == StationActivity_Defectives))
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::ToolTipRole)
        return {};
    switch (index.column()) {
    case StationActivity_Process:
        return activity.Process() ? TextOf(activity.Process()->Name()) : QString();
    case StationActivity_Assignments:
        return row.assignments;
    case StationActivity_WorkTime:
        return row.worktime();
    case StationActivity_Dispersion:
        return row.dispersion();
    case StationActivity_Defectives:
        return row.defectives();
    case StationActivity_Position:
        return TextOf(activity.Position());
    case StationActivity_Behavior:
        return row.behavior();
    case StationActivity_Activation:
        return row.activation();
    default:
        return {};
    }
}

bool StationActivityTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.row() >= rowCount())
        return false;
    const Line& line = _lines[static_cast<std::size_t>(index.row())];
    if (line.kind != RowKind::Station)
        return false;
    const std::shared_ptr<StationInfo> row = line.row;
    const QString text = value.toString();
    switch (index.column()) {
    case StationActivity_Tooling_ShowToolingActivities:
        if (role != Qt::CheckStateRole)
            return false;
        // The click redraws the table, which must not happen under the grid's own edit.
        QMetaObject::invokeMethod(
            &_dialog,
            [dialog = &_dialog, row, checked = value.toInt() == Qt::Checked] {
                dialog->StationActivity_Tooling_Visibility_Click(*row, checked);
            },
            Qt::QueuedConnection);
        return true;
    case StationActivity_Product:
        if (role != ActivityCellRole::ChoiceIndex)
            return false;
        if (const int at = value.toInt(); at >= 0 && at < static_cast<int>(row->ProductList.size()))
            _dialog.StationActivity_ProductList_DropDownClosed(*row,
                                                               row->ProductList[static_cast<std::size_t>(at)].second);
        break;
    case StationActivity_WorkTime:
        row->setWorktime(text);
        break;
    case StationActivity_Dispersion:
        _dialog.StationActivity_Dispersion_LostFocus(*row, text);
        break;
    case StationActivity_Defectives:
        _dialog.StationActivity_Defectives_LostFocus(*row, text);
        break;
    case StationActivity_Behavior:
        row->setBehavior(text);
        break;
    case StationActivity_Activation:
        row->setActivation(text);
        break;
    default:
        return false;
    }
    emit dataChanged(index.siblingAtColumn(0), index.siblingAtColumn(StationActivityColumnCount - 1));
    return true;
}

Qt::ItemFlags StationActivityTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return Qt::NoItemFlags;
    const Line& line = _lines[static_cast<std::size_t>(index.row())];
    if (line.kind == RowKind::Group)
        return Qt::ItemIsEnabled;
    if (line.kind == RowKind::Details)
        return Qt::ItemIsEnabled;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    switch (index.column()) {
    case StationActivity_Tooling_ShowToolingActivities:
        if (line.row->CheckBoxVisibility == RowVisibility::Visible)
            flags |= Qt::ItemIsUserCheckable;
        break;
    case StationActivity_Process:
    case StationActivity_Assignments:
        break;
    default:
        // The working position opens its sub-dialog as its edit begins.
        flags |= Qt::ItemIsEditable;
        break;
    }
    return flags;
}

QVariant StationActivityTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == ActivityDialog::TAG_ROLE)
        return ColumnTag(section);
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    switch (section) {
    case StationActivity_Tooling_ShowToolingActivities:
        return role == Qt::ToolTipRole ? Texts::Get("ActivityDialog__Column_StationActivity_ShowToolingTip")
                                       : QString();
    case StationActivity_Product:
        return Texts::Get("ActivityDialog__Column_StationActivity_Product");
    case StationActivity_Process:
        return Texts::Get("ActivityDialog__Column_StationActivity_Process");
    case StationActivity_Assignments:
        return Texts::Get("ActivityDialog__Column_StationActivity_Assignments");
    case StationActivity_WorkTime:
        return Texts::Get("ActivityDialog__Column_StationActivity_WorkTime");
    case StationActivity_Dispersion:
        return Texts::Get("ActivityDialog__Column_StationActivity_Dispersion");
    case StationActivity_Defectives:
        return Texts::Get("ActivityDialog__Column_StationActivity_Defectives");
    case StationActivity_Position:
        return Texts::Get("ActivityDialog__Column_StationActivity_Position");
    case StationActivity_Behavior:
        return Texts::Get("ActivityDialog__Column_StationActivity_Behavior");
    case StationActivity_Activation:
        return Texts::Get("ActivityDialog__Column_StationActivity_Activation");
    default:
        return {};
    }
}

ToolingActivityTableModel::ToolingActivityTableModel(ActivityDialog& dialog, std::shared_ptr<StationInfo> owner,
                                                     QObject* parent)
    : QAbstractTableModel(parent), _dialog(dialog), _owner(std::move(owner))
{
}

QString ToolingActivityTableModel::ColumnTag(int column)
{
    switch (column) {
    case StartCondition:
        return QStringLiteral("StationActivity_Tooling_StartCondition");
    case ToolingAsset:
        return QStringLiteral("StationActivity_Tooling_ToolingAsset");
    case Quantity:
        return QStringLiteral("StationActivity_Tooling_Quantity");
    case ToolOperation:
        return QStringLiteral("StationActivity_Tooling_ToolOperation");
    case Assignments:
        return QStringLiteral("StationActivity_Tooling_Assignments");
    case WorkTime:
        return QStringLiteral("StationActivity_Tooling_WorkTime");
    case Position:
        return QStringLiteral("StationActivity_Tooling_Position");
    case Behavior:
        return QStringLiteral("StationActivity_Tooling_Behavior");
    default:
        return {};
    }
}

void ToolingActivityTableModel::RowChanged(const ToolingInfo& row)
{
    for (int at = 0; at < rowCount(); ++at)
        if (_owner->ToolingInfos[static_cast<std::size_t>(at)].get() == &row)
            emit dataChanged(index(at, 0), index(at, ColumnCount - 1));
}

int ToolingActivityTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(_owner->ToolingInfos.size());
}

int ToolingActivityTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ToolingActivityTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const ToolingInfo& row = *_owner->ToolingInfos[static_cast<std::size_t>(index.row())];
    if (role == ActivityCellRole::CellTag && index.column() == Assignments)
        return ActivityDialog::TAG_CELL_ASSIGNMENTS;
    switch (index.column()) {
    case StartCondition: {
        const auto& choices = *row.StartConditionList;
        int at = -1;
        for (std::size_t i = 0; i < choices.size(); ++i)
            if (choices[i].value == row.startCondition())
                at = static_cast<int>(i);
        if (role == ActivityCellRole::Choices) {
            QStringList texts;
            for (const StartConditionInfo& choice : choices)
                texts << choice.startCondition;
            return texts;
        }
        if (role == ActivityCellRole::ChoiceIndex)
            return at;
        if (role == Qt::DisplayRole && at >= 0)
            return choices[static_cast<std::size_t>(at)].startCondition;
        return {};
    }
    case ToolingAsset: {
        const int at = choiceIndex(*row.ToolingAssetList, row.toolingActivity->Tooling());
        if (role == ActivityCellRole::Choices)
            return choiceTexts(*row.ToolingAssetList);
        if (role == ActivityCellRole::ChoiceIndex)
            return at;
        if (role == Qt::DisplayRole && at >= 0)
            return (*row.ToolingAssetList)[static_cast<std::size_t>(at)].first;
        return {};
    }
    case ToolOperation: {
        const auto& choices = *row.ToolOperationList;
        int at = -1;
        for (std::size_t i = 0; i < choices.size(); ++i)
            if (choices[i].value == row.operation())
                at = static_cast<int>(i);
        if (role == ActivityCellRole::Choices)
            return [&] {
                QStringList texts;
                for (const ToolOperationInfo& choice : choices)
                    texts << choice.toolOperation;
                return texts;
            }();
        if (role == ActivityCellRole::ChoiceIndex)
            return at;
        if (role == Qt::DisplayRole && at >= 0)
            return choices[static_cast<std::size_t>(at)].toolOperation;
        if (role == Qt::ForegroundRole && !row.isEnabled)
            return QColor(Qt::gray);
        return {};
    }
    default:
        break;
    }
    if (role == Qt::ForegroundRole && index.column() == Quantity && row.isReadOnly)
        return QColor(Qt::gray);
    if (role == Qt::TextAlignmentRole && (index.column() == Quantity || index.column() == WorkTime))
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::ToolTipRole)
        return {};
    switch (index.column()) {
    case Quantity:
        return row.quantity();
    case Assignments:
        return row.assignments;
    case WorkTime:
        return row.worktime();
    case Position:
        return TextOf(row.toolingActivity->Position());
    case Behavior:
        return row.behavior();
    default:
        return {};
    }
}

bool ToolingActivityTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.row() >= rowCount())
        return false;
    const std::shared_ptr<ToolingInfo> row = _owner->ToolingInfos[static_cast<std::size_t>(index.row())];
    const int choice = value.toInt();
    switch (index.column()) {
    case StartCondition:
        if (role != ActivityCellRole::ChoiceIndex || choice < 0 ||
            choice >= static_cast<int>(row->StartConditionList->size()))
            return false;
        _dialog.DGrid_StationActivity_CBox_StartCondition_SelectionChanged(
            *row, (*row->StartConditionList)[static_cast<std::size_t>(choice)].value);
        break;
    case ToolingAsset:
        if (role != ActivityCellRole::ChoiceIndex || choice < 0 ||
            choice >= static_cast<int>(row->ToolingAssetList->size()))
            return false;
        _dialog.DGrid_StationActivity_CBox_ToolingAsset_SelectionChanged(
            *row, (*row->ToolingAssetList)[static_cast<std::size_t>(choice)].second);
        break;
    case ToolOperation:
        if (role != ActivityCellRole::ChoiceIndex || choice < 0 ||
            choice >= static_cast<int>(row->ToolOperationList->size()))
            return false;
        _dialog.DGrid_StationActivity_CBox_ToolOperation_SelectionChanged(
            *row, (*row->ToolOperationList)[static_cast<std::size_t>(choice)].value);
        break;
    case Quantity:
        _dialog.DGrid_StationActivity_Text_Quantity_LostFocus(*row, value.toString());
        break;
    case WorkTime:
        row->setWorktime(value.toString());
        break;
    case Behavior:
        row->setBehavior(value.toString());
        break;
    default:
        return false;
    }
    emit dataChanged(index.siblingAtColumn(0), index.siblingAtColumn(ColumnCount - 1));
    return true;
}

Qt::ItemFlags ToolingActivityTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return Qt::NoItemFlags;
    const ToolingInfo& row = *_owner->ToolingInfos[static_cast<std::size_t>(index.row())];
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    switch (index.column()) {
    case Assignments:
        return flags;
    case Quantity:
        return row.isReadOnly ? flags : flags | Qt::ItemIsEditable;
    case ToolOperation:
        return row.isEnabled ? flags | Qt::ItemIsEditable : flags;
    default:
        return flags | Qt::ItemIsEditable;
    }
}

QVariant ToolingActivityTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    if (role == ActivityDialog::TAG_ROLE)
        return ColumnTag(section);
    if (role != Qt::DisplayRole)
        return {};
    switch (section) {
    case StartCondition:
        return Texts::Get("ActivityDialog__Column_StationActivity_Tooling_StartCondition");
    case ToolingAsset:
        return Texts::Get("ActivityDialog__Column_StationActivity_Tooling_ToolingAsset");
    case Quantity:
        return Texts::Get("ActivityDialog__Column_StationActivity_Tooling_Quantity");
    case ToolOperation:
        return Texts::Get("ActivityDialog__Column_StationActivity_Tooling_ToolOperation");
    case Assignments:
        return Texts::Get("ActivityDialog__Column_StationActivity_Tooling_Assignments");
    case WorkTime:
        return Texts::Get("ActivityDialog__Column_StationActivity_Tooling_WorkTime");
    case Position:
        return Texts::Get("ActivityDialog__Column_StationActivity_Tooling_Position");
    case Behavior:
        return Texts::Get("ActivityDialog__Column_StationActivity_Tooling_Behavior");
    default:
        return {};
    }
}

} // namespace quorvik::app
