#pragma once

#include <QLabel>
#include <QWidget>

namespace quorvik::app {

/// Covers a page while a long operation runs and swallows the user's input meanwhile, so that nothing can change
/// the project between a save and the server's answer. A double-click on it is reported.
class BusyOverlay : public QWidget
{
    Q_OBJECT

public:
    explicit BusyOverlay(QWidget* page);

    bool IsLoading() const { return !isHidden(); }
    void SetIsLoading(bool loading);
    QLabel* MainMessage() const { return _main; }
    QLabel* SubMessage() const { return _sub; }

signals:
    void DoubleTapped();
    /// The cover went up or came down.
    void LoadingChanged(bool loading);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* _main;
    QLabel* _sub;
};

} // namespace quorvik::app
