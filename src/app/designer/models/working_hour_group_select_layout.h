#pragma once

#include <QPoint>
#include <QSize>

class QWidget;

namespace quorvik::app {

class AbstractAttributeSubDialog;

/// How the working-hour group choice dialog fills, sizes and places itself: one row of 40 pixels per group, the
/// list growing up to 300 pixels, the dialog centred in its project pane.
struct WorkingHourGroupSelectLayout
{
    static constexpr int WORKING_HOUR_GROUP_SELECT_BORDER_MAX_HEIGHT = 300;
    static constexpr int DEFAULT_WORKING_HOUR_GROUP_SELECT_BORDER_HEIGHT = 140;
    static constexpr int ROW_HEIGHT = 40;

    /// The height of the group list for that many rows.
    static int GroupGridHeight(int rows);
    /// The height of the dialog's border for that many rows.
    static int BorderHeight(int rows);
    /// The top-left corner that centres a box of that size in the pane.
    static QPoint CentredPosition(QSize pane, QSize box);

    /// Fills the dialog's group list from its pane's project and sizes the list and the border; nothing happens
    /// when the dialog is not on a project pane.
    static void Initialization(AbstractAttributeSubDialog& dialog, QWidget& groupsGrid, QWidget& border);
    /// Centres the dialog's floating frame in its pane, by the border's set size; nothing without a pane.
    static void Centre(AbstractAttributeSubDialog& dialog, const QWidget& border);
};

} // namespace quorvik::app
