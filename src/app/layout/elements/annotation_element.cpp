/*
 * Draws one note on the layout floor, as text with links or as an icon, and handles its hover,
 * click, drag and menu. Redraw_ElementInfo reads the annotation, refills the text document and
 * derives the box size H by V, on which bounding, painting and link hits rely. A left press starts
 * either a click or a drag; the release opens a link or writes the new place to the annotation.
 * The annotation keeps its place in model units and the element in pixels, with pixelScale
 * converting between them. The layout pane can be absent, so its values have fallbacks.
 */
#include "app/layout/elements/annotation_element.h"

#include "app/controls/desktop.h"
#include "app/controls/texts.h"
#include "app/controls/value_helpers.h"
#include "app/layout/elements/element_support.h"
#include "app/layout/elements/node_element.h"
#include "app/layout/elements/station_element.h"
#include "app/layout/elements/text_block_hyperlink.h"
#include "app/layout/layout_pane.h"
#include "app/shell/project_pane.h"
#include "models/document/document.h"

#include <QAbstractTextDocumentLayout>
#include <QGraphicsSceneMouseEvent>
#include <QMenu>
#include <QPainter>
#include <QTextCursor>

namespace quorvik::app {
namespace {

using namespace ElementSupport;

/// A note without a background colour is clear: the colour text lacks its alpha.
const char* const NO_BACKGROUND = ",255,255,255";
/// A note without a text colour is written in black at alpha 160.
const char* const DEFAULT_FOREGROUND = "160,0,0,0";
const QColor NOTE_FRAME(0, 0, 0, 60);

// Falls back to AnnotationFontSize when the stored text is missing, is not a number or is not
// above 0, so "abc" and "0" both give the default.
double fontSizeOf(const models::OptionalText& size)
{
    bool ok = false;
    const double value = QString::fromStdString(size.value_or(AnnotationElement::AnnotationFontSize)).toDouble(&ok);
    return ok && value > 0 ? value : QString::fromLatin1(AnnotationElement::AnnotationFontSize).toDouble();
}

/// The tooltip shows the note's text as it stands, never as markup.
QString plainToolTip(const QString& text)
{
    // Empty in, empty out: wrapping an empty text in the paragraph would give a tooltip that is
    // not empty and could pop up blank. In other texts pre-wrap keeps the line breaks.
    if (text.isEmpty())
        return {};
    return QStringLiteral("<p style='white-space:pre-wrap'>%1</p>").arg(text.toHtmlEscaped());
}

} // namespace

AnnotationElement::AnnotationElement(Ref<models::Annotation> annotation, LayoutPane* pane)
    : _annotation(std::move(annotation)), _pane(pane)
{
    setAcceptHoverEvents(true);
    // Padding is then the only gap round the text; paint and LinkAt shift by exactly that amount
    // and would be off by any margin of the document itself.
    _text.setDocumentMargin(0);
    // Older files keep a note's address apart; it joins the text the first time the note is shown.
    if (const models::OptionalText& url = _annotation->Url(); url && !url->empty())
        _annotation->SetText(_annotation->Text().value_or(std::string()) + "\r\n" + *url);
    // Clearing the address is what keeps it from being appended again when another element is
    // built for this annotation.
    _annotation->SetUrl(std::nullopt);

    const double s = pixelScale();
    const double side = AnnotationSize * LayoutPane::DEFAULT_PIXEL_SCALE;
    // The size is provisional, that of an icon without padding; Redraw_ElementInfo sets the real
    // one.
    SetBox(Utils::RoundPosition(_annotation->X() * s), Utils::RoundPosition(_annotation->Y() * s), side, side);
    setToolTip(plainToolTip(TextOf(_annotation->Text())));
}

AnnotationElement::~AnnotationElement() = default;

LayoutPane* AnnotationElement::MyLayoutPane() const
{
    return _pane.data();
}

ProjectPane* AnnotationElement::projectPane() const
{
    return ProjectPaneOf(_pane);
}

double AnnotationElement::pixelScale() const
{
    return _pane ? _pane->PixelScale : LayoutPane::DEFAULT_PIXEL_SCALE;
}

double AnnotationElement::zoom() const
{
    return _pane ? _pane->ZoomFactor() : Scale();
}

double AnnotationElement::GetPanelWidth() const
{
    return _pane ? _pane->GridSize_W : PanelWidth;
}

double AnnotationElement::GetPanelHeight() const
{
    return _pane ? _pane->GridSize_H : PanelHeight;
}

void AnnotationElement::OnSizeUpdated()
{
    Q_EMIT SizeUpdated();
}

// ---- Drawing

void AnnotationElement::Redraw_ElementInfo()
{
    const bool hasIcon = _annotation->Icon() && !_annotation->Icon()->empty();
    VisibilityAnnotation = !hasIcon;
    VisibilityIcon = hasIcon;
    // Dropped first, so that an icon name missing from the catalogue, or an entry without data,
    // shows an empty box and not the previous image.
    IconImage = QPixmap();
    if (hasIcon) {
        ProjectPane* pane = projectPane();
        if (pane == nullptr)
            return;
        if (const Ref<models::IconCatalogue>& icons = pane->MyProject()->IconList()) {
            for (const Ref<models::IconData>& icon : *icons) {
                if (icon->Name != _annotation->Icon())
                    continue;
                if (icon->Data)
                    IconImage.loadFromData(icon->Data->data(), static_cast<uint>(icon->Data->size()));
                // Only the first entry with the name counts, even if it has no data.
                break;
            }
        }
    }

    const models::OptionalText& background = _annotation->Bgcolor();
    _background = ColorOf(QString::fromStdString(background.value_or(NO_BACKGROUND)));
    const models::OptionalText& foreground = _annotation->Color();
    _foreground = ColorOf(QString::fromStdString(foreground.value_or(DEFAULT_FOREGROUND)));
    // Must follow the colours, because the text is written in _foreground, and come before the
    // size is taken from the document below.
    fillText();
    setToolTip(plainToolTip(TextOf(_annotation->Text())));

    // Qt has to be told before H and V change, since boundingRect returns them; otherwise the
    // scene's index keeps the old area and leaves traces of it on screen.
    prepareGeometryChange();
    if (VisibilityIcon) {
        const double side = AnnotationSize * LayoutPane::DEFAULT_PIXEL_SCALE;
        H = side + 2 * Padding;
        V = side + 2 * Padding;
    } else {
        const QSizeF size = _text.size();
        // Rounded up so that no fraction of a glyph is cut off: a text 41.3 wide gives 42 plus the
        // padding on both sides.
        H = std::ceil(size.width()) + 2 * Padding;
        V = std::ceil(size.height()) + 2 * Padding;
    }
    // Only the drawn note is kept inside the floor; the note's place in the model stays as it is.
    FloatingContent_ManipulationCompleted();
    update();
    OnSizeUpdated();
}

void AnnotationElement::fillText()
{
    _text.clear();
    QFont font = _text.defaultFont();
    // QFont accepts only pixel sizes above 0, so a size such as 0.3, which rounds to 0, becomes 1.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(fontSizeOf(_annotation->Size())))));
    _text.setDefaultFont(font);
    QTextCursor cursor(&_text);
    QTextCharFormat plain;
    plain.setForeground(_foreground);
    // Set before anything is inserted, as the cursor applies its format only to text that comes
    // after.
    cursor.setCharFormat(plain);
    TextBlockHyperLink::FillHyperLinks(cursor, TextBlockHyperLink::CreateHyperLinkList(TextOf(_annotation->Text())));
    // A width of -1 turns wrapping off: lines break only where the note's text does, and the note
    // is as wide as its longest line.
    _text.setTextWidth(-1);
}

// Takes a point in item coordinates and moves it into the document's by the padding. The result is
// empty where there is no link, and for a note shown as an icon, whose text is not drawn.
QString AnnotationElement::LinkAt(QPointF point) const
{
    if (!VisibilityAnnotation)
        return {};
    return _text.documentLayout()->anchorAt(point - QPointF(Padding, Padding));
}

QRectF AnnotationElement::boundingRect() const
{
    return {0, 0, H, V};
}

void AnnotationElement::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const QRectF box(0, 0, H, V);
    painter->fillRect(box, _background);
    // A fully clear note gets no frame either, so only its text or icon is visible.
    if (_background.alpha() > 0) {
        painter->setPen(QPen(NOTE_FRAME, 0.5));
        painter->setBrush(Qt::NoBrush);
        // Half of the 0.5 wide pen falls on each side of the line; moving it in by 0.25 keeps the
        // frame within boundingRect.
        painter->drawRect(box.adjusted(0.25, 0.25, -0.25, -0.25));
    }
    if (VisibilityIcon) {
        if (!IconImage.isNull()) {
            const double side = AnnotationSize * LayoutPane::DEFAULT_PIXEL_SCALE;
            painter->setRenderHint(QPainter::SmoothPixmapTransform);
            painter->drawPixmap(QRectF(Padding, Padding, side, side), IconImage, IconImage.rect());
        }
        return;
    }
    painter->save();
    painter->translate(Padding, Padding);
    QAbstractTextDocumentLayout::PaintContext context;
    // The document draws text that has no colour of its own in the palette's text colour.
    context.palette.setColor(QPalette::Text, _foreground);
    _text.documentLayout()->draw(painter, context);
    painter->restore();
}

