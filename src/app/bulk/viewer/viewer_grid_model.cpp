#include "app/bulk/viewer/viewer_grid_model.h"

#include "app/controls/ex_text_box.h"

namespace quorvik::app {

ViewerCellDelegate::ViewerCellDelegate(std::vector<std::pair<ValidationType, bool>> checks, QObject* parent)
    : QStyledItemDelegate(parent), _checks(std::move(checks))
{
}

QWidget* ViewerCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    auto* box = new ExTextBoxControl(parent);
    box->SetRestoreVisible(false);
    if (index.column() >= 0 && index.column() < static_cast<int>(_checks.size())) {
        const auto& [validation, blankAllowed] = _checks.at(static_cast<std::size_t>(index.column()));
        box->SetValidation(validation);
        box->SetBlankAllowed(blankAllowed);
    }
    // Every typed text goes to the cell at once, valid or not: the cell decides what its row takes.
    Q_EMIT PreparingCellForEdit(box);
    const QPersistentModelIndex cell(index);
    connect(box, &ExTextBoxControl::TextEdited, box, [cell](const QString& text) {
        if (!cell.isValid())
            return;
        if (auto* grid = dynamic_cast<ViewerGridBase*>(const_cast<QAbstractItemModel*>(cell.model())))
            grid->CellTextChanged(cell.row(), cell.column(), text);
    });
    return box;
}

void ViewerCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* box = qobject_cast<ExTextBoxControl*>(editor);
    // Bound once: later announcements of the row must not overwrite what the user is typing.
    if (!box || box->property("bound").toBool())
        return;
    box->setProperty("bound", true);
    const QString text = index.data(Qt::EditRole).toString();
    box->SetOriginText(text);
    box->SetFirstSet(true);
    box->SetText(text);
}

void ViewerCellDelegate::setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const
{
    // The typed texts have reached the cell already.
}

void ViewerCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem shown = option;
    if (index.data(Qt::BackgroundRole).isValid())
        shown.state &= ~QStyle::State_Selected;
    QStyledItemDelegate::paint(painter, shown, index);
}

} // namespace quorvik::app
