#pragma once

#include <QStyledItemDelegate>
#include <QVariant>

namespace quorvik::app {

class ActivityDialog;

/// The editors of the activity dialog's grids. A drop-down, made by `ChoiceEditor`, carries under each item the value
/// that its row takes, and hands the user's choice to the row when it is made, never while it is being filled; every
/// other editor is the usual one.
class ActivityGridDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

protected:
    /// A drop-down reads and writes its row's value through `choiceRole`, and hands back `none` when nothing in it is
    /// chosen.
    ActivityGridDelegate(ActivityDialog& dialog, int choiceRole, QVariant none, QObject* parent);

    /// Gives no editor: the dialog's `open` takes the cell's edit once this one has been turned down, so that the grid
    /// is left as it was.
    QWidget* openInstead(const QModelIndex& index, void (ActivityDialog::*open)(const QModelIndex&)) const;

    ActivityDialog& dialog() const { return _dialog; }

private:
    ActivityDialog& _dialog;
    int _choiceRole;
    QVariant _none;
};

} // namespace quorvik::app
