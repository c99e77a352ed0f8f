/*
 * Edits a private copy of one arc's limit, unit and colour choice and writes them to the arc when
 * Update is pressed. Show loads the arc and fills the boxes; the change handlers then keep
 * _limitKm and _selectedUnit in step with what the user does. The limit stays in km/h throughout,
 * and the unit's factor is applied when it is shown or typed. UpdateButton_Click depends on the
 * verified marks that the handlers and boxes leave behind, and both buttons close the dialog by
 * toggling it with null.
 */
#include "app/layout/dialogs/arc_attribute_dialog.h"

#include "app/controls/color_picker.h"
#include "app/controls/dialog_buttons.h"
#include "app/controls/ex_text_box.h"
#include "app/controls/input_text.h"
#include "app/controls/texts.h"
#include "app/controls/theme.h"
#include "app/layout/dialogs/attribute_dialog_support.h"
#include "app/layout/dialogs/element_names.h"
#include "app/layout/elements/arc_link_element.h"
#include "app/layout/elements/node_element.h"
#include "app/layout/elements/port_element.h"
#include "app/layout/layout_pane.h"
#include "app/shell/project_pane.h"
#include "models/document/core/extension_methods.h"
#include "models/document/document.h"

#include <nlohmann/json.hpp>

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvik::app {

namespace {

// The member of the arc's extended JSON value that holds the shown unit as a number.
constexpr const char* LIMIT_UNIT = "limitUnit";

// The name of whichever point an arc end is, a port or a node; an end that is neither, has no
// model object or has no name gives an empty text.
QString endName(QObject* end)
{
    if (auto* port = qobject_cast<PortElement*>(end); port && port->MyPort())
        return QString::fromStdString(port->MyPort()->Name().value_or(std::string()));
    if (auto* node = qobject_cast<NodeElement*>(end); node && node->MyNode())
        return QString::fromStdString(node->MyNode()->Name().value_or(std::string()));
    return {};
}

} // namespace

ArcAttributeDialog::ArcAttributeDialog(QWidget* pane) : AbstractAttributeSubDialog(pane)
{
    // The alpha that a picked colour gets when the dialog has no kept alpha at that moment.
    DefaultAlphaColor = DEFAULT_ALPHA_COLOR;
    Frame().setObjectName(QStringLiteral("ArcAttributeFloatingContent"));
    SetUpFrame({.titleId = QStringLiteral("ArcAttributeDialog__Title"), .boundary = DialogFloatingBoundary::None},
               [this] { CancelButton_Click(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(Spacing::LARGE, Spacing::MEDIUM, Spacing::LARGE, Spacing::LARGE);
    layout->setSpacing(Spacing::LARGE);
    auto* form = new QFormLayout;
    form->setSpacing(Spacing::MEDIUM);
    Arc_Name = new ExTextBoxControl;
    Arc_Name->setObjectName(QStringLiteral("Arc_Name"));
    Arc_Name->SetBlankAllowed(false);
    Arc_Name->setMinimumWidth(220);
    Arc_Route = new QLabel;
    Arc_Route->setObjectName(QStringLiteral("Arc_Route"));
    Arc_Route->setTextFormat(Qt::PlainText);
    Arc_Color = new ComboBoxColorPicker;
    Arc_Color->setObjectName(QStringLiteral("Arc_Color"));
    Arc_Limit = new ExTextBoxControl;
    Arc_Limit->setObjectName(QStringLiteral("Arc_Limit"));
    Arc_Limit->SetValidation(ValidationType::PositiveDecimal);
    Arc_Limit->SetBlankAllowed(true);
    Arc_Limit->SetTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Arc_LimitUnit = new QComboBox;
    Arc_LimitUnit->setObjectName(QStringLiteral("Arc_LimitUnit"));
    // Each entry carries its unit number as item data, so the code looks units up by number and
    // not by their place in the list.
    for (const auto& [unit, table] : ProductionStyle::GetArcLimitUnits())
        Arc_LimitUnit->addItem(QString::fromStdString(table.Name), int(unit));
    auto* limit = new QHBoxLayout;
    limit->setSpacing(Spacing::SMALL);
    limit->addWidget(Arc_Limit, 1);
    limit->addWidget(Arc_LimitUnit);
    form->addRow(Texts::Get("ArcAttributeDialog__Name"), Arc_Name);
    form->addRow(Texts::Get("ArcAttributeDialog__Route"), Arc_Route);
    form->addRow(Texts::Get("ArcAttributeDialog__Color"), Arc_Color);
    form->addRow(Texts::Get("ArcAttributeDialog__Limit"), limit);
    layout->addLayout(form);

    layout->addLayout(MakeUpdateCancelRow(this, "PointAttributeDialog__Update", "PointAttributeDialog__Cancel",
                                          UpdateButton, CancelButton, Spacing::LARGE));

    connect(Arc_Name, &ExTextBoxControl::TextChanged, this, [this] { Arc_Name_TextChanged(); });
    // Only typing converts: the dialog's own filling of the box never rounds the stored limit.
    connect(Arc_Limit, &ExTextBoxControl::TextEdited, this, &ArcAttributeDialog::Arc_Limit_TextChanged);
    connect(Arc_LimitUnit, &QComboBox::activated, this, &ArcAttributeDialog::Arc_LimitUnit_SelectionChanged);
    // activated fires when the user chooses an entry and not on setCurrentIndex, so filling the
    // picker in Show does not count as a pick.
    connect(Arc_Color, &QComboBox::activated, this, [this] { _colorPicked = true; });
    connect(UpdateButton, &QPushButton::clicked, this, &ArcAttributeDialog::UpdateButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &ArcAttributeDialog::CancelButton_Click);
}

// The factor from km/h to the given unit: multiply to show, divide to read back. With a factor of
// 0.5, a limit of 10 is shown as 5, and a typed 5 becomes 10 again. A unit missing from the table
// counts as km/h with a factor of 1.
double ArcAttributeDialog::factorOf(int unit) const
{
    const auto& units = ProductionStyle::GetArcLimitUnits();
    const auto found = units.find(ProductionStyle::UnitOfLimit(unit));
    return found == units.end() ? 1.0 : found->second.Magnification;
}

void ArcAttributeDialog::Show(ArcLinkElement* element)
{
    if (!element || !element->MyArc())
        return;
    // Both are set before the boxes are filled, because the name handler compares the text with
    // this arc's own name and looks for other arcs on this element's pane.
    _arc = element->MyArc();
    _element = element;
    AttributeDialogSupport::FillBox(*Arc_Name, QString::fromStdString(_arc->Name().value_or(std::string())));

    // An arc that has no stored unit, or one that is not a number, is shown in unit 0.
    _selectedUnit = 0;
    if (const Ptr<const models::Json> unit = _arc->ExtendedValue().Find(LIMIT_UNIT); unit && unit->is_number())
        _selectedUnit = unit->get<int>();
    Arc_LimitUnit->setCurrentIndex(Arc_LimitUnit->findData(_selectedUnit));

    Arc_Route->setText(endName(element->GetSourceElement()) + QStringLiteral(" \u21D2 ") +
                       endName(element->GetDestElement()));

    // The exact limit is kept beside the rounded text: a stored 1/3 with a factor of 1 shows as
    // 0.33333 but stays 1/3 unless the user types.
    _limitKm = _arc->Limit();
    AttributeDialogSupport::FillBox(
        *Arc_Limit, _limitKm ? AttributeDialogSupport::FiveDecimals(*_limitKm * factorOf(_selectedUnit)) : "");

    SelectedColor(*Arc_Color, element->MyColor());
    // Cleared after the fill, so a pick made for the arc shown before cannot carry over to this
    // one.
    _colorPicked = false;
    AttributeDialogSupport::CentreFirstTime(Frame(), _centred);
}

void ArcAttributeDialog::Arc_Name_TextChanged()
{
    // A text that the box itself has already refused, such as a blank one, needs no further check.
    if (!_arc || !Arc_Name->Verified())
        return;
    // The element can be deleted while the dialog is open, which empties the QPointer; the name is
    // then checked without looking at other arcs.
    const LayoutPane* pane = _element ? _element->MyLayoutPane() : nullptr;
    // Taking the verified mark away is what keeps UpdateButton_Click from storing the name.
    if (!ElementNames::MayRename(Arc_Name->LiveText(), _arc->Name(), pane, &ElementNames::ArcNames, _arc.Get()))
        Arc_Name->SetVerified(false);
}

// Turns typed text into the km/h limit. An empty box means no limit, and text that does not parse
// leaves the last value in place.
void ArcAttributeDialog::Arc_Limit_TextChanged(const QString& text)
{
    if (!Arc_Limit->Verified())
        return;
    // The restored starting text stands for the arc's own limit, which it shows rounded.
    if (text == Arc_Limit->OriginText())
        _limitKm = _arc->Limit();
    else if (text.isEmpty())
        _limitKm.reset();
    else if (const std::optional<double> value = ParseLocaleDouble(text))
        _limitKm = *value / factorOf(_selectedUnit);
}

// Shows the same limit in another unit; _limitKm itself does not change here. With 10 km/h and a
// new factor of 0.5, the box goes to 5.
void ArcAttributeDialog::Arc_LimitUnit_SelectionChanged(int index)
{
    // An index of -1 means that no entry is chosen.
    if (index < 0)
        return;
    _selectedUnit = Arc_LimitUnit->itemData(index).toInt();
    // The text comes from the edited limit, while the starting text below comes from the arc's
    // stored one, so the two differ once the user has typed a new limit.
    if (_limitKm)
        Arc_Limit->SetText(AttributeDialogSupport::FiveDecimals(*_limitKm * factorOf(_selectedUnit)));
    // The starting text follows the unit, so that a restore brings back the arc's limit and not its number.
    if (const std::optional<double> limit = _arc ? _arc->Limit() : std::nullopt)
        Arc_Limit->SetOriginText(AttributeDialogSupport::FiveDecimals(*limit * factorOf(_selectedUnit)));
}

void ArcAttributeDialog::UpdateButton_Click()
{
    ProjectPane* pane = AttributeDialogSupport::PaneOf(Frame());
    // A refused name or limit stops the whole update before the first write, so the arc never
    // receives half of the changes.
    if (!pane || !_arc || !Arc_Name->Verified() || !Arc_Limit->Verified())
        return;
    _arc->SetName(Arc_Name->LiveText().trimmed().toStdString());
    _arc->SetLimit(_limitKm);
    // The unit is stored even when the limit is empty, so the next Show opens with the same
    // choice.
    models::ExtensionMethods::GetValue(_arc->ExtendedValue())[LIMIT_UNIT] = _selectedUnit;
    // Without a pick the stored colour text stays untouched, even if the picker has no entry that
    // matches it.
    if (_colorPicked) {
        if (const QString hex = Arc_Color->SelectedValue(); !hex.isEmpty())
            _arc->SetColor(AttributeDialogSupport::PickedColorText(hex, AlphaColor, DefaultAlphaColor));
    }
    if (_element) {
        // The arrow takes its colour from the arc and not from the picker, so it shows what was
        // stored, whether or not a colour was picked.
        _element->SetMyColor(_arc->Color() ? std::optional(QString::fromStdString(*_arc->Color())) : std::nullopt);
        _element->Redraw_ElementInfo();
    }
    pane->ToggleArcAttribute(nullptr);
}

void ArcAttributeDialog::CancelButton_Click()
{
    if (ProjectPane* pane = AttributeDialogSupport::PaneOf(Frame()))
        pane->ToggleArcAttribute(nullptr);
}

} // namespace quorvik::app
