#pragma once

#include "base/list.h"
#include "base/ref.h"
#include "models/results/logs.h"

#include <QGraphicsObject>
#include <QPixmap>
#include <QPointer>

#include <memory>
#include <optional>
#include <vector>

namespace quorvik::models {
class Member;
} // namespace quorvik::models

namespace quorvik::app {

class LayoutPane;
class MaterialItemElement;
class ProjectPane;

/// Asset status codes and their names, as the status log writes them.
namespace Constants {
/// The name of an asset status code; "Undefined" for a code the log does not use.
QString GetAssetLogStatus(int status);
} // namespace Constants

/// A moving asset during playback: the member's icon at the logged position and heading, dimmed while it rests
/// and hidden out of hours, with the parts it carries as a small pile. Without a member it shows parts that lie
/// loose on the floor.
class MemberAssetElement : public QGraphicsObject
{
    Q_OBJECT

public:
    /// `loosePart`: the element shows parts lying on the floor and never stands for a member.
    MemberAssetElement(ProjectPane* projectPane, LayoutPane* layoutPane, bool loosePart = false,
                       QGraphicsItem* parent = nullptr);
    ~MemberAssetElement() override;

    QPointer<ProjectPane> MyProjectPane;
    QPointer<LayoutPane> MyLayoutPane;
    /// The member of the first entry that named a valid one; kept from then on.
    Ptr<models::Member> MyMember;
    std::optional<double> Animation_Scale;
    int MaxDrawPartsCount = 8;

    bool IsMemberAsset() const { return _isMemberAsset; }
    const models::DynamicItemLog* MyLog() const { return _myLog; }
    /// Shows the entry at the selected time. An asset's entry is a record of the result, which the host keeps; a loose
    /// part's entry lies in the part picture of its time, which the element then keeps for as long as it shows it.
    void SetMyLog(const models::DynamicItemLog* log, std::shared_ptr<const models::PartLog> picture = nullptr);
    /// The entries of the parts carried, all of them in `picture`, which the element keeps while it holds them: the
    /// playback moves on to the picture of another time without always handing the element new parts.
    const std::vector<const models::DynamicItemLog*>& Parts() const { return _parts; }
    void SetParts(std::shared_ptr<const models::PartLog> picture, std::vector<const models::DynamicItemLog*> parts);

    /// The member index that an asset id ("3.1") names: its first piece when it has exactly two.
    static std::optional<int> SeparateMemberId(const models::DynamicItemLog& log);

    /// The footprint in pixels, before the scale.
    double GetActualWidth() const;
    double GetActualHeight() const;
    /// Loads the icon picture; bytes the decoder cannot read leave the picture as it was.
    void SetBackGrounImage(const QByteArray& bytes);

    // What the element shows, for tests and the views around it.
    QSizeF IconSize() const { return _iconSize; }
    bool HasIconPicture() const { return !_picture.isNull(); }
    double IconOpacity() const { return _iconOpacity; }
    /// The icon's heading: the mirror and the rotation, about its centre.
    QTransform IconTransform() const { return _iconTransform; }
    QString IconToolTip() const { return _toolTip; }
    MaterialItemElement* Material() const { return _material; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override;

private:
    void applyIconSize();
    void applyHeading(const models::DynamicItemLog& log);
    void applyStatus(const models::DynamicItemLog& log);
    void layOut();

    bool _isMemberAsset = true;
    bool _loosePart = false;
    const models::DynamicItemLog* _myLog = nullptr;
    std::shared_ptr<const models::PartLog> _myLogPicture;
    bool _shown = false;
    Symbol _shownId;
    std::optional<int> _shownStatus;
    std::vector<const models::DynamicItemLog*> _parts;
    std::shared_ptr<const models::PartLog> _partsPicture;
    QSizeF _iconSize{1, 1};
    QPixmap _picture;
    double _iconOpacity = 1.0;
    QTransform _iconTransform;
    QString _toolTip;
    MaterialItemElement* _material = nullptr;
};

} // namespace quorvik::app
