/*
 * Shows the values of a layout's background picture in three number boxes and a slider, and copies
 * them back into the layout as they are edited. Show sets the layout that the handlers work on.
 * GetProperty carries values from the picture to the fields and SetProperty carries them back. An
 * accepted step, a valid box that is left and a slider move end in commit, which writes all the
 * fields together and emits OnChangeBackground. Replacing or removing the picture goes past
 * commit: those handlers change the layout and emit the signal themselves.
 */
#include "app/layout/notes/layout_background_dialog.h"

#include "app/controls/desktop.h"
#include "app/controls/input_text.h"
#include "app/controls/tasks.h"
#include "app/controls/texts.h"
#include "app/controls/theme.h"
#include "app/shell/project_pane.h"
#include "base/rounding.h"
#include "models/document/document.h"

#include <QBuffer>
#include <QFileInfo>
#include <QGridLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>

#include <cmath>

namespace quorvik::app {
namespace {

constexpr int BOX_WIDTH = 90;
// The slider works in whole percent while the picture keeps a fraction: 0.5 in the model is 50 on
// the slider.
constexpr int OPACITY_PERCENT = 100;
constexpr int STEP_REPEAT_DELAY = 400;
constexpr int STEP_REPEAT_INTERVAL = 60;

// A held button starts repeating after 400 ms and then clicks every 60 ms. Each repeat is a full
// click, so it runs a whole step with its commit and its signal.
QToolButton* stepButton(Icon icon, const char* toolTip, QWidget* parent)
{
    QToolButton* button = Theme::IconButton(icon, Texts::Get(toolTip), parent, 16);
    button->setAutoRepeat(true);
    button->setAutoRepeatDelay(STEP_REPEAT_DELAY);
    button->setAutoRepeatInterval(STEP_REPEAT_INTERVAL);
    return button;
}

} // namespace

LayoutBackgroundDialog::LayoutBackgroundDialog(QWidget* pane) : AbstractAttributeSubDialog(pane)
{
    SetUpFrame({.titleId = QStringLiteral("LayoutBackgroundDialog__Title")}, [this] { CloseWindow(); });
    buildForm();
}

LayoutBackgroundDialog::~LayoutBackgroundDialog() = default;

// The two buttons come back through the reference parameters, so the caller's members are set as
// soon as this returns. Box and buttons are children of the dialog, which deletes them.
QLineEdit* LayoutBackgroundDialog::addField(QGridLayout& grid, int row, const char* label, QToolButton*& up,
                                            QToolButton*& down)
{
    grid.addWidget(new QLabel(Texts::Get(label), this), row, 0);
    auto* box = new QLineEdit(this);
    box->setFixedWidth(BOX_WIDTH);
    box->setAlignment(Qt::AlignRight);
    grid.addWidget(box, row, 1);
    up = stepButton(Icon::ArrowUp, "LayoutBackgroundDialog__Up", this);
    down = stepButton(Icon::ArrowDown, "LayoutBackgroundDialog__Down", this);
    grid.addWidget(up, row, 2);
    grid.addWidget(down, row, 3);
    return box;
}

void LayoutBackgroundDialog::buildForm()
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(Spacing::LARGE, Spacing::MEDIUM, Spacing::LARGE, Spacing::LARGE);
    grid->setHorizontalSpacing(Spacing::MEDIUM);
    grid->setVerticalSpacing(Spacing::MEDIUM);
    Ratio = addField(*grid, 0, "LayoutBackgroundDialog__Ratio", RatioUp, RatioDown);
    RatioUp->setObjectName(QStringLiteral("RatioUp"));
    RatioDown->setObjectName(QStringLiteral("RatioDown"));
    Ratio->setObjectName(QStringLiteral("Ratio"));
    LeftPosition = addField(*grid, 1, "LayoutBackgroundDialog__Left", LeftPositionUp, LeftPositionDown);
    LeftPositionUp->setObjectName(QStringLiteral("LeftPositionUp"));
    LeftPositionDown->setObjectName(QStringLiteral("LeftPositionDown"));
    LeftPosition->setObjectName(QStringLiteral("LeftPosition"));
    UpperPosition = addField(*grid, 2, "LayoutBackgroundDialog__Upper", UpperPositionUp, UpperPositionDown);
    UpperPositionUp->setObjectName(QStringLiteral("UpperPositionUp"));
    UpperPositionDown->setObjectName(QStringLiteral("UpperPositionDown"));
    UpperPosition->setObjectName(QStringLiteral("UpperPosition"));

