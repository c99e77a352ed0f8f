/*
 * Holds the filter and sort state of a grid column and the popup that edits it. The popup writes
 * typed patterns straight into the column's view model, while the view model's backup keeps the
 * last confirmed state. Confirming takes a new backup and then calls SetItemSource; hiding the
 * popup restores from the backup, which discards whatever was not confirmed. Sorting and clearing
 * touch all columns in the list before they confirm.
 */
#include "app/controls/column_filter.h"

#include "app/controls/texts.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvik::app {
namespace {

constexpr int FILTER_POPUP_WIDTH = 260;

QPushButton* menuButton(Icon icon, const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(Theme::GlyphIcon(icon), text, parent);
    button->setFlat(true);
    button->setProperty("menuRow", true);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip(text);
    return button;
}

QFrame* separator(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setStyleSheet(QStringLiteral("color: %1;").arg(ThemeColor::BORDER.name()));
    return line;
}

} // namespace

ColumnHeaderFilterViewModel::ColumnHeaderFilterViewModel()
{
    TooltipAtension = Texts::Get("ExDataGridFilterDialog__OneCharacter") + QStringLiteral(" \r\n") +
                      Texts::Get("ExDataGridFilterDialog__String");
    SetIcon();
}

// Written out because the backup is held by a unique_ptr and needs a deep copy. A new field has to
// be added to this list by hand, or copies will silently lose it.
ColumnHeaderFilterViewModel::ColumnHeaderFilterViewModel(const ColumnHeaderFilterViewModel& other)
    : Index(other.Index), ButtonVisible(other.ButtonVisible), HedderText(other.HedderText),
      HedderTooltip(other.HedderTooltip), ContainsText(other.ContainsText), NotContainsText(other.NotContainsText),
      TooltipAtension(other.TooltipAtension), IsOpened(other.IsOpened), SortDirection(other.SortDirection),
      IconContent(other.IconContent),
      _backUp(other._backUp ? std::make_unique<ColumnHeaderFilterViewModel>(*other._backUp) : nullptr)
{
}

ColumnHeaderFilterViewModel& ColumnHeaderFilterViewModel::operator=(const ColumnHeaderFilterViewModel& other)
{
    if (this != &other) {
        ColumnHeaderFilterViewModel copy(other);
        // The swap relies on the class's move operations; with copying alone it would call this
        // operator again without end. The copy is made first, so if that throws this object is
        // unchanged.
        std::swap(*this, copy);
    }
    return *this;
}

// A pattern takes precedence over the sort direction. IconContent is a stored value and stays as
// it was until this runs again.
void ColumnHeaderFilterViewModel::SetIcon()
{
    if (!HasPattern())
        IconContent = SortDirection == Qt::AscendingOrder    ? Icon::SortAscending
                      : SortDirection == Qt::DescendingOrder ? Icon::SortDescending
                                                             : Icon::Caret;
    else
        IconContent = Icon::Filter;
}

// Replaces the former backup. The new one has no backup of its own, so no chain builds up.
void ColumnHeaderFilterViewModel::CreateBackUp()
{
    auto backUp = std::make_unique<ColumnHeaderFilterViewModel>();
    backUp->Index = Index;
    backUp->ButtonVisible = ButtonVisible;
    backUp->HedderTooltip = HedderTooltip;
    backUp->ContainsText = ContainsText;
    backUp->NotContainsText = NotContainsText;
    backUp->SortDirection = SortDirection;
    _backUp = std::move(backUp);
}

// Restores the patterns and the sort direction only. The backup is kept, so calling this twice
// gives the same result; a column that was never confirmed is emptied.
void ColumnHeaderFilterViewModel::ReSet()
{
    if (_backUp) {
        ContainsText = _backUp->ContainsText;
        NotContainsText = _backUp->NotContainsText;
        SortDirection = _backUp->SortDirection;
    } else
        AllClear();
}

// Leaves the backup alone: a later ReSet brings the old values back unless CreateBackUp is called
// in between.
void ColumnHeaderFilterViewModel::AllClear()
{
    ContainsText.clear();
    NotContainsText.clear();
    SortDirection.reset();
}

