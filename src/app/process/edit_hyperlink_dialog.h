#pragma once

#include "app/controls/dialog_bases.h"
#include "models/document/core/document_object.h"
#include "models/document/core/hyperlink.h"

#include <QList>

class QGridLayout;
class QMenu;

namespace quorvik::app {

class ExTextBoxControl;

/// Edits the web links of one station or process in place: one row per link, with its address and its name. An
/// address is taken only while it is a web address; the menu adds, moves and deletes links. Closing names every
/// nameless link after its address.
class EditHyperlinkDialog : public AbstractAttributeSubDialog
{
    Q_OBJECT

public:
    /// One row: the link and the texts it showed when the rows were built.
    struct HyperlinkItem
    {
        Ref<models::Hyperlink> Hyperlink;
        QString Name;
        QString Href;
    };

    /// The web addresses a link may hold: the plain or secure scheme (each also with a leading "s") and the
    /// characters that an address may carry unescaped.
    static bool IsUrl(const QString& text);
    /// The name a nameless link gets: its address after the first "://", or the whole address without one.
    static QString NameOfAddress(const QString& href);

    explicit EditHyperlinkDialog(QWidget* pane);
    ~EditHyperlinkDialog() override;

    /// Edits that list; `owner` is the station or process that holds it and is kept while the dialog shows it.
    void Show(Ref<models::DocumentObject> owner, models::ObjectList<models::Hyperlink>* hyperlinks);
    /// Rebuilds the rows from the list.
    void ShowHyperLink();
    void CloseWindow();

    const QList<HyperlinkItem>& Hyperlinks() const { return _rows; }
    models::ObjectList<models::Hyperlink>* TargetHyperlinks() const { return _target; }
    /// The address and name cells of a row.
    ExTextBoxControl* HrefCell(int row) const { return _cells.value(row).first; }
    ExTextBoxControl* NameCell(int row) const { return _cells.value(row).second; }
    /// The row under a point of the dialog; -1 for none.
    int GetDataGridRowIndex(QPoint point) const;
    /// The grid's menu for a row (-1 for none); the caller shows it.
    QMenu* BuildContextMenu(int row);

    void Add_Click(int index);
    void MoveUp_Click(int index);
    void MoveDown_Click(int index);
    void Delete_Click();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    /// A right click on a cell opens the grid's menu for its row instead of the text box's own.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void hrefEdited(int row, const QString& text);
    void nameEdited(int row, const QString& text);
    void popupMenu(QPoint point, QPoint globalPoint);

    Ref<models::DocumentObject> _owner;
    models::ObjectList<models::Hyperlink>* _target = nullptr;
    QList<HyperlinkItem> _rows;
    QList<QPair<ExTextBoxControl*, ExTextBoxControl*>> _cells;
    Ref<models::Hyperlink> _selected;
    QWidget* _grid = nullptr;
    QGridLayout* _gridLayout = nullptr;
    bool _placed = false;
};

} // namespace quorvik::app
