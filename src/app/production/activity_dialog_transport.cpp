#include "app/production/activity_dialog.h"

#include "base/not_built.h"
#include "models/document/document.h"

#include <QTableView>
#include <QVBoxLayout>

namespace quorvik::app {

void ActivityDialog::buildTransportTable()
{
    auto* layout = new QVBoxLayout(TransportActivityPage);
    layout->setContentsMargins(0, 0, 0, 0);
    DGrid_TransportActivity = new QTableView(TransportActivityPage);
    DGrid_TransportActivity->setObjectName(QStringLiteral("DGrid_TransportActivity"));
    layout->addWidget(DGrid_TransportActivity);
}

void ActivityDialog::DrawTransportActivity(bool)
{
    NotBuilt("ActivityDialog::DrawTransportActivity");
}

models::ObjectList<models::TransportActivity>
ActivityDialog::CheckTransportActivity(const models::ObjectList<models::TransportActivity>&,
                                       const models::ObjectList<models::StationActivity>&)
{
    NotBuilt("ActivityDialog::CheckTransportActivity");
}

int ActivityDialog::createTransportActivityList(const models::ObjectList<models::TransportActivity>&, int,
                                                models::ProductionProcess&, TransportRows&, TransportRows&)
{
    NotBuilt("ActivityDialog::createTransportActivityList");
}

void ActivityDialog::CreateDummyTransportActivity(const NamedChoices<Ptr<models::Product>>&,
                                                  const models::ObjectList<models::StationActivity>&, int,
                                                  models::ProductionProcess&, TransportRows&, TransportRows&)
{
    NotBuilt("ActivityDialog::CreateDummyTransportActivity");
}

void ActivityDialog::SetTransportActivity(ExtTransportActivity&)
{
    NotBuilt("ActivityDialog::SetTransportActivity");
}

bool ActivityDialog::RefreshTransportRowAssignments(const models::TransportActivity&)
{
    NotBuilt("ActivityDialog::RefreshTransportRowAssignments");
}

void ActivityDialog::markSelectedTransportRow()
{
    if (!DGrid_TransportActivity || !DGrid_TransportActivity->selectionModel() ||
        !DGrid_TransportActivity->selectionModel()->hasSelection())
        return;
    NotBuilt("ActivityDialog::markSelectedTransportRow");
}

void ActivityDialog::DGrid_TransportActivity_Sorting(int)
{
    NotBuilt("ActivityDialog::DGrid_TransportActivity_Sorting");
}

void ActivityDialog::DGrid_TransportActivity_RightTapped(const QPoint&)
{
    NotBuilt("ActivityDialog::DGrid_TransportActivity_RightTapped");
}

void ActivityDialog::DGrid_TransportActivity_DoubleTapped(const QModelIndex&)
{
    NotBuilt("ActivityDialog::DGrid_TransportActivity_DoubleTapped");
}

void ActivityDialog::DGrid_TransportActivity_BeginningEdit(const QModelIndex&)
{
    NotBuilt("ActivityDialog::DGrid_TransportActivity_BeginningEdit");
}

void ActivityDialog::DGrid_TransportActivity_CellEditEnded(const QModelIndex&)
{
    NotBuilt("ActivityDialog::DGrid_TransportActivity_CellEditEnded");
}

void ActivityDialog::DGrid_TransportActivity_CurrentCellChanged()
{
    NotBuilt("ActivityDialog::DGrid_TransportActivity_CurrentCellChanged");
}

void ActivityDialog::DGrid_TransportActivity_PointerEntered(const QPoint&)
{
    NotBuilt("ActivityDialog::DGrid_TransportActivity_PointerEntered");
}

void ActivityDialog::DGrid_TransportActivity_PointerMoved(const QPoint&)
{
    NotBuilt("ActivityDialog::DGrid_TransportActivity_PointerMoved");
}

void ActivityDialog::DGrid_TransportActivity_PointerExited()
{
    NotBuilt("ActivityDialog::DGrid_TransportActivity_PointerExited");
}

void ActivityDialog::DGrid_TransportActivity_CheckBox_Click(ExtTransportActivity&, std::optional<bool>)
{
    NotBuilt("ActivityDialog::DGrid_TransportActivity_CheckBox_Click");
}

void ActivityDialog::TransportActivity_ProductList_SelectionChanged(ExtTransportActivity&, Ptr<models::Product>)
{
    NotBuilt("ActivityDialog::TransportActivity_ProductList_SelectionChanged");
}

void ActivityDialog::TransportActivity_AddActivity_Click(const std::shared_ptr<ExtTransportActivity>&)
{
    NotBuilt("ActivityDialog::TransportActivity_AddActivity_Click");
}

QCoro::Task<> ActivityDialog::TransportActivity_DeleteActivity_Click(std::shared_ptr<ExtTransportActivity>)
{
    NotBuilt("ActivityDialog::TransportActivity_DeleteActivity_Click");
    co_return;
}

} // namespace quorvik::app
