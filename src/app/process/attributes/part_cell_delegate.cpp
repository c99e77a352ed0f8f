/*
 * Edits grid cells in a text box and paints refused ones so that they stand out. createEditor ties
 * each box to its cell and installs the delegate as the box's event filter, and eventFilter reads
 * that tie back to learn which cell a key or a loss of focus concerns. Both ways out of a cell
 * emit commitData before closeEditor, because the text has to be taken while the editor still
 * exists.
 */
#include "app/process/attributes/part_cell_delegate.h"

#include "app/controls/ex_text_box.h"
#include "app/controls/theme.h"

#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>

namespace quorvik::app {
namespace {

/// The property of an editor's text box that holds the index of the cell it edits.
constexpr const char* EDITED_CELL = "partCell";

} // namespace

PartCellDelegate::PartCellDelegate(QAbstractItemView& view) : ValidatingDelegate(&view), _view(&view) {}

QWidget* PartCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const
{
    QWidget* editor = ValidatingDelegate::createEditor(parent, option, index);
    if (auto* box = qobject_cast<ExTextBoxControl*>(editor)) {
        box->SetRestoreVisible(false);
        box->SetTextAlignment(index.data(Qt::TextAlignmentRole).isValid()
                                  ? Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt())
                                  : Qt::AlignLeft | Qt::AlignVCenter);
        // A persistent index follows its cell when rows are inserted or removed and turns invalid
        // when the row goes, which eventFilter tests before it acts.
        box->TextBox()->setProperty(EDITED_CELL, QVariant::fromValue(QPersistentModelIndex(index)));
        box->TextBox()->installEventFilter(const_cast<PartCellDelegate*>(this));
    }
    return editor;
}

bool PartCellDelegate::refused(const QModelIndex& index) const
{
    // The model's own background colour decides first; Refused is asked only when that differs,
    // and may be left unset.
    return index.data(Qt::BackgroundRole).value<QColor>() == ThemeColor::INVALID || (Refused && Refused(index));
}

void PartCellDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    ValidatingDelegate::initStyleOption(option, index);
    if (refused(index))
        option->backgroundBrush = ThemeColor::INVALID;
}

void PartCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem shown = option;
    // The selection highlight would cover the background brush, so the flag is cleared on a copy
    // of the option.
    if (refused(index))
        shown.state &= ~QStyle::State_Selected;
    ValidatingDelegate::paint(painter, shown, index);
}

bool PartCellDelegate::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<ExTextBox*>(watched);
    if (box == nullptr || !_view)
        return ValidatingDelegate::eventFilter(watched, event);
    ExTextBoxControl* editor = &box->CtlParent();
    const QModelIndex index = box->property(EDITED_CELL).value<QPersistentModelIndex>();
    // An editor that the view has already let go of hands nothing on.
    if (!index.isValid() || _view->indexWidget(index) != editor)
        return false;

    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab)
            return false;
        // Shift+Tab can arrive as Backtab or as Tab with Shift held, so either form counts as
        // going back.
        const bool back = key->key() == Qt::Key_Backtab || key->modifiers().testFlag(Qt::ShiftModifier) ||
                          QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier);
        Q_EMIT commitData(editor);
        const auto close = [this, editor] { Q_EMIT closeEditor(editor, QAbstractItemDelegate::NoHint); };
        // Without a callback, or when it returns false, the hint sends the view to the
        // neighbouring cell.
        if (!Tab || !Tab(index, back, close))
            Q_EMIT closeEditor(editor,
                               back ? QAbstractItemDelegate::EditPreviousItem : QAbstractItemDelegate::EditNextItem);
        // True ends the key here, so that it does not also move the focus by the ordinary tab
        // order.
        return true;
    }
    // Leaving the cell hands its text on; the cell's own menu keeps it open.
    if (event->type() == QEvent::FocusOut && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        Q_EMIT commitData(editor);
        Q_EMIT closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
    return false;
}

} // namespace quorvik::app
