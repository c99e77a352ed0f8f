#pragma once

#include <QFrame>
#include <QLabel>
#include <QPointer>

class QLabel;

namespace quorvik::app {

/// A small bordered text box that a pane moves along with the pointer, as a tooltip that follows a drag.
class CustomToolTip : public QFrame
{
    Q_OBJECT

public:
    explicit CustomToolTip(const QString& text, QWidget* parent = nullptr);

    /// Moves the box's top left corner to (x, y) of its parent.
    void SetViewPosition(double x, double y);
    void SetText(const QString& text);
    QString Text() const;
    /// Takes the text and the border out of the box.
    void Remove();

    QLabel* TextBlockElement() const { return _text; }

private:
    QPointer<QLabel> _text;
};

} // namespace quorvik::app
