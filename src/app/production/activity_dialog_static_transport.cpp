#include "app/production/activity_dialog.h"

#include "base/not_built.h"
#include "models/document/document.h"

#include <QTableView>
#include <QVBoxLayout>

namespace quorvik::app {

void ActivityDialog::buildStaticTransportTable()
{
    auto* layout = new QVBoxLayout(StaticTransportPage);
    layout->setContentsMargins(0, 0, 0, 0);
    DGrid_StaticTransport = new QTableView(StaticTransportPage);
    DGrid_StaticTransport->setObjectName(QStringLiteral("DGrid_StaticTransport"));
    layout->addWidget(DGrid_StaticTransport);
}

void ActivityDialog::DrawStaticTransportActivity()
{
    NotBuilt("ActivityDialog::DrawStaticTransportActivity");
}

bool ActivityDialog::RefreshStaticTransportRowAssignments(const models::StaticTransportActivity&)
{
    NotBuilt("ActivityDialog::RefreshStaticTransportRowAssignments");
}

void ActivityDialog::DGrid_StaticTransport_RightTapped(const QPoint&)
{
    NotBuilt("ActivityDialog::DGrid_StaticTransport_RightTapped");
}

void ActivityDialog::DGrid_StaticTransport_BeginningEdit(const QModelIndex&)
{
    NotBuilt("ActivityDialog::DGrid_StaticTransport_BeginningEdit");
}

void ActivityDialog::DGrid_StaticTransport_CellEditEnded(const QModelIndex&)
{
    NotBuilt("ActivityDialog::DGrid_StaticTransport_CellEditEnded");
}

void ActivityDialog::DGrid_StaticTransport_CurrentCellChanged()
{
    NotBuilt("ActivityDialog::DGrid_StaticTransport_CurrentCellChanged");
}

void ActivityDialog::DGrid_StaticTransport_DoubleTapped(const QModelIndex&)
{
    NotBuilt("ActivityDialog::DGrid_StaticTransport_DoubleTapped");
}

void ActivityDialog::StaticTransportActivity_AddActivity_Click()
{
    NotBuilt("ActivityDialog::StaticTransportActivity_AddActivity_Click");
}

void ActivityDialog::StaticTransportActivity_DeleteActivity_Click()
{
    NotBuilt("ActivityDialog::StaticTransportActivity_DeleteActivity_Click");
}

void ActivityDialog::addStaticTransportClipMenu()
{
    NotBuilt("ActivityDialog::addStaticTransportClipMenu");
}

void ActivityDialog::OutputMenu_StaticTransport_Click()
{
    NotBuilt("ActivityDialog::OutputMenu_StaticTransport_Click");
}

QCoro::Task<> ActivityDialog::UpdateMenu_StaticTransport_Click()
{
    NotBuilt("ActivityDialog::UpdateMenu_StaticTransport_Click");
    co_return;
}

} // namespace quorvik::app