ColumnHeadersFilter::ColumnHeadersFilter(ColumnHeaderFilterViewModel& item,
                                         std::vector<ColumnHeaderFilterViewModel>& filters, QWidget* parent)
    : QFrame(parent, Qt::Popup), _item(&item), _filters(filters)
{
    // Closing destroys the popup, so it must be created with new, and pointers to it must not be
    // used after it has closed.
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::StyledPanel);
    setProperty("floatingDialog", true);
    setFixedWidth(FILTER_POPUP_WIDTH);

    _clear = menuButton(Icon::FilterOff, Texts::Get("ColumnHeadersFilter__Clear"), this);
    _sortAtoZ = menuButton(Icon::SortAscending, Texts::Get("ColumnHeadersFilter__SortAtoZ"), this);
    _sortZtoA = menuButton(Icon::SortDescending, Texts::Get("ColumnHeadersFilter__SortZtoA"), this);
    _notContains = new QLineEdit(this);
    _contains = new QLineEdit(this);
    for (QLineEdit* box : {_contains, _notContains}) {
        box->setClearButtonEnabled(true);
        box->setToolTip(item.TooltipAtension);
        // Lets eventFilter see the Return key before the text box does.
        box->installEventFilter(this);
    }

    auto* patterns = new QFormLayout();
    patterns->setContentsMargins(Spacing::MEDIUM, Spacing::SMALL, Spacing::MEDIUM, Spacing::SMALL);
    patterns->setSpacing(Spacing::SMALL);
    patterns->addRow(Texts::Get("ColumnHeadersFilter__NotContains"), _notContains);
    patterns->addRow(Texts::Get("ColumnHeadersFilter__Contains"), _contains);
    auto* hint = new QLabel(item.TooltipAtension, this);
    hint->setTextFormat(Qt::PlainText);
    hint->setWordWrap(true);
    hint->setStyleSheet(QStringLiteral("color: %1;").arg(ThemeColor::MUTED_TEXT.name()));
    patterns->addRow(hint);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(Spacing::SMALL, Spacing::SMALL, Spacing::SMALL, Spacing::SMALL);
    layout->setSpacing(Spacing::TIGHT);
    layout->addWidget(_clear);
    layout->addWidget(separator(this));
    layout->addWidget(_sortAtoZ);
    layout->addWidget(_sortZtoA);
    layout->addWidget(separator(this));
    layout->addLayout(patterns);

    connect(_clear, &QPushButton::clicked, this, &ColumnHeadersFilter::clearAll);
    connect(_sortAtoZ, &QPushButton::clicked, this, [this] { sortBy(Qt::AscendingOrder); });
    connect(_sortZtoA, &QPushButton::clicked, this, [this] { sortBy(Qt::DescendingOrder); });
    // Typing changes the column's filter at once; the grid shows it only once confirmed.
    connect(_contains, &QLineEdit::textEdited, this, [this](const QString& text) { _item->ContainsText = text; });
    // textEdited fires for the user's input but not for setText, so fill does not write back into
    // the view model.
    connect(_notContains, &QLineEdit::textEdited, this, [this](const QString& text) { _item->NotContainsText = text; });
    fill();
}

void ColumnHeadersFilter::fill()
{
    _contains->setText(_item->ContainsText);
    _notContains->setText(_item->NotContainsText);
}

// Points the popup at another column and reloads its boxes; it does not make the widget visible.
// The item is kept by address and must outlive its use here.
void ColumnHeadersFilter::Show(ColumnHeaderFilterViewModel& item)
{
    _item = &item;
    fill();
}

void ColumnHeadersFilter::EnterAction()
{
    // The backup must come first: the ReSet below, and the one in hideEvent, then restore the
    // values just confirmed. Taken later, it would lose them to the previous state.
    _item->CreateBackUp();
    if (SetItemSource)
        SetItemSource();
    _item->ReSet();
    close();
}

// Drops unconfirmed edits: with "abc" confirmed and "abcd" typed, the column goes back to "abc".
void ColumnHeadersFilter::CloseingAction()
{
    _item->ReSet();
    close();
}

void ColumnHeadersFilter::sortBy(Qt::SortOrder order)
{
    // At most one column in the list stays sorted. Backing up each cleared direction keeps a later
    // ReSet from reviving an old sort.
    for (ColumnHeaderFilterViewModel& filter : _filters) {
        filter.SortDirection.reset();
        filter.CreateBackUp();
    }
    // Set after the loop, which would otherwise erase it.
    _item->SortDirection = order;
    EnterAction();
}

// Empties every column in the list and not just the one shown, and makes the empty state the one
// ReSet returns to.
void ColumnHeadersFilter::clearAll()
{
    for (ColumnHeaderFilterViewModel& filter : _filters) {
        filter.AllClear();
        filter.CreateBackUp();
    }
    EnterAction();
}

void ColumnHeadersFilter::hideEvent(QHideEvent* event)
{
    // A popup also hides when the user clicks outside it, without passing through CloseingAction,
    // so the edits are undone here. After a confirmation the backup already holds the new values
    // and this changes nothing.
    _item->ReSet();
    QFrame::hideEvent(event);
}

bool ColumnHeadersFilter::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == _contains || watched == _notContains) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Qt reports the main key and the one on the number pad separately.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            EnterAction();
            // Consumes the key so that the text box does not handle it as well. The popup still
            // exists here, as deletion on close is deferred to the event loop.
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace quorvik::app
