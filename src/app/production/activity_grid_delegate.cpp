/*
 * Moves values between grid cells and their editors. Drop-downs go through the choice role in both
 * directions, matching on item data and not on text, while other editors fall through to the Qt
 * base class. Cells edited elsewhere get no editor but a deferred call into the dialog.
 */
#include "app/production/activity_grid_delegate.h"

#include "app/production/activity_dialog.h"

#include <QComboBox>
#include <QPointer>
#include <QSignalBlocker>
#include <QTimer>

#include <utility>

namespace quorvik::app {

ActivityGridDelegate::ActivityGridDelegate(ActivityDialog& dialog, int choiceRole, QVariant none, QObject* parent)
    : QStyledItemDelegate(parent), _dialog(dialog), _choiceRole(choiceRole), _none(std::move(none))
{
}

void ActivityGridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
        const QSignalBlocker quiet(box);
        // A value that no item carries gives -1, which clears the selection; setModelData would
        // then store _none.
        box->setCurrentIndex(box->findData(index.data(_choiceRole)));
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void ActivityGridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* box = qobject_cast<QComboBox*>(editor)) {
        model->setData(index, box->currentIndex() < 0 ? _none : box->currentData(), _choiceRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

QWidget* ActivityGridDelegate::openInstead(const QModelIndex& index,
                                           void (ActivityDialog::*open)(const QModelIndex&)) const
{
    QPointer<ActivityDialog> dialog(&_dialog);
    // The call runs only once control is back in the event loop, and rows may move or vanish
    // before then. A persistent index follows its cell and turns invalid if the cell is removed.
    const QPersistentModelIndex at(index);
    QTimer::singleShot(0, &_dialog, [dialog, at, open] {
        if (dialog && at.isValid())
            (dialog->*open)(at);
    });
    return nullptr;
}

} // namespace quorvik::app
