#pragma once

#include "app/process/process_box.h"
#include "base/ref.h"
#include "models/document/document.h"

class QMenu;

namespace quorvik::app {

/// The one box of a collapsed flow. It stands at its base process, the product-free process highest up, and a drag
/// moves every process of the flow by the same amount.
class SingleProcessElement : public ProcessBox
{
    Q_OBJECT

public:
    SingleProcessElement(models::ProductionProcess& flow, const ProductionStyle::ColorStyle& style,
                         ProcessPane& parent);

    /// None for a flow of individual copies alone: its box stands at the diagram's origin and stores no drag.
    Ref<models::Process> BaseProcess;
    Ref<models::ProductionProcess> MyProductionProcess;

    void ReloadProductname();
    const QString& TextProductName() const { return _text; }
    bool InMultipleSelection() const override;

    void SingleProcess_ManipulationDelta(QPointF delta);
    void SingleProcess_ManipulationCompleted();
    /// Lights the stations of every process of the flow.
    void Target_PointerEntered() override;
    /// The box's one-entry menu, built anew; the caller shows it.
    QMenu* BuildMenu();
    void Delete_Click();

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void makeActive(ProjectPane& pane) override;
    void completeDrag() override { SingleProcess_ManipulationCompleted(); }
    void contextMenuEvent(QGraphicsSceneContextMenuEvent* event) override;

private:
    void measure();

    QString _text;
};

} // namespace quorvik::app
