/*
 * Lays out three stacked labels in a framed box and leaves them empty until its first show event.
 * That event fills them from a freshly made About object and then centres the frame on the project
 * pane; later ones skip both steps.
 */
#include "app/layout/notes/about_dialog.h"

#include "app/controls/theme.h"
#include "app/shell/about.h"
#include "app/shell/project_pane.h"

#include <QLabel>
#include <QVBoxLayout>

namespace quorvik::app {

AboutDialog::AboutDialog(QWidget* pane) : AbstractAttributeSubDialog(pane)
{
    setObjectName(QStringLiteral("MyAboutDialog"));
    SetUpFrame({.titleId = QStringLiteral("AboutDialog__Title"), .boundary = DialogFloatingBoundary::None},
               [this] { CloseWindow(); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(Spacing::SECTION, Spacing::LARGE, Spacing::SECTION, Spacing::SECTION);
    layout->setSpacing(Spacing::SMALL);
    Product_Name = new QLabel(this);
    Product_Name->setObjectName(QStringLiteral("Product_Name"));
    QFont title = Product_Name->font();
    title.setBold(true);
    Product_Name->setFont(title);
    Assembly_Version = new QLabel(this);
    Assembly_Version->setObjectName(QStringLiteral("Assembly_Version"));
    Company_Name = new QLabel(this);
    Company_Name->setObjectName(QStringLiteral("Company_Name"));
    // Plain text keeps Qt from reading markup into a name that contains angle brackets.
    for (QLabel* label : {Product_Name, Assembly_Version, Company_Name}) {
        label->setTextFormat(Qt::PlainText);
        layout->addWidget(label);
    }
}

AboutDialog::~AboutDialog() = default;

ProjectPane* AboutDialog::projectPane() const
{
    // The frame is what hangs under the pane, so the lookup starts from the frame's parent; the
    // result is null when that parent is missing or of another class.
    return qobject_cast<ProjectPane*>(Frame().parentWidget());
}

void AboutDialog::Show()
{
    projectPane();
}

void AboutDialog::CloseWindow()
{
    projectPane();
}

void AboutDialog::showEvent(QShowEvent* event)
{
    AbstractAttributeSubDialog::showEvent(event);
    if (!_loaded) {
        _loaded = true;
        aboutDialog_Loaded();
    }
}

void AboutDialog::aboutDialog_Loaded()
{
    const About about;
    Product_Name->setText(about.Title);
    Assembly_Version->setText(QStringLiteral(" Version ") + about.Version);
    Company_Name->setText(about.Company);
    if (const ProjectPane* pane = projectPane()) {
        // Sizing has to follow the texts, since their lengths set the width that centring uses: a
        // frame 300 wide on a pane 800 wide lands at x = 250.
        Frame().adjustSize();
        Frame().move(static_cast<int>((pane->width() - Frame().width()) * 0.5),
                     static_cast<int>((pane->height() - Frame().height()) * 0.5));
    }
}

} // namespace quorvik::app
