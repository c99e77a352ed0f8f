#include "app/playback/station_element_animation.h"

#include "app/controls/outline_text_block.h"
#include "app/controls/texts.h"
#include "app/layout/elements/port_element.h"
#include "app/layout/elements/station_element.h"
#include "app/layout/layout_pane.h"
#include "app/playback/graph_tool.h"
#include "app/playback/material_item_element.h"
#include "app/playback/name_clearance.h"
#include "app/playback/parts_number_element.h"
#include "app/results/flow/chart_constants.h"
#include "models/document/layouts/station.h"

#include <QCollator>
#include <QFont>
#include <QFontMetricsF>
#include <QGraphicsSceneContextMenuEvent>
#include <QPainter>

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>

namespace quorvik::app {

namespace {

/// An empty item that only carries the labels, so that they show and hide together.
class LabelStack : public QGraphicsObject
{
public:
    using QGraphicsObject::QGraphicsObject;
    QRectF boundingRect() const override { return {}; }
    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}
};

constexpr double LABEL_GAP = 2.0;
constexpr double VALUE_PADDING_LEFT = 2.0;
constexpr double VALUE_PADDING_RIGHT = 3.0;
const QColor TRANSPARENT_WHITE(255, 255, 255, 0);
/// Above this lightness a figure reads poorly on the pale cover of its station without a dark rim.
constexpr double LIGHT_FIGURE = 0.6;

} // namespace

StationElement_Animation::StationElement_Animation(StationElement* element, QGraphicsItem* parent)
    : QGraphicsObject(parent), MyElement(element), MyLayout(element ? element->MyParent() : nullptr)
{
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(true);
    _bufInventory = new LabelStack(this);
    if (element) {
        _stationName = element->MyStation() ? element->MyStation()->Name().value_or("") : std::string();
        _box = QRectF(element->X, element->Y, element->H, element->V);
    }
    // Until its first entry the cover shows nothing; the placeholder's status differs from every real one, so
    // that the first entry always sets the look.
    _placeholder.Id = Symbol(_stationName);
    _placeholder.Name = Symbol(_stationName);
    _placeholder.Status = INT_MAX;
    _myLog = &_placeholder;
    setPos(_box.topLeft());
}

StationElement_Animation::~StationElement_Animation() = default;

void StationElement_Animation::SetMyLog(const models::StaticItemLog* log,
                                        const std::vector<const models::DynamicItemLog*>* partsHere)
{
    if (!log)
        return;
    const double fontFactor = PlaybackFontFactor(MyLayout);
    _value = QString::number(log->WorkInBufInventory + log->FrontBufInventory + log->BackBufInventory);
    _valueFontSize = fontFactor * DefaultFontSize;
    placeValue();
    if (!_myLog || log->Status != _myLog->Status) {
        if (MyElement)
            MyElement->StationLogStatus = log->Status;
        applyStatusLook(log->Status);
    }
    _myLog = log;
    const bool rebuild = TargetPartLog && DrawPart;
    if (rebuild)
        rebuildLabels(*log, partsHere);
    _toolTip = toolTipText(*log);
    if (rebuild)
        layOutLabels();
    setToolTip(PlainToolTip(_toolTip));
    update();
}

void StationElement_Animation::applyStatusLook(int status)
{
    switch (status) {
    case static_cast<int>(Constants::StationLogStatus::Working):
        _baseOpacity = 0.4;
        _baseBackground = QColor(0xFF0000FFu);
        _valueForeground = QColor(0xFF7FFFD4u);
        break;
    case static_cast<int>(Constants::StationLogStatus::Maintenance):
        _baseOpacity = 0.4;
        _baseBackground = QColor(0xFFFFFF00u);
        _valueForeground = QColor(0xFF8B4513u);
        break;
    case static_cast<int>(Constants::StationLogStatus::Resting):
        _baseOpacity = 0.5;
        _baseBackground = TRANSPARENT_WHITE;
        _valueForeground = Qt::black;
        break;
    default:
        _baseOpacity = 0.0;
        _baseBackground = TRANSPARENT_WHITE;
        _valueForeground = Qt::black;
        break;
    }
}

void StationElement_Animation::rebuildLabels(const models::StaticItemLog& log,
                                             const std::vector<const models::DynamicItemLog*>* partsHere)
{
    for (auto& [key, label] : PartsNumberElementDic)
        delete label;
    PartsNumberElementDic.clear();
    if (partsHere) {
        for (const models::DynamicItemLog* part : *partsHere)
            addLabel(*part);
        return;
    }
    for (const models::DynamicItemLog& part : TargetPartLog->Parts)
        if (part.Owner.IsPresent() && part.Owner == log.Id)
            addLabel(part);
}

