#include "app/layout/elements/station_element.h"

#include "app/controls/desktop.h"
#include "app/controls/outline_text_block.h"
#include "app/controls/tasks.h"
#include "app/controls/texts.h"
#include "app/controls/value_helpers.h"
#include "app/layout/elements/element_support.h"
#include "app/layout/elements/grid_snap.h"
#include "app/layout/elements/node_element.h"
#include "app/layout/elements/port_element.h"
#include "app/layout/layout_pane.h"
#include "app/process/edit_hyperlink_dialog.h"
#include "app/shell/project_pane.h"
#include "models/document/document.h"

#include <QFontMetricsF>
#include <QGraphicsPixmapItem>
#include <QGraphicsSceneMouseEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QUrl>

#include <algorithm>
#include <vector>

namespace quorvik::app {
namespace {

using namespace ElementSupport;

const QColor STATION_HIGHLIGHT(255, 0, 0);
const QColor STATION_SELECTED_BORDER(255, 0, 0);
const QColor STATION_BORDER(112, 128, 144);
constexpr double SELECTED_BORDER_WIDTH = 2;
constexpr double BORDER_WIDTH = 0.5;
constexpr double NAME_FONT_SIZE = 8;
constexpr double NAME_MARGIN = 3;

/// The addresses a station's links may open: web addresses, as the link dialog accepts them.
bool isLaunchable(const QString& href)
{
    const QUrl url(href, QUrl::StrictMode);
    return EditHyperlinkDialog::IsUrl(href) && url.isValid() && !url.host().isEmpty();
}

} // namespace

StationElement::StationElement(Ref<models::Station> station, LayoutPane* pane)
    : _station(std::move(station)), _parent(pane)
{
    const double s = pane->PixelScale;
    _displayName = new OutlineTextBlock(this);
    _displayName->setAcceptedMouseButtons(Qt::NoButton);
    _displayName->setAcceptHoverEvents(false);
    SetBox(Utils::RoundPosition(_station->X() * s), Utils::RoundPosition(_station->Y() * s), s * _station->H(),
           s * _station->V());
    connect(this, &FloatingContent::BoxChanged, this, [this] { LayOutTexts(); });

    // The size first: a long label is broken into lines once, at the size it is drawn.
    _displayName->SetFontSize(FontFactorOf(pane) * DefaultFontSize);
    Redraw_ElementInfo();
    _isHighlight = false;
    SetMyStationActivities();
    ResizableBorder = true;
    LayOutTexts();
}

StationElement::~StationElement() = default;

LayoutPane* StationElement::MyParent() const
{
    return _parent.data();
}

void StationElement::SetMyParent(LayoutPane* pane)
{
    _parent = pane;
}

ProjectPane* StationElement::projectPane() const
{
    return ProjectPaneOf(_parent);
}

bool StationElement::transportWorkOpen() const
{
    return TransportWorkOpen(_parent);
}

void StationElement::SetMyStationActivities()
{
    const ProjectPane* pane = projectPane();
    if (pane == nullptr)
        return;
    for (const Ref<models::StationActivity>& activity : pane->MyProject()->StationActivities())
        if (activity->Station().Get() == _station.Get() && activity->Process())
            MyActivityList.push_back(Share(activity->Process()));
}

void StationElement::SetIsSelect(bool selected)
{
    _isSelect = selected;
    update();
}

void StationElement::SetIsHighlight(bool highlighted)
{
    _isHighlight = highlighted;
    _paintHighlight = highlighted;
    update();
}

void StationElement::Redraw_ElementInfo()
{
    _stationName = TextOf(_station->Name());
    // An absent description shows the name; an empty one shows nothing.
    _displayName->SetText(_station->Desc() ? TextOf(_station->Desc()) : _stationName);
    // A redraw shows the station's colour, also while it is still marked as highlighted.
    _paintHighlight = false;
    LayOutTexts();
    update();
}

void StationElement::LayOutTexts()
{
    std::vector<QRectF> glyphs;
    // A port's bounds hold its name as painted, which a long name carries past the glyph.
    if (_parent)
        for (const PortElement* port : _parent->GetPortElements(this))
            glyphs.push_back(mapRectFromItem(port, port->boundingRect()));
    // A label wider than the station is broken into lines where they fit in the middle of the box, clear of its
    // glyphs; where they do not, it stays one line and makes way for the glyphs as below. The letters fit where they
    // and their outline, half its width past them on each side, are no wider than the box.
    _displayName->SetWrapWidth(H - OutlineTextBlock::OUTLINE_WIDTH, V);
    if (_displayName->LineCount() > 1) {
        const QRectF lines = _displayName->boundingRect();
        const QRectF middle(QPointF((H - lines.width()) / 2, (V - lines.height()) / 2), lines.size());
        const bool fits = lines.height() <= V && _displayName->InkRect().width() <= H &&
                          std::ranges::none_of(glyphs, [&](const QRectF& glyph) { return glyph.intersects(middle); });
        if (!fits)
            _displayName->SetWrapWidth(0);
    }
    const QRectF label = _displayName->boundingRect();
    // The floor is drawn from the scene's origin; a label wider than the station stays on it at the sides.
    const double floorWidth = _parent ? _parent->GridSize_W : 0;
    const double floorHeight = _parent ? _parent->GridSize_H : 0;
    double left = (H - label.width()) / 2;
    if (label.width() <= floorWidth)
        left = std::clamp(left, -scenePos().x(), floorWidth - scenePos().x() - label.width());
    const auto clear = [&](double top) {
        const QRectF at(left, top, label.width(), label.height());
        return std::ranges::none_of(glyphs, [&](const QRectF& glyph) { return glyph.intersects(at); });
    };
    const auto underLabel = [&](const QRectF& glyph) {
        return glyph.right() > left && glyph.left() < left + label.width();
    };
    double top = (V - label.height()) / 2;
    if (!clear(top)) {
        if (label.height() <= V && clear(V - label.height())) {
            top = V - label.height();
        } else {
            // Above the box and whatever glyph of its top side stands under the label.
            top = 0;
            for (const QRectF& glyph : glyphs)
                if (underLabel(glyph))
                    top = std::min(top, glyph.top());
            top -= label.height();
            // A station at the floor's top edge has its label below it and its bottom glyphs, where there is room.
            double below = V;
            for (const QRectF& glyph : glyphs)
                if (underLabel(glyph))
                    below = std::max(below, glyph.bottom());
            if (scenePos().y() + top < 0 && scenePos().y() + below + label.height() <= floorHeight)
                top = below;
        }
    }
    _displayName->setPos(left - label.left(), top - label.top());
}

double StationElement::GetPanelWidth() const
{
    return _parent ? _parent->GridSize_W : PanelWidth;
}

double StationElement::GetPanelHeight() const
{
    return _parent ? _parent->GridSize_H : PanelHeight;
}

void StationElement::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const QRectF box(0, 0, H, V);
    painter->fillRect(box, _paintHighlight ? STATION_HIGHLIGHT : ColorOf(TextOf(_station->Color())));
    const double width = _isSelect ? SELECTED_BORDER_WIDTH : BORDER_WIDTH;
    painter->setPen(QPen(_isSelect ? STATION_SELECTED_BORDER : STATION_BORDER, width));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(box.adjusted(width / 2, width / 2, -width / 2, -width / 2));
    const QString name = CornerName();
    if (name.isEmpty())
        return;
    painter->setFont(cornerFont());
    painter->setPen(STATION_BORDER.darker(140));
    painter->drawText(box.adjusted(NAME_MARGIN, NAME_MARGIN - 1, -NAME_MARGIN, -NAME_MARGIN),
                      Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, name);
}

