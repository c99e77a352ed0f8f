#include "app/controls/desktop.h"

#include "app/controls/texts.h"
#include "app/controls/theme.h"

#include <QClipboard>
#include <QCoro/QCoroSignal>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTextLayout>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace quorvik::app {

QString ExportedFilesFilter(const QString& extension)
{
    // The pattern keeps Qt's form, which reads the extensions between plain brackets.
    return QStringLiteral("%1 (*%2)").arg(Texts::Get("FilePick__ExportedFiles"), extension);
}
namespace detail {

/// A message box's dialog and its buttons; a button that the box does not have is null. (Outside the anonymous
/// namespace, since it lives in the frame of a coroutine.)
struct ShownBox
{
    QDialog* dialog = nullptr;
    QAbstractButton* primary = nullptr;
    QAbstractButton* secondary = nullptr;
    QAbstractButton* close = nullptr;
};

} // namespace detail

namespace {

using detail::ShownBox;

std::unique_ptr<Desktop>& installedDesktop()
{
    static std::unique_ptr<Desktop> desktop;
    return desktop;
}

constexpr int NOTIFICATION_MILLISECONDS = 6000;
constexpr int NOTIFICATION_WIDTH = 420;
/// A line of a note, a project's name say, takes at most so many lines of the note; the rest is left out in its
/// middle, so that a long name does not cover the window.
constexpr int NOTIFICATION_LINES_A_LINE = 3;
constexpr int FORM_BOX_MIN_WIDTH = 420;
constexpr int FILE_PICKER_WIDTH = 900;
constexpr int FILE_PICKER_HEIGHT = 560;

/// A line of text broken into lines that each fit `width`: at spaces where it has them, anywhere in a word longer than
/// the width.
QStringList wrapped(const QString& text, const QFont& font, int width)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines << text.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    return lines.isEmpty() ? QStringList(QString()) : lines;
}

/// A line of a note in at most `NOTIFICATION_LINES_A_LINE` lines of `width`, the rest left out in its middle.
QStringList noteLines(const QString& text, const QFont& font, int width)
{
    const QFontMetrics metrics(font);
    QStringList lines = wrapped(text, font, width);
    // Breaks at spaces leave some room at the ends of the lines, so the text is shortened until it fits.
    for (int room = width * NOTIFICATION_LINES_A_LINE; lines.size() > NOTIFICATION_LINES_A_LINE && room > 0;
         room -= width / 4)
        lines = wrapped(metrics.elidedText(text, Qt::ElideMiddle, room), font, width);
    return lines;
}

QCoro::Task<QString> runFileDialog(QFileDialog* dialog)
{
    QPointer<QFileDialog> guard(dialog);
    const int result = co_await OpenDialog(dialog);
    // The dialog is deleted later, so its choice can still be read.
    if (!guard || result != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        co_return QString();
    co_return dialog->selectedFiles().front();
}

/// The picker opens large enough for its detail columns. The size, kind and date take the room their entries need,
/// in either language, and the name keeps the rest; the places beside the list are named in full. (The picker keeps
/// its columns as the user left them, so each picker sets them again.)
void giveColumnsRoom(QFileDialog* dialog)
{
    const QScreen* screen =
        dialog->parentWidget() ? dialog->parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QSize room = screen->availableSize();
        dialog->resize(std::min(FILE_PICKER_WIDTH, room.width() * 9 / 10),
                       std::min(FILE_PICKER_HEIGHT, room.height() * 85 / 100));
    }
    if (auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = view->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < header->count(); ++column)
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    auto* places = dialog->findChild<QListView*>(QStringLiteral("sidebar"));
    auto* model = dialog->findChild<QFileSystemModel*>();
    if (!places || !model)
        return;
    QObject::connect(model, &QFileSystemModel::directoryLoaded, places, [places] {
        int widest = 0;
        for (int row = 0; row < places->model()->rowCount(); ++row)
            widest = std::max(widest, places->sizeHintForIndex(places->model()->index(row, 0)).width());
        places->setMinimumWidth(widest + 2 * places->frameWidth() + Spacing::MEDIUM);
    });
}