void StationElement_Animation::addLabel(const models::DynamicItemLog& part)
{
    const std::string& key = part.Id.Text();
    if (const auto found = PartsNumberElementDic.find(key); found != PartsNumberElementDic.end()) {
        found->second->AddBufInventory();
        return;
    }
    QColor color;
    if (MyLayout) {
        auto& colors = MyLayout->Animation_ProcessColorDic;
        const auto known = colors.find(key);
        if (known != colors.end()) {
            color = known->second;
        } else {
            color = GraphTool::GetNextCustomColor();
            colors.emplace(key, color);
        }
    } else {
        color = GraphTool::GetNextCustomColor();
    }
    // Made without a parent: it joins the stack in the tooltip's order once all are counted.
    PartsNumberElementDic.emplace(key, new PartsNumberElement(part, color, MyLayout));
}

std::vector<PartsNumberElement*> StationElement_Animation::LabelsInOrder() const
{
    std::vector<PartsNumberElement*> labels;
    labels.reserve(PartsNumberElementDic.size());
    for (const auto& [key, label] : PartsNumberElementDic)
        labels.push_back(label);
    QCollator collator;
    std::stable_sort(labels.begin(), labels.end(), [&](const PartsNumberElement* a, const PartsNumberElement* b) {
        return collator.compare(QString::fromStdString(a->Part.Id.Text()), QString::fromStdString(b->Part.Id.Text())) <
               0;
    });
    return labels;
}

void StationElement_Animation::layOutLabels()
{
    // One under the other below the station, each centred on it: the station's name stays readable however small
    // the station is drawn, and stations side by side keep their labels apart. A label wider than a station at
    // the floor's edge moves in along it rather than hang off the floor.
    const QRectF floor = floorRect();
    double y = _box.height() + LABEL_GAP;
    // A station at the floor's top edge may have its name below it; the labels then start below the name.
    if (MyElement && MyElement->DisplayName()) {
        const OutlineTextBlock* name = MyElement->DisplayName();
        if (const QRectF written = name->mapRectToParent(name->InkRect()); written.top() >= _box.height())
            y = std::max(y, written.bottom() + LABEL_GAP);
    }
    for (PartsNumberElement* label : LabelsInOrder()) {
        label->setParentItem(_bufInventory);
        const QRectF room = label->boundingRect();
        const double centred = (_box.width() - room.width()) / 2;
        const double x = std::max(floor.left(), std::min(centred, floor.right() - room.width()));
        label->setPos(x, y);
        y += room.height() + LABEL_GAP;
    }
    _labelsHome = _bufInventory->childrenBoundingRect();
    placeLabels();
}

void StationElement_Animation::MakeWayForIcons(std::vector<QRectF> icons)
{
    if (icons.empty() && _iconsHere.empty())
        return;
    for (QRectF& icon : icons)
        icon = icon.translated(-_box.topLeft()).adjusted(-LABEL_GAP, -LABEL_GAP, LABEL_GAP, LABEL_GAP);
    _iconsHere = std::move(icons);
    placeLabels();
}

void StationElement_Animation::placeLabels()
{
    const auto blocker = [&](const QRectF& stack) {
        const auto found = std::ranges::find_if(_iconsHere, [&](const QRectF& icon) { return icon.intersects(stack); });
        return found == _iconsHere.end() ? std::optional<QRectF>() : *found;
    };
    const QRectF& home = _labelsHome;
    QPointF aside;
    if (!home.isEmpty() && blocker(home)) {
        const QRectF floor = floorRect();
        // Beside the icons, still under the station, first to the right and then to the left; every move goes one
        // way past an icon in the way, so each ends.
        QRectF right = home;
        while (const std::optional<QRectF> icon = blocker(right))
            right.moveLeft(icon->right());
        QRectF left = home;
        while (const std::optional<QRectF> icon = blocker(left))
            left.moveRight(icon->left());
        // Else under them, where the floor has room or the labels already reached past it.
        QRectF under = home;
        while (const std::optional<QRectF> icon = blocker(under))
            under.moveTop(icon->bottom());
        if (right.right() <= std::max(_box.width(), home.right()) && right.right() <= floor.right())
            aside = right.topLeft() - home.topLeft();
        else if (left.left() >= std::min(0.0, home.left()) && left.left() >= floor.left())
            aside = left.topLeft() - home.topLeft();
        else if (under.bottom() <= std::max(floor.bottom(), home.bottom()))
            aside = under.topLeft() - home.topLeft();
    }
    if (_bufInventory->pos() != aside)
        _bufInventory->setPos(aside);
}

QRectF StationElement_Animation::floorRect() const
{
    if (!MyLayout) {
        constexpr double UNBOUNDED = 1e6;
        return {-UNBOUNDED, -UNBOUNDED, 2 * UNBOUNDED, 2 * UNBOUNDED};
    }
    // The floor's elements end at its last grid line, which the floor's drawing takes one pixel more to show.
    return {-_box.topLeft(), QSizeF(MyLayout->GridSize_W, MyLayout->GridSize_H)};
}

QList<PartsNumberElement*> StationElement_Animation::BufInventoryLabels() const
{
    QList<PartsNumberElement*> labels;
    for (QGraphicsItem* child : _bufInventory->childItems())
        if (auto* label = dynamic_cast<PartsNumberElement*>(child))
            labels << label;
    return labels;
}

