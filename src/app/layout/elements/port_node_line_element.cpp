/*
 * Turns the link stored in a port into shapes on the pane's canvas. ViewLine reads Pn, Nx and Ny,
 * works out the target in pixels, replaces any earlier shapes and raises the port's opacity, while
 * Remove deletes the shapes and lowers it again. The link must therefore be stored in the port
 * before ViewLine runs.
 */
#include "app/layout/elements/element_support.h"
#include "app/layout/elements/node_element.h"
#include "app/layout/elements/port_element.h"
#include "app/layout/layout_pane.h"
#include "models/document/document.h"

#include <QPainter>

namespace quorvik::app {
namespace {

const QColor LINK_GREEN(0, 128, 0);
constexpr double LINK_DASH = 2;

QPointF centreOf(const FloatingContent& element)
{
    return {element.X + element.H / 2, element.Y + element.V / 2};
}

} // namespace

// The pane must not be null, since its scale is read here once; a later change of scale does not
// reach this line by itself. The arc's ends are held weakly and may vanish.
PortNodeLineElement::PortNodeLineElement(PortElement* port, LayoutPane* pane, Ptr<models::PathPoint> source,
                                         Ptr<models::PathPoint> destination)
    : QObject(port), MyLayoutPane(pane), MyPortElement(port), scale(pane->PixelScale),
      MySourceElement(models::Share(source)), MyDestinationElement(models::Share(destination))
{
}

PortNodeLineElement::~PortNodeLineElement()
{
    // The pointers turn null if a shape was destroyed elsewhere first, so nothing is deleted
    // twice.
    delete LinkLine.data();
    delete LinkEllipse.data();
}

void PortNodeLineElement::ViewLine()
{
    if (!MyPortElement || !MyLayoutPane)
        return;
    const PortElement& e = *MyPortElement;
    const models::Port& p = *e.MyPort();
    const double s = scale;
    const QPointF start = centreOf(e);
    QPointF point;
    const bool onArc = !p.Pn() && p.Nx() && p.Ny();
    // Half a cell leads to the cell's centre: X = 3 at scale 20 gives 70.
    if (const auto* node = dynamic_cast<const models::Node*>(p.Pn().Get()))
        point = {(node->X() + 0.5) * s, (node->Y() + 0.5) * s};
    else if (const auto* other = dynamic_cast<const models::Port*>(p.Pn().Get())) {
        if (!other->Parent())
            return;
        // A port's own X and Y are offsets from its station: a station at 10 with offset -1 gives
        // 9.5 cells.
        point = {(other->Parent()->X() + other->X() + 0.5) * s, (other->Parent()->Y() + other->Y() + 0.5) * s};
    } else if (onArc) {
        const Ptr<models::PathPoint> source = MySourceElement.Get();
        const Ptr<models::PathPoint> destination = MyDestinationElement.Get();
        const auto isNode = [](const Ptr<models::PathPoint>& end) { return end.Is<models::Node>(); };
        if (isNode(source) && isNode(destination))
            point = {(*p.Nx() + 0.5) * s, (*p.Ny() + 0.5) * s};
        else {
            // The point is drawn on the line between the two end views, at the foot of the glyph's slot.
            const FloatingContent* from = MyLayoutPane->GetPathPointElement(source.Get());
            const FloatingContent* to = MyLayoutPane->GetPathPointElement(destination.Get());
            if (from == nullptr || to == nullptr)
                return;
            const QPointF a = centreOf(*from);
            const QPointF b = centreOf(*to);
            // Projects the glyph's grid position onto the line from a to b. With a = (0, 0), b =
            // (100, 0) and q = (40, 30), t is 4000 / 10000 = 0.4 and the point is (40, 0).
            const QPointF q(s * e.ViewX + e.H / 2, s * e.ViewY + e.V / 2);
            const QPointF u = b - a;
            const double t = QPointF::dotProduct(q - a, u) / QPointF::dotProduct(u, u);
            point = a + t * u;
        }
    } else
        return;

    // The old drawing goes only once a new target is known, so the early returns above leave it
    // standing. Remove also lowers the opacity, which is why it is raised at the very end.
    if (LinkLine)
        Remove();
    const double f = ElementSupport::FontFactorOf(MyLayoutPane);
    auto* line = new PortLinkShape;
    QPainterPath path(start);
    path.lineTo(point);
    line->Pen = QPen(LINK_GREEN, PortElement::DEFAULT_STROKE_THICKNESS * f);
    // Qt counts dashes in pen widths, so at factor 2 each dash and gap is 4 pixels long.
    line->Pen.setDashPattern({LINK_DASH, LINK_DASH, LINK_DASH, LINK_DASH});
    // Qt's default square cap would lengthen each dash by one pen width and eat half of the gap.
    line->Pen.setCapStyle(Qt::FlatCap);
    line->SetPath(path);
    LinkLine = line;
    MyLayoutPane->AddToCanvas(line);
    // Without Pn the target is a bare point on an arc, with no glyph of its own to mark it.
    if (!p.Pn()) {
        auto* circle = new PortLinkShape;
        const double side = ELLIPSE_LENGTH * f;
        QPainterPath disc;
        disc.addEllipse(QRectF(point.x() - side / 2, point.y() - side / 2, side, side));
        circle->Pen = QPen(LINK_GREEN, 1);
        circle->Brush = LINK_GREEN;
        circle->SetPath(disc);
        LinkEllipse = circle;
        MyLayoutPane->AddToCanvas(circle);
    }
    MyPortElement->ReloadPortGridOpacity(PortElement::HIGHLIGHT_PORT_OPACITY);
}

void PortNodeLineElement::Remove()
{
    delete LinkLine.data();
    delete LinkEllipse.data();
    LinkLine = nullptr;
    LinkEllipse = nullptr;
    if (MyPortElement)
        MyPortElement->ReloadPortGridOpacity(PortElement::DEFAULT_PORT_OPACITY);
}

// ---- PortLinkShape

PortLinkShape::PortLinkShape(QGraphicsItem* parent) : QGraphicsObject(parent)
{
    // Lets clicks and hovering pass through to the items underneath.
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
}

void PortLinkShape::SetPath(const QPainterPath& path)
{
    // Must precede the change so that the scene can drop the old bounds. The bounds also depend on
    // Pen, so set Pen before calling this.
    prepareGeometryChange();
    Path = path;
    update();
}

QRectF PortLinkShape::boundingRect() const
{
    // Half the stroke lies outside the path, and one more pixel leaves room for smoothed edges: a
    // pen of 2 gives a margin of 2.
    const double margin = Pen.widthF() / 2 + 1;
    return Path.boundingRect().adjusted(-margin, -margin, margin, margin);
}

void PortLinkShape::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Pen);
    painter->setBrush(Brush);
    painter->drawPath(Path);
}

} // namespace quorvik::app
