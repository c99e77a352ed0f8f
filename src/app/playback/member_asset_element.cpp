/*
 * Draws one moving asset of the playback, or a heap of loose parts, as a graphics item. SetMyLog
 * takes the entry of the selected time, finds the member through the entry's id, sizes the icon
 * and then sets position, heading and status look from the entry. SetParts fills the child item
 * that paints the pile. Both meet in GetActualWidth and GetActualHeight, whose footprint covers
 * icon and pile and is shared by placing, bounds and painting, so the sizes must be settled before
 * anything is placed.
 */
#include "app/playback/member_asset_element.h"

#include "app/controls/texts.h"
#include "app/layout/elements/grid_snap.h"
#include "app/layout/layout_pane.h"
#include "app/playback/material_item_element.h"
#include "app/shell/project_pane.h"
#include "base/number_text.h"
#include "models/document/document.h"
#include "models/results/status_names.h"

#include <QPainter>
#include <QPixmapCache>

#include <algorithm>
#include <map>

namespace quorvik::app {

namespace {

/// How far the pile of carried parts reaches below the icon, in layout units.
constexpr double PILE_DROP = 0.125;
const QColor UNCOLOURED_PART(0xFF, 0x00, 0x00);
/// What stands for a member whose icon has no picture.
const QColor ICON_FALLBACK(0x45, 0x5A, 0x64);

std::optional<double> numberOf(const models::OptionalText& text)
{
    return TryParseDouble(text.value_or(std::string()));
}

/// A dimension of the member's agent: its own value, else its model's default; 1 when neither names it, 0 when
/// the text found is not a number.
double agentDimension(const models::Member& member, std::string_view name)
{
    const Ptr<models::Agent> agent = member.Agent();
    if (!agent)
        return 1.0;
    // The agent's own property wins as soon as its name matches. If its text is no number the
    // result is 0, and the model's default is not consulted. A width or length of 0 makes the icon
    // size empty, so paint draws no icon.
    if (const auto& properties = agent->Properties())
        for (const Ref<models::AgentProperty>& property : *properties)
            if (property && property->Name == name)
                return numberOf(property->Value).value_or(0.0);
    const Ref<models::AgentModel>& model = agent->AgentModel();
    if (!model || !model->Parameters() || !model->Parameters()->Properties)
        return 1.0;
    for (const Ref<models::Property>& property : *model->Parameters()->Properties)
        if (property && property->Name == name)
            return numberOf(property->Defvalue).value_or(0.0);
    return 1.0;
}

} // namespace

QString Constants::GetAssetLogStatus(int status)
{
    // Devices write the codes from 0, agents from 100; only agents have the codes after "DayOff".
    const std::size_t devices = models::DEVICE_STATUS_NAMES.size();
    const std::size_t agents = models::AGENT_STATUS_NAMES.size();
    // Kept for negative codes, for codes between the end of the device names and 99, and for codes
    // past the agents' names. Code 102, for example, reads the agent name at index 2.
    std::string_view name = "Undefined";
    if (status >= 0 && static_cast<std::size_t>(status) < devices)
        name = models::DEVICE_STATUS_NAMES[static_cast<std::size_t>(status)];
    else if (status >= 100 && static_cast<std::size_t>(status - 100) < agents)
        name = models::AGENT_STATUS_NAMES[static_cast<std::size_t>(status - 100)];
    // A string_view need not end in a null character, so the length is passed along.
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

// The element takes no mouse buttons, so clicks go on to what lies below it.
MemberAssetElement::MemberAssetElement(ProjectPane* projectPane, LayoutPane* layoutPane, bool loosePart,
                                       QGraphicsItem* parent)
    : QGraphicsObject(parent), MyProjectPane(projectPane), MyLayoutPane(layoutPane), _loosePart(loosePart)
{
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(true);
    // The pile is a child item: it moves, hides and scales with this element, and Qt deletes it
    // together with its parent, so the destructor has nothing to do.
    _material = new MaterialItemElement(this);
    _material->MyLayoutPane = layoutPane;
    if (_loosePart)
        _isMemberAsset = false;
}

MemberAssetElement::~MemberAssetElement() = default;

// "3.1" gives 3, while "3", "3.1.2" and "x.1" give nothing. The number may be negative or too
// large for the project, so the caller must check it against the member count.
std::optional<int> MemberAssetElement::SeparateMemberId(const models::DynamicItemLog& log)
{
    const QStringList pieces = QString::fromStdString(log.Id.Text()).split(QLatin1Char('.'));
    if (pieces.size() != 2)
        return std::nullopt;
    bool ok = false;
    const int index = pieces[0].toInt(&ok);
    if (!ok)
        return std::nullopt;
    return index;
}

void MemberAssetElement::SetMyLog(const models::DynamicItemLog* log, std::shared_ptr<const models::PartLog> picture)
{
    // Without an entry or a project the element keeps showing what it showed before.
    if (!log || !MyLayoutPane || !MyLayoutPane->MyProject)
        return;
    // The icon's size and heading both change the bounds.
    prepareGeometryChange();
    models::Project& project = *MyLayoutPane->MyProject;
    const int members = project.Assets().Members().Count();
    const std::optional<int> index = _loosePart ? std::nullopt : SeparateMemberId(*log);
    if (index && *index >= 0 && *index < members) {
        if (!MyMember)
            MyMember = project.Assets().Members()[*index];
        // The picture is loaded again when the element passes to another asset id or the project
        // pane reports changed icons. Otherwise moving on in time leaves the loaded picture alone.
        const bool iconChanged = MyProjectPane && MyProjectPane->MemberAssetIconChanged;
        if (!_shown || _shownId != log->Id || iconChanged) {
            // A new asset: its status look is applied afresh.
            _shownStatus.reset();
            _shown = false;
            if (MyMember && MyMember->Icon() && MyMember->Icon()->Data) {
                const Bytes& bytes = *MyMember->Icon()->Data;
                SetBackGrounImage(
                    QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
            }
        }
        // Run for each valid entry and not just for a new asset, so a changed dimension or layout
        // scale shows at the next entry.
        applyIconSize();
    } else if (!MyMember) {
        // No member has been found so far, so there is no icon to paint and just the pile remains.
        // An element that already has its member keeps the icon even when an entry's id names
        // none.
        _picture = QPixmap();
        _isMemberAsset = false;
    }
    layOut();
    const double scale = PlaybackPixelsPerUnit(MyLayoutPane);
    // The log gives the centre, Qt wants the top left corner. With X at 10, 20 pixels per unit and
    // a footprint 40 wide, the left edge is at 200 - 20 = 180. The icon size must be current by
    // now.
    setPos(log->X * scale - 0.5 * GetActualWidth(), log->Y * scale - 0.5 * GetActualHeight());
    applyHeading(*log);
    // Animation_Scale enlarges about the centre, so the asset stays on its logged point. The
    // origin follows the footprint and is therefore set again for each entry.
    setTransformOriginPoint(0.5 * GetActualWidth(), 0.5 * GetActualHeight());
    if (Animation_Scale)
        setScale(*Animation_Scale);
    applyStatus(*log);
    // A bare pointer. For a loose part, the picture stored next to it keeps the entry alive.
    _myLog = log;
    _myLogPicture = std::move(picture);
    _shown = true;
    _shownId = log->Id;
    update();
}

// The agent's dimensions count grid steps. With a width of 2, a grid step of 0.5 and a unit scale
// of 40 the icon is 2 * 20 = 40 wide. Without a member the size is one step by one.
void MemberAssetElement::applyIconSize()
{
    double width = 1.0;
    double length = 1.0;
    if (MyMember) {
        width = agentDimension(*MyMember, "Width");
        length = agentDimension(*MyMember, "Length");
    }
    double factor = PlaybackUnitScale(MyLayoutPane);
    if (MyLayoutPane && MyLayoutPane->MyLayout)
        factor *= LayoutGridStep(*MyLayoutPane->MyLayout);
    _iconSize = QSizeF(width * factor, length * factor);
}

void MemberAssetElement::applyHeading(const models::DynamicItemLog& log)
{
    // An entry without an angle shows the icon unturned, not at its last heading.
    _iconTransform = QTransform();
    if (!log.Angle)
        return;
    const double angle = *log.Angle;
    QTransform rotation;
    if (angle >= 90 && angle < 270) {
        // An icon heading to the left is mirrored, so that it stays upright.
        rotation.rotate(angle - 180);
        // Qt applies the left factor first: the icon is mirrored, then turned. At 135 the mirrored
        // nose points left and the turn by -45 brings it to the direction a plain turn by 135
        // would give. 90 is mirrored, 270 is not.
        _iconTransform = QTransform::fromScale(-1, 1) * rotation;
    } else {
        rotation.rotate(angle);
        _iconTransform = rotation;
    }
}

void MemberAssetElement::applyStatus(const models::DynamicItemLog& log)
{
    _toolTip = QString::fromStdString(log.Name.Text());
    // Visibility and opacity are written just when the status differs from the last one shown. An
    // entry without a status leaves both as they are, but clears the remembered status, so the
    // next one is applied again.
    if (log.Status && log.Status != _shownStatus) {
        const QString status = Constants::GetAssetLogStatus(*log.Status);
        _toolTip += QLatin1Char('\n') + status;
        if (status == QLatin1String("Resting")) {
            setVisible(true);
            _iconOpacity = 0.5;
        } else if (status == QLatin1String("OutOfHours") || status == QLatin1String("DayOff")) {
            // The opacity can stay as it is here, because both branches that show the asset again
            // set it themselves.
            setVisible(false);
        } else {
            setVisible(true);
            _iconOpacity = 1.0;
        }
    }
    _shownStatus = log.Status;
    setToolTip(PlainToolTip(_toolTip));
}

void MemberAssetElement::SetParts(std::shared_ptr<const models::PartLog> picture,
                                  std::vector<const models::DynamicItemLog*> parts)
{
    // The entries are replaced before the old picture is let go, so the list does not point into a
    // picture that is already gone.
    _parts = std::move(parts);
    _partsPicture = std::move(picture);
    std::vector<MaterialItemElement::ViewPart> drawn;
    // Limits what is drawn, not what is counted: of 12 parts with a maximum of 8, the pile gets 8
    // coloured parts and the count 12. A negative maximum draws none.
    const std::size_t count = std::min(_parts.size(), static_cast<std::size_t>(std::max(0, MaxDrawPartsCount)));
    drawn.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::string& id = _parts[i]->Id.Text();
        QColor color = UNCOLOURED_PART;
        if (MyLayoutPane) {
            const auto found = MyLayoutPane->Animation_ProcessColorDic.find(id);
            if (found != MyLayoutPane->Animation_ProcessColorDic.end())
                color = found->second;
        }
        drawn.emplace_back(PlaybackPartName(MyLayoutPane, id), color);
    }
    prepareGeometryChange();
    _material->MyLayoutPane = MyLayoutPane;
    _material->SetViewParts(std::move(drawn));
    _material->SetViewCount(static_cast<int>(_parts.size()));
    layOut();
}

double MemberAssetElement::GetActualWidth() const
{
    return std::max(_iconSize.width(), MaterialItemElement::GetMaterialWidth(MyLayoutPane));
}

// The number of parts counts here, up to MaxDrawPartsCount, so SetParts can change the footprint.
// SetMyLog centres the element on the height that holds when it is called.
double MemberAssetElement::GetActualHeight() const
{
    const int carried = std::min(MaxDrawPartsCount, static_cast<int>(_parts.size()));
    return std::max(_iconSize.height(), MaterialItemElement::GetMaterialHeight(carried, MyLayoutPane));
}

void MemberAssetElement::layOut()
{
    // The pile stands centred on the footprint's bottom edge and reaches a little below it.
    const double width = GetActualWidth();
    const double height = GetActualHeight();
    const double drop = PILE_DROP * PlaybackPixelsPerUnit(MyLayoutPane);
    const QRectF pile = _material->boundingRect();
    // For a footprint of 40 by 40, a pile of 10 by 12 and 40 pixels per unit, the drop is 5 and
    // the pile goes to (15, 33).
    _material->setPos((width - pile.width()) / 2, height - pile.height() + drop);
}

void MemberAssetElement::SetBackGrounImage(const QByteArray& bytes)
{
    // Every asset of a member shows the same icon, so each picture is decoded once.
    const QString key = QStringLiteral("member-icon:%1:%2").arg(qHash(bytes)).arg(bytes.size());
    QPixmap picture;
    if (!QPixmapCache::find(key, &picture)) {
        if (!picture.loadFromData(bytes))
            return;
        QPixmapCache::insert(key, picture);
    }
    _picture = picture;
    update();
}

QRectF MemberAssetElement::boundingRect() const
{
    // The footprint does not turn with the heading, but the icon does: turned across, a long icon reaches beyond
    // the footprint, and what it paints there must be repainted when it moves on or the playback is hidden.
    const QRectF footprint(0, 0, GetActualWidth(), GetActualHeight());
    const QRectF icon(-_iconSize.width() / 2, -_iconSize.height() / 2, _iconSize.width(), _iconSize.height());
    // The outline of an icon without a picture is a pen wide, half of it outside.
    const double pen = 1.0;
    // mapRect gives the upright rectangle around the turned icon. An icon of 10 by 40 turned by 90
    // becomes 40 by 10. On a footprint of 10 by 40 it spans x from -15 to 25, and with the pen
    // from -16 to 26.
    return footprint.united(_iconTransform.mapRect(icon).translated(footprint.center()).adjusted(-pen, -pen, pen, pen));
}

void MemberAssetElement::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (!_isMemberAsset || _iconSize.isEmpty())
        return;
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->translate(GetActualWidth() / 2, GetActualHeight() / 2);
    // Combined with the shift to the centre, so the icon, which is laid out about (0, 0), turns
    // and mirrors about the middle of the footprint.
    painter->setTransform(_iconTransform, true);
    // Set on the painter rather than as the item's opacity, which Qt would pass on to the pile.
    painter->setOpacity(_iconOpacity);
    const QRectF icon(-_iconSize.width() / 2, -_iconSize.height() / 2, _iconSize.width(), _iconSize.height());
    if (!_picture.isNull()) {
        painter->drawPixmap(icon, _picture, _picture.rect());
    } else {
        painter->setPen(QPen(Qt::white, 1));
        painter->setBrush(ICON_FALLBACK);
        painter->drawRoundedRect(icon, icon.width() / 5, icon.height() / 5);
        // The nose shows the heading.
        painter->setBrush(Qt::white);
        // For an icon of 40 by 20 the unit is 4: the nose is centred at x = 16 with a radius of 2,
        // inside the right edge at 20.
        const double nose = std::min(icon.width(), icon.height()) / 5;
        painter->drawEllipse(QPointF(icon.right() - nose, 0), nose / 2, nose / 2);
    }
    painter->restore();
}

} // namespace quorvik::app
