#pragma once

#include "app/controls/floating_content.h"
#include "app/layout/elements/press_drag.h"
#include "base/ref.h"

#include <QPixmap>
#include <QPointer>
#include <QTextDocument>

class QMenu;

namespace quorvik::models {
class Annotation;
} // namespace quorvik::models

namespace quorvik::app {

class LayoutPane;
class ProjectPane;

/// A note on the floor: its text, with every web address in it as a link, or the project icon that stands for
/// it, in the note's colours. A drag moves it and writes its new place back; a double click opens its dialog; its
/// menu deletes it.
class AnnotationElement : public FloatingContent
{
    Q_OBJECT

public:
    /// The icon's side, in multiples of the pane's default pixels per cell; it keeps that size at every zoom.
    static constexpr double AnnotationSize = 1.0;
    /// The font size of a note that has none.
    static inline const char* const AnnotationFontSize = "16";
    /// Space between the note's frame and its text or icon.
    static constexpr double Padding = 4;

    AnnotationElement(Ref<models::Annotation> annotation, LayoutPane* pane);
    ~AnnotationElement() override;

    const Ref<models::Annotation>& MyAnnotation() const { return _annotation; }
    void SetMyAnnotation(Ref<models::Annotation> annotation) { _annotation = std::move(annotation); }
    LayoutPane* MyLayoutPane() const;

    /// The note's position, in grid cells, when the current drag started.
    double KeepX = 0;
    double KeepY = 0;

    /// The decoded icon; null when the note shows its text or its icon is unknown.
    QPixmap IconImage;
    bool VisibilityIcon = false;
    bool VisibilityAnnotation = true;

    /// The text as laid out, links included.
    const QTextDocument& AnnotationText() const { return _text; }
    /// The address of the link at a point of the note (item coordinates); empty when there is none.
    QString LinkAt(QPointF point) const;

    /// Draws icon or text in the note's colours and size, then keeps the note inside the floor.
    void Redraw_ElementInfo();

    double GetPanelWidth() const override;
    double GetPanelHeight() const override;

    void OnSizeUpdated();
    void RealodAnnotationElement() { OnSizeUpdated(); }

    void Annotation_ManipulationStarted();
    /// `translation` in screen pixels.
    void Annotation_ManipulationDelta(QPointF translation);
    void Annotation_ManipulationCompleted();
    QMenu* BuildContextMenu();
    void Annotation_DeleteAnnotation_Click();

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

Q_SIGNALS:
    /// After every redraw and drag step.
    void SizeUpdated();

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
    double pixelScale() const;
    double zoom() const;
    void fillText();
    void resetActiveElements(ProjectPane& pane, AnnotationElement* active);
    void openLink(const QString& href);

    Ref<models::Annotation> _annotation;
    QPointer<LayoutPane> _pane;
    QTextDocument _text;
    QColor _background;
    QColor _foreground;
    PressDrag _drag;
    QString _pressedLink;
};

} // namespace quorvik::app