QString StationElement_Animation::toolTipText(const models::StaticItemLog& log) const
{
    const int total = log.FrontBufInventory + log.WorkInBufInventory + log.BackBufInventory;
    QStringList lines;
    lines << Texts::Get("StationElement__ToolTip_Status") +
                 QString::fromStdString(Constants::StationLogStatusName(log.Status));
    lines << QString();
    lines << Texts::Get("StationElement__ToolTip_Initial");
    lines << Texts::Get("StationElement__ToolTip_PartsViewSample");
    lines << QStringLiteral("%1\uFF1A%2(%3, %4, %5)")
                 .arg(Texts::Get("StationElement__ToolTip_Total"))
                 .arg(total)
                 .arg(log.FrontBufInventory)
                 .arg(log.WorkInBufInventory)
                 .arg(log.BackBufInventory);
    const std::vector<PartsNumberElement*> labels = LabelsInOrder();
    if (!labels.empty())
        lines << QString();
    for (const PartsNumberElement* label : labels) {
        QString line = label->ProcessName();
        const Symbol& name = label->Part.Name;
        // Only a name that is there and empty is left out; a missing one still leaves its parentheses. A kanban
        // card's name is its id, which the label has already put in the user's words.
        const bool card = label->ProcessName() != QString::fromStdString(label->Part.Id.Text());
        if (!(name.IsPresent() && name.IsEmpty()) && !(card && name == label->Part.Id))
            line += QStringLiteral("(%1) ").arg(QString::fromStdString(name.Text()));
        line += QStringLiteral("\uFF1A %1").arg(label->BufInventory);
        lines << line;
    }
    return lines.join(QLatin1Char('\n'));
}

void StationElement_Animation::VisibleBufInventory(bool visible)
{
    _bufInventory->setVisible(visible);
}

bool StationElement_Animation::BufInventoryVisible() const
{
    return _bufInventory->isVisible();
}

void StationElement_Animation::contextMenuEvent(QGraphicsSceneContextMenuEvent* event)
{
    if (!MyLayout) {
        event->ignore();
        return;
    }
    MyLayout->AnimationCanvas_RightTapped(event->scenePos(), event->screenPos());
    event->accept();
}

QFont StationElement_Animation::valueFont() const
{
    QFont font;
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(_valueFontSize))));
    font.setBold(true);
    return font;
}

void StationElement_Animation::placeValue()
{
    // The station's view may have been rebuilt since; the name is where the view last had it.
    if (MyElement && MyElement->DisplayName()) {
        const auto* name = MyElement->DisplayName();
        _nameRect = name->mapRectToParent(name->InkRect());
        _glyphRects.clear();
        if (MyLayout)
            for (const PortElement* port : MyLayout->GetPortElements(MyElement))
                _glyphRects.push_back(MyElement->mapRectFromItem(port, port->boundingRect().united(port->NameRect())));
    }
    const QFontMetricsF metrics(valueFont());
    const QSizeF count(metrics.horizontalAdvance(_value) + VALUE_PADDING_LEFT + VALUE_PADDING_RIGHT, metrics.height());
    // Figures reach from the baseline up to the capitals' height.
    const QMarginsF blank(VALUE_PADDING_LEFT, metrics.ascent() - metrics.capHeight(), VALUE_PADDING_RIGHT,
                          metrics.descent());
    // A count off the floor would widen the scene and shift the whole view.
    const QRectF placed =
        NameClearance::PlaceCount(count, blank, QRectF(QPointF(), _box.size()), _nameRect, _glyphRects, floorRect());
    if (placed != _valueRect) {
        prepareGeometryChange();
        _valueRect = placed;
    }
}

QRectF StationElement_Animation::boundingRect() const
{
    return QRectF(QPointF(), _box.size()).united(_valueRect);
}

void StationElement_Animation::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const QRectF box(QPointF(), _box.size());
    if (_baseOpacity > 0 && _baseBackground.alpha() > 0) {
        painter->save();
        painter->setOpacity(_baseOpacity);
        painter->fillRect(box, _baseBackground);
        painter->restore();
    }
    if (_value.isEmpty())
        return;
    const QFont font = valueFont();
    const QFontMetricsF metrics(font);
    const QPointF baseline(_valueRect.right() - VALUE_PADDING_RIGHT - metrics.horizontalAdvance(_value),
                           _valueRect.top() + metrics.ascent());
    PaintOutlinedText(*painter, baseline, _value, font, _valueForeground, ValueOutline());
}

QColor StationElement_Animation::ValueOutline() const
{
    // A light figure, as on a station at work, gets a dark rim of its state's colour, which the translucent cover
    // alone is too pale to give it; a dark one a white rim, which keeps it clear of the grid lines.
    if (_valueForeground.lightnessF() < LIGHT_FIGURE)
        return Qt::white;
    return _baseBackground.alpha() > 0 ? _baseBackground.darker(250) : QColor(Qt::black);
}

} // namespace quorvik::app
