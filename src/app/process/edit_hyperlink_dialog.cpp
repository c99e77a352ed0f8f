/*
 * Lets the user edit a list of links in place, writing accepted texts straight into the links as
 * they are typed. Show takes the list, and ShowHyperLink builds one pair of cells per link;
 * adding, moving and deleting change the list first and then call ShowHyperLink again. The rows
 * and cells are parallel lists under the same index, and the cells' handlers capture that index,
 * so a change to the list's order or length must be followed by a rebuild. There is no step that
 * discards edits on closing.
 */
#include "app/process/edit_hyperlink_dialog.h"

#include "app/controls/document_text.h"
#include "app/controls/ex_text_box.h"
#include "app/controls/texts.h"
#include "app/controls/theme.h"
#include "app/shell/project_pane.h"

#include <QContextMenuEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QScrollArea>

namespace quorvik::app {
namespace {

constexpr int ADDRESS_WIDTH = 300;
constexpr int NAME_WIDTH = 180;
constexpr int GRID_HEIGHT = 220;

} // namespace

bool EditHyperlinkDialog::IsUrl(const QString& text)
{
    // At least one character must follow "://", and matching is case-sensitive, so a bare scheme
    // or one in capitals is refused.
    static const QRegularExpression address(QStringLiteral("^s?https?://[-_.!~*'()a-zA-Z0-9;/?:@&=+$,%#]+$"));
    return !text.isEmpty() && address.match(text).hasMatch();
}

QString EditHyperlinkDialog::NameOfAddress(const QString& href)
{
    const qsizetype separator = href.indexOf(QStringLiteral("://"));
    return separator < 0 ? href : href.mid(separator + 3);
}

EditHyperlinkDialog::EditHyperlinkDialog(QWidget* pane) : AbstractAttributeSubDialog(pane)
{
    SetUpFrame({.titleId = QStringLiteral("EditHyperlinkDialog__Title")}, [this] { CloseWindow(); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(Spacing::LARGE, Spacing::MEDIUM, Spacing::LARGE, Spacing::LARGE);
    auto* header = new QHBoxLayout;
    auto* address = new QLabel(Texts::Get("EditHyperlinkDialog__Address"), this);
    address->setFixedWidth(ADDRESS_WIDTH);
    header->addWidget(address);
    header->addWidget(new QLabel(Texts::Get("EditHyperlinkDialog__Name"), this));
    header->setSpacing(Spacing::MEDIUM);
    layout->addLayout(header);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setMinimumSize(ADDRESS_WIDTH + NAME_WIDTH + Spacing::SECTION, GRID_HEIGHT);
    _grid = new QWidget(scroll);
    _gridLayout = new QGridLayout(_grid);
    _gridLayout->setContentsMargins(0, 0, 0, 0);
    _gridLayout->setHorizontalSpacing(Spacing::MEDIUM);
    _gridLayout->setVerticalSpacing(Spacing::SMALL);
    _gridLayout->setAlignment(Qt::AlignTop);
    // The layout has to be on the widget before the scroll area takes it, or the content would not
    // be shown.
    scroll->setWidget(_grid);
    layout->addWidget(scroll);
    auto* hint = new QLabel(Texts::Get("EditHyperlinkDialog__Hint"), this);
    hint->setEnabled(false);
    layout->addWidget(hint);
}

EditHyperlinkDialog::~EditHyperlinkDialog() = default;

void EditHyperlinkDialog::Show(Ref<models::DocumentObject> owner, models::ObjectList<models::Hyperlink>* hyperlinks)
{
    if (qobject_cast<ProjectPane*>(Frame().parentWidget()) == nullptr)
        return;
    // The list is held as a plain pointer, so the reference to its owner has to be kept alongside
    // it.
    _owner = std::move(owner);
    _target = hyperlinks;
    _selected = nullptr;
    // The frame is centred on the first showing only; later ones leave its position alone. A frame
    // 600 wide in a pane 1000 wide starts at 200.
    if (!_placed) {
        const QWidget* pane = Frame().parentWidget();
        Frame().adjustSize();
        Frame().move((pane->width() - Frame().width()) / 2, (pane->height() - Frame().height()) / 2);
        _placed = true;
    }
    ShowHyperLink();
}

void EditHyperlinkDialog::ShowHyperLink()
{
    for (const auto& [href, name] : _cells) {
        // Deletion is deferred because the rebuild may have been started from an event of one of
        // these cells. The lists are cleared at once, so lookups no longer reach the old cells.
        href->deleteLater();
        name->deleteLater();
    }
    _cells.clear();
    _rows.clear();
    if (!_target)
        return;
    for (const Ref<models::Hyperlink>& link : *_target)
        _rows.append(HyperlinkItem{link, TextOf(link->Name), TextOf(link->Href)});
    for (int row = 0; row < _rows.size(); ++row) {
        auto* href = new ExTextBoxControl(_grid);
        href->setFixedWidth(ADDRESS_WIDTH);
        href->SetText(_rows[row].Href);
        href->SetOriginText(_rows[row].Href);
        auto* name = new ExTextBoxControl(_grid);
        name->SetText(_rows[row].Name);
        name->SetOriginText(_rows[row].Name);
        // Rows go without restore buttons, as grid rows do, so that the cells line up with their headers.
        href->SetRestoreVisible(false);
        name->SetRestoreVisible(false);
        href->TextBox()->installEventFilter(this);
        name->TextBox()->installEventFilter(this);
        _gridLayout->addWidget(href, row, 0);
        _gridLayout->addWidget(name, row, 1);
        // Connected after the texts have been set, so filling a cell cannot reach the edit
        // handlers.
        connect(href, &ExTextBoxControl::TextEdited, this, [this, row](const QString& text) { hrefEdited(row, text); });
        connect(name, &ExTextBoxControl::TextEdited, this, [this, row](const QString& text) { nameEdited(row, text); });
        _cells.append(qMakePair(href, name));
    }
}

void EditHyperlinkDialog::hrefEdited(int row, const QString& text)
{
    if (row >= _rows.size())
        return;
    ExTextBoxControl* cell = _cells[row].first;
    if (!cell->Verified())
        return;
    // An empty text is not an address either, so clearing the cell leaves the link's stored
    // address as it was.
    if (IsUrl(text)) {
        _rows[row].Hyperlink->Href = text.toStdString();
        _rows[row].Href = text;
    } else {
        // The link keeps the last address that was one.
        cell->SetVerified(false);
    }
}

void EditHyperlinkDialog::nameEdited(int row, const QString& text)
{
    if (row >= _rows.size() || !_cells[row].second->Verified())
        return;
    _rows[row].Hyperlink->Name = text.toStdString();
    _rows[row].Name = text;
}

// The mapping into the grid takes the scroll position into account. The gap between the two cells
// belongs to the row, while the gap between two rows gives -1.
int EditHyperlinkDialog::GetDataGridRowIndex(QPoint point) const
{
    const QPoint inGrid = _grid->mapFrom(this, point);
    for (int row = 0; row < _cells.size(); ++row) {
        const QRect href = _cells[row].first->geometry();
        const QRect name = _cells[row].second->geometry();
        if (inGrid.y() >= href.top() && inGrid.y() <= href.bottom() && inGrid.x() >= href.left() &&
            inGrid.x() <= name.right())
            return row;
    }
    return -1;
}

QMenu* EditHyperlinkDialog::BuildContextMenu(int row)
{
    auto* menu = new QMenu(this);
    menu->addAction(Texts::Get("EditHyperlinkDialog__New"), this, [this, row] { Add_Click(row); });
    if (row != -1) {
        // Delete_Click works on this link and not on a row number, so it must be set before the
        // menu is used.
        _selected = _rows.value(row).Hyperlink;
        menu->addSeparator();
        QAction* up =
            menu->addAction(Texts::Get("EditHyperlinkDialog__MoveUp"), this, [this, row] { MoveUp_Click(row); });
        up->setEnabled(row >= 1);
        QAction* down =
            menu->addAction(Texts::Get("EditHyperlinkDialog__MoveDown"), this, [this, row] { MoveDown_Click(row); });
        // With three rows, row 2 cannot move down, since 2 + 1 is not less than 3.
        down->setEnabled(row + 1 < _rows.size());
        menu->addSeparator();
        menu->addAction(Texts::Get("EditHyperlinkDialog__Delete"), this, [this] { Delete_Click(); });
    }
    return menu;
}

void EditHyperlinkDialog::popupMenu(QPoint point, QPoint globalPoint)
{
    if (!_target)
        return;
    QMenu* menu = BuildContextMenu(GetDataGridRowIndex(point));
    // popup returns at once, so the menu has to delete itself when it closes; otherwise each one
    // would stay until the dialog is destroyed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPoint);
}

void EditHyperlinkDialog::contextMenuEvent(QContextMenuEvent* event)
{
    popupMenu(event->pos(), event->globalPos());
    event->accept();
}

bool EditHyperlinkDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ContextMenu && watched->isWidgetType()) {
        auto* request = static_cast<QContextMenuEvent*>(event);
        // The position is relative to the text box: a click at (5, 6) in a box at (310, 40)
        // becomes (315, 46) in the dialog.
        popupMenu(static_cast<QWidget*>(watched)->mapTo(this, request->pos()), request->globalPos());
        return true;
    }
    return AbstractAttributeSubDialog::eventFilter(watched, event);
}

void EditHyperlinkDialog::Add_Click(int index)
{
    if (!_target)
        return;
    auto link = MakeRef<models::Hyperlink>();
    // Inserts below the given row, or at the end for -1. With three links, index 0 gives position
    // 1, while 2 and -1 both give 3.
    const int at = index == -1 ? _target->Count() : std::min(index + 1, _target->Count());
    _target->Insert(at, link);
    ShowHyperLink();
    // The new link is there to be typed into at once.
    if (ExTextBoxControl* address = HrefCell(at))
        address->TextBox()->setFocus(Qt::OtherFocusReason);
}

void EditHyperlinkDialog::MoveUp_Click(int index)
{
    // The index dates from when the menu was built, so it is checked against the list as it is
    // now.
    if (!_target || index < 1 || index >= _target->Count())
        return;
    _target->Move(index, index - 1);
    ShowHyperLink();
}

void EditHyperlinkDialog::MoveDown_Click(int index)
{
    if (!_target || index < 0 || index + 1 >= _target->Count())
        return;
    _target->Move(index, index + 1);
    ShowHyperLink();
}

void EditHyperlinkDialog::Delete_Click()
{
    if (_target && _selected)
        _target->Remove(_selected);
    // Forgetting the link means that a second call removes nothing.
    _selected = nullptr;
    ShowHyperLink();
}

void EditHyperlinkDialog::CloseWindow()
{
    auto* pane = qobject_cast<ProjectPane*>(Frame().parentWidget());
    if (pane == nullptr)
        return;
    if (_target)
        for (const Ref<models::Hyperlink>& link : *_target) {
            const QString href = TextOf(link->Href);
            // A link that has no address either stays nameless.
            if (TextOf(link->Name).isEmpty() && !href.isEmpty())
                link->Name = NameOfAddress(href).toStdString();
        }
    pane->ToggleEditHyperlink();
}

} // namespace quorvik::app
