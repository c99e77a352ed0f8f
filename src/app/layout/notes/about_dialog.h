#pragma once

#include "app/controls/dialog_bases.h"

class QLabel;

namespace quorvik::app {

class ProjectPane;

/// A small floating box of the floor editor's family with the application's product name, version and company.
/// Nothing opens it; its close button leaves it as it is.
class AboutDialog : public AbstractAttributeSubDialog
{
    Q_OBJECT

public:
    explicit AboutDialog(QWidget* pane);
    ~AboutDialog() override;

    void Show();
    void CloseWindow();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* Product_Name = nullptr;
    QLabel* Assembly_Version = nullptr;
    QLabel* Company_Name = nullptr;

    ProjectPane* projectPane() const;
    /// Centres the box on its pane and fills the texts from the build's records.
    void aboutDialog_Loaded();

    bool _loaded = false;
};

} // namespace quorvik::app
