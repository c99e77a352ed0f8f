/*
 * Builds the controls of the material-flow chart, takes the run to draw from the project pane, and
 * turns clicks, filter text and pointer positions into redraws and a readout. A showing starts in
 * ShowAsync, which settles the result, the time window and the station filter before it draws;
 * DrawChart takes no arguments, so all of these must be in the dialog's fields by then. The check
 * boxes redraw through busy, which puts the page's loading indicator around the work, while the
 * filter box redraws directly. The canvas holds plain pointers to chart items that live in the
 * dialog's lists, so the dialog makes it forget them before those lists go.
 */
#include "app/results/flow/material_flow_dialog.h"

#include "app/controls/desktop.h"
#include "app/controls/msg_dialog.h"
#include "app/controls/tasks.h"
#include "app/controls/texts.h"
#include "app/controls/theme.h"
#include "app/results/flow/material_flow_canvas.h"
#include "app/results/flow/material_flow_rendering_result.h"
#include "app/run/knead_rendering_result.h"
#include "app/shell/busy_overlay.h"
#include "app/shell/main_page.h"
#include "app/shell/project_pane.h"
#include "app/shell/projects_page.h"
#include "app/shell/qvk_service_ex.h"
#include "models/document/activities/station_activity.h"
#include "models/document/assets/assets.h"
#include "models/document/assets/member.h"
#include "models/document/layouts/station.h"
#include "models/document/processes/process.h"
#include "models/document/project.h"
#include "models/results/logs.h"
#include "service/whole_file.h"

#include <QCheckBox>
#include <QCoro/QCoroTimer>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QResizeEvent>
#include <QSaveFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <chrono>
#include <cmath>
#include <limits>