QFont StationElement::cornerFont() const
{
    QFont font;
    font.setPointSizeF(NAME_FONT_SIZE * FontFactorOf(_parent));
    return font;
}

QString StationElement::CornerName() const
{
    // The name stands in the corner when the label shows the description.
    if (_stationName.isEmpty() || _stationName == _displayName->Text())
        return {};
    // A name longer than the box ends in an ellipsis, rather than at the box's edge with nothing to say that more
    // follows.
    return QFontMetricsF(cornerFont()).elidedText(_stationName, Qt::ElideRight, std::max(0.0, H - 2 * NAME_MARGIN));
}

// ---- Pointer

void StationElement::hoverEnterEvent(QGraphicsSceneHoverEvent*)
{
    // A process box carried here says what dropping it would do.
    if (ProjectPane* pane = projectPane(); pane != nullptr && pane->IsMovable() && pane->ActiveMoveProcessElement)
        pane->ActiveMoveProcessElement->ChangeMessage(this);
    // While a process box is being carried, the process highlights stay as they are.
    if (ProjectPane* pane = projectPane(); pane != nullptr && !pane->IsMovable())
        pane->Mapping_Station(this, true);
    if (_parent)
        _parent->SetStationInfo(*_station);
}

void StationElement::hoverLeaveEvent(QGraphicsSceneHoverEvent*)
{
    ProjectPane* pane = projectPane();
    if (pane != nullptr && pane->IsMovable() && pane->ActiveMoveProcessElement)
        pane->ActiveMoveProcessElement->SetDefaultMessage();
    if (pane != nullptr)
        pane->Mapping_Station(this, false);
    if (pane != nullptr && !pane->IsMovable())
        pane->ActiveStationElement = nullptr;
    if (_parent)
        _parent->ClearElementInfo();
    FloatingContent_PointerExited(false);
}