    grid->addWidget(new QLabel(Texts::Get("LayoutBackgroundDialog__Opacity"), this), 3, 0);
    Opacity = new QSlider(Qt::Horizontal, this);
    Opacity->setObjectName(QStringLiteral("Opacity"));
    Opacity->setRange(0, OPACITY_PERCENT);
    Opacity->setPageStep(10);
    grid->addWidget(Opacity, 3, 1, 1, 3);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    BtnChange = new QPushButton(Texts::Get("LayoutBackgroundDialog__Change"), this);
    BtnChange->setObjectName(QStringLiteral("BtnChange"));
    BtnDelete = new QPushButton(Texts::Get("LayoutBackgroundDialog__Delete"), this);
    BtnDelete->setObjectName(QStringLiteral("BtnDelete"));
    buttons->addWidget(BtnChange);
    buttons->addWidget(BtnDelete);
    grid->addLayout(buttons, 4, 0, 1, 4);

    // Each Field copies the pointer of its box, so these calls must come after addField has
    // created the boxes.
    wire({Ratio, RATIO_DECIMALS, RATIO_SMALE_CHANGE, RATIO_MINIMUM, RATIO_MAXIMUN}, RatioUp, RatioDown);
    wire({LeftPosition, LEFT_DECIMALS, LEFT_SMALE_CHANGE, LEFT_MINIMUM, LEFT_MAXIMUN}, LeftPositionUp,
         LeftPositionDown);
    wire({UpperPosition, UPPER_DECIMALS, UPPER_SMALE_CHANGE, UPPER_MINIMUM, UPPER_MAXIMUN}, UpperPositionUp,
         UpperPositionDown);
    // The signal also fires when the value is set from code, which is why GetProperty blocks it
    // while it fills the slider.
    connect(Opacity, &QSlider::valueChanged, this, [this] { commit(); });
    connect(BtnChange, &QPushButton::clicked, this, [this] { Tasks::Spawn(this, BtnChange_Click()); });
    connect(BtnDelete, &QPushButton::clicked, this, [this] { BtnDelete_Click(); });
    EnableProperty(false);
}

// The lambdas keep their own copy of the field, so the caller may pass a temporary.
void LayoutBackgroundDialog::wire(const Field& field, QToolButton* up, QToolButton* down)
{
    connect(up, &QToolButton::clicked, this, [this, field] { step(field, true); });
    connect(down, &QToolButton::clicked, this, [this, field] { step(field, false); });
    connect(field.box, &QLineEdit::editingFinished, this, [this, field] { leave(field); });
}

void LayoutBackgroundDialog::Show(Ptr<models::Layout> layout)
{
    _layout = layout;
    // The frame is centred only once; later calls leave it where it stands. Its size is adjusted
    // first because the centring needs the final width and height: a frame 300 wide in a pane of
    // 1000 goes to x = 350.
    if (!_placed) {
        if (const QWidget* pane = Frame().parentWidget()) {
            Frame().adjustSize();
            Frame().move((pane->width() - Frame().width()) / 2, (pane->height() - Frame().height()) / 2);
        }
        _placed = true;
    }
    if (_layout && _layout->Background()) {
        GetProperty(*_layout->Background());
        EnableProperty(true);
    } else {
        EnableProperty(false);
    }
}

