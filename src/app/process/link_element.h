#pragma once

#include "app/controls/link_elements.h"
#include "base/ref.h"
#include "models/document/document.h"

class QMenu;

namespace quorvik::app {

class FloatingContent;
class ProcessElement;
class ProcessPane;

/// An arrow of the process diagram from a process's box to the box of one of its output destinations, in the
/// colour of the box it starts from; dashed when it crosses into another flow.
class LinkElement : public AbstractLinkElement
{
    Q_OBJECT

public:
    LinkElement(models::Process& sourceProcess, models::Process& destProcess, FloatingContent& source,
                FloatingContent& destination, const ProductionStyle::ColorStyle& style, bool dashed);

    Ref<models::Process> SourceProcess;
    Ref<models::Process> DestProcess;

    FloatingContent* GetSourceFloatingContent() const;
    FloatingContent* GetDestFloatingContent() const;
    ProcessElement* GetSourceProcessElement() const;
    ProcessElement* GetDestProcessElement() const;

    /// The arrow menu, built anew for a pane point; the caller shows it.
    QMenu* BuildMenu(QPointF panePoint);
    void ArrowPath_CreateClick(QPointF panePoint);
    void ArrowPath_DeleteClick();

protected:
    void ArrowPath_PointerEntered(QGraphicsSceneHoverEvent*) override {}
    void ArrowPath_PointerExited(QGraphicsSceneHoverEvent*) override {}
    void ArrowPath_RightTapped(QGraphicsSceneContextMenuEvent* event) override;
    void ArrowPath_DoubleTapped(QGraphicsSceneMouseEvent*) override {}

private:
    ProcessPane* pane() const;
};

} // namespace quorvik::app
