/*
 * Keeps the attributes of a place, tells listeners by property name when one changes, and builds
 * the display texts from the names of the place and its neighbours. Positions and sizes are stored
 * as a whole part plus a remainder, which `split` produces and the getters add up again. Typed
 * numbers pass a check before they reach a field, and a refused text leaves only an error mark.
 * Places point at each other without owning each other; the graph at the end holds them and must
 * outlive those links.
 */
#include "app/controls/place_info.h"

#include "app/controls/input_text.h"

#include <QWidget>

#include <cmath>

namespace quorvik::app {
namespace {

const QString DUMMY = QStringLiteral("Dummy");

/// Splits a value into its whole part toward zero and the rest.
void split(double value, int& whole, double& rest)
{
    // Truncation keeps both parts on the same side of zero: -2.75 becomes -2 and -0.75, and their
    // sum gives the value back. The value must fit an int, as the cast has no defined result
    // beyond that range.
    whole = static_cast<int>(std::trunc(value));
    rest = value - whole;
}

} // namespace

PlaceInfo::PlaceInfo(ItemType type, const QString& name, const std::optional<QString>& desc) : Type(type)
{
    SetName(name);
    // Without a description the name stands in, and the display texts then show the name once. A
    // description that is given but empty stays empty.
    SetDesc(desc.value_or(name));
    switch (type) {
    case ItemType::Module:
        bgColor = DefaultBgColor::Module;
        break;
    case ItemType::Port:
        bgColor = DefaultBgColor::Port;
        break;
    case ItemType::Node:
        bgColor = DefaultBgColor::Node;
        break;
    case ItemType::Arc:
        bgColor = DefaultBgColor::Arc;
        break;
    case ItemType::Space:
        bgColor = DefaultBgColor::Space;
        break;
    case ItemType::Annotation:
        // A note carries its colour in the text; its background has alpha 0, so nothing is filled
        // behind the letters.
        fgColor = DefaultBgColor::Annotation;
        bgColor = Argb{0, 255, 255, 255};
        break;
    case ItemType::None:
    case ItemType::PortNode:
        break;
    }
}

PlaceInfo& PlaceInfo::None()
{
    // Created on the first call and shared by all callers through a mutable reference, so a change
    // made to it shows up everywhere.
    static PlaceInfo none(ItemType::None, QString());
    return none;
}

void PlaceInfo::SetName(const QString& name)
{
    if (_name == name)
        return;
    _name = name;
    NotifyPropertyChanged(QStringLiteral("Name"));
    // Name2 and NodeName are composed from the name, so their listeners must hear of the change
    // too.
    NotifyPropertyChanged(QStringLiteral("Name2"));
    NotifyPropertyChanged(QStringLiteral("NodeName"));
    ResetError(QStringLiteral("Name"), std::nullopt);
}

void PlaceInfo::SetDesc(const QString& desc)
{
    if (_desc == desc)
        return;
    _desc = desc;
    NotifyPropertyChanged(QStringLiteral("Desc"));
    NotifyPropertyChanged(QStringLiteral("Name2"));
    NotifyPropertyChanged(QStringLiteral("NodeName"));
}

void PlaceInfo::SetX2(double value)
{
    // Writes both parts and announces without comparing, so setting the same position again still
    // notifies.
    split(value, X, DX);
    NotifyPropertyChanged(QStringLiteral("X2"));
}

void PlaceInfo::SetY2(double value)
{
    split(value, Y, DY);
    NotifyPropertyChanged(QStringLiteral("Y2"));
}

void PlaceInfo::SetH2(double value)
{
    split(value, H, DH);
}

void PlaceInfo::SetV2(double value)
{
    split(value, V, DV);
}

void PlaceInfo::SetAngle(double angle)
{
    if (_angle == angle)
        return;
    _angle = angle;
    NotifyPropertyChanged(QStringLiteral("Angle"));
}

void PlaceInfo::SetRange(int range)
{
    if (_range == range)
        return;
    _range = range;
    NotifyPropertyChanged(QStringLiteral("Range"));
}

void PlaceInfo::SetHidden(bool hidden)
{
    if (_hidden == hidden)
        return;
    _hidden = hidden;
    // The pointer turns null by itself once the widget is destroyed, so a place may outlive its
    // element. An element assigned later is not adjusted until the flag next changes.
    if (uiElement)
        uiElement->setVisible(!hidden);
    NotifyPropertyChanged(QStringLiteral("Hidden"));
}

void PlaceInfo::SetStandby(const QString& text)
{
    // Blank text, text that does not parse and numbers below 0 all leave the count as it was. The
    // announcement still follows, so a listener can read the kept number back in place of the
    // refused text.
    if (!text.trimmed().isEmpty())
        if (const auto count = ParseLocaleInt(text); count && *count > -1 && *count != _standby)
            _standby = *count;
    NotifyPropertyChanged(QStringLiteral("Standby"));
}

std::optional<QString> PlaceInfo::textOf(const std::optional<int>& value)
{
    return value ? std::optional(QString::number(*value)) : std::nullopt;
}

// `above` is an exclusive lower bound: -1 lets 0 through, while 0 asks for at least 1. Blank text
// skips the parsing and leaves `value` empty, which clears the field. A refused text returns
// before the field is touched, and a repeated value lifts the mark without a notification.
void PlaceInfo::setCheckedInt(std::optional<int>& field, const QString& text, int above, const QString& property)
{
    std::optional<int> value;
    if (!text.trimmed().isEmpty()) {
        value = ParseLocaleInt(text);
        if (!value || *value <= above) {
            SetError(property, DUMMY);
            return;
        }
    }
    ResetError(property, DUMMY);
    if (field != value) {
        field = value;
        NotifyPropertyChanged(property);
    }
}

void PlaceInfo::SetTotalCapacity(const QString& text)
{
    setCheckedInt(_totalCapacity, text, -1, QStringLiteral("TotalCapacity"));
}

void PlaceInfo::SetCapacity(const QString& text)
{
    setCheckedInt(_capacity, text, -1, QStringLiteral("Capacity"));
}

void PlaceInfo::SetCapacityOut(const QString& text)
{
    setCheckedInt(_capacityOut, text, -1, QStringLiteral("CapacityOut"));
}

void PlaceInfo::SetParallelProcessing(const QString& text)
{
    setCheckedInt(_parallelProcessing, text, 0, QStringLiteral("ParallelProcessing"));
}

std::optional<QString> PlaceInfo::SpeedLimit() const
{
    return _speedLimit ? std::optional(LocaleDoubleText(*_speedLimit)) : std::nullopt;
}

void PlaceInfo::SetSpeedLimit(const QString& text)
{
    const QString property = QStringLiteral("SpeedLimit");
    std::optional<double> value;
    if (!text.trimmed().isEmpty()) {
        value = ParseLocaleDouble(text);
        // Negating the comparison makes NaN fail as well, since every comparison with NaN is
        // false.
        if (!value || !(*value > -1.0)) {
            SetError(property, DUMMY);
            return;
        }
    }
    ResetError(property, DUMMY);
    if (_speedLimit != value) {
        _speedLimit = value;
        NotifyPropertyChanged(property);
    }
}

QString PlaceInfo::Name2() const
{
    // Name "P1" with description "Press" gives "Press(P1)". Both texts go into one arg() call, so
    // a "%2" inside the description is not replaced in turn.
    return _desc.isEmpty() || _desc == _name ? _name : QStringLiteral("%1(%2)").arg(_desc, _name);
}

QString PlaceInfo::FullName() const
{
    return Source != nullptr ? Source->Name() + QLatin1Char('.') + _name : _name;
}

QString PlaceInfo::plainName() const
{
    return _desc.isEmpty() || _desc == _name ? _name : _desc;
}

// Looks through the outgoing edges of the destination and takes the first that leads back to this
// source, so the order of Children decides between several. Gives null when there is no
// destination or no way back.
const PlaceInfo* PlaceInfo::reverseArc() const
{
    if (Destination == nullptr)
        return nullptr;
    for (const PlaceInfo* child : Destination->Children)
        if (child->Destination == Source)
            return child;
    return nullptr;
}

// An arc "L1" to "B" reads "L1(→B)". An unnamed arc borrows the name of its reverse with the arrow
// turned, as in "L2(←B)"; with no reverse that name is blank.
QString PlaceInfo::NodeName() const
{
    const QString destination = Destination != nullptr ? Destination->Name() : QString();
    switch (Type) {
    case ItemType::Arc:
        if (!_name.isEmpty())
            return QStringLiteral("%1(\u2192%2)").arg(_name, destination);
        else {
            const PlaceInfo* reverse = reverseArc();
            return QStringLiteral("%1(\u2190%2)").arg(reverse != nullptr ? reverse->Name() : QString(), destination);
        }
    case ItemType::Annotation:
        return _name;
    case ItemType::Port:
        return QStringLiteral("%1.%2").arg(Source != nullptr ? Source->Name() : QString(), _name);
    default:
        return plainName();
    }
}

// Unlike NodeName, this shows both ends: "L1(A→B)", or "L2(A←B)" when the name comes from the
// reverse arc.
QString PlaceInfo::ArcName() const
{
    if (Type != ItemType::Arc)
        return plainName();
    const QString source = Source != nullptr ? Source->Name() : QString();
    const QString destination = Destination != nullptr ? Destination->Name() : QString();
    if (!_name.isEmpty())
        return QStringLiteral("%1(%2\u2192%3)").arg(_name, source, destination);
    const PlaceInfo* reverse = reverseArc();
    return QStringLiteral("%1(%2\u2190%3)").arg(reverse != nullptr ? reverse->Name() : QString(), source, destination);
}

std::unique_ptr<PlaceInfo> PlaceInfo::Clone(const std::optional<QString>& newName) const
{
    // The description is passed on even under a new name: a place "A" described as "A" and cloned
    // as "B" has the Name2 "A(B)".
    auto copy = std::make_unique<PlaceInfo>(Type, newName.value_or(_name), _desc);
    copy->Ref = Ref;
    // Links are copied as plain pointers, so the copy refers to the same neighbours as the
    // original and does not own them.
    copy->Source = Source;
    copy->Destination = Destination;
    copy->Forward = Forward;
    copy->X = X;
    copy->Y = Y;
    copy->H = H;
    copy->V = V;
    copy->DX = DX;
    copy->DY = DY;
    copy->DH = DH;
    copy->DV = DV;
    copy->fgColor = fgColor;
    copy->bgColor = bgColor;
    copy->uiElement = uiElement;
    copy->StationType = StationType;
    // An unset capacity turns into blank text, which the setter reads as no value.
    copy->SetTotalCapacity(TotalCapacity().value_or(QString()));
    copy->SetCapacity(Capacity().value_or(QString()));
    copy->SetCapacityOut(CapacityOut().value_or(QString()));
    copy->_speedLimit = _speedLimit;
    copy->TwoWay = TwoWay;
    copy->_standby = _standby;
    copy->FontSize = FontSize;
    copy->IconView = IconView;
    copy->_range = _range;
    copy->_angle = _angle;
    copy->PortNode = PortNode;
    copy->PathPoint = PathPoint;
    copy->MyArcLinkElement = MyArcLinkElement;
    copy->MyPortElement = MyPortElement;
    copy->MyNodeElement = MyNodeElement;
    copy->MyPortNodeElement = MyPortNodeElement;
    return copy;
}

// Takes over the state in place, so pointers to this object stay valid. Name, description and
// position go through setters and reach listeners; the capacities and the speed limit are written
// straight to their fields, without checks or notifications.
void PlaceInfo::Adapt(const PlaceInfo& other)
{
    Type = other.Type;
    SetName(other._name);
    SetDesc(other._desc);
    Ref = other.Ref;
    Source = other.Source;
    Destination = other.Destination;
    Forward = other.Forward;
    SetX2(other.X2());
    SetY2(other.Y2());
    SetH2(other.H2());
    SetV2(other.V2());
    fgColor = other.fgColor;
    bgColor = other.bgColor;
    uiElement = other.uiElement;
    StationType = other.StationType;
    _totalCapacity = other._totalCapacity;
    _capacity = other._capacity;
    _capacityOut = other._capacityOut;
    TwoWay = other.TwoWay;
    _standby = other._standby;
    _speedLimit = other._speedLimit;
    BuffersIn = other.BuffersIn;
    BuffersOut = other.BuffersOut;
    Hyperlinks = other.Hyperlinks;
    FontSize = other.FontSize;
    IconView = other.IconView;
    PortNode = other.PortNode;
    PathPoint = other.PathPoint;
}

// Position, size and angle are not compared, so a place that was only moved counts as unchanged.
// Buffer lists are compared in order.
bool PlaceInfo::Changed(const PlaceInfo& other) const
{
    return _name != other._name || _desc != other._desc || bgColor != other.bgColor ||
           StationType != other.StationType || TwoWay != other.TwoWay || Standby() != other.Standby() ||
           TotalCapacity() != other.TotalCapacity() || Capacity() != other.Capacity() ||
           CapacityOut() != other.CapacityOut() || SpeedLimit() != other.SpeedLimit() || PortNode != other.PortNode ||
           BuffersIn != other.BuffersIn || BuffersOut != other.BuffersOut;
}

void PlaceInfo::SetValue(int x, int y, int h, int v)
{
    SetX2(x);
    SetY2(y);
    H = h;
    V = v;
}

void PlaceInfo::SetValue(double x, double y, int h, int v)
{
    // Splits directly instead of calling SetX2 and SetY2, so this overload sends no notification,
    // while the int overload announces both coordinates.
    split(x, X, DX);
    split(y, Y, DY);
    H = h;
    V = v;
}

PlaceInfo& PlaceGraph::Add(std::unique_ptr<PlaceInfo> place)
{
    // The place must not be null, as it is dereferenced here. The returned reference survives
    // later additions: when the vector grows it moves the owning pointers, not the places.
    return *_places.emplace_back(std::move(place));
}

PlaceInfo& PlaceGraph::Make(ItemType type, const QString& name)
{
    return Add(std::make_unique<PlaceInfo>(type, name));
}

} // namespace quorvik::app
