#pragma once

#include "app/controls/validation.h"

#include <QString>

#include <memory>

namespace quorvik::app {

/// The text box of one cell of the viewer's grids as its row sees it: the text it shows, how it checks that text
/// and whether the text holds. A row refers to the boxes of the cells that the grid has shown; the checks mark a
/// box when its row fails, and the box turns pink until the text is checked again.
class ViewerCell
{
public:
    ViewerCell(ValidationType validation, bool blankAllowed, const QString& text);

    QString Text() const { return _text; }
    /// Takes a text as the box does: tabs are dropped, then the verdict is the box's own check.
    void SetText(const QString& text);
    /// The value the box was given when it was bound to its row.
    QString OriginText() const { return _originText; }

    ValidationType Validation() const { return _validation; }
    bool BlankAllowed() const { return _blankAllowed; }

    /// The box's own check applied to its current text.
    bool ExecValidation() const;
    /// The verdict last given; false shows the box pink.
    bool Verified() const { return _verified; }
    void SetVerified(bool verified) { _verified = verified; }

private:
    ValidationType _validation;
    bool _blankAllowed;
    QString _text;
    QString _originText;
    bool _verified = true;
};

using CellBox = std::shared_ptr<ViewerCell>;

/// Whether a row's box holds: a box that was never shown always does.
inline bool BoxFails(const CellBox& box)
{
    return box && !box->ExecValidation();
}

/// Marks a row's box, if it has one, as failing a check.
inline void MarkBox(const CellBox& box)
{
    if (box)
        box->SetVerified(false);
}

/// The box's own check, then a rule on the row's text; a box that fails either is marked.
inline bool BoxHolds(const CellBox& box, bool rule)
{
    if (BoxFails(box) || !rule) {
        MarkBox(box);
        return false;
    }
    return true;
}

} // namespace quorvik::app
