#pragma once

#include "app/controls/validation.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QToolButton;

namespace quorvik::app {

class ExTextBoxControl;

/// The text box inside an ExTextBoxControl; it knows its control, so that a handler given only the box can still
/// read or change the verdict.
class ExTextBox : public QLineEdit
{
    Q_OBJECT

public:
    /// How the box is shaded: as it was filled in, changed and valid, or invalid.
    enum class Shade
    {
        None,
        Ok,
        Ng,
    };

    explicit ExTextBox(ExTextBoxControl& control);

    ExTextBoxControl& CtlParent() const { return _control; }

    bool Verified() const { return _verified; }
    /// Shades the box for the verdict and stores it.
    void SetVerified(bool verified);
    Shade CurrentShade() const { return _shade; }
    void SetShade(Shade shade);

    /// The control's check applied to the live text.
    bool ExecValidation() const;
    TypedValue VerifiedValueOfControl() const;

private:
    ExTextBoxControl& _control;
    bool _verified = true;
    Shade _shade = Shade::None;
};

/// What a box does with a text that it refuses when the focus leaves it.
enum class RefusedOnLeave
{
    /// The text stays, marked, until it is mended.
    KeepMark,
    /// The box gives back the last text it took, so that it shows what the document holds, and its note says what
    /// was not taken.
    GiveBack,
};

/// The validated text entry of dialogs, panes and grid cells. Every change of the text is checked against the
/// control's kind (and the host's own check, where it has one) before any host hears of it: the box turns pink when
/// the text fails, a note beside it says what it expects, in the interface's language, and `Verified` tells the host.
/// The control never writes to the document; hosts act on TextEdited (the user typed) and use TextChanged only where
/// filling in matters too. Tabs never get into the text. A button restores `OriginText`.
class ExTextBoxControl : public QWidget
{
    Q_OBJECT

public:
    explicit ExTextBoxControl(QWidget* parent = nullptr);
    ~ExTextBoxControl() override;

    /// The committed text: the last text set in code, or the live text when the box last lost the focus.
    QString Text() const { return _text; }
    /// Fills the box; the check and the TextChanged handlers run, TextEdited does not.
    void SetText(const QString& text);
    /// What the user sees now.
    QString LiveText() const { return _box->text(); }

    QString PlaceholderText() const { return _box->placeholderText(); }
    void SetPlaceholderText(const QString& text) { _box->setPlaceholderText(text); }
    Qt::Alignment TextAlignment() const { return _box->alignment(); }
    void SetTextAlignment(Qt::Alignment alignment) { _box->setAlignment(alignment); }

    QString OriginText() const { return _originText; }
    void SetOriginText(const QString& text);
    ValidationType Validation() const { return _validation; }
    void SetValidation(ValidationType validation) { _validation = validation; }
    bool BlankAllowed() const { return _blankAllowed; }
    void SetBlankAllowed(bool allowed) { _blankAllowed = allowed; }
    /// Set before filling in an initial value: the next valid text shows as unchanged and clears the flag.
    bool FirstSet() const { return _firstSet; }
    void SetFirstSet(bool firstSet) { _firstSet = firstSet; }

    bool Verified() const { return _box->Verified(); }
    void SetVerified(bool verified) { _box->SetVerified(verified); }
    ExTextBox* TextBox() const { return _box; }

    bool ExecValidation(const QString& text) const;
    /// A check of the host's beyond the kind, applied to a text that is not empty, and what the note says when it
    /// fails.
    void SetCheck(std::function<bool(const QString&)> check, const QString& expects);
    /// What the box expects of a text that it refuses, in the interface's language.
    QString Expectation(const QString& text) const;
    RefusedOnLeave RefusedOnLeaveRule() const { return _onLeave; }
    void SetRefusedOnLeave(RefusedOnLeave rule) { _onLeave = rule; }
    /// The note beside the box; empty and hidden while the text passes.
    QLabel* Note() const { return _note; }
    /// Shows the note just below the box in its parent rather than in the control's own layout: a grid cell has no
    /// room for it.
    void SetNoteFloating(bool floating);
    /// The committed text's value under the control's kind.
    TypedValue VerifiedValue() const;
    /// Shows the unchanged shade without changing the verdict.
    void SetDefaultColor() { _box->SetShade(ExTextBox::Shade::None); }
    /// Shows or hides the restore button (grid cells go without it).
    void SetRestoreVisible(bool visible);

Q_SIGNALS:
    /// After every change of the text, already checked; `userEdit` tells typing and the restore button from
    /// filling in.
    void TextChanged(const QString& text, bool userEdit);
    /// After a change the user made.
    void TextEdited(const QString& text);
    void LostFocus();
    /// The first time the control is shown.
    void Loaded();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class ExTextBox;

    void onTextChanged(const QString& text);
    /// Shows what the refused text lacks, or what was given back, or nothing.
    void updateNote();
    void placeFloatingNote();
    void fitInlineNote();
    void giveBackRefused();

    ExTextBox* _box;
    QToolButton* _restore;
    /// Owned by the control, or, floating, by its parent, which may outlive it.
    QPointer<QLabel> _note;
    bool _noteFloating = false;
    std::function<bool(const QString&)> _check;
    QString _checkExpects;
    RefusedOnLeave _onLeave = RefusedOnLeave::KeepMark;
    /// The last text that passed, which a refused one gives way to.
    QString _lastPassed;
    /// The text last given back for, told in the note until the user types again.
    std::optional<QString> _givenBack;
    QString _text;
    QString _originText;
    ValidationType _validation = ValidationType::None;
    bool _blankAllowed = true;
    bool _firstSet = false;
    bool _filling = false;
    bool _givingBack = false;
    bool _loaded = false;
};

} // namespace quorvik::app
