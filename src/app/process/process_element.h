#pragma once

#include "app/controls/floating_content.h"
#include "app/controls/production_style.h"
#include "base/list.h"
#include "base/ref.h"
#include "models/document/document.h"

#include <QPointer>

class QMenu;

namespace quorvik::app {

class ProcessPane;
class ProjectPane;

/// The box of one process on the process diagram, in its flow's colours: it drags alone or with the selection,
/// lights up the stations that perform the process while the pointer rests on it, opens the attribute pane on a
/// double click and the process menu on a right click.
class ProcessElement : public FloatingContent
{
    Q_OBJECT

public:
    static constexpr double DefaultHorizontal = 77.9;
    static constexpr double DefaultVertical = 32.6;

    ProcessElement(models::ProductionProcess& flow, models::Process& process, const ProductionStyle::ColorStyle& style,
                   ProcessPane& parent, bool isNew = true);

    Ref<models::ProductionProcess> MyProductionProcess;
    ProductionStyle::ColorStyle MyColorStyle;
    Ref<models::Process> MyProcess;
    QPointer<ProcessPane> MyParent;
    bool IsNew = true;

    bool IsHighlight() const { return _isHiglight; }
    void SetIsHighlight(bool highlight);
    bool IsSelect() const { return _isSelect; }
    void SetIsSelect(bool select);

    /// Rewrites both text lines from the process and tells the arrows.
    void Redraw();
    void MoveElement(double dx, double dy);
    void SetPanelSize(double width, double height);

    Ptr<models::Process> GetProcess() const { return MyProcess; }
    models::OptionalText GetProcessName() const { return MyProcess->Name(); }
    models::OptionalText GetProcessId() const { return MyProcess->Id(); }
    /// The two text lines as shown: "Flow.Name" and the name (the id for a process without one).
    const QString& TextProcessId() const { return _textId; }
    const QString& TextProcessName() const { return _textName; }

    void Process_ManipulationDelta(QPointF delta);
    void Process_ManipulationCompleted();
    void Target_ManipulationStarted();
    void Target_ManipulationDelta(QPointF delta);
    void Target_ManipulationCompleted();
    void Target_PointerEntered();
    void Target_PointerExited();
    void Target_PointerMoved();
    void ProcessBorder_DoubleTapped();
    /// The direct successors of a process; see ProcessFlowEdits.
    static List<Ptr<models::Process>> GetDestination(const models::Process& process);
    /// The transitive successors of a process, appended to `found`.
    static List<Ptr<models::Process>>& GetAllDestination(const models::Process& process,
                                                         List<Ptr<models::Process>>& found);
    /// Whether the box drags and deletes with the rest of the selection.
    bool InMultipleSelection() const;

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

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void contextMenuEvent(QGraphicsSceneContextMenuEvent* event) override;

private:
    ProjectPane* projectPane() const;
    bool moveMode() const;
    void measure();

    bool _isHiglight = false;
    bool _isSelect = false;
    bool _pointerOver = false;
    bool _dragging = false;
    QPointF _lastScreen;
    QString _textId;
    QString _textName;
};

/// The one box of a collapsed flow. It stands at its base process, the product-free process highest up, and a drag
/// moves every process of the flow by the same amount.
class SingleProcessElement : public FloatingContent
{
    Q_OBJECT

public:
    SingleProcessElement(models::ProductionProcess& flow, const ProductionStyle::ColorStyle& style,
                         ProcessPane& parent);

    Ref<models::Process> BaseProcess;
    Ref<models::ProductionProcess> MyProductionProcess;
    QPointer<ProcessPane> MyParent;
    ProductionStyle::ColorStyle MyColorStyle;
    bool IsNew = true;

    bool IsHighlight() const { return _isHiglight; }
    void SetIsHighlight(bool highlight);
    bool IsSelect() const { return _isSelect; }
    void SetIsSelect(bool select);
    void ReloadProductname();
    const QString& TextProductName() const { return _text; }
    void MoveElement(double dx, double dy);
    void SetPanelSize(double width, double height);
    bool InMultipleSelection() const;

    void SingleProcess_ManipulationDelta(QPointF delta);
    void SingleProcess_ManipulationCompleted();
    void Target_ManipulationStarted();
    void Target_ManipulationDelta(QPointF delta);
    void Target_ManipulationCompleted();
    void Target_PointerMoved();
    void OnSizeUpdated() { Q_EMIT BoxChanged(); }
    QMenu* BuildMenu();
    void Delete_Click();

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void contextMenuEvent(QGraphicsSceneContextMenuEvent* event) override;

private:
    void measure();

    bool _isHiglight = false;
    bool _isSelect = false;
    bool _pointerOver = false;
    bool _dragging = false;
    QPointF _lastScreen;
    QString _text;
};

/// The box of a module: another project brought into this one, joined by arrows to the processes its inbound and
/// outbound mappings name. Its place is kept on the flow it was put beside, as "moduleX" and "moduleY".
class ModuleProcessElement : public FloatingContent
{
    Q_OBJECT

public:
    ModuleProcessElement(models::Module& module, const ProductionStyle::ColorStyle& style, ProcessPane& parent);

    Ref<models::Module> MyModule;
    QPointer<ProcessPane> MyParent;
    ProductionStyle::ColorStyle MyColorStyle;
    bool IsNew = true;
    Ptr<models::ProductionProcess> ConnectProductionProcess;

    bool IsHighlight() const { return _isHiglight; }
    void SetIsHighlight(bool highlight);
    bool IsSelect() const { return _isSelect; }
    void SetIsSelect(bool select);
    void SetPlace(double x, double y);
    void ReloadProductname();
    void MoveElement(double dx, double dy);
    const QString& TextToolTip() const { return _toolTip; }

    void ModuleProcess_ManipulationDelta(QPointF delta);
    void ModuleProcess_ManipulationCompleted();
    void Target_PointerMoved();
    void OnSizeUpdated() { Q_EMIT BoxChanged(); }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;

private:
    void measure();

    bool _isHiglight = false;
    bool _isSelect = false;
    bool _pointerOver = false;
    bool _dragging = false;
    QPointF _lastScreen;
    QString _moduleName;
    QString _projectName;
    QString _toolTip;
};

/// The tooltip of a module box: each inbound or outbound process mapping as "Type:…", "In : …", "Out : …" and an
/// empty line, the processes written as project, flow and process names joined by dots.
QString ModuleToolTip(const models::Module& module);

} // namespace quorvik::app