// Only passes a null layout to the pane; under a parent that is no ProjectPane nothing happens.
void LayoutBackgroundDialog::CloseWindow()
{
    if (auto* pane = qobject_cast<ProjectPane*>(Frame().parentWidget()))
        pane->ToggleLayoutBackground(nullptr);
}

void LayoutBackgroundDialog::write(QLineEdit& box, double value, int decimals)
{
    box.setText(QLocale().toString(RoundHalfEven(value, decimals), 'f', decimals));
}

void LayoutBackgroundDialog::GetProperty(const models::ImageInfo& background)
{
    write(*Ratio, background.PixelMeter(), RATIO_DECIMALS);
    write(*LeftPosition, background.Left(), LEFT_DECIMALS);
    write(*UpperPosition, background.Top(), UPPER_DECIMALS);
    // Showing the stored values writes nothing back.
    const QSignalBlocker blocker(Opacity);
    // Rounded instead of cut off, because the product can fall just short of a whole number: 0.29
    // * 100 gives 28.999..., which a plain cast would turn into 28.
    Opacity->setValue(static_cast<int>(std::lround(background.Opacity() * OPACITY_PERCENT)));
}

// A box whose text is no number leaves its stored value as it was. No range is tested here; that
// is up to the callers.
void LayoutBackgroundDialog::SetProperty(models::ImageInfo& background)
{
    if (const auto ratio = ParseLocaleDouble(Ratio->text()))
        background.SetPixelMeter(*ratio);
    if (const auto left = ParseLocaleDouble(LeftPosition->text()))
        background.SetLeft(*left);
    if (const auto top = ParseLocaleDouble(UpperPosition->text()))
        background.SetTop(*top);
    // The cast keeps the division from being an integer one, which would turn everything below 100
    // into 0.
    background.SetOpacity(static_cast<double>(Opacity->value()) / OPACITY_PERCENT);
}

// BtnChange is left out on purpose of use: with no picture it is the way to get one.
void LayoutBackgroundDialog::EnableProperty(bool on)
{
    for (QWidget* widget :
         std::initializer_list<QWidget*>{Ratio, RatioUp, RatioDown, LeftPosition, LeftPositionUp, LeftPositionDown,
                                         UpperPosition, UpperPositionUp, UpperPositionDown, Opacity, BtnDelete})
        widget->setEnabled(on);
}

void LayoutBackgroundDialog::commit()
{
    // A box that loses its focus as the fields are disabled finds the picture already gone.
    if (!_layout || !_layout->Background())
        return;
    SetProperty(*_layout->Background());
    // Emitted after the write, so that a receiver reading the layout finds the new values.
    Q_EMIT OnChangeBackground();
}

// Starts from the text in the box, so a number typed but not yet confirmed counts. A step past the
// limit is dropped, not clamped: from 1.00 the ratio would go down to 0.95, below the minimum of
// 1.0, and stays. Only the limit ahead is tested, so a value beyond the other one can be stepped
// back.
void LayoutBackgroundDialog::step(const Field& field, bool up)
{
    const auto value = ParseLocaleDouble(field.box->text());
    if (!value || !_layout || !_layout->Background())
        return;
    const double next = up ? *value + field.step : *value - field.step;
    if (up ? next > field.maximum : next < field.minimum)
        return;
    write(*field.box, next, field.decimals);
    commit();
}

// Runs on Enter and when the box loses the focus. A number within the limits, both included, is
// reformatted and committed even if it is unchanged; anything else, such as an empty box or a
// ratio of 0.5, is replaced by the stored values.
void LayoutBackgroundDialog::leave(const Field& field)
{
    if (!_layout || !_layout->Background())
        return;
    const auto value = ParseLocaleDouble(field.box->text());
    if (value && field.minimum <= *value && *value <= field.maximum) {
        write(*field.box, *value, field.decimals);
        commit();
    } else {
        GetProperty(*_layout->Background());
    }
}

