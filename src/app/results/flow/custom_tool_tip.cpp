/*
 * Shows a text in a bordered frame that sizes itself to the text. The label is held by a guarded
 * pointer, so the box outlives its label: after Remove, setting a text does nothing and reading it
 * gives an empty string.
 */
#include "app/results/flow/custom_tool_tip.h"

#include <QHBoxLayout>
#include <QLabel>

namespace quorvik::app {

CustomToolTip::CustomToolTip(const QString& text, QWidget* parent) : QFrame(parent), _text(new QLabel(text, this))
{
    // The box sits near the pointer, so mouse events must pass through to what lies beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setObjectName(QStringLiteral("CustomToolTip"));
    setStyleSheet(QStringLiteral("#CustomToolTip { background: #FFFFE0; border: 1px solid #000000; }"
                                 "#CustomToolTip QLabel { background: transparent; border: none; color: #000000; }"));
    QFont font = _text->font();
    font.setPixelSize(12);
    _text->setFont(font);
    // Plain text keeps characters such as < from being read as markup.
    _text->setTextFormat(Qt::PlainText);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->addWidget(_text);
    adjustSize();
}

void CustomToolTip::SetViewPosition(double x, double y)
{
    move(qRound(x), qRound(y));
}

void CustomToolTip::SetText(const QString& text)
{
    if (_text) {
        _text->setText(text);
        adjustSize();
    }
}

QString CustomToolTip::Text() const
{
    return _text ? _text->text() : QString();
}

void CustomToolTip::Remove()
{
    // Deleting the label clears the guarded pointer, so a second call is harmless.
    delete _text.data();
    setStyleSheet(QString());
    setFrameShape(QFrame::NoFrame);
}

} // namespace quorvik::app
