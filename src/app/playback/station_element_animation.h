#pragma once

#include "models/results/logs.h"

#include <QColor>
#include <QGraphicsObject>
#include <QPointer>
#include <QRectF>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace quorvik::app {

class LayoutPane;
class PartsNumberElement;
class StationElement;

/// The cover of one station while a result plays back: its state as a translucent colour, the parts in its
/// buffers as a number, one label per process whose parts lie there, and a tooltip with the figures.
///
/// The station's view is rebuilt by every reload of the floor while the cover stays, so the cover copies the
/// station's name and box when it is made.
class StationElement_Animation : public QGraphicsObject
{
    Q_OBJECT

public:
    explicit StationElement_Animation(StationElement* element, QGraphicsItem* parent = nullptr);
    ~StationElement_Animation() override;

    QPointer<StationElement> MyElement;
    QPointer<LayoutPane> MyLayout;
    /// The labels by process key.
    std::map<std::string, PartsNumberElement*> PartsNumberElementDic;
    /// The part picture the labels were last counted from; the host sets it, with DrawPart when it is new.
    /// Shared, so that a picture the cover still draws from is not dropped and its place taken by the next.
    std::shared_ptr<const models::PartLog> TargetPartLog;
    bool DrawPart = false;
    double DefaultFontSize = 20.0;

    /// The station's name, as the log knows it.
    const std::string& StationName() const { return _stationName; }
    /// The station's box on the floor, in pixels, when the cover was made.
    const QRectF& StationBox() const { return _box; }

    const models::StaticItemLog* MyLog() const { return _myLog; }
    /// Shows the station's entry at the selected time. The entry must outlive the cover's use of it: it is a
    /// record of the result that the host keeps. `partsHere`, when the host has grouped the part picture by
    /// holder, are the parts at this station; without it the cover picks them from TargetPartLog itself.
    void SetMyLog(const models::StaticItemLog* log,
                  const std::vector<const models::DynamicItemLog*>* partsHere = nullptr);

    /// Shows or hides the labels (hidden while the buffers are drawn as piles).
    void VisibleBufInventory(bool visible);
    bool BufInventoryVisible() const;
    /// Moves the labels out from under the icons that stand on the station, a worker at work or a vehicle at its
    /// dock, so that both read; with none in their way they stand below the station again. The icons are given
    /// where they are drawn, in the coordinates of the canvas the cover stands on.
    void MakeWayForIcons(std::vector<QRectF> icons);

    // What the cover shows, for the views around it and for tests.
    double StationBaseOpacity() const { return _baseOpacity; }
    QColor StationBaseBackground() const { return _baseBackground; }
    QString StationValue() const { return _value; }
    double StationValueFontSize() const { return _valueFontSize; }
    QColor StationValueForeground() const { return _valueForeground; }
    /// The rim drawn round the count's figures, so that they stand out from the cover in every state.
    QColor ValueOutline() const;
    /// Where the count stands: a corner of the box, or beside it where the station's name fills the box.
    const QRectF& StationValueRect() const { return _valueRect; }
    /// Where the letters of the station's name are drawn on the floor, in the cover's coordinates.
    const QRectF& StationNameRect() const { return _nameRect; }
    const QString& StationToolTip() const { return _toolTip; }
    /// The labels in the order they stand.
    QList<PartsNumberElement*> BufInventoryLabels() const;
    /// The labels by process key in the user's collation: the order of the stack, the tooltip and the piles.
    std::vector<PartsNumberElement*> LabelsInOrder() const;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override;

protected:
    /// The playback layer lies over the floor, so a right tap on a station opens the playback's menu.
    void contextMenuEvent(QGraphicsSceneContextMenuEvent* event) override;

private:
    void applyStatusLook(int status);
    QFont valueFont() const;
    /// Finds the station's name and puts the count where the name leaves room for it.
    void placeValue();
    void rebuildLabels(const models::StaticItemLog& log, const std::vector<const models::DynamicItemLog*>* partsHere);
    void addLabel(const models::DynamicItemLog& part);
    void layOutLabels();
    /// Puts the labels where they belong, or beside or below the icons standing in their way.
    void placeLabels();
    /// The floor in the cover's coordinates, as far as anything on it may reach: the width and height that bound the
    /// floor's elements. Without a floor nothing bounds the cover's figures.
    QRectF floorRect() const;
    QString toolTipText(const models::StaticItemLog& log) const;

    std::string _stationName;
    QRectF _box;
    models::StaticItemLog _placeholder;
    const models::StaticItemLog* _myLog = nullptr;
    QGraphicsObject* _bufInventory = nullptr;
    /// Where the labels stand below the station when nothing is in their way, in the cover's coordinates.
    QRectF _labelsHome;
    /// The icons standing on the station, in the cover's coordinates.
    std::vector<QRectF> _iconsHere;

    double _baseOpacity = 0;
    QColor _baseBackground = QColor(255, 255, 255, 0);
    QString _value;
    double _valueFontSize = 20.0;
    QRectF _valueRect;
    QRectF _nameRect;
    /// The glyphs of the station's ports, which the count keeps clear of too.
    std::vector<QRectF> _glyphRects;
    QColor _valueForeground = Qt::black;
    QString _toolTip;
};

} // namespace quorvik::app