std::optional<double> LayoutBackgroundDialog::GetPixelMeter(const models::Layout& layout, QSize picture)
{
    const QStringList size = QString::fromStdString(layout.Size().value_or(std::string())).split(QLatin1Char(','));
    if (size.size() != 2)
        return std::nullopt;
    bool wOk = false;
    bool hOk = false;
    // The size is in grid cells; the ratio is per unit of length.
    const double cell = layout.CellSize().value_or(1.0);
    const double width = size[0].trimmed().toDouble(&wOk) * cell;
    const double height = size[1].trimmed().toDouble(&hOk) * cell;
    if (!wOk || !hOk || !(width > 0) || !(height > 0))
        return std::nullopt;
    // The larger of the two ratios wins, since more pixels per unit make the picture smaller. On a
    // floor of 20 by 10, a picture of 800 x 600 gets 600 / 10 = 60, as 800 is not above 20 * 60.
    // One of 1600 x 600 exceeds that 1200 and gets 1600 / 20 = 80.
    double ratio = picture.height() / height;
    if (picture.width() > width * ratio)
        ratio = picture.width() / width;
    return ratio;
}

QCoro::Task<std::optional<QByteArray>> LayoutBackgroundDialog::GetImage()
{
    const FilePick pick{Texts::Get("LayoutBackgroundDialog__PickTitle"),
                        {Texts::Get("LayoutBackgroundDialog__PickFilter") + QStringLiteral(" (*.jpg *.png *.bmp)")},
                        {}};
    auto picking = Desktop::Current().PickFileToOpen(this, pick);
    const QString path = co_await Tasks::Guard(this, std::move(picking));
    if (path.isEmpty())
        co_return std::nullopt;
    // Only a file is read, and only as much of it as its picture takes: a pipe would keep the window waiting for a
    // writer, and a large file that is no picture would first be read whole into memory.
    if (!QFileInfo(path).isFile())
        co_return std::nullopt;
    QImageReader reader(path);
    // The content decides the format, so a PNG file named .jpg is still read.
    reader.setDecideFormatFromContent(true);
    const QImage image = reader.read();
    if (image.isNull())
        co_return std::nullopt;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        co_return std::nullopt;
    // Set only once everything has succeeded, so a cancelled or failed choice keeps the earlier
    // picture. BtnChange_Click takes the size for the ratio from here.
    softBitmap = image;
    co_return png;
}

QCoro::Task<> LayoutBackgroundDialog::BtnChange_Click()
{
    auto choosing = GetImage();
    const std::optional<QByteArray> png = co_await Tasks::Guard(this, std::move(choosing));
    // The picture goes to the layout shown now, which may have changed while the user chose.
    if (!png || !_layout)
        co_return;
    const std::optional<double> ratio = GetPixelMeter(*_layout, softBitmap.size());
    // A fresh object is filled completely before the layout gets it; the previous picture's object
    // is not altered.
    auto background = MakeRef<models::ImageInfo>();
    background->SetData(Bytes(png->begin(), png->end()));
    // Without a usable floor size there is nothing to fit to, and the smallest ratio is taken.
    background->SetPixelMeter(ratio.value_or(RATIO_MINIMUM));
    background->SetOpacity(NEW_OPACITY);
    background->SetLeft(0);
    background->SetTop(0);
    background->SetId(0);
    _layout->SetBackground(background);
    GetProperty(*background);
    EnableProperty(true);
    Q_EMIT OnChangeBackground();
}

void LayoutBackgroundDialog::BtnDelete_Click()
{
    if (!_layout)
        return;
    // Removed before the fields are disabled: a box losing its focus then runs leave, which finds
    // no picture and returns.
    _layout->SetBackground({});
    EnableProperty(false);
    Q_EMIT OnChangeBackground();
}

} // namespace quorvik::app
