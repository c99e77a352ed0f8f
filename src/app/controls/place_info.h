#pragma once

#include "app/controls/colors.h"
#include "app/controls/notify_base.h"
#include "base/ptr.h"

#include <QGraphicsObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace quorvik::models {
class Hyperlink;
class Material;
class PathPoint;
} // namespace quorvik::models

namespace quorvik::app {

enum class ItemType
{
    None = 0,
    Arc = 1,
    Port = 2,
    Node = 3,
    /// The link of a port to the path network.
    PortNode = 4,
    Module = 5,
    Space = 6,
    Annotation = 7,
};

/// One place of a floor layout as the route search sees it (an arc, a port, a node, a port's link to the network,
/// or a module, space or note), with the editable attributes of the place and their checked text setters.
/// Places refer to each other in cycles; a PlaceGraph owns them all.
class PlaceInfo : public NotifyBase
{
public:
    PlaceInfo(ItemType type, const QString& name, const std::optional<QString>& desc = std::nullopt);

    /// The one shared empty place.
    static PlaceInfo& None();

    int InitialIndex = 0;
    QString Extended;
    ItemType Type = ItemType::None;
    /// The views this place stands for, when it has them.
    QPointer<QGraphicsObject> MyArcLinkElement;
    QPointer<QGraphicsObject> MyPortElement;
    QPointer<QGraphicsObject> MyNodeElement;
    QPointer<QGraphicsObject> MyPortNodeElement;
    /// The project's port or node behind a Port, Node or PortNode place.
    Ptr<models::PathPoint> PathPoint;
    PlaceInfo* Ref = nullptr;
    /// The start end of an arc or link; for a port, the place where its link starts.
    PlaceInfo* Source = nullptr;
    PlaceInfo* Destination = nullptr;
    bool Forward = false;
    int X = 0;
    int Y = 0;
    int H = 0;
    int V = 0;
    double DX = 0;
    double DY = 0;
    double DH = 0;
    double DV = 0;
    Argb fgColor;
    Argb bgColor;
    /// Outgoing edges.
    std::vector<PlaceInfo*> Children;
    /// The element whose visibility follows Hidden.
    QPointer<QWidget> uiElement;
    QString StationType;
    QString MTBF;
    QString MTTR;
    bool TwoWay = false;
    std::vector<Ptr<models::Material>> BuffersIn;
    std::vector<Ptr<models::Material>> BuffersOut;
    std::vector<Ptr<models::Hyperlink>> Hyperlinks;
    double FontSize = 0;
    QString IconView;
    /// For a port: the place of its link to the path network.
    PlaceInfo* PortNode = nullptr;

    QString Name() const { return _name; }
    void SetName(const QString& name);
    QString Desc() const { return _desc; }
    void SetDesc(const QString& desc);

    double X2() const { return X + DX; }
    void SetX2(double value);
    double Y2() const { return Y + DY; }
    void SetY2(double value);
    double H2() const { return H + DH; }
    void SetH2(double value);
    double V2() const { return V + DV; }
    void SetV2(double value);

    double Angle() const { return _angle; }
    void SetAngle(double angle);
    int Range() const { return _range; }
    void SetRange(int range);
    bool Hidden() const { return _hidden; }
    void SetHidden(bool hidden);
    int StandbyCount() const { return _standby; }
    std::optional<QString> Standby() const { return QString::number(_standby); }
    /// A whole number of 0 or more is taken; anything else is ignored without a mark. Always announced.
    void SetStandby(const QString& text);

    // Checked text properties: a blank text clears the value, a text that fails keeps the old value and marks the
    // property, one that passes clears the mark.
    std::optional<QString> TotalCapacity() const { return textOf(_totalCapacity); }
    void SetTotalCapacity(const QString& text);
    std::optional<QString> Capacity() const { return textOf(_capacity); }
    void SetCapacity(const QString& text);
    std::optional<QString> CapacityOut() const { return textOf(_capacityOut); }
    void SetCapacityOut(const QString& text);
    std::optional<QString> ParallelProcessing() const { return textOf(_parallelProcessing); }
    void SetParallelProcessing(const QString& text);
    std::optional<QString> SpeedLimit() const;
    void SetSpeedLimit(const QString& text);

    std::optional<int> TotalCapacityValue() const { return _totalCapacity; }
    std::optional<int> CapacityValue() const { return _capacity; }
    std::optional<int> CapacityOutValue() const { return _capacityOut; }
    std::optional<int> parallelProcessing() const { return _parallelProcessing; }
    std::optional<double> SpeedLimitValue() const { return _speedLimit; }

    QString Name2() const;
    QString FullName() const;
    QString NodeName() const;
    QString ArcName() const;
    bool Resizable() const { return Type == ItemType::Module; }
    QString ToString() const { return _name; }

    std::unique_ptr<PlaceInfo> Clone(const std::optional<QString>& newName = std::nullopt) const;
    void Adapt(const PlaceInfo& other);
    bool Changed(const PlaceInfo& other) const;
    void SetValue(int x, int y, int h, int v);
    void SetValue(double x, double y, int h, int v);

private:
    static std::optional<QString> textOf(const std::optional<int>& value);
    void setCheckedInt(std::optional<int>& field, const QString& text, int above, const QString& property);
    QString plainName() const;
    /// The arc that runs back from the destination to this arc's source.
    const PlaceInfo* reverseArc() const;

    QString _name;
    QString _desc;
    double _angle = 0;
    int _range = 0;
    bool _hidden = false;
    int _standby = 0;
    std::optional<int> _totalCapacity;
    std::optional<int> _capacity;
    std::optional<int> _capacityOut;
    std::optional<int> _parallelProcessing;
    std::optional<double> _speedLimit;
};

/// Owns the places of one layout, cycles and places outside the list included.
class PlaceGraph
{
public:
    PlaceInfo& Add(std::unique_ptr<PlaceInfo> place);
    PlaceInfo& Make(ItemType type, const QString& name);

    /// The places in the order they were added.
    const std::vector<std::unique_ptr<PlaceInfo>>& Places() const { return _places; }

private:
    std::vector<std::unique_ptr<PlaceInfo>> _places;
};

} // namespace quorvik::app
