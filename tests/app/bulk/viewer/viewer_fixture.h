#pragma once

#include "app/bulk/viewer/bulk_setting_viewer_dialog.h"
#include "app/bulk/viewer/process_rows.h"
#include "app/bulk/viewer/viewer_grid_model.h"
#include "app/controls/dialog_floating_content.h"
#include "app/controls/tasks.h"
#include "app/layout/floor_fixture.h"
#include "models/document/document.h"
#include "support/factory_builder.h"

#include <QTabWidget>

namespace quorvik::testing {

/// A car made in two steps, Cut at F1 and Weld at F2, with the nodes N1 and N2, open in a project pane with its
/// bulk setting viewer shown.
class ViewerTest : public FloorTest
{
public:
    static Ref<models::Project> TwoSteps()
    {
        test::FactoryBuilder factory;
        factory.Product("Car").Step("Cut", "F1", 10).Step("Weld", "F2", 20);
        factory.Place("F1", 2, 2).Place("F2", 12, 2);
        factory.Node("N1", 3, 10).Node("N2", 13, 10);
        return factory.Build();
    }

protected:
    app::BulkSettingViewerDialog& OpenViewer(Ref<models::Project> project)
    {
        Open(std::move(project));
        Host->ToggleBulkSettingViewer();
        Settle();
        const auto* frame =
            qobject_cast<app::DialogFloatingContent*>(Host->Hosted(QStringLiteral("MyBulkSettingViewer")));
        Viewer = qobject_cast<app::BulkSettingViewerDialog*>(frame->Content());
        return *Viewer;
    }

    /// Presses Update on a tab and lets every message box be answered.
    void Update(app::BulkSettingViewerDialog::Tab tab)
    {
        Named<QTabWidget>(Viewer, "BulkSettingViewerDialog_TabView")->setCurrentIndex(tab);
        app::Tasks::Spawn(Viewer, Viewer->Button_Update_Click());
        Settle();
    }

    /// The texts of the message boxes shown, with their details.
    QStringList Shown() const
    {
        QStringList texts;
        for (const FakeDesktop::Asked& asked : const_cast<ViewerTest*>(this)->Desktop().asked)
            texts << asked.box.text;
        return texts;
    }

    app::ProcessRow ProcessRowNamed(const QString& process) const
    {
        for (const app::ProcessRow& row : Viewer->ProcessesModel)
            if (row->ProcessName == process && row->Individual != QLatin1String("True"))
                return row;
        throw Error("no row " + process.toStdString());
    }

    app::PlacementRow PlacementRowNamed(const QString& id) const
    {
        for (const app::PlacementRow& row : Viewer->PlacementModel)
            if (row->Id == id)
                return row;
        throw Error("no row " + id.toStdString());
    }

    /// Binds every cell of the two grids to its row, as the grid does when it shows them.
    void ShowAllCells() const
    {
        for (int row = 0; row < Viewer->ProcessGrid().rowCount(); ++row)
            for (int column = 0; column < Viewer->ProcessGrid().columnCount(); ++column)
                Viewer->ProcessGrid().Register(row, column);
        for (int row = 0; row < Viewer->PlacementGrid().rowCount(); ++row)
            for (int column = 0; column < Viewer->PlacementGrid().columnCount(); ++column)
                Viewer->PlacementGrid().Register(row, column);
    }

    app::BulkSettingViewerDialog* Viewer = nullptr;
};

} // namespace quorvik::testing
