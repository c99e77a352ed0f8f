#include "app/controls/ex_text_box.h"

#include "app/controls/input_text.h"
#include "app/controls/texts.h"
#include "app/controls/theme.h"

#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QScopedValueRollback>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace quorvik::app {
namespace {

/// What a text of each kind must be, as the note beside a refusing box says it.
const char* expectationId(ValidationType type)
{
    switch (type) {
    case ValidationType::PositiveInteger:
        return "ExTextBoxControl__ExpectsPositiveInteger";
    case ValidationType::Integer:
        return "ExTextBoxControl__ExpectsInteger";
    case ValidationType::PositiveDecimal:
        return "ExTextBoxControl__ExpectsPositiveDecimal";
    case ValidationType::Decimal:
        return "ExTextBoxControl__ExpectsDecimal";
    case ValidationType::Boolean:
        return "ExTextBoxControl__ExpectsBoolean";
    case ValidationType::Time:
        return "ExTextBoxControl__ExpectsTime";
    case ValidationType::Second:
        return "ExTextBoxControl__ExpectsSecond";
    case ValidationType::Time24:
        return "ExTextBoxControl__ExpectsTime24";
    case ValidationType::Time48:
        return "ExTextBoxControl__ExpectsTime48";
    case ValidationType::None:
        break;
    }
    return "ExTextBoxControl__ExpectsText";
}

/// Leaving for a menu or another window is no leaving of the field.
bool leavesTheField(Qt::FocusReason reason)
{
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

} // namespace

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
    _control.updateNote();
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

    _note = new QLabel(this);
    _note->setObjectName(QStringLiteral("RefusalNote"));
    _note->setTextFormat(Qt::PlainText);
    _note->setWordWrap(true);
    _note->setStyleSheet(QStringLiteral("color: %1;").arg(ThemeColor::REFUSAL_TEXT.name()));
    _note->hide();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Spacing::TIGHT);
    auto* row = new QHBoxLayout;
    row->setSpacing(Spacing::TIGHT);
    row->addWidget(_box, 1);
    row->addWidget(_restore);
    column->addLayout(row);
    column->addWidget(_note);
    _restore->setEnabled(false);
    SetDefaultColor();
}

ExTextBoxControl::~ExTextBoxControl()
{
    // A floating note belongs to the parent, which a grid keeps after its editor has gone.
    if (_noteFloating && _note)
        delete _note.data();
}

void ExTextBoxControl::SetNoteFloating(bool floating)
{
    if (floating == _noteFloating || !_note)
        return;
    _noteFloating = floating;
    if (floating && parentWidget()) {
        layout()->removeWidget(_note);
        _note->setParent(parentWidget());
        _note->setAutoFillBackground(true);
        _note->setContentsMargins(Spacing::SMALL, Spacing::TIGHT, Spacing::SMALL, Spacing::TIGHT);
        // It stays over the boxes below until its own box is edited: a click there is for them.
        _note->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    updateNote();
}

void ExTextBoxControl::SetCheck(std::function<bool(const QString&)> check, const QString& expects)
{
    _check = std::move(check);
    _checkExpects = expects;
    _box->SetVerified(ExecValidation(_box->text()));
}

QString ExTextBoxControl::Expectation(const QString& text) const
{
    if (_check && !text.isEmpty() && app::ExecValidation(_validation, _blankAllowed, text))
        return _checkExpects;
    // A whole number that is refused for its size is told the range that the field takes.
    const bool whole = _validation == ValidationType::Integer || _validation == ValidationType::PositiveInteger;
    if (whole && IsWholeNumberText(text) && !ParseLocaleInt(text)) {
        const bool negative = text.trimmed().startsWith(QLocale().negativeSign());
        if (_validation == ValidationType::Integer || !negative)
            return Texts::Format(
                Texts::Get("ExTextBoxControl__ExpectsIntegerWithin"),
                {LocaleIntText(_validation == ValidationType::Integer ? std::numeric_limits<int>::min() : 0),
                 LocaleIntText(std::numeric_limits<int>::max())});
    }
    return Texts::Get(expectationId(_validation));
}

void ExTextBoxControl::updateNote()
{
    if (!_note)
        return;
    const QString live = _box->text();
    QString told;
    if (!ExecValidation(live))
        told = Expectation(live);
    else if (_givenBack)
        told = Texts::Format(Texts::Get("ExTextBoxControl__GivenBack"), {*_givenBack, Expectation(*_givenBack)});
    _note->setText(told);
    if (_noteFloating) {
        _note->setVisible(!told.isEmpty() && isVisible());
        placeFloatingNote();
    } else {
        _note->setVisible(!told.isEmpty());
        fitInlineNote();
    }
}

void ExTextBoxControl::fitInlineNote()
{
    // A form gives a row the height its widget asks for at first; a note that wraps asks for more as it is filled.
    if (!_noteFloating && _note && _note->isVisibleTo(this) && width() > 0)
        _note->setMinimumHeight(_note->heightForWidth(width()));
}

void ExTextBoxControl::placeFloatingNote()
{
    if (!_noteFloating || !_note || !_note->isVisible() || !parentWidget())
        return;
    // On one line where the parent has room for it, and kept inside the parent, which clips what goes beyond.
    const QRect box = geometry();
    const int room = parentWidget()->width();
    const QMargins margins = _note->contentsMargins();
    const int oneLine = _note->fontMetrics().horizontalAdvance(_note->text()) + margins.left() + margins.right() + 2;
    const int width = std::min(std::max(box.width(), oneLine), room);
    const int left = std::clamp(box.left(), 0, std::max(0, room - width));
    _note->setGeometry(left, box.bottom() + 1, width, _note->heightForWidth(width));
    _note->raise();
}

void ExTextBoxControl::giveBackRefused()
{
    const QString refused = _box->text();
    if (refused == _lastPassed)
        return;
    {
        QScopedValueRollback giving(_givingBack, true);
        SetText(_lastPassed);
    }
    _givenBack = refused;
    updateNote();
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
    if (!app::ExecValidation(_validation, _blankAllowed, text))
        return false;
    return !_check || text.isEmpty() || _check(text);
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
    const bool passes = ExecValidation(text);
    // What a host fills in is what the document holds, taken or not; what the user types counts once it passes.
    if (passes || (_filling && !_givingBack))
        _lastPassed = text;
    if (!_givingBack)
        _givenBack.reset();
    _box->SetVerified(passes);
    _restore->setEnabled(text != _originText);
    const bool userEdit = !_filling;
    Q_EMIT TextChanged(text, userEdit);
    if (userEdit)
        Q_EMIT TextEdited(text);
}

bool ExTextBoxControl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _box && event->type() == QEvent::FocusOut) {
        if (_onLeave == RefusedOnLeave::GiveBack && leavesTheField(static_cast<QFocusEvent*>(event)->reason()) &&
            !ExecValidation(_box->text()))
            giveBackRefused();
        _text = _box->text();
        Q_EMIT LostFocus();
    }
    return QWidget::eventFilter(watched, event);
}

void ExTextBoxControl::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (_noteFloating)
        updateNote();
    if (!_loaded) {
        _loaded = true;
        Q_EMIT Loaded();
    }
}

void ExTextBoxControl::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (_noteFloating && _note)
        _note->hide();
}

void ExTextBoxControl::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    placeFloatingNote();
}

void ExTextBoxControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeFloatingNote();
    fitInlineNote();
}

} // namespace quorvik::app
