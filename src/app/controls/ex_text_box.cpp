#include "app/controls/ex_text_box.h"

#include "app/controls/texts.h"
#include "app/controls/theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QScopedValueRollback>
#include <QToolButton>

namespace quorvik::app {

ExTextBox::ExTextBox(ExTextBoxControl& control) : QLineEdit(&control), _control(control) {}

void ExTextBox::SetShade(Shade shade)
{
    _shade = shade;
    QPalette colours = palette();
    // A disabled box keeps the theme's disabled look.
    const QColor base = shade == Shade::Ng ? ThemeColor::INVALID : ThemeColor::BASE;
    colours.setColor(QPalette::Active, QPalette::Base, base);
    colours.setColor(QPalette::Inactive, QPalette::Base, base);
    setPalette(colours);
    setProperty("invalid", shade == Shade::Ng);
}

void ExTextBox::SetVerified(bool verified)
{
    if (!verified)
        SetShade(Shade::Ng);
    else if (_control.FirstSet()) {
        SetShade(Shade::None);
        _control.SetFirstSet(false);
    } else
        SetShade(text() == _control.OriginText() ? Shade::None : Shade::Ok);
    _verified = verified;
}

bool ExTextBox::ExecValidation() const
{
    return _control.ExecValidation(text());
}

TypedValue ExTextBox::VerifiedValueOfControl() const
{
    return _control.VerifiedValue();
}

ExTextBoxControl::ExTextBoxControl(QWidget* parent) : QWidget(parent), _box(new ExTextBox(*this))
{
    // The check is connected first, so that every handler a host attaches later reads the fresh verdict.
    connect(_box, &QLineEdit::textChanged, this, &ExTextBoxControl::onTextChanged);
    _box->installEventFilter(this);
    setFocusProxy(_box);

    _restore = Theme::IconButton(Icon::Restore, Texts::Get("ExTextBoxControl__Restore"), this, 16);
    _restore->setFocusPolicy(Qt::NoFocus);
    connect(_restore, &QToolButton::clicked, this, [this] { _box->setText(_originText); });

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Spacing::TIGHT);
    layout->addWidget(_box, 1);
    layout->addWidget(_restore);
    _restore->setEnabled(false);
    SetDefaultColor();
}

void ExTextBoxControl::SetOriginText(const QString& text)
{
    _originText = text;
    _restore->setEnabled(_box->text() != text);
}

void ExTextBoxControl::SetText(const QString& text)
{
    _text = text;
    QScopedValueRollback filling(_filling, true);
    if (_box->text() == text)
        onTextChanged(text);
    else
        _box->setText(text);
}

void ExTextBoxControl::SetRestoreVisible(bool visible)
{
    _restore->setVisible(visible);
}

bool ExTextBoxControl::ExecValidation(const QString& text) const
{
    return app::ExecValidation(_validation, _blankAllowed, text);
}

TypedValue ExTextBoxControl::VerifiedValue() const
{
    return VerifiedValueOf(_validation, _text);
}

void ExTextBoxControl::onTextChanged(const QString& text)
{
    if (text.contains(QLatin1Char('\t'))) {
        // Setting the clean text raises the change again, and that call checks and tells the hosts.
        QString clean = text;
        clean.remove(QLatin1Char('\t'));
        const int cursor =
            _box->cursorPosition() - static_cast<int>(text.left(_box->cursorPosition()).count(QLatin1Char('\t')));
        _box->setText(clean);
        _box->setCursorPosition(cursor);
        return;
    }
    _box->SetVerified(ExecValidation(text));
    _restore->setEnabled(text != _originText);
    const bool userEdit = !_filling;
    Q_EMIT TextChanged(text, userEdit);
    if (userEdit)
        Q_EMIT TextEdited(text);
}

bool ExTextBoxControl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _box && event->type() == QEvent::FocusOut) {
        _text = _box->text();
        Q_EMIT LostFocus();
    }
    return QWidget::eventFilter(watched, event);
}

void ExTextBoxControl::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!_loaded) {
        _loaded = true;
        Q_EMIT Loaded();
    }
}

} // namespace quorvik::app
