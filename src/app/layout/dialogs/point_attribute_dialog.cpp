/*
 * Runs the property dialogs of a path node and of a port, which share one flow. The Show of either
 * kind hands its element, the element's point and the drawn colour to ShowPoint, which fills the
 * boxes. While the user types, nameChanged may refuse the name; nothing is written to the point
 * until UpdateButton_Click. That method writes the name and colour, then calls the two virtual
 * hooks, by which the node or port dialog repaints its own element and closes through its own
 * toggle of the project pane.
 */
#include "app/layout/dialogs/point_attribute_dialog.h"

#include "app/controls/color_picker.h"
#include "app/controls/dialog_buttons.h"
#include "app/controls/ex_text_box.h"
#include "app/controls/texts.h"
#include "app/controls/theme.h"
#include "app/layout/dialogs/attribute_dialog_support.h"
#include "app/layout/dialogs/element_names.h"
#include "app/layout/elements/node_element.h"
#include "app/layout/elements/port_element.h"
#include "app/layout/layout_pane.h"
#include "app/shell/project_pane.h"
#include "models/document/document.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvik::app {

namespace {

// The view is held as a plain QObject, so the cast finds out which kind of element it is. A null
// view, or one of another kind, gives a null pane.
LayoutPane* layoutPaneOf(QObject* view)
{
    if (auto* node = qobject_cast<NodeElement*>(view))
        return node->MyLayoutPane();
    if (auto* port = qobject_cast<PortElement*>(view))
        return port->MyLayoutPane();
    return nullptr;
}

} // namespace