// ---- Pointer

void AnnotationElement::hoverEnterEvent(QGraphicsSceneHoverEvent*)
{
    setCursor(Qt::PointingHandCursor);
}

void AnnotationElement::hoverMoveEvent(QGraphicsSceneHoverEvent*)
{
    ProjectPane* pane = projectPane();
    // While the project pane reports IsMovable, the active elements are left as they are, so
    // passing over a note does not replace them.
    if (pane == nullptr || pane->IsMovable())
        return;
    resetActiveElements(*pane, this);
}

void AnnotationElement::hoverLeaveEvent(QGraphicsSceneHoverEvent*)
{
    ProjectPane* pane = projectPane();
    if (pane == nullptr || pane->IsMovable())
        return;
    resetActiveElements(*pane, nullptr);
    setCursor(Qt::ArrowCursor);
}

// Clears every other kind of active element, so that the note is the only one left active; null
// leaves none.
void AnnotationElement::resetActiveElements(ProjectPane& pane, AnnotationElement* active)
{
    pane.ActiveProcessElement.clear();
    pane.ActiveSingleProcessElement.clear();
    pane.ActiveModuleProcessElement.clear();
    pane.ActiveNodeElement = nullptr;
    pane.ActivePortElement = nullptr;
    pane.ActiveStationElement = nullptr;
    pane.ActiveAnnotationElement = active;
}

