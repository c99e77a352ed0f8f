#pragma once

#include "models/results/logs.h"

#include <QColor>
#include <QGraphicsObject>
#include <QPointer>

namespace quorvik::app {

class LayoutPane;

/// A label at a station during playback: how many parts of one process lie there, in that process's colour,
/// with the process's name under the number.
class PartsNumberElement : public QGraphicsObject
{
    Q_OBJECT

public:
    PartsNumberElement(const models::DynamicItemLog& part, QColor color, LayoutPane* pane,
                       QGraphicsItem* parent = nullptr);

    /// The colour has been applied (it is applied once, when the label first comes onto the floor).
    bool LoadedCompleted = false;
    /// The first part counted; its id is the process key.
    models::DynamicItemLog Part;
    int BufInventory = 1;
    QColor ViewColor;
    QPointer<LayoutPane> ParentPane;
    double DefaultFontSize = 18.0;

    /// Counts one more part of the process.
    void AddBufInventory();

    QString PartsNumber() const { return QString::number(BufInventory); }
    QString ProcessName() const { return _processName; }
    double PartsNumberFontSize() const { return _fontSize; }
    /// The colour of the number: the process colour once loaded.
    QColor PartsNumberColor() const { return _numberColor; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override;

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
    void partsNumberElement_Loaded();
    QFont numberFont() const;
    QFont nameFont() const;

    QString _processName;
    double _fontSize = 18.0;
    QColor _numberColor = Qt::black;
};

} // namespace quorvik::app