PointAttributeDialog::PointAttributeDialog(QWidget* pane, const QString& kind, const QString& titleId,
                                           const QString& defaultAlpha)
    : AbstractAttributeSubDialog(pane), _kind(kind)
{
    DefaultAlphaColor = defaultAlpha;
    // The kind is the prefix of the object names: "Node" gives NodeAttributeFloatingContent,
    // Node_Name and Node_Color.
    Frame().setObjectName(kind + QStringLiteral("AttributeFloatingContent"));
    // The frame gets the cancel handler as its callback, so that closing by the frame drops the
    // edits just as the button does.
    SetUpFrame({.titleId = titleId, .boundary = DialogFloatingBoundary::None}, [this] { CancelButton_Click(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(Spacing::LARGE, Spacing::MEDIUM, Spacing::LARGE, Spacing::LARGE);
    layout->setSpacing(Spacing::LARGE);
    auto* form = new QFormLayout;
    form->setSpacing(Spacing::MEDIUM);
    _name = new ExTextBoxControl;
    _name->setObjectName(kind + QStringLiteral("_Name"));
    _name->SetBlankAllowed(false);
    _name->setMinimumWidth(200);
    _color = new ComboBoxColorPicker;
    _color->setObjectName(kind + QStringLiteral("_Color"));
    form->addRow(Texts::Get("PointAttributeDialog__Name"), _name);
    form->addRow(Texts::Get("PointAttributeDialog__Color"), _color);
    layout->addLayout(form);

    layout->addLayout(MakeUpdateCancelRow(this, "PointAttributeDialog__Update", "PointAttributeDialog__Cancel", _update,
                                          _cancel, Spacing::LARGE));

    connect(_name, &ExTextBoxControl::TextChanged, this, [this] { nameChanged(); });
    // activated reports only a choice made by the user, not the selection that ShowPoint makes in
    // code, so a colour that was merely shown does not count as picked.
    connect(_color, &QComboBox::activated, this, [this] { _colorPicked = true; });
    connect(_update, &QPushButton::clicked, this, &PointAttributeDialog::UpdateButton_Click);
    connect(_cancel, &QPushButton::clicked, this, &PointAttributeDialog::CancelButton_Click);
}

void PointAttributeDialog::ShowPoint(QObject* view, Ref<models::PathPoint> point, const QString& colorText)
{
    // The view and the point are set before the name box is filled, so that a name check run
    // during the fill compares with the new point and not with the one shown before.
    _view = view;
    _point = std::move(point);
    AttributeDialogSupport::FillBox(*_name, QString::fromStdString(_point->Name().value_or(std::string())));
    SelectedColor(*_color, colorText);
    // Forgets a pick made for the point shown before; otherwise a plain rename would write a
    // colour to this one.
    _colorPicked = false;
    AttributeDialogSupport::CentreFirstTime(Frame(), _centred);
}

// Adds the floor's naming rule to the box's own check. It only ever turns the verdict to refused,
// so a text the box has already refused is not looked at again.
void PointAttributeDialog::nameChanged()
{
    if (!_point || !_name->Verified())
        return;
    if (!ElementNames::MayRename(_name->LiveText(), _point->Name(), layoutPaneOf(_view), &ElementNames::PointNames,
                                 _point.Get()))
        _name->SetVerified(false);
}

void PointAttributeDialog::UpdateButton_Click()
{
    if (!AttributeDialogSupport::PaneOf(Frame()) || !_point || !_name->Verified())
        return;
    const QString text = _name->LiveText();
    // An unchanged name is not written. A changed one is stored without the blanks around it.
    if (text.toStdString() != _point->Name().value_or(std::string()))
        _point->SetName(text.trimmed().toStdString());
    if (_colorPicked) {
        // An empty value means that the picker has no colour selected, and the point then keeps
        // the one it has.
        if (const QString hex = _color->SelectedValue(); !hex.isEmpty())
            _point->SetColor(AttributeDialogSupport::PickedColorText(hex, AlphaColor, DefaultAlphaColor));
    }
    // The QPointer turns null when the element is destroyed while the dialog is open. The point
    // has been written by then, and only the repaint is left out.
    if (_view)
        repaintView(_view);
    closeThroughPane();
}

// The boxes have written nothing to the point, so closing is all it takes to drop the edits.
void PointAttributeDialog::CancelButton_Click()
{
    if (AttributeDialogSupport::PaneOf(Frame()))
        closeThroughPane();
}

NodeAttributeDialog::NodeAttributeDialog(QWidget* pane)
    : PointAttributeDialog(pane, QStringLiteral("Node"), QStringLiteral("NodeAttributeDialog__Title"),
                           DEFAULT_ALPHA_COLOR)
{
}

void NodeAttributeDialog::Show(NodeElement* element)
{
    // Without an element or its node the dialog keeps what it showed before.
    if (element && element->MyNode())
        ShowPoint(element, element->MyNode(), element->MyColor());
}

void NodeAttributeDialog::closeThroughPane()
{
    if (ProjectPane* pane = AttributeDialogSupport::PaneOf(Frame()))
        pane->ToggleNodeAttribute(nullptr);
}

void NodeAttributeDialog::repaintView(QObject* view)
{
    if (auto* node = qobject_cast<NodeElement*>(view)) {
        // The colour is read back from the point and not from the picker, so that after a plain
        // rename the element gets its old colour again. A point without a colour passes on
        // nullopt.
        node->SetMyColor(point()->Color() ? std::optional(QString::fromStdString(*point()->Color())) : std::nullopt);
        node->Redraw_ElementInfo();
    }
}

PortAttributeDialog::PortAttributeDialog(QWidget* pane)
    : PointAttributeDialog(pane, QStringLiteral("Port"), QStringLiteral("PortAttributeDialog__Title"),
                           DEFAULT_ALPHA_COLOR)
{
}

void PortAttributeDialog::Show(PortElement* element)
{
    if (element && element->MyPort())
        ShowPoint(element, element->MyPort(), element->MyColor());
}

void PortAttributeDialog::closeThroughPane()
{
    // The null element asks the pane to close the dialog, as in the node's version.
    if (ProjectPane* pane = AttributeDialogSupport::PaneOf(Frame()))
        pane->TogglePortAttribute(nullptr);
}

void PortAttributeDialog::repaintView(QObject* view)
{
    if (auto* port = qobject_cast<PortElement*>(view)) {
        port->SetMyColor(point()->Color() ? std::optional(QString::fromStdString(*point()->Color())) : std::nullopt);
        port->Redraw_ElementInfo();
    }
}

} // namespace quorvik::app