QFileDialog* fileDialog(QWidget* parent, const FilePick& pick, const QString& startFolder)
{
    auto* dialog = new QFileDialog(parent, pick.title);
    giveColumnsRoom(dialog);
    dialog->setDirectory(startFolder.isEmpty() || !QDir(startFolder).exists() ? QDir::homePath() : startFolder);
    if (!pick.filters.isEmpty())
        dialog->setNameFilters(pick.filters);
    if (!pick.suggestedName.isEmpty()) {
        // The picker opens in the suggested folder when there is one; a folder that is missing (no Downloads, say)
        // would otherwise leave its path, less the leading slash, in the name box.
        const QFileInfo suggested(pick.suggestedName);
        if (suggested.fileName() != pick.suggestedName && suggested.absoluteDir().exists())
            dialog->setDirectory(suggested.absolutePath());
        dialog->selectFile(suggested.fileName());
    }
    return dialog;
}

QPushButton* defaultOf(const MessageBox& box, const ShownBox& shown)
{
    switch (box.defaultButton) {
    case MessageBox::Button::Primary:
        return qobject_cast<QPushButton*>(shown.primary);
    case MessageBox::Button::Secondary:
        return qobject_cast<QPushButton*>(shown.secondary);
    case MessageBox::Button::Close:
        return qobject_cast<QPushButton*>(shown.close);
    case MessageBox::Button::None:
        break;
    }
    return nullptr;
}

/// A box of text and buttons.
ShownBox plainBox(QWidget* parent, const MessageBox& box, QAbstractButton*& clicked)
{
    auto* dialog = new QMessageBox(parent);
    dialog->setTextFormat(Qt::PlainText);
    dialog->setText(box.text);
    dialog->setIcon(QMessageBox::NoIcon);
    ShownBox shown{.dialog = dialog};
    shown.primary = box.primary.isEmpty() ? nullptr : dialog->addButton(box.primary, QMessageBox::AcceptRole);
    shown.secondary =
        box.secondary.isEmpty() ? nullptr : dialog->addButton(box.secondary, QMessageBox::DestructiveRole);
    shown.close = box.close.isEmpty() ? nullptr : dialog->addButton(box.close, QMessageBox::RejectRole);
    // Escape must report no button, whatever buttons the box has.
    dialog->setEscapeButton(static_cast<QAbstractButton*>(nullptr));
    if (QPushButton* preferred = defaultOf(box, shown))
        dialog->setDefaultButton(preferred);
    QObject::connect(dialog, &QMessageBox::buttonClicked, dialog,
                     [&clicked](QAbstractButton* button) { clicked = button; });
    return shown;
}

/// A box with a heading and labelled values: the values stand in one column, whatever the length of their labels.
ShownBox formBox(QWidget* parent, const MessageBox& box, QAbstractButton*& clicked)
{
    auto* dialog = new QDialog(parent);
    dialog->setWindowTitle(box.title);
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(Spacing::SECTION, Spacing::SECTION, Spacing::SECTION, Spacing::SECTION);
    layout->setSpacing(Spacing::LARGE);
    dialog->setMinimumWidth(FORM_BOX_MIN_WIDTH);
    // Labels stay on one line; texts and values, which may be long messages, wrap.
    const auto plainLabel = [dialog](const QString& text, bool wrap = true) {
        auto* label = new QLabel(text, dialog);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(wrap);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return label;
    };
    if (!box.title.isEmpty()) {
        QLabel* heading = plainLabel(box.title);
        QFont font = heading->font();
        font.setBold(true);
        heading->setFont(font);
        layout->addWidget(heading);
    }
    if (!box.text.isEmpty())
        layout->addWidget(plainLabel(box.text));
    if (!box.fields.isEmpty()) {
        auto* form = new QFormLayout;
        form->setLabelAlignment(Qt::AlignLeft);
        form->setHorizontalSpacing(Spacing::SECTION);
        for (const auto& [label, value] : box.fields)
            form->addRow(plainLabel(label, false), plainLabel(value));
        layout->addLayout(form);
    }
    auto* buttons = new QDialogButtonBox(dialog);
    ShownBox shown{.dialog = dialog};
    shown.primary = box.primary.isEmpty() ? nullptr : buttons->addButton(box.primary, QDialogButtonBox::AcceptRole);
    shown.secondary =
        box.secondary.isEmpty() ? nullptr : buttons->addButton(box.secondary, QDialogButtonBox::DestructiveRole);
    shown.close = box.close.isEmpty() ? nullptr : buttons->addButton(box.close, QDialogButtonBox::RejectRole);
    if (QPushButton* preferred = defaultOf(box, shown))
        preferred->setDefault(true);
    layout->addWidget(buttons);
    // Every button closes the box; Escape closes it with none.
    QObject::connect(buttons, &QDialogButtonBox::clicked, dialog, [dialog, &clicked](QAbstractButton* button) {
        clicked = button;
        dialog->accept();
    });
    return shown;
}

} // namespace