void StationElement::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    FloatingContent_PointerMoved(mapToParent(event->pos()));
    ProjectPane* pane = projectPane();
    if (pane == nullptr || pane->IsMovable())
        return;
    pane->ActiveProcessElement.clear();
    pane->ActiveSingleProcessElement.clear();
    pane->ActiveModuleProcessElement.clear();
    pane->ActiveNodeElement = nullptr;
    pane->ActivePortElement = nullptr;
    pane->ActiveStationElement = this;
}

void StationElement::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    ProjectPane* pane = projectPane();
    if (event->button() != Qt::LeftButton || pane == nullptr || transportWorkOpen())
        return;
    pane->ShowStationAttribute(this);
}

// ---- Menu

QMenu* StationElement::BuildContextMenu()
{
    auto* menu = new QMenu;
    QObject::connect(menu->addAction(Texts::Get("StationBorder__CreatePort")), &QAction::triggered, this,
                     [this] { StationBorder_CreatePort_Click(); });
    menu->addSeparator();
    QAction* remove = menu->addAction(Texts::Get("StationBorder__DeleteStation"));
    const ProjectPane* pane = projectPane();
    remove->setEnabled(pane == nullptr || !pane->GetVisibilityActivity());
    QObject::connect(remove, &QAction::triggered, this,
                     [this] { Tasks::Spawn(this, StationBorder_DeleteStation_Click()); });
    menu->addSeparator();
    for (const Ref<models::Hyperlink>& link : _station->Hyperlinks()) {
        const QString href = TextOf(link->Href);
        QAction* open = menu->addAction(MenuText(TextOf(link->Name)));
        open->setEnabled(!href.isEmpty());
        open->setData(href);
        QObject::connect(open, &QAction::triggered, this, [this, href] { StationBorder_OpenHyperlnk_Click(href); });
    }
    QObject::connect(menu->addAction(Texts::Get("StationBorder__EditHyperlink")), &QAction::triggered, this,
                     [this] { StationBorder_EditHyperlnk_Click(); });
    if (_parent && _parent->MyBackImage != nullptr && !_parent->MyBackImage->pixmap().isNull()) {
        menu->addSeparator();
        const bool shown = _parent->MyBackImage->isVisible();
        QPointer<LayoutPane> layoutPane(_parent);
        QObject::connect(
            menu->addAction(Texts::Get(shown ? "LayoutPane__Menu_HideImage" : "LayoutPane__Menu_ShowImage")),
            &QAction::triggered, this, [layoutPane] {
                if (layoutPane)
                    layoutPane->Delete_Click();
            });
    }
    return menu;
}

void StationElement::contextMenuEvent(QGraphicsSceneContextMenuEvent* event)
{
    if (projectPane() == nullptr || transportWorkOpen()) {
        event->ignore();
        return;
    }
    Popup(BuildContextMenu(), event);
}

void StationElement::StationBorder_CreatePort_Click()
{
    if (_parent)
        _parent->LayoutCanvas_CreatePort(this);
}

void StationElement::StationBorder_OpenHyperlnk_Click(const QString& href)
{
    // Only a web address is handed on: a stored link must not start programs or open files.
    if (isLaunchable(href))
        Desktop::Current().OpenUrl(QUrl(href, QUrl::StrictMode));
}

void StationElement::StationBorder_EditHyperlnk_Click()
{
    if (ProjectPane* pane = projectPane())
        pane->ToggleEditHyperlink(_station, &_station->Hyperlinks());
}

QCoro::Task<> StationElement::StationBorder_DeleteStation_Click()
{
    const QPointer<LayoutPane> pane(_parent);
    if (!pane)
        co_return;
    auto refusing = ShowAnyRefusal(pane.data(), DeleteRefusal(*this, pane, "StationElement__StaticTransDeleteMessage",
                                                              "NodeElement__AgentDeleteMessage"));
    if (co_await std::move(refusing))
        co_return;
    auto deciding = MayDeleteAlone(this, pane, inSelectionGesture(), !_station->Ports().IsEmpty());
    if (!co_await std::move(deciding))
        co_return;
    pane->DeleteStation(*_station);
}

} // namespace quorvik::app
