#include "app/controls/dialog_buttons.h"

#include "app/controls/texts.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace quorvik::app {

QHBoxLayout* MakeUpdateCancelRow(QWidget* parent, const char* updateId, const char* cancelId, QPushButton*& update,
                                 QPushButton*& cancel, int spacing)
{
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(spacing);
    buttons->addStretch();
    update = new QPushButton(Texts::Get(updateId), parent);
    update->setObjectName(QStringLiteral("UpdateButton"));
    update->setDefault(true);
    cancel = new QPushButton(Texts::Get(cancelId), parent);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    buttons->addWidget(update);
    buttons->addWidget(cancel);
    return buttons;
}

} // namespace quorvik::app
