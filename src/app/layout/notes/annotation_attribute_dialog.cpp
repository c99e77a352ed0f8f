/*
 * Edits one annotation through a form holding its text, icon, font size and two colours. Showing
 * it for an element loads the annotation into the controls and resets the flags that record what
 * the user picks. Font sizes and colours are written on selection and the element is redrawn at
 * once, while text and icon wait for closing. Closing also replaces picked values that equal their
 * defaults with no value, hands the annotation back to the element and tells the pane to end the
 * editing.
 */
#include "app/layout/notes/annotation_attribute_dialog.h"

#include "app/controls/color_picker.h"
#include "app/controls/colors.h"
#include "app/controls/document_text.h"
#include "app/controls/texts.h"
#include "app/controls/theme.h"
#include "app/layout/dialogs/attribute_dialog_support.h"
#include "app/layout/elements/annotation_element.h"
#include "app/shell/project_pane.h"
#include "models/document/document.h"

#include <QComboBox>
#include <QFormLayout>
#include <QPlainTextEdit>

namespace quorvik::app {
namespace {

constexpr int ICON_SIDE = 20;
constexpr int TEXT_BOX_WIDTH = 320;
constexpr int TEXT_BOX_HEIGHT = 120;

// Text equal to the fallback becomes an empty optional, so the note stores nothing for it. For
// font size and font colour, Show turns a missing value back into the same default.
models::OptionalText unlessDefault(const QString& text, const QString& fallback)
{
    return text == fallback ? models::OptionalText() : models::OptionalText(text.toStdString());
}

} // namespace

// Sizes are matched against these entries as text, so "12" is found, while "12.0" or "17" gives
// index -1 and leaves the box without a selection.
const QStringList& AnnotationAttributeDialog::FontSizeList()
{
    static const QStringList sizes = {"8",  "9",  "10", "11", "12", "13", "14", "15", "16", "18", "20",
                                      "22", "24", "26", "28", "32", "36", "40", "48", "56", "64", "72"};
    return sizes;
}

AnnotationAttributeDialog::AnnotationAttributeDialog(QWidget* pane) : AbstractAttributeSubDialog(pane)
{
    DefaultAlphaColor = DEFAULT_ALPHA_COLOR;
    SetUpFrame({.titleId = QStringLiteral("AnnotationAttributeDialog__Title")}, [this] { CloseWindow(); });
    buildForm();
}

AnnotationAttributeDialog::~AnnotationAttributeDialog() = default;

void AnnotationAttributeDialog::buildForm()
{
    auto* form = new QFormLayout(this);
    form->setContentsMargins(Spacing::LARGE, Spacing::MEDIUM, Spacing::LARGE, Spacing::LARGE);
    form->setHorizontalSpacing(Spacing::LARGE);
    form->setVerticalSpacing(Spacing::MEDIUM);

    MessageBox = new QPlainTextEdit(this);
    MessageBox->setObjectName(QStringLiteral("MessageBox"));
    MessageBox->setMinimumSize(TEXT_BOX_WIDTH, TEXT_BOX_HEIGHT);
    form->addRow(Texts::Get("AnnotationAttributeDialog__Text"), MessageBox);

    Check_Icon = new QCheckBox(Texts::Get("AnnotationAttributeDialog__ShowIcon"), this);
    Check_Icon->setObjectName(QStringLiteral("Check_Icon"));
    CBox_Icon = new QComboBox(this);
    CBox_Icon->setObjectName(QStringLiteral("CBox_Icon"));
    CBox_Icon->setIconSize(QSize(ICON_SIDE, ICON_SIDE));
    form->addRow(Check_Icon, CBox_Icon);

    CBox_FontSize = new QComboBox(this);
    CBox_FontSize->setObjectName(QStringLiteral("CBox_FontSize"));
    CBox_FontSize->addItems(FontSizeList());
    form->addRow(Texts::Get("AnnotationAttributeDialog__FontSize"), CBox_FontSize);

    Font_Color = new ComboBoxColorPicker(this);
    Font_Color->setObjectName(QStringLiteral("Font_Color"));
    form->addRow(Texts::Get("AnnotationAttributeDialog__FontColor"), Font_Color);
    Background_Color = new ComboBoxColorPicker(this);
    Background_Color->setObjectName(QStringLiteral("Background_Color"));
    form->addRow(Texts::Get("AnnotationAttributeDialog__Background"), Background_Color);

    // Only what the user does writes to the note; filling the controls does not.
    connect(Check_Icon, &QCheckBox::clicked, this, [this](bool checked) {
        CBox_Icon->setEnabled(checked);
        // Ticking the box counts as a pick: the icon already showing in the list is then stored on
        // closing, even if the user never opens the list.
        _iconPicked = true;
    });
    connect(CBox_Icon, &QComboBox::activated, this, [this] { _iconPicked = true; });
    connect(CBox_FontSize, &QComboBox::activated, this, [this] { fontSizeSelected(); });
    connect(Font_Color, &QComboBox::activated, this, [this] { colorSelected(*Font_Color, false); });
    connect(Background_Color, &QComboBox::activated, this, [this] { colorSelected(*Background_Color, true); });
}

ProjectPane* AnnotationAttributeDialog::projectPane() const
{
    return qobject_cast<ProjectPane*>(Frame().parentWidget());
}

void AnnotationAttributeDialog::Show(const Ref<models::Project>& project, AnnotationElement* element)
{
    // Without an element the dialog keeps the note, controls and flags it had.
    if (element == nullptr)
        return;
    _element = element;
    _annotation = element->MyAnnotation();
    _iconPicked = false;
    _fontColorPicked = false;
    _backgroundPicked = false;

    // Clearing, filling and selecting emit index changes; the blockers hold these back for all
    // four boxes until the method returns.
    const QSignalBlocker blockIcons(CBox_Icon);
    const QSignalBlocker blockSizes(CBox_FontSize);
    const QSignalBlocker blockFont(Font_Color);
    const QSignalBlocker blockBackground(Background_Color);

    _icons.clear();
    CBox_Icon->clear();
    int current = 0;
    if (project && project->IconList()) {
        for (const Ref<models::IconData>& icon : *project->IconList()) {
            if (icon->Type != -1)
                continue;
            // Skipped icons enter neither list, so a row in the combo box has the same index in
            // _icons. CloseWindow relies on this to find the chosen name.
            CBoxItem item{icon->Id, TextOf(icon->Name), QPixmap()};
            if (icon->Data)
                item.IconImage.loadFromData(icon->Data->data(), static_cast<uint>(icon->Data->size()));
            // The size is read before the item is appended, so it is the item's own index: with
            // two icons already listed, a match on the third gives 2. If several share the name,
            // the last one wins; if none matches, the first icon is shown.
            if (icon->Name == _annotation->Icon())
                current = static_cast<int>(_icons.size());
            CBox_Icon->addItem(QIcon(item.IconImage), item.Name);
            _icons.push_back(std::move(item));
        }
    }
    CBox_FontSize->clear();
    CBox_FontSize->addItems(FontSizeList());

    // An empty icon name counts as no icon, just like a missing one.
    const bool hasIcon = _annotation->Icon() && !_annotation->Icon()->empty();
    Check_Icon->setChecked(hasIcon);
    CBox_Icon->setEnabled(hasIcon);
    CBox_Icon->setCurrentIndex(_icons.empty() ? -1 : current);
    const QString size = _annotation->Size() ? TextOf(_annotation->Size()) : DEFAULT_FONT_SIZE;
    CBox_FontSize->setCurrentIndex(static_cast<int>(FontSizeList().indexOf(size)));

    MessageBox->setPlainText(TextOf(_annotation->Text()));
    setTextFontSize(size);

    SelectedColor(*Background_Color, TextOf(_annotation->Bgcolor()));
    SelectedColor(*Font_Color, _annotation->Color() ? TextOf(_annotation->Color()) : DEFAULT_FOREGROUND);

    // Centring happens on the first showing only, so a place the user later drags the dialog to is
    // kept.
    if (!_placed) {
        if (const QWidget* pane = Frame().parentWidget()) {
            Frame().adjustSize();
            Frame().move((pane->width() - Frame().width()) / 2, (pane->height() - Frame().height()) / 2);
        }
        _placed = true;
    }
}

// Gives the text box the note's font size as a preview. The number is taken as whole pixels with
// any fraction cut off, so "12.5" shows as 12.
void AnnotationAttributeDialog::setTextFontSize(const QString& size)
{
    bool ok = false;
    const double points = size.toDouble(&ok);
    QFont font = MessageBox->font();
    // A stored size that is not a number shows the text at the default size.
    font.setPixelSize(ok && points > 0 ? static_cast<int>(points) : DEFAULT_FONT_SIZE.toInt());
    MessageBox->setFont(font);
}

void AnnotationAttributeDialog::fontSizeSelected()
{
    if (!_annotation || CBox_FontSize->currentIndex() < 0)
        return;
    const QString size = CBox_FontSize->currentText();
    // A picked default is stored as plain text for now; CloseWindow turns it into no value.
    _annotation->SetSize(size.toStdString());
    setTextFontSize(size);
    redrawElement();
}

QString AnnotationAttributeDialog::colorText(const ComboBoxColorPicker& picker)
{
    return QString::fromStdString(
        AttributeDialogSupport::PickedColorText(picker.SelectedValue(), AlphaColor, DefaultAlphaColor));
}

// Stores the colour before the signal and the redraw, so both already find the new value in the
// note. The flag set here lets CloseWindow rewrite this colour and leave an untouched one alone.
void AnnotationAttributeDialog::colorSelected(ComboBoxColorPicker& picker, bool background)
{
    if (!_annotation || picker.currentIndex() < 0)
        return;
    const QString text = colorText(picker);
    if (background) {
        _backgroundPicked = true;
        _annotation->SetBgcolor(text.toStdString());
    } else {
        _fontColorPicked = true;
        _annotation->SetColor(text.toStdString());
    }
    Q_EMIT ParameterUpdated();
    redrawElement();
}

void AnnotationAttributeDialog::redrawElement()
{
    if (_element)
        _element->Redraw_ElementInfo();
}

// Finishes the edit and writes what was held back until now. Without a project pane it returns
// before writing anything, and the dialog stays as it is.
void AnnotationAttributeDialog::CloseWindow()
{
    ProjectPane* pane = projectPane();
    if (pane == nullptr)
        return;
    if (_annotation) {
        // A stored size outside the list, such as "17", has no selected row and is therefore kept.
        if (CBox_FontSize->currentIndex() >= 0)
            _annotation->SetSize(unlessDefault(CBox_FontSize->currentText(), DEFAULT_FONT_SIZE));
        if (_backgroundPicked)
            _annotation->SetBgcolor(unlessDefault(colorText(*Background_Color), NO_BACKGROUND));
        if (_fontColorPicked)
            _annotation->SetColor(unlessDefault(colorText(*Font_Color), DEFAULT_FOREGROUND));
        // An unticked box removes the icon. A ticked one writes only after a pick, so a stored
        // name that is not in the list survives, although the box shows the first icon in its
        // place.
        if (!Check_Icon->isChecked())
            _annotation->SetIcon(std::nullopt);
        else if (_iconPicked && CBox_Icon->currentIndex() >= 0)
            _annotation->SetIcon(_icons.at(static_cast<std::size_t>(CBox_Icon->currentIndex())).Name.toStdString());
        _annotation->SetText(MessageBox->toPlainText().toStdString());
        if (_element) {
            // The element gets the finished note before it redraws, so that the drawing includes
            // the new text and icon.
            _element->SetMyAnnotation(_annotation);
            _element->Redraw_ElementInfo();
        }
    }
    pane->ToggleAnnotationAttribute(nullptr);
}

} // namespace quorvik::app
