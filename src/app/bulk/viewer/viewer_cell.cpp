/*
 * Strips tabs from each text set later and checks it at once, while the text given at construction
 * is kept as it is, unchecked.
 */
#include "app/bulk/viewer/viewer_cell.h"

namespace quorvik::app {

ViewerCell::ViewerCell(ValidationType validation, bool blankAllowed, const QString& text)
    : _validation(validation), _blankAllowed(blankAllowed), _text(text), _originText(text)
{
}

void ViewerCell::SetText(const QString& text)
{
    _text = text;
    _text.remove(QLatin1Char('\t'));
    _verified = ExecValidation();
}

bool ViewerCell::ExecValidation() const
{
    return app::ExecValidation(_validation, _blankAllowed, _text);
}

} // namespace quorvik::app
