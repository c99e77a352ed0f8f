#pragma once

#include "base/ref.h"

#include <QColor>
#include <QFrame>
#include <QObject>
#include <QPointer>

class QFrame;
class QGridLayout;
class QLabel;
class QWidget;

namespace quorvik::models {
class Arc;
} // namespace quorvik::models

namespace quorvik::app {

class ArcLinkElement;

/// One chip of the designer's operation area: it names an arc with its two ends, and a press marks the arc on the
/// floor plan until it is pressed again or cleared.
class ScopeArcsInfo : public QObject
{
    Q_OBJECT

public:
    static inline const QColor DefaultBackground{Qt::white};
    static inline const QColor DefaultBorderBrush{Qt::white};
    static inline const QColor SelectedBackground{0x87, 0xce, 0xfa};
    static inline const QColor SelectedBorderBrush{0x87, 0xce, 0xfa};
    static inline const QColor HoverBackground{0xf0, 0xff, 0xff};
    static inline const QColor HoverBorderBrush{0x00, 0xbf, 0xff};

    /// The chip of an arc's view, for that column of its row.
    ScopeArcsInfo(ArcLinkElement& element, int column, QObject* parent = nullptr);
    ~ScopeArcsInfo() override;

    /// The arc's name and its ends, as "R1(N1->P3)".
    QString GetText() const;
    const Ref<models::Arc>& GetArc() const;
    QFrame* GetBorder() const { return border; }
    int Column() const { return _column; }

    /// Gives the arc its normal line and the chip its normal look; the chip stays selected or not.
    void ClearSelected();

    void Border_PointerEntered();
    void Border_PointerExited();
    void Border_PointerPressed();

    QPointer<ArcLinkElement> arcLinkElement;
    bool isSelected = false;
    QPointer<QFrame> border;
    QPointer<QLabel> tb;

    QColor Background() const { return _background; }
    QColor BorderBrush() const { return _borderBrush; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void paint(const QColor& background, const QColor& borderBrush);

    int _column;
    QColor _background = DefaultBackground;
    QColor _borderBrush = DefaultBorderBrush;
};

/// One line of chips in the designer's operation-area grid; it estimates the width of the chips placed so far, so
/// that the designer knows when to open the next line.
class ScopeArcsRowDefinitionInfo
{
public:
    /// Opens a new line below the lines of the grid.
    explicit ScopeArcsRowDefinitionInfo(QGridLayout& scopeArcGrid);

    /// The number of chips in the line.
    int GetScopeArcsNumber() const;
    void AddScopeArcsInfo(ScopeArcsInfo& chip);
    double GetTotalWidth() const { return TotalWidth; }

    /// The number of lines that a grid holds.
    static int RowDefinitions(const QGridLayout& scopeArcGrid);

    double TotalWidth = 0;
    QPointer<QWidget> parentWidget;
    QGridLayout* parentGrid;
    QPointer<QWidget> grid;
};

} // namespace quorvik::app
