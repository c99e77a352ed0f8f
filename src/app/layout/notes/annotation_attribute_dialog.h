#pragma once

#include "app/controls/dialog_bases.h"
#include "app/layout/elements/annotation_element.h"
#include "base/ref.h"

#include <QPixmap>
#include <QPointer>
#include <QStringList>

#include <vector>

class QComboBox;
class QPlainTextEdit;

namespace quorvik::models {
class Annotation;
class Project;
} // namespace quorvik::models

namespace quorvik::app {

class ComboBoxColorPicker;
class ProjectPane;

/// Edits one note of the floor: its text, whether an icon stands for it and which, its font size and its two
/// colours. Size and colours go into the note as soon as they are picked; text and icon when the dialog closes.
/// A colour or icon is written only once the user has picked one, so that opening and closing leaves the note alone.
class AnnotationAttributeDialog : public AbstractAttributeSubDialog
{
    Q_OBJECT

public:
    /// The alpha that a picked colour gets when none is remembered.
    static inline const QString DEFAULT_ALPHA_COLOR = QStringLiteral("160");
    static inline const QString DEFAULT_FONT_SIZE = QStringLiteral("16");
    static inline const QString DEFAULT_FOREGROUND = QStringLiteral("160,0,0,0");
    static inline const QString NO_BACKGROUND = QStringLiteral(",255,255,255");

    /// One icon on offer.
    struct CBoxItem
    {
        int Id = 0;
        QString Name;
        QPixmap IconImage;
    };

    /// The font sizes on offer, smallest first.
    static const QStringList& FontSizeList();

    explicit AnnotationAttributeDialog(QWidget* pane);
    ~AnnotationAttributeDialog() override;

    /// Fills the dialog for the note that the view shows.
    void Show(const Ref<models::Project>& project, AnnotationElement* element);
    /// Writes the text and the icon choice, redraws the note and hides the dialog.
    void CloseWindow();

    const Ref<models::Annotation>& MyAnnotation() const { return _annotation; }
    AnnotationElement* MyAnnotationElement() const { return _element.data(); }
    const std::vector<CBoxItem>& IconList() const { return _icons; }

Q_SIGNALS:
    /// After each colour the user picked.
    void ParameterUpdated();

private:
    QPlainTextEdit* MessageBox = nullptr;
    QCheckBox* Check_Icon = nullptr;
    QComboBox* CBox_Icon = nullptr;
    QComboBox* CBox_FontSize = nullptr;
    ComboBoxColorPicker* Font_Color = nullptr;
    ComboBoxColorPicker* Background_Color = nullptr;

    ProjectPane* projectPane() const;
    void buildForm();
    void fontSizeSelected();
    void colorSelected(ComboBoxColorPicker& picker, bool background);
    /// The "A,R,G,B" text of the picker's colour with the remembered alpha, which the pick may set or forget.
    QString colorText(const ComboBoxColorPicker& picker);
    void setTextFontSize(const QString& size);
    void redrawElement();

    Ref<models::Annotation> _annotation;
    QPointer<AnnotationElement> _element;
    std::vector<CBoxItem> _icons;
    bool _iconPicked = false;
    bool _fontColorPicked = false;
    bool _backgroundPicked = false;
    bool _placed = false;
};

} // namespace quorvik::app
