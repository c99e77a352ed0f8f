#pragma once

#include "app/shell/frame.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <map>

class QAbstractButton;
class QLabel;
class QMenu;
class QPushButton;
class QTimer;
class QToolButton;
class QVBoxLayout;

namespace quorvik::app {

class BusyOverlay;
class ProjectPane;
class ProjectsPage;

/// The application's frame after sign-in: the menu, the command bar of the active project, the working pages and
/// the busy overlays.
class MainPage : public Page
{
    Q_OBJECT

public:
    static constexpr const char* FileExtension_Animation = ".mp4";
    /// The smallest window in which every pane fits.
    static constexpr QSize SMALLEST_WINDOW{1200, 700};

    explicit MainPage(QWidget* parent = nullptr);
    ~MainPage() override;

    void OnNavigatedTo(NavigationMode mode, const std::any& parameter) override;

    Frame* ContentFrame() const { return _contentFrame; }
    /// The projects page when the content frame shows it.
    ProjectsPage* ShownProjectsPage() const;
    /// The projects page, also while another page is shown.
    ProjectsPage* MyProjectsPage() const;
    /// The active pane of the projects page that is shown.
    ProjectPane* ActivePane() const;

    BusyOverlay* Processing_Base() const { return _processing; }
    BusyOverlay* Brisko_Rendering_Base() const { return _briskoRendering; }
    bool IsProcessing() const;
    void SetIsProcessing(bool processing);
    QLabel* Sub_Message() const;

    /// The menu item of a command, by its tag ("Open", "Save", ...).
    QAbstractButton* MenuItem(const QString& tag) const;
    void SetMenuEnabled(const QString& tag, bool enabled);
    QAbstractButton* Button_Rendering() const;
    QAbstractButton* Button_Cockpit() const;
    QAbstractButton* Button_MaterialFlow() const;
    QMenu* AnalyticsMenu() const { return _analyticsMenu; }

    /// A save as is under way through the information page.
    bool SaveAsFlg = false;
    /// Stops the capture of an animation.
    bool AnimationStopFlg = false;
    bool IsOpendAboutDialog = false;

    // Commands
    QCoro::Task<> NMenu_ItemInvoked(QString tag);
    QCoro::Task<> SaveProject();
    QCoro::Task<> SaveAsProject();
    QCoro::Task<> SaveProjectFile(bool asNew);
    QCoro::Task<> OpenProjectFile();
    QCoro::Task<> Rendering();
    QCoro::Task<> AboutDialogAsync();
    QCoro::Task<> Menu_AnimationExport_Click();
    /// The window asks to close: true when the application may end.
    QCoro::Task<bool> MainPage_CloseRequested();
    /// A question or a dialog is open that holds a close of the window back: the close is not asked about then.
    bool CloseHeldBack() const;
    /// A project in a tab has changes that are not saved.
    bool HasUnsavedWork() const;
    /// The tabs whose project has changes that are not saved.
    QList<QWidget*> UnsavedTabs() const;
    /// The desktop session ends: asks what closing the window asks, though only about unsaved work; true when the
    /// application may end.
    QCoro::Task<bool> ConfirmEndingSession();
    QCoro::Task<> Exit();
    /// What the analysis button offers for the active project; false when there is none.
    bool PrepareAnalyticsMenu();
    /// The master products that no production process of the active project uses.
    std::optional<QString> CheckAssociateProduction() const;

signals:
    /// The user confirmed that the application should end.
    void ExitRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildMenu(QVBoxLayout* menu);
    QPushButton* addMenuItem(QVBoxLayout* menu, const QString& tag, const char* textId);
    QWidget* buildCommandBar();
    void contentFrameNavigated(Page* page);
    void projectChange(ProjectPane* pane);
    void setAllMenuItems(bool enabled);
    void projectListUpdated();
    void paneChanged(const QString& property);
    QCoro::Task<bool> saveChecks();
    QCoro::Task<bool> askToExit();
    void sizeChanged(QSize size);
    QCoro::Task<> warnAboutSize();
    void keyShortcut(int key);

    Frame* _contentFrame = nullptr;
    QPointer<ProjectsPage> _projectsPage;
    bool _contentFrameNavigatedProjectsPage = false;
    BusyOverlay* _processing = nullptr;
    BusyOverlay* _briskoRendering = nullptr;
    QWidget* _commandBar = nullptr;
    QToolButton* _userName = nullptr;
    QToolButton* _rendering = nullptr;
    QToolButton* _cockpit = nullptr;
    QToolButton* _materialFlow = nullptr;
    QToolButton* _analytics = nullptr;
    QMenu* _analyticsMenu = nullptr;
    QAction* _animationExport = nullptr;
    std::map<QString, QPushButton*> _menuItems;
    QPointer<ProjectPane> _boundPane;
    QMetaObject::Connection _paneConnection;
    QTimer* _sizeChangedTimer = nullptr;
};

} // namespace quorvik::app
