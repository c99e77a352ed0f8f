#include "app/controls/empty_view_hint.h"

#include "app/controls/theme.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QLabel>

namespace quorvik::app {
namespace {

/// The hint over the view's empty rows, kept as large as the view's viewport.
class EmptyViewHint : public QLabel
{
public:
    EmptyViewHint(QAbstractItemView& view, const QString& hint) : QLabel(hint, view.viewport()), _view(view)
    {
        setObjectName(QStringLiteral("EmptyViewHint"));
        setAlignment(Qt::AlignCenter);
        setWordWrap(true);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setStyleSheet(QStringLiteral("color: %1;").arg(ThemeColor::MUTED_TEXT.name()));
        view.viewport()->installEventFilter(this);
        QAbstractItemModel* rows = view.model();
        for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
            connect(rows, signal, this, &EmptyViewHint::refresh);
        connect(rows, &QAbstractItemModel::modelReset, this, &EmptyViewHint::refresh);
        refresh();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == _view.viewport() && event->type() == QEvent::Resize)
            refresh();
        return QLabel::eventFilter(watched, event);
    }

private:
    void refresh()
    {
        setGeometry(_view.viewport()->rect().adjusted(Spacing::LARGE, 0, -Spacing::LARGE, 0));
        setVisible(_view.model() && _view.model()->rowCount() == 0);
    }

    QAbstractItemView& _view;
};

} // namespace

void ShowHintWhileEmpty(QAbstractItemView& view, const QString& hint)
{
    if (view.model())
        new EmptyViewHint(view, hint);
}

} // namespace quorvik::app