void AnnotationElement::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        // An ignored press goes on to whatever lies beneath, and this item then gets no move or
        // release for it.
        event->ignore();
        return;
    }
    _drag.Press(event->screenPos());
    // Remembered for the release, which opens a link only when it ends on the same one.
    _pressedLink = LinkAt(event->pos());
    event->accept();
}

// _drag decides when the movement counts as a drag and calls back for its start and its steps.
void AnnotationElement::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    _drag.Follow(
        event->screenPos(), [this] { Annotation_ManipulationStarted(); },
        [this](QPointF translation) { Annotation_ManipulationDelta(translation); });
}

void AnnotationElement::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (!_drag.IsPressed()) {
        event->ignore();
        return;
    }
    // Release tells whether a drag took place. If so the note is put down and no link opens, even
    // when the pointer is over one.
    if (_drag.Release()) {
        Annotation_ManipulationCompleted();
    } else if (!_pressedLink.isEmpty() && _pressedLink == LinkAt(event->pos())) {
        openLink(_pressedLink);
    }
    _pressedLink.clear();
}

void AnnotationElement::openLink(const QString& href)
{
    // Only the web addresses that the note's own pattern finds are opened; nothing else reaches the launcher.
    const QUrl url(href, QUrl::StrictMode);
    // Compared in lower case, so "HTTPS" is accepted too; "ftp" is refused, and so is an http
    // address without a host.
    const QString scheme = url.scheme().toLower();
    if (url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty())
        Desktop::Current().OpenUrl(url);
}

void AnnotationElement::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    ProjectPane* pane = projectPane();
    if (event->button() != Qt::LeftButton || pane == nullptr || TransportWorkOpen(_pane))
        return;
    pane->ToggleAnnotationAttribute(this);
}

// ---- Drag

void AnnotationElement::Annotation_ManipulationStarted()
{
    if (projectPane() == nullptr || TransportWorkOpen(_pane) || (_pane && _pane->IsScroll))
        return;
    if (!IsResizable)
        IsMovable = true;
    // Holds the place in model units from before the drag, not in pixels.
    KeepX = _annotation->X();
    KeepY = _annotation->Y();
}

void AnnotationElement::Annotation_ManipulationDelta(QPointF translation)
{
    ProjectPane* pane = projectPane();
    if (pane == nullptr || (_pane && _pane->IsScroll) || pane->IsMovable())
        return;
    // The translation comes from screen positions, so the zoom is passed along for the conversion
    // to the floor's own scale.
    FloatingContent_ManipulationDelta(translation, zoom());
    OnSizeUpdated();
}

void AnnotationElement::Annotation_ManipulationCompleted()
{
    if (_pane && _pane->IsScroll)
        return;
    // Settles X and Y first; the lines below store them, so the order decides which place reaches
    // the model.
    FloatingContent_ManipulationCompleted();
    OnSizeUpdated();
    const double s = pixelScale();
    // The reverse of the constructor's conversion: at a scale of 2, an X of 100 pixels is stored
    // as 50. Intermediate drag steps change only the drawn note.
    _annotation->SetX(Utils::RoundPosition(X / s));
    _annotation->SetY(Utils::RoundPosition(Y / s));
}

// ---- Menu

QMenu* AnnotationElement::BuildContextMenu()
{
    // The menu has no parent that would delete it. With the element as the connection's context,
    // the action does nothing once the element is gone.
    auto* menu = new QMenu;
    QObject::connect(menu->addAction(Texts::Get("AnnotationElement__DeleteAnnotation")), &QAction::triggered, this,
                     [this] { Annotation_DeleteAnnotation_Click(); });
    return menu;
}

void AnnotationElement::contextMenuEvent(QGraphicsSceneContextMenuEvent* event)
{
    if (projectPane() == nullptr || TransportWorkOpen(_pane)) {
        event->ignore();
        return;
    }
    Popup(BuildContextMenu(), event);
}

void AnnotationElement::Annotation_DeleteAnnotation_Click()
{
    if (_annotation && _pane)
        _pane->DeleteAnnotation(*_annotation);
}

} // namespace quorvik::app
