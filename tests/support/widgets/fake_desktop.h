#pragma once

#include "app/controls/desktop.h"

#include <QMap>
#include <QQueue>
#include <QWidget>

namespace quorvik::testing {

/// A desktop that answers from a script and remembers what it was asked.
class FakeDesktop : public app::Desktop
{
public:
    struct Asked
    {
        QPointer<QWidget> parent;
        app::MessageBox box;
    };

    /// Answers to the next message boxes, in order; once they run out every box is answered with None.
    QQueue<app::MessageBox::Button> answers;
    /// When set, a message box waits until Release() is called, as if the user had not yet answered.
    bool holdAnswers = false;
    /// When set, a box with no scripted answer is shown as the window shows it and answered with the Enter key, as
    /// by a user who presses it out of habit.
    bool pressEnter = false;
    QList<Asked> asked;
    QStringList notifications;

    QQueue<QString> pickedPaths;
    QList<app::FilePick> picks;

    QString clipboard;
    QList<QUrl> openedUrls;
    QMap<QString, QVariant> settings;

    /// Answers the oldest message box that is being held.
    void Release();
    int Held() const { return static_cast<int>(_held.size()); }

    QCoro::Task<app::MessageBox::Button> Ask(QWidget* parent, const app::MessageBox& box) override;
    void Notify(QWidget*, const QString& text) override { notifications << text; }
    QCoro::Task<QString> PickFileToOpen(QWidget* parent, const app::FilePick& pick) override;
    QCoro::Task<QString> PickFileToSave(QWidget* parent, const app::FilePick& pick) override;
    QCoro::Task<QString> PickFolder(QWidget* parent, const app::FilePick& pick) override;
    QString ClipboardText() override { return clipboard; }
    void SetClipboardText(const QString& text) override { clipboard = text; }
    bool OpenUrl(const QUrl& url) override
    {
        openedUrls << url;
        return true;
    }
    QVariant Setting(const QString& key, const QVariant& fallback) override { return settings.value(key, fallback); }
    void SetSetting(const QString& key, const QVariant& value) override { settings[key] = value; }
    void RemoveSetting(const QString& key) override { settings.remove(key); }

private:
    QCoro::Task<QString> pick(const app::FilePick& pick);

    QList<QObject*> _held;
};

/// Installs a FakeDesktop for the life of a test and puts the previous one back afterwards.
class FakeDesktopScope
{
public:
    FakeDesktopScope();
    ~FakeDesktopScope();
    FakeDesktopScope(const FakeDesktopScope&) = delete;
    FakeDesktopScope& operator=(const FakeDesktopScope&) = delete;

    FakeDesktop& operator*() const { return *_desktop; }
    FakeDesktop* operator->() const { return _desktop; }

private:
    FakeDesktop* _desktop;
    std::unique_ptr<app::Desktop> _previous;
};

} // namespace quorvik::testing
