#pragma once

#include "../bulk_nodes.h"
#include "app/bulk/dialogs/bulk_setting_dialog.h"
#include "app/bulk/dialogs/bulk_setting_preset_dialog.h"
#include "app/bulk/dialogs/my_ex_data_grid_bulk.h"
#include "app/bulk/engine/tree_view_node_extension.h"
#include "app/controls/dialog_floating_content.h"
#include "app/shell/project_pane.h"
#include "models/document/document.h"
#include "support/widgets/widget_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>

namespace quorvik::testing {

inline constexpr const char* NAME = "Project/Layouts/Stations/Name";
inline constexpr const char* X = "Project/Layouts/Stations/X";

/// A project pane over a hall with the stations F1 and F2 (ports P1 and P2), the nodes N1 and N2 and the product Car,
/// with the pane's bulk-settings preset dialog made.
class BulkDialogsTest : public WidgetFixture
{
protected:
    void SetUp() override
    {
        Live = BulkFactory();
        Pane = Show(new app::ProjectPane(nullptr, Live), QSize(1400, 1000));
        Settle();
        Preset = &app::BulkSettingPresetDialog::CreateBulkSettingPresetDialog(*Pane);
    }

    app::NodeRef Node(const std::string& path) const { return NodeAt(Preset->State.RootNode(), path); }
    List<app::NodeRef> Nodes(std::initializer_list<std::string> paths) const
    {
        return NodesAt(Preset->State.RootNode(), paths);
    }

    /// Opens a grid dialog for the nodes, as Open does for a ticked tree, and answers it.
    app::BulkSettingDialog* Open(std::initializer_list<std::string> paths)
    {
        const int index = Preset->CreateBulkSettingsWindow(Nodes(paths), app::DialogKinds::Normal);
        Settle();
        return Grid(index);
    }

    app::BulkSettingDialog* Grid(int index) const
    {
        const auto* frame =
            qobject_cast<app::DialogFloatingContent*>(Pane->Numbered(QStringLiteral("MyBulkSettings"), index));
        return frame ? qobject_cast<app::BulkSettingDialog*>(frame->Content()) : nullptr;
    }

    /// The table of settings of a dialog, given as a pointer or a reference.
    template <class Dialog>
    static app::MyExDataGridBulk* BulkGrid(const Dialog& dialog)
    {
        return Named<app::MyExDataGridBulk>(dialog, "DGrid_Bulk");
    }

    /// The texts the grid shows, row by row.
    static List<List<std::string>> Shown(const app::BulkSettingDialog& dialog)
    {
        List<List<std::string>> rows;
        for (const auto& row : BulkGrid(dialog)->DisplayItemSource()) {
            List<std::string> cells;
            for (const auto& cell : row->Columns())
                cells.push_back(cell->ValueText());
            rows.push_back(cells);
        }
        return rows;
    }

    /// The grid column of the node of that path; -1 when the grid has none.
    static int ColumnOf(const app::BulkSettingDialog& dialog, const std::string& path)
    {
        const auto& rows = BulkGrid(dialog)->AllItemSource();
        if (rows.IsEmpty())
            return -1;
        const auto& cells = rows.front()->Columns();
        for (int column = 0; column < cells.Count(); ++column)
            if (cells[column]->Node() && cells[column]->Node()->NodePathJoinSplitMark() == path)
                return column;
        return -1;
    }

    /// Whether the grid only shows: it still scrolls to every row and column, but F2 opens no editor and neither its
    /// cells nor its filters can be chosen.
    static bool OnlyShows(app::BulkSettingDialog& dialog)
    {
        auto* view = BulkGrid(dialog)->View();
        const QModelIndex cell = BulkGrid(dialog)->Proxy()->index(0, 0);
        view->setFocus();
        view->setCurrentIndex(cell);
        QTest::keyClick(view, Qt::Key_F2);
        Settle();
        const bool editorOpen = QApplication::focusWidget() != view;
        return view->horizontalScrollBar()->isEnabled() && view->verticalScrollBar()->isEnabled() && !editorOpen &&
               !(cell.flags() & Qt::ItemIsEnabled) && !BulkGrid(dialog)->Header()->isEnabled();
    }

    /// Types into the cell at a shown position as the user does: the edit starts, the text is committed.
    static void TypeInto(app::BulkSettingDialog& dialog, int row, int column, const QString& text)
    {
        auto* view = BulkGrid(dialog)->View();
        const QModelIndex cell = BulkGrid(dialog)->Proxy()->index(row, column);
        view->setCurrentIndex(cell);
        view->setFocus();
        QTest::keyClick(view, Qt::Key_F2);
        Settle();
        QWidget* editor = QApplication::focusWidget();
        ASSERT_TRUE(editor && editor != view);
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        Settle();
        QTest::qWait(app::BulkSettingDialog::EDIT_END_REFRESH_MS + 50);
        Settle();
    }

    QStringList Asked() const
    {
        QStringList texts;
        for (const auto& asked : const_cast<BulkDialogsTest*>(this)->Desktop().asked)
            texts << asked.box.text;
        return texts;
    }

    models::Layout& LiveHall() const { return *Pane->MyProject()->Layouts()[0]; }

    Ref<models::Project> Live;
    app::ProjectPane* Pane = nullptr;
    app::BulkSettingPresetDialog* Preset = nullptr;
};

} // namespace quorvik::testing
