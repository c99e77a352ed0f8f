#pragma once

#include "app/process/process_box.h"
#include "base/list.h"
#include "base/ref.h"
#include "models/document/document.h"

class QMenu;

namespace quorvik::app {

/// The box of one process on the process diagram, in its flow's colours: it drags alone or with the selection,
/// lights up the stations that perform the process while the pointer rests on it, opens the attribute pane on a
/// double click and the process menu on a right click.
class ProcessElement : public ProcessBox
{
    Q_OBJECT

public:
    static constexpr double DefaultHorizontal = 77.9;
    static constexpr double DefaultVertical = 32.6;

    ProcessElement(models::ProductionProcess& flow, models::Process& process, const ProductionStyle::ColorStyle& style,
                   ProcessPane& parent, bool isNew = true);

    Ref<models::ProductionProcess> MyProductionProcess;
    Ref<models::Process> MyProcess;

    /// Rewrites both text lines from the process and tells the arrows.
    void Redraw();
    /// Moves the box, rounding its position as every process box's.
    void MoveElement(double dx, double dy) override;

    Ptr<models::Process> GetProcess() const { return MyProcess; }
    models::OptionalText GetProcessName() const { return MyProcess->Name(); }
    models::OptionalText GetProcessId() const { return MyProcess->Id(); }
    /// The two text lines as shown: "Flow.Name" and the name (the id for a process without one).
    const QString& TextProcessId() const { return _textId; }
    const QString& TextProcessName() const { return _textName; }

    void Process_ManipulationDelta(QPointF delta);
    void Process_ManipulationCompleted();
    /// Nothing moves while the view scrolls or the project pane carries a process.
    void Target_ManipulationDelta(QPointF delta) override;
    void Target_ManipulationCompleted() override;
    /// Lights the stations that perform the process and draws arrows to those of its successors.
    void Target_PointerEntered() override;
    void ProcessBorder_DoubleTapped();
    /// The direct successors of a process; see ProcessFlowEdits.
    static List<Ptr<models::Process>> GetDestination(const models::Process& process);
    /// The transitive successors of a process, appended to `found`.
    static List<Ptr<models::Process>>& GetAllDestination(const models::Process& process,
                                                         List<Ptr<models::Process>>& found);
    bool InMultipleSelection() const override;

    /// The process menu, built anew; the caller shows it.
    QMenu* BuildMenu();
    void CreateBefore_Click();
    void CreateAfter_Click();
    void Delete_Click();
    void SelectTheRelevantElementWorkFromHere_Click();
    void SelectAllElementOperations_Click();
    void OpenHyperlnk_Click(const QString& href);
    void EditHyperlnk_Click();
    void Associate_Click();
    void Disassociate_Click();
    void ShowMaterialFlowWithSelectedElementWork_Click();

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void makeActive(ProjectPane& pane) override;
    void completeDrag() override { Process_ManipulationCompleted(); }
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;
    void contextMenuEvent(QGraphicsSceneContextMenuEvent* event) override;

private:
    /// Writes both text lines and fits the box around them.
    void measure();

    QString _textId;
    QString _textName;
};

} // namespace quorvik::app
