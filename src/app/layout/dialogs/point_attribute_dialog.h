#pragma once

#include "app/controls/dialog_bases.h"
#include "base/ref.h"

#include <QPointer>

class QPushButton;

namespace quorvik::models {
class PathPoint;
} // namespace quorvik::models

namespace quorvik::app {

class ExTextBoxControl;
class NodeElement;
class PortElement;

/// The property dialog of one point of the path network, a node or a port: its name and colour. Nothing reaches
/// the point until Update, which applies both to this one point, repaints its view and closes the dialog.
///
/// A name is refused (pink) when it is blank, holds a separator or is the name of another node or port of the
/// floor: transports and agents name points by their names. A colour is written only when the user picked one,
/// so that a colour the picker does not list survives a rename.
class PointAttributeDialog : public AbstractAttributeSubDialog
{
    Q_OBJECT

public:
    ExTextBoxControl* NameBox() const { return _name; }
    ComboBoxColorPicker* ColorBox() const { return _color; }
    QPushButton* UpdateButton() const { return _update; }
    QPushButton* CancelButton() const { return _cancel; }

    void UpdateButton_Click();
    void CancelButton_Click();

protected:
    /// `kind` is the first part of the control names ("Node" or "Port").
    PointAttributeDialog(QWidget* pane, const QString& kind, const QString& titleId, const QString& defaultAlpha);

    /// Fills the dialog for the point of a view, with the colour text the view draws.
    void ShowPoint(QObject* view, Ref<models::PathPoint> point, const QString& colorText);
    /// Asks the pane to close the dialog.
    virtual void closeThroughPane() = 0;
    /// Gives the view its point's colour and repaints it.
    virtual void repaintView(QObject* view) = 0;

    const Ref<models::PathPoint>& point() const { return _point; }

private:
    void nameChanged();

    QString _kind;
    Ref<models::PathPoint> _point;
    QPointer<QObject> _view;
    ExTextBoxControl* _name;
    ComboBoxColorPicker* _color;
    QPushButton* _update;
    QPushButton* _cancel;
    bool _colorPicked = false;
    bool _centred = false;
};

/// The property dialog of a path node.
class NodeAttributeDialog : public PointAttributeDialog
{
    Q_OBJECT

public:
    static inline const QString DEFAULT_ALPHA_COLOR = QStringLiteral("255");

    explicit NodeAttributeDialog(QWidget* pane);
    void Show(NodeElement* element);

protected:
    void closeThroughPane() override;
    void repaintView(QObject* view) override;
};

/// The property dialog of a station's port.
class PortAttributeDialog : public PointAttributeDialog
{
    Q_OBJECT

public:
    static inline const QString DEFAULT_ALPHA_COLOR = QStringLiteral("160");

    explicit PortAttributeDialog(QWidget* pane);
    void Show(PortElement* element);

protected:
    void closeThroughPane() override;
    void repaintView(QObject* view) override;
};

} // namespace quorvik::app
