/*
 * Lets the user reorder, hide and reset the chart's station rows through a context menu or by
 * dragging. A move changes StationOrderDic, is then stored on the project's stations and ends in a
 * redraw that rebuilds the dictionary from the project. Storing has to come before redrawing, or
 * the move would be lost. The redraw also destroys the row objects, so a row pointer must not be
 * used after it.
 */
#include "app/controls/tasks.h"
#include "app/controls/texts.h"
#include "app/results/flow/material_flow_dialog.h"
#include "models/document/layouts/station.h"
#include "models/document/project.h"

#include <QMenu>

#include <functional>

namespace quorvik::app {

void MaterialFlowDialog::Set_StationOrderDic_and_AllPortDic()
{
    // Without a project both dictionaries are empty, and DrawStations then makes no lanes.
    if (!MyProject) {
        StationOrderDic.clear();
        AllPortDic.clear();
        return;
    }
    StationOrder::Result order = StationOrder::Rebuild(*MyProject, SelectStationNameList);
    StationOrderDic = std::move(order.Order);
    AllPortDic = std::move(order.Ports);
}

void MaterialFlowDialog::Station_RightTapped(StationChartItem& row, QPoint globalPosition)
{
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Index and count are read once, when the menu opens. With three rows, index 0 cannot move up
    // and index 2 cannot move down; a single remaining row cannot be hidden.
    const int index = row.Index();
    const int count = static_cast<int>(StationOrderDic.size());
    // The row may be rebuilt while the menu is open: its entries find it again by station.
    const std::string id = row.TargetId;
    auto rowNow = [this, id]() -> StationChartItem* { return GetStationGridDicIndex(StationChartItemList, id); };
    QAction* up = menu->addAction(Texts::Get("MaterialFlow__MoveUp"));
    up->setEnabled(index != 0);
    connect(up, &QAction::triggered, this, [this, rowNow] { Tasks::Spawn(this, Station_MoveUp(rowNow())); });
    QAction* down = menu->addAction(Texts::Get("MaterialFlow__MoveDown"));
    down->setEnabled(index != count - 1);
    connect(down, &QAction::triggered, this, [this, rowNow] { Tasks::Spawn(this, Station_MoveDown(rowNow())); });
    menu->addSeparator();
    QAction* hide = menu->addAction(Texts::Get("MaterialFlow__Hide"));
    hide->setEnabled(count != 1);
    connect(hide, &QAction::triggered, this, [this, rowNow] { Tasks::Spawn(this, Station_Hide(rowNow())); });
    menu->addSeparator();
    QAction* reset = menu->addAction(Texts::Get("MaterialFlow__MoveReset"));
    connect(reset, &QAction::triggered, this, [this] { Tasks::Spawn(this, Station_MoveReset()); });
    menu->popup(globalPosition);
}

QCoro::Task<> MaterialFlowDialog::Station_MoveUp(StationChartItem* row)
{
    // The row is null when its station has no lane any more by the time the entry is chosen. A
    // move that StationOrder refuses ends here without a redraw.
    if (!row || !StationOrder::MoveUp(StationOrderDic, row->TargetId, row->Index()))
        co_return;
    co_await writeBackAndRedraw();
}

QCoro::Task<> MaterialFlowDialog::Station_MoveDown(StationChartItem* row)
{
    if (!row || !StationOrder::MoveDown(StationOrderDic, row->TargetId, row->Index()))
        co_return;
    co_await writeBackAndRedraw();
}

QCoro::Task<> MaterialFlowDialog::Station_Hide(StationChartItem* row)
{
    if (!row)
        co_return;
    // The flag is set on the station itself, so no order has to be written back. DrawChart emits
    // Drawn on its own, unlike redrawRows.
    StationOrder::SetHide(*row->Station(), true);
    co_await busy(std::bind_front(&MaterialFlowDialog::DrawChart, this));
}

QCoro::Task<> MaterialFlowDialog::Station_MoveReset()
{
    // With the dictionary empty, writeBackAndRedraw finds no index to store and leaves the reset
    // stations as they are; the redraw then fills it again.
    StationOrderDic.clear();
    if (MyProject)
        StationOrder::Reset(*MyProject);
    co_await writeBackAndRedraw();
}

void MaterialFlowDialog::Station_DragStarting(StationChartItem& row)
{
    // The pointer is valid until the next DrawStations, which destroys the rows and sets it back
    // to null.
    DragStation = &row;
}

QCoro::Task<> MaterialFlowDialog::Station_Drop(StationChartItem* row)
{
    if (!row || !DragStation)
        co_return;
    DropStation = row;
    StationOrder::Drop(StationOrderDic, DragStation->TargetId, DragStation->Index(), DropStation->Index());
    co_await writeBackAndRedraw();
}

void MaterialFlowDialog::redrawRows()
{
    // The same order as in DrawChart: rows first, then what is placed on them.
    DrawStations();
    DrawAssets();
    DrawSection(StationChartItemList, ExpandChecked());
    DrawOperationRate();
    DrawChartCanvas();
}

QCoro::Task<> MaterialFlowDialog::writeBackAndRedraw()
{
    // This has to run while the old lanes still exist, as they lead to the stations. Lanes without
    // an entry in the dictionary keep their stored index.
    for (const auto& lane : StationChartItemList)
        if (const auto found = StationOrderDic.find(lane->TargetId); found != StationOrderDic.end())
            StationOrder::SetStoredIndex(*lane->Station(), found->second);
    co_await busy(std::bind_front(&MaterialFlowDialog::redrawRows, this));
    emit Drawn();
}

} // namespace quorvik::app
