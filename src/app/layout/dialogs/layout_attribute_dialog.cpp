/*
 * Edits a layout in place: each change of a box is checked and, when valid, written straight to
 * the layout, so there is no update or cancel step. Show binds the layout first and then fills the
 * boxes, which runs the same handlers as typing does. Each checked box has a verified flag that
 * its handler keeps up to date, and CloseWindow reads these flags to decide whether the dialog may
 * close. Invalid text is not written, so the layout keeps its last valid value meanwhile.
 */
#include "app/layout/dialogs/layout_attribute_dialog.h"

#include "app/controls/input_text.h"
#include "app/controls/production_style.h"
#include "app/controls/texts.h"
#include "app/controls/theme.h"
#include "app/layout/dialogs/attribute_dialog_support.h"
#include "app/shell/project_pane.h"
#include "models/document/core/extension_methods.h"
#include "models/document/document.h"

#include <nlohmann/json.hpp>

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace quorvik::app {

namespace {

QLineEdit* makeLineBox(const char* name, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* box = new QLineEdit;
    box->setObjectName(QString::fromLatin1(name));
    box->setAlignment(alignment);
    return box;
}

// A whole number above zero, or nothing: "12" gives 12, while "0", "-3" and text that does not
// parse give no value.
std::optional<int> positiveInt(const QString& text)
{
    const std::optional<int> value = ParseLocaleInt(text);
    return value && *value > 0 ? value : std::nullopt;
}

/// A stored view setting that is not a positive number counts as 1.
double settingOf(const models::Layout& layout, const char* member)
{
    const std::optional<double> value = layout.ExtendedValue().FindNumber(member);
    return value && *value > 0 ? *value : 1.0;
}

} // namespace

LayoutAttributeDialog::LayoutAttributeDialog(QWidget* pane) : AbstractAttributeSubDialog(pane)
{
    Frame().setObjectName(QStringLiteral("LayoutAttributeFloatingContent"));
    // The frame's close control goes through CloseWindow as well, so it can be refused.
    SetUpFrame({.titleId = QStringLiteral("LayoutAttributeDialog__Title"), .boundary = DialogFloatingBoundary::None},
               [this] { CloseWindow(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(Spacing::LARGE, Spacing::MEDIUM, Spacing::LARGE, Spacing::LARGE);
    auto* form = new QFormLayout;
    form->setSpacing(Spacing::MEDIUM);
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    Layout_Name = makeLineBox("Layout_Name");
    Layout_Name->setMinimumWidth(240);
    Layout_Description = makeLineBox("Layout_Description");
    Layout_Size1 = makeLineBox("Layout_Size1", right);
    Layout_Size2 = makeLineBox("Layout_Size2", right);
    Layout_Unit = new QComboBox;
    Layout_Unit->setObjectName(QStringLiteral("Layout_Unit"));
    for (const auto& [unit, table] : ProductionStyle::GetFloorGridUnits()) {
        // The names are kept by unit number too, for the label beside the grid size.
        _unitList[int(unit)] = QString::fromStdString(table.Name);
        Layout_Unit->addItem(QString::fromStdString(table.Name), int(unit));
    }
    Layout_GridSize = makeLineBox("Layout_GridSize", right);
    Layout_GridSizeUnit = new QLabel;
    Layout_GridSizeUnit->setObjectName(QStringLiteral("Layout_GridSizeUnit"));
    Layout_FontHeight = makeLineBox("Layout_FontHeight", right);

    auto* size = new QHBoxLayout;
    size->setSpacing(Spacing::SMALL);
    size->addWidget(Layout_Size1, 1);
    size->addWidget(new QLabel(QStringLiteral("\u00D7")));
    size->addWidget(Layout_Size2, 1);
    auto* grid = new QHBoxLayout;
    grid->setSpacing(Spacing::SMALL);
    grid->addWidget(Layout_GridSize, 1);
    grid->addWidget(Layout_GridSizeUnit);

    form->addRow(Texts::Get("LayoutAttributeDialog__Name"), Layout_Name);
    form->addRow(Texts::Get("LayoutAttributeDialog__Description"), Layout_Description);
    form->addRow(Texts::Get("LayoutAttributeDialog__Size"), size);
    form->addRow(Texts::Get("LayoutAttributeDialog__Unit"), Layout_Unit);
    form->addRow(Texts::Get("LayoutAttributeDialog__GridSize"), grid);
    form->addRow(Texts::Get("LayoutAttributeDialog__FontHeight"), Layout_FontHeight);
    layout->addLayout(form);

    // Every change of a box is written, filling included, as the floor expects its settings once shown.
    connect(Layout_Name, &QLineEdit::textChanged, this, &LayoutAttributeDialog::Layout_Name_TextChanged);
    connect(Layout_Description, &QLineEdit::textChanged, this, &LayoutAttributeDialog::Layout_Description_TextChanged);
    // One handler serves both size boxes; the lambda tells it which box changed and which flag to
    // set.
    connect(Layout_Size1, &QLineEdit::textChanged, this,
            [this] { Layout_Size_TextChanged(Layout_Size1, _size1Verified); });
    connect(Layout_Size2, &QLineEdit::textChanged, this,
            [this] { Layout_Size_TextChanged(Layout_Size2, _size2Verified); });
    // Grid size and font height share a handler as well and differ in the member of the extended
    // value that they write.
    connect(Layout_GridSize, &QLineEdit::textChanged, this,
            [this] { Layout_Number_TextChanged(Layout_GridSize, GRID_SIZE, _gridSizeVerified); });
    connect(Layout_FontHeight, &QLineEdit::textChanged, this,
            [this] { Layout_Number_TextChanged(Layout_FontHeight, FONT_HEIGHT, _fontHeightVerified); });
    // Setting the index from code does not raise activated, so showing a layout does not write its
    // unit back.
    connect(Layout_Unit, &QComboBox::activated, this, &LayoutAttributeDialog::Layout_Unit_SelectionChanged);
}

void LayoutAttributeDialog::Show(Ptr<models::Layout> layout)
{
    ProjectPane* pane = AttributeDialogSupport::PaneOf(Frame());
    if (!pane)
        return;
    _project = pane->MyProject();
    // Bound before any box is filled, because the handlers write to _layout: with the previous
    // layout still in place, the new texts would be stored there. A null layout is bound too,
    // after which the handlers write nothing.
    _layout = layout;
    if (!layout)
        return;
    Layout_Name->setText(QString::fromStdString(layout->Name().value_or(std::string())));
    // Shading comes after the fill, so each box starts in the normal look whatever its handler
    // made of the text.
    Shade(*Layout_Name, true);
    // The size is stored as "width,height": "1200,800" fills the boxes with 1200 and 800. value()
    // gives an empty text for a missing part, so "1200" alone leaves the second box empty.
    const QStringList size = QString::fromStdString(layout->Size().value_or(std::string())).split(QLatin1Char(','));
    // Both boxes hold the new size before either writes it: a width beside the height shown before must not be
    // stored.
    {
        const QSignalBlocker quiet1(Layout_Size1);
        const QSignalBlocker quiet2(Layout_Size2);
        Layout_Size1->setText(size.value(0));
        Layout_Size2->setText(size.value(1));
    }
    // The blocked signals ran no handler, so both are called by hand; each call sets the flag of
    // its own box.
    Layout_Size_TextChanged(Layout_Size1, _size1Verified);
    Layout_Size_TextChanged(Layout_Size2, _size2Verified);
    Shade(*Layout_Size1, true);
    Shade(*Layout_Size2, true);
    _selectedUnit = int(layout->Unit());
    Layout_Unit->setCurrentIndex(Layout_Unit->findData(_selectedUnit));
    // A unit that the table does not know leaves the label empty.
    Layout_GridSizeUnit->setText(_unitList.count(_selectedUnit) ? _unitList.at(_selectedUnit) : QString());
    // The fill goes through the handler, so a missing setting is shown as 1 and also stored as 1
    // when this changes the text of the box.
    Layout_GridSize->setText(LocaleDoubleText(settingOf(*layout, GRID_SIZE)));
    Shade(*Layout_GridSize, true);
    Layout_FontHeight->setText(LocaleDoubleText(settingOf(*layout, FONT_HEIGHT)));
    Shade(*Layout_FontHeight, true);
    Layout_Description->setText(QString::fromStdString(layout->Desc().value_or(std::string())));
    Shade(*Layout_Description, true);
    AttributeDialogSupport::CentreFirstTime(Frame(), _centred);
}

// The description has no flag, since a blank one is allowed.
bool LayoutAttributeDialog::AllVerified() const
{
    return _nameVerified && _size1Verified && _size2Verified && _gridSizeVerified && _fontHeightVerified;
}

void LayoutAttributeDialog::CloseWindow()
{
    // The dialog stays open until every checked box holds a valid value.
    if (!AllVerified())
        return;
    if (ProjectPane* pane = AttributeDialogSupport::PaneOf(Frame()))
        pane->ToggleLayoutAttribute(nullptr);
}

void LayoutAttributeDialog::Layout_Name_TextChanged(const QString& text)
{
    // The layout gets the trimmed name, while the box keeps the spaces as typed.
    const QString trimmed = text.trimmed();
    _nameVerified = !trimmed.isEmpty();
    Shade(*Layout_Name, _nameVerified);
    if (_nameVerified && _layout)
        _layout->SetName(trimmed.toStdString());
}

void LayoutAttributeDialog::Layout_Description_TextChanged(const QString& text)
{
    if (!_layout)
        return;
    const QString trimmed = text.trimmed();
    // A blank description is stored as none and not as an empty text.
    _layout->SetDesc(trimmed.isEmpty() ? models::OptionalText() : models::OptionalText(trimmed.toStdString()));
}

// Checks the box that changed, but stores width and height together, because they share one text.
void LayoutAttributeDialog::Layout_Size_TextChanged(QLineEdit* changed, bool& verified)
{
    const std::optional<int> value = positiveInt(changed->text());
    verified = value.has_value();
    Shade(*changed, verified);
    if (!verified || !_layout)
        return;
    const std::optional<int> width = positiveInt(Layout_Size1->text());
    const std::optional<int> height = positiveInt(Layout_Size2->text());
    // While the other box is invalid nothing is stored; correcting that box later runs this
    // handler again and writes both values. Numbers are written in plain form, such as "1200,800",
    // whatever the user's locale.
    if (width && height)
        _layout->SetSize(std::to_string(*width) + "," + std::to_string(*height));
}

void LayoutAttributeDialog::Layout_Number_TextChanged(QLineEdit* box, const char* member, bool& verified)
{
    const std::optional<double> value = ParseLocaleDouble(box->text());
    // Zero and negative numbers are refused, in line with settingOf, which would read them back as
    // 1.
    verified = value && *value > 0;
    Shade(*box, verified);
    // Stored as a number, which is what settingOf looks for when the layout is shown again.
    if (verified && _layout)
        models::ExtensionMethods::GetValue(_layout->ExtendedValue())[member] = *value;
}

// Changes the unit alone: the numbers for size and grid stay as they are and from now on count in
// the new unit.
void LayoutAttributeDialog::Layout_Unit_SelectionChanged(int index)
{
    if (index < 0 || !_layout)
        return;
    _selectedUnit = Layout_Unit->itemData(index).toInt();
    _layout->SetUnit(models::UnitOfLength(_selectedUnit));
    Layout_GridSizeUnit->setText(_unitList.count(_selectedUnit) ? _unitList.at(_selectedUnit) : QString());
}

} // namespace quorvik::app