namespace quorvik::app {

using namespace std::chrono_literals;

namespace {

QString qText(const std::string& text)
{
    return QString::fromStdString(text);
}

/// Sends Enter in the filter box to the dialog.
class EnterFilter : public QObject
{
public:
    EnterFilter(QObject* parent, std::function<void()> enter) : QObject(parent), _enter(std::move(enter)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Qt tells the main Enter key (Key_Return) from the one on the number pad (Key_Enter);
            // both count here.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                _enter();
                // Returning true ends the key press here: neither the line edit nor the dialog
                // around it sees it. Other keys fall through to the base class, so typing works as
                // usual.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> _enter;
};

/// Rolls the whole run out when no view has rolled out a window of it yet, so that the chart has rows to draw.
void rollOutWholeRun(KneadRenderingResult& result)
{
    KneadStatusLog* status = result.kneadStatusLog();
    // Extracted rows mean that a window has been rolled out already, and it must not be replaced
    // by the whole run. The test for an empty source also guards the front() and back() calls
    // below.
    if (result.ExtractedStatusLogs || !status || status->Source().IsEmpty())
        return;
    // The run ends with whichever log goes on longer: with a last status at 90 and a last part at
    // 120, the end is 120. The start is taken from the status log alone.
    double end = status->Source().back().Time;
    if (const KneadPartLog* parts = result.kneadPartLog(); parts && !parts->Source().IsEmpty())
        end = std::max(end, parts->Source().Times().back());
    if (!status->CacheLogs())
        result.CreateCache();
    // RollOut takes no window of its own, so the aperture has to be set before it is called.
    result.SetAperture(status->Source().front().Time, end, KneadRenderingResult::ApertureResolution_default);
    result.RollOut();
}

} // namespace

// Works without a pane: the controls are built all the same, and the result is then first taken by
// ShowAsync.
MaterialFlowDialog::MaterialFlowDialog(ProjectPane* pane, MainPage* mainPage)
    : AbstractDialog(pane), MyMainPage(mainPage)
{
    SetUpFrame({.titleId = QStringLiteral("MaterialFlowDialog__Title"), .resizable = true}, [this] { CloseWindow(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(Spacing::MEDIUM, Spacing::MEDIUM, Spacing::MEDIUM, Spacing::MEDIUM);
    layout->setSpacing(Spacing::SMALL);

    // The switches of what is drawn, and the flow filter with the picture button; the second group goes to a row
    // of its own when the dialog is too narrow for both.
    _toolbar = new QBoxLayout(QBoxLayout::LeftToRight);
    _toolbar->setSpacing(Spacing::LARGE);
    _viewSwitches = new QHBoxLayout;
    _viewSwitches->setSpacing(Spacing::LARGE);
    _flowTools = new QHBoxLayout;
    _flowTools->setSpacing(Spacing::LARGE);
    QHBoxLayout* bar = _viewSwitches;
    // Makes a check box and appends it to the row that bar points to at the time of the call. All
    // calls come before bar is moved on to _flowTools, so every switch lands in the first group.
    auto check = [&](const char* id, const char* tip, bool on) {
        auto* box = new QCheckBox(Texts::Get(id), this);
        box->setToolTip(Texts::Get(tip));
        box->setChecked(on);
        bar->addWidget(box);
        return box;
    };
    _checkStation = check("MaterialFlowDialog__Station", "MaterialFlowDialog__StationToolTip", true);
    _checkExpand = check("MaterialFlowDialog__Expand", "MaterialFlowDialog__ExpandToolTip", true);
    _checkMaterial = check("MaterialFlowDialog__Material", "MaterialFlowDialog__MaterialToolTip", true);
    _checkAssets = check("MaterialFlowDialog__Assets", "MaterialFlowDialog__AssetsToolTip", false);
    _checkBlackWhite = check("MaterialFlowDialog__BlackWhite", "MaterialFlowDialog__BlackWhiteToolTip", false);
    _buttonSelectAssets = Theme::IconButton(Icon::FilterList, Texts::Get("MaterialFlowDialog__SelectAssets"), this);
    bar->addWidget(_buttonSelectAssets);
    bar->addStretch();
    bar = _flowTools;
    bar->addStretch();
    auto* filterLabel = new QLabel(Texts::Get("MaterialFlowDialog__Progress"), this);
    bar->addWidget(filterLabel);
    _textBoxProgress = new QLineEdit(this);
    _textBoxProgress->setPlaceholderText(Texts::Get("MaterialFlowDialog__ProgressPlaceholder"));
    _textBoxProgress->setToolTip(Texts::Get("MaterialFlowDialog__ProgressToolTip"));
    _textBoxProgress->setFixedWidth(140);
    bar->addWidget(_textBoxProgress);
    _buttonBitmap = new QToolButton(this);
    _buttonBitmap->setText(Texts::Get("MaterialFlowDialog__Bitmap"));
    _buttonBitmap->setToolTip(Texts::Get("MaterialFlowDialog__BitmapToolTip"));
    bar->addWidget(_buttonBitmap);
    // The stretch of 1 gives spare width to the switches, which keeps the filter and the picture
    // button at the right edge while both groups share a row.
    _toolbar->addLayout(_viewSwitches, 1);
    _toolbar->addLayout(_flowTools);
    layout->addLayout(_toolbar);

    _textDetail = new QLabel(this);
    _textDetail->setTextFormat(Qt::PlainText);
    _textDetail->setMinimumHeight(_textDetail->fontMetrics().height());
    layout->addWidget(_textDetail);

    // The window's times stand above the chart and scroll with it, so that they stay over the time axis.
    auto* content = new QWidget(this);
    auto* contentLayout = new QVBoxLayout(content);
    // The content widget follows the size hint of its layout, so when the canvas changes size the
    // scroll area gets its new ranges without further code. This is also why the scroll area must
    // not resize the widget itself.
    contentLayout->setSizeConstraint(QLayout::SetFixedSize);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(0);
    auto* times = new QHBoxLayout;
    _textStartTime = new QLabel(content);
    _textEndTime = new QLabel(content);
    times->addWidget(_textStartTime);
    times->addStretch();
    times->addWidget(_textEndTime);
    auto* timeRow = new QWidget(content);
    timeRow->setLayout(times);
    // As wide as the grid with both its margins, so that the end time is pushed to the right end
    // of the chart and not to that of the view.
    timeRow->setFixedWidth(CHART_GRID_WIDTH + 2 * CHART_GRID_MARGIN);
    times->setContentsMargins(0, 0, CHART_GRID_MARGIN, 0);
    contentLayout->addWidget(timeRow);
    _canvas = new MaterialFlowCanvas(*this);
    contentLayout->addWidget(_canvas);

    _scroll = new QScrollArea(this);
    _scroll->setWidget(content);
    _scroll->setWidgetResizable(false);
    _scroll->setFrameShape(QFrame::NoFrame);
    layout->addWidget(_scroll, 1);
    // The chart is laid out, and its sideways range known, after it has been drawn.
    connect(_scroll->horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this] { showSliderLine(); });
    // Each sideways scroll moves the stations' column along, since the canvas draws it as part of
    // the chart and it would otherwise scroll out of view.
    connect(_scroll->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { keepStationColumn(); });

    Frame().SetWindowWidth(CHART_GRID_WIDTH + 2 * CHART_GRID_MARGIN + 2 * Spacing::MEDIUM + 24);
    Frame().SetWindowHeight(560);
    // Comes after all controls exist, because connecting needs the widgets themselves.
    wireControls();
    if (pane)
        takeResult(*pane);
}

void MaterialFlowDialog::takeResult(const ProjectPane& pane)
{
    const Ref<models::RenderingResult>& result = pane.MyResult();
    // A pane without a result leaves the earlier one in place. For the same result the wrapper is
    // kept too, so a pointer obtained from MFResult outlives repeated showings of one run.
    if (!result || (_mfResult && _mfResult->RenderingResult == result))
        return;
    // Destroys the previous wrapper, so pointers obtained from MFResult before this are no longer
    // valid. The members are listed once here; one added to the project later is not in the list
    // until another result arrives.
    _mfResult = std::make_unique<MaterialFlowRenderingResult>(result);
    for (const Ref<models::Member>& member : pane.MyProject()->Assets().Members())
        _mfResult->Members.push_back(member);
}

void MaterialFlowDialog::resizeEvent(QResizeEvent* event)
{
    AbstractDialog::resizeEvent(event);
    const QMargins margins = layout()->contentsMargins();
    // The width both groups need side by side. With hints of 500 and 300 and a spacing of 20 that
    // is 820; with margins of 10 on each side the dialog must be at least 840 wide to keep one
    // row.
    const int oneRow = _viewSwitches->sizeHint().width() + _toolbar->spacing() + _flowTools->sizeHint().width();
    _toolbar->setDirection(event->size().width() - margins.left() - margins.right() >= oneRow
                               ? QBoxLayout::LeftToRight
                               : QBoxLayout::TopToBottom);
}

bool MaterialFlowDialog::ToolbarWrapped() const
{
    // The layout's direction is the only record of the wrapping, so this cannot disagree with what
    // resizeEvent last chose.
    return _toolbar->direction() == QBoxLayout::TopToBottom;
}

MaterialFlowDialog::~MaterialFlowDialog()
{
    // The dialog's members, and the chart items with them, are destroyed before the QWidget base
    // deletes the child widgets. Without this the canvas would for a while point to items that are
    // gone.
    if (_canvas)
        _canvas->ForgetHovered();
}

void MaterialFlowDialog::wireControls()
{
    // The clicked signal comes from the user and not from setChecked, so ShowAsync can change a
    // box without setting off a second redraw.
    connect(_checkStation, &QCheckBox::clicked, this, [this] { Tasks::Spawn(this, Check_Station_Click()); });
    connect(_checkExpand, &QCheckBox::clicked, this, [this] { Tasks::Spawn(this, Check_Expand_Click()); });
    connect(_checkMaterial, &QCheckBox::clicked, this, [this] { Tasks::Spawn(this, Check_Material_Click()); });
    connect(_checkAssets, &QCheckBox::clicked, this, [this] { Tasks::Spawn(this, Check_Assets_Click()); });
    connect(_checkBlackWhite, &QCheckBox::clicked, this, [this] { Tasks::Spawn(this, Check_BlackWhite_Click()); });
    connect(_buttonSelectAssets, &QToolButton::clicked, this, [this] { Button_SelectAssets_Click(); });
    connect(_buttonBitmap, &QToolButton::clicked, this, [this] { Tasks::Spawn(this, Button_Bitmap_Click()); });
    _textBoxProgress->installEventFilter(new EnterFilter(this, [this] { TextBox_Progress_KeyDown(); }));
}

bool MaterialFlowDialog::StationChecked() const
{
    return _checkStation->checkState() == Qt::Checked;
}

bool MaterialFlowDialog::ExpandChecked() const
{
    return _checkExpand->checkState() == Qt::Checked;
}

bool MaterialFlowDialog::MaterialChecked() const
{
    return _checkMaterial->checkState() == Qt::Checked;
}

bool MaterialFlowDialog::AssetsChecked() const
{
    return _checkAssets->checkState() == Qt::Checked;
}

bool MaterialFlowDialog::BlackWhiteChecked() const
{
    return _checkBlackWhite->checkState() == Qt::Checked;
}

// Opening

void MaterialFlowDialog::Show(ProjectPane* parent, std::optional<List<std::string>> processIds,
                              std::optional<AnimationApertureChangedEventArgs> e)
{
    // A QCoro task starts at once, so everything in ShowAsync up to its first wait has been done
    // when this call returns.
    auto showing = ShowAsync(parent, std::move(processIds), e);
    Tasks::Spawn(this, std::move(showing));
}

// The parent is used only before the first co_await, so it need not outlive the wait. The other
// arguments are held by value in the coroutine.
QCoro::Task<> MaterialFlowDialog::ShowAsync(ProjectPane* parent, std::optional<List<std::string>> processIds,
                                            std::optional<AnimationApertureChangedEventArgs> e)
{
    MyProject = parent->MyProject();
    MyResult = parent->MyKneadResult();
    takeResult(*parent);
    // Has to precede the choice of the window, which reads the log's aperture and the extracted
    // rows.
    if (MyResult)
        rollOutWholeRun(*MyResult);
    // The window comes from the first source that has one: the caller's event, then the status
    // log's aperture if it is longer than zero, then the span of the extracted rows. If none
    // applies, StartTime and EndTime keep their earlier values.
    if (e) {
        StartTime = e->ApertureStartTime;
        EndTime = e->ApertureEndTime;
    } else if (const KneadStatusLog* status = MyResult ? MyResult->kneadStatusLog() : nullptr;
               status && status->Aperture().EndTime > status->Aperture().StartTime) {
        // The window the cockpit shows.
        StartTime = status->Aperture().StartTime;
        EndTime = status->Aperture().EndTime;
    } else if (MyResult && MyResult->ExtractedStatusLogs && !MyResult->ExtractedStatusLogs->empty()) {
        const auto& rows = *MyResult->ExtractedStatusLogs;
        const auto& parts = MyResult->ExtractedPartLogs;
        const bool hasParts = parts && !parts->empty();
        // The window spans both logs: rows from 10 to 90 and parts from 5 to 120 give 5 to 120.
        // Without parts the largest double cannot win the minimum, so the rows' own first time
        // stands.
        StartTime = std::min(rows.front().Time, hasParts ? parts->front().Time : std::numeric_limits<double>::max());
        EndTime = std::max(rows.back().Time, hasParts ? parts->back().Time : 0.0);
    }
    StationOrderDic.clear();
    // No value means that the stations are not restricted, which differs from an empty list.
    SelectProcessNameList = processIds;
    SelectStationNameList.reset();
    if (processIds) {
        // Creates the list even if no activity matches, so unknown process ids give an empty
        // selection and not an unrestricted one.
        SelectStationNameList.emplace();
        for (const std::string& id : *processIds)
            for (const auto& activity : MyProject->StationActivities()) {
                const Ptr<models::Process> process = activity->Process();
                const Ptr<models::Station> station = activity->Station();
                if (!process || !station || process->Id() != id)
                    continue;
                // A station without a name is listed under the empty string.
                const std::string name = station->Name().value_or(std::string());
                // Several activities may share a station, and each name is to be listed once. The
                // search keeps the order of first appearance, which a set would lose.
                if (std::find(SelectStationNameList->begin(), SelectStationNameList->end(), name) ==
                    SelectStationNameList->end())
                    SelectStationNameList->push_back(name);
                // A station that was hidden earlier is shown again when its process is asked for
                // by id.
                StationOrder::SetHide(*station, false);
            }
        _checkExpand->setChecked(false);
    }
    // The entries point into log data by plain pointer, so those of an earlier showing are dropped
    // before anything is drawn.
    AllAssetDic.clear();
    co_await busy(std::bind_front(&MaterialFlowDialog::DrawChart, this));
    // Waits for the drawing, since the sideways range depends on the chart's size. A range that
    // changes later is handled by the scroll bar's connection in the constructor.
    showSliderLine();
}

QCoro::Task<> MaterialFlowDialog::ShowProgress(bool isBusy)
{
    // MyMainPage is a QPointer and turns null when the page is deleted; the page is then looked up
    // again among the parents.
    if (!MyMainPage)
        MyMainPage = QVKServiceEx::GetParent<MainPage>(this);
    if (MyMainPage && MyMainPage->Processing_Base())
        MyMainPage->Processing_Base()->SetIsLoading(isBusy);
    // The redraw that follows blocks the event loop, so the short sleep lets the indicator be
    // painted first. Switching it off needs no wait.
    if (isBusy)
        co_await QCoro::sleepFor(10ms);
}

void MaterialFlowDialog::CloseWindow()
{
    // Closing goes through the pane, which is the dialog's owner in the widget tree; when no pane
    // is found, nothing happens.
    if (ProjectPane* pane = QVKServiceEx::GetParent<ProjectPane>(this))
        pane->ToggleMaterialFlow(std::nullopt, std::nullopt);
}

// The readout

void MaterialFlowDialog::CanvasGrid_PointerMoved(QPointF position)
{
    const bool station = StationChecked();
    // Measured from the left end of the time axis, so a negative value means the pointer is left
    // of it, as over the stations' column.
    const double xx = position.x() - chartLeft();
    const double y = position.y();
    const double span = EndTime - StartTime;
    // Pixels per unit of time. A width of 1000 over a span of 500 gives 2, so the pointer at xx =
    // 300 reads StartTime + 150. A window without length gives 0, and the next line then stays at
    // StartTime and does not divide.
    const double scale = span == 0 ? 0 : TimeWidth(station) / span;
    const double under = scale == 0 ? StartTime : StartTime + xx / scale;
    const QString time = qText(ClockOfDayText(static_cast<long long>(std::trunc(under))));
    QString text;
    // The loop runs through all rows, and a later match replaces the text of an earlier one, which
    // decides a point on an edge shared by two rows. When no row matches, the text stays empty and
    // the readout is cleared.
    for (const auto& row : StationChartItemList) {
        const double y0 = PositionYFromStation(StationChartItemList, row->TargetId, false).value_or(0);
        if (!(y0 <= y && y <= y0 + STATION_GRID_HEIGHT))
            continue;
        const QString id = qText(row->TargetId);
        const SectionChartItem* found = nullptr;
        for (const auto& section : row->Sections()) {
            const double x0 = PositionXFromTime(StartTime, EndTime, section->StartTime, station);
            const double x1 = PositionXFromTime(StartTime, EndTime, section->StartTime + section->WorkTime, station);
            // Both ends count as inside. Where one section ends and the next begins, the earlier
            // in the list is taken because the search stops at the first hit.
            if (x0 <= xx && xx <= x1) {
                found = section.get();
                break;
            }
        }
        if (found) {
            const models::StaticItemLog& entry = found->GetItemLog();
            text = id + QStringLiteral(": ") + time + QStringLiteral(" ") +
                   qText(Constants::StationLogStatusName(static_cast<int>(found->WorkStatus))) + QStringLiteral(" ");
            if (!entry.Product.IsEmpty())
                text += qText(std::string(entry.Product.Text())) + QStringLiteral(" ");
            // The log holds only the process id; the name comes from the project and is left out
            // when the process is not found there.
            if (!entry.Process.IsEmpty() && MyProject)
                if (const Ptr<models::Process> process =
                        QVKServiceEx::FindProcessFromId(*MyProject, std::string(entry.Process.Text())))
                    text += qText(process->Name().value_or(std::string())) + QStringLiteral(" ");
            text += QStringLiteral("InputBuffer(%1) OutputBuffer(%2)")
                        .arg(entry.FrontBufInventory)
                        .arg(entry.BackBufInventory);
        } else if (xx >= 0)
            text = id + QStringLiteral(": ") + time + QStringLiteral(" Idling InputBuffer(0) OutputBuffer(0)");
        else
            text = id + QStringLiteral(":  Idling InputBuffer(0) OutputBuffer(0)");
    }
    _textDetail->setText(text);
}

// The controls

QCoro::Task<> MaterialFlowDialog::busy(std::function<void()> redraw)
{
    // The redraw is a parameter held by value, so the lambda given by a click handler lives in
    // this coroutine across the wait.
    co_await Tasks::Guard(this, ShowProgress(true));
    redraw();
    co_await Tasks::Guard(this, ShowProgress(false));
}

QCoro::Task<> MaterialFlowDialog::Check_Station_Click()
{
    // This switch changes the left end and the width of the time axis, by way of TimeLeft and
    // TimeWidth, so everything placed by time has to be laid out again.
    return busy([this] { DrawChart(); });
}

QCoro::Task<> MaterialFlowDialog::Check_Expand_Click()
{
    return busy([this] { DrawChart(); });
}

QCoro::Task<> MaterialFlowDialog::Check_Material_Click()
{
    // The flow lines alone depend on this switch, so rows and sections are left as they are.
    return busy([this] { DrawChartCanvas(); });
}

QCoro::Task<> MaterialFlowDialog::Check_Assets_Click()
{
    return busy([this] { DrawAssets(); });
}

QCoro::Task<> MaterialFlowDialog::Check_BlackWhite_Click()
{
    // Both asset lines and flow lines are redrawn for the change of colouring; the rows are not.
    return busy([this] {
        DrawAssets();
        DrawChartCanvas();
    });
}

void MaterialFlowDialog::Button_SelectAssets_Click()
{
    // The process selection is passed on, so the asset choice opens for the same processes as this
    // chart.
    if (ProjectPane* pane = QVKServiceEx::GetParent<ProjectPane>(this)) {
        pane->ToggleMaterialFlow(std::nullopt, std::nullopt);
        pane->ToggleAssetsSelect(true, SelectProcessNameList);
    }
}

void MaterialFlowDialog::TextBox_Progress_KeyDown()
{
    // Zeroed first, so that a number left out does not keep its earlier value: an empty box resets
    // all three.
    ChartStartLineNo = 0;
    ChartEndLineNo = 0;
    ChartInterval = 0;
    const QString text = _textBoxProgress->text();
    if (!text.isEmpty()) {
        const QStringList pieces = text.split(QLatin1Char(','));
        int* targets[] = {&ChartStartLineNo, &ChartEndLineNo, &ChartInterval};
        // "2, 10, 3" gives start 2, end 10 and interval 3; "5" gives 5, 0 and 0; "a,4" gives 0, 4
        // and 0. A fourth piece is ignored.
        for (int i = 0; i < 3 && i < pieces.size(); ++i) {
            bool ok = false;
            const int value = pieces[i].trimmed().toInt(&ok);
            *targets[i] = ok ? value : 0;
        }
    }
    DrawChart();
}

QCoro::Task<> MaterialFlowDialog::Button_Bitmap_Click()
{
    const FilePick pick{Texts::Get("MaterialFlowDialog__BitmapTitle"), {QStringLiteral("png (*.png)")}, QString()};
    auto picking = Desktop::Current().PickFileToSave(this, pick);
    QString path = co_await Tasks::Guard(this, std::move(picking));
    // An empty path means that no file was picked, so there is nothing to write or report.
    if (path.isEmpty())
        co_return;
    // "chart.PNG" is kept, whereas "chart.v2" becomes "chart.v2.png".
    if (!path.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive))
        path += QStringLiteral(".png");
    const QSize size = _canvas->size();
    // The picture is of the whole chart, its stations' column where it belongs.
    _canvas->SetColumnShift(0);
    // Grabbing renders the widget itself, so parts scrolled out of view are in the picture too.
    // The right margin is cut off, and RGB32 leaves the image without transparency.
    const QImage picture = _canvas->grab(QRect(0, 0, size.width() - CHART_GRID_MARGIN, size.height()))
                               .toImage()
                               .convertToFormat(QImage::Format_RGB32);
    // Puts the column back where the scroll position wants it. No wait lies between the shift and
    // this call, so the moved column is not seen on screen.
    keepStationColumn();
    QSaveFile file(path);
    // The steps run in order and stop at the first failure. A QSaveFile writes to a temporary file
    // until it is committed, so a failed save leaves an existing picture untouched. CommitWhole
    // gives a value that tests false on success, hence the negation.
    const bool saved = file.open(QIODevice::WriteOnly) && picture.save(&file, "PNG") && !service::CommitWhole(file);
    if (!saved) {
        auto telling = MsgDialog::SimpleDialog(this, QStringLiteral("MaterialFlowDialog__BitmapFailed"));
        co_await Tasks::Guard(this, std::move(telling));
    }
}

} // namespace quorvik::app