Desktop& Desktop::Current()
{
    auto& desktop = installedDesktop();
    if (!desktop)
        desktop = std::make_unique<SystemDesktop>();
    return *desktop;
}

QCoro::Task<int> OpenDialog(QDialog* dialog)
{
    QPointer<QDialog> guard(dialog);
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    auto finished = qCoro(dialog, &QDialog::finished);
    dialog->open();
    const int result = co_await std::move(finished);
    if (guard)
        guard->deleteLater();
    co_return result;
}

std::unique_ptr<Desktop> Desktop::Install(std::unique_ptr<Desktop> desktop)
{
    return std::exchange(installedDesktop(), std::move(desktop));
}

QCoro::Task<MessageBox::Button> SystemDesktop::Ask(QWidget* parent, const MessageBox& box)
{
    QAbstractButton* clicked = nullptr;
    const ShownBox shown =
        box.title.isEmpty() && box.fields.isEmpty() ? plainBox(parent, box, clicked) : formBox(parent, box, clicked);
    co_await OpenDialog(shown.dialog);
    if (clicked != nullptr && clicked == shown.primary)
        co_return MessageBox::Button::Primary;
    if (clicked != nullptr && clicked == shown.secondary)
        co_return MessageBox::Button::Secondary;
    if (clicked != nullptr && clicked == shown.close)
        co_return MessageBox::Button::Close;
    co_return MessageBox::Button::None;
}

void SystemDesktop::Notify(QWidget* parent, const QString& text)
{
    // A small frameless note in the corner of the window; it goes by itself.
    QWidget* window = parent != nullptr ? parent->window() : QApplication::activeWindow();
    auto* note = new QLabel(window, window != nullptr ? Qt::ToolTip : Qt::ToolTip | Qt::WindowStaysOnTopHint);
    note->setTextFormat(Qt::PlainText);
    note->setMargin(Spacing::LARGE);
    note->ensurePolished();
    // The note breaks its lines itself: a label breaks only at spaces, and would cut off a long name without any.
    QStringList lines;
    for (const QString& line : text.split(QLatin1Char('\n')))
        lines << noteLines(line, note->font(), NOTIFICATION_WIDTH - 2 * Spacing::LARGE);
    note->setText(lines.join(QLatin1Char('\n')));
    note->setMaximumWidth(NOTIFICATION_WIDTH);
    note->adjustSize();
    if (window != nullptr) {
        const QRect frame = window->geometry();
        note->move(frame.right() - note->width() - Spacing::SECTION,
                   frame.bottom() - note->height() - Spacing::SECTION);
    }
    note->setAttribute(Qt::WA_DeleteOnClose);
    note->show();
    QTimer::singleShot(NOTIFICATION_MILLISECONDS, note, &QWidget::close);
}

QCoro::Task<QString> SystemDesktop::PickFileToOpen(QWidget* parent, const FilePick& pick)
{
    QFileDialog* dialog = fileDialog(parent, pick, _lastFolder);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    co_return co_await this->pick(dialog);
}

QCoro::Task<QString> SystemDesktop::PickFileToSave(QWidget* parent, const FilePick& pick)
{
    QFileDialog* dialog = fileDialog(parent, pick, _lastFolder);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    co_return co_await this->pick(dialog);
}

QCoro::Task<QString> SystemDesktop::PickFolder(QWidget* parent, const FilePick& pick)
{
    QFileDialog* dialog = fileDialog(parent, pick, _lastFolder);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    co_return co_await this->pick(dialog);
}

QCoro::Task<QString> SystemDesktop::pick(QFileDialog* dialog)
{
    const QString picked = co_await runFileDialog(dialog);
    if (!picked.isEmpty())
        _lastFolder = QFileInfo(picked).absolutePath();
    co_return picked;
}

QString SystemDesktop::ClipboardText()
{
    return QGuiApplication::clipboard()->text();
}

void SystemDesktop::SetClipboardText(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
}

bool SystemDesktop::OpenUrl(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

QVariant SystemDesktop::Setting(const QString& key, const QVariant& fallback)
{
    return QSettings().value(key, fallback);
}

void SystemDesktop::SetSetting(const QString& key, const QVariant& value)
{
    QSettings().setValue(key, value);
}

void SystemDesktop::RemoveSetting(const QString& key)
{
    QSettings().remove(key);
}

} // namespace quorvik::app
