#pragma once

#include "app/controls/row_table.h"

#include <QAbstractItemView>
#include <QPointer>

#include <functional>

namespace quorvik::app {

/// The cell editor of the part grids: the shared validating text box, which hands its text to the row when it
/// loses the focus to anything but its own menu, and which lets the pane decide where Tab and Shift+Tab go.
class PartCellDelegate : public ValidatingDelegate
{
public:
    explicit PartCellDelegate(QAbstractItemView& view);

    /// Asked after the cell's text was handed on, with the cell's view index, whether Shift was held and a step
    /// that closes the editor: true when it closed the editor and moved the focus itself, false to leave the key
    /// to the view's own order.
    std::function<bool(const QModelIndex& index, bool back, const std::function<void()>& close)> Tab;
    /// Whether a cell holds an entry that was refused, or still lacks one that is needed; it shows pink.
    std::function<bool(const QModelIndex& index)> Refused;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    /// A refused cell stays pink also on the selected row.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool refused(const QModelIndex& index) const;

    QPointer<QAbstractItemView> _view;
};

} // namespace quorvik::app
