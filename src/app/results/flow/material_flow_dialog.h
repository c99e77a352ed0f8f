#pragma once

#include "app/controls/dialog_bases.h"
#include "app/results/flow/asset_chart_item.h"
#include "app/results/flow/production_chart_item.h"
#include "app/results/flow/station_chart_item.h"
#include "app/results/flow/station_order.h"
#include "base/list.h"
#include "base/ref.h"
#include "models/document/core/document_object.h"

#include <QCoro/QCoroTask>
#include <QLineF>
#include <QPointer>

#include <functional>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QBoxLayout;
class QCheckBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QScrollArea;
class QToolButton;

namespace quorvik::models {
class Member;
class Project;
struct DynamicItemLog;
} // namespace quorvik::models

namespace quorvik::app {

class KneadRenderingResult;
class MainPage;
class MaterialFlowRenderingResult;
class ProjectPane;
class MaterialFlowCanvas;

/// The cockpit's time window, when it changes.
struct AnimationApertureChangedEventArgs
{
    double ApertureStartTime = 0;
    double ApertureEndTime = 0;
};

/// The floating material-flow chart of a finished run: one row per station with its status sections and buffers,
/// the product flows that walk down the rows, and a red line at the cockpit's selected time. Time runs from left
/// to right; the readout names what lies under the pointer.
class MaterialFlowDialog : public AbstractDialog, public MaterialFlowGeometry
{
    Q_OBJECT

public:
    MaterialFlowDialog(ProjectPane* pane, MainPage* mainPage);
    ~MaterialFlowDialog() override;

    /// Takes the project and the result from the pane and redraws everything; with process ids only their stations
    /// are shown. Returns once the drawing is under way.
    void Show(ProjectPane* parent, std::optional<List<std::string>> processIds,
              std::optional<AnimationApertureChangedEventArgs> e);
    QCoro::Task<> ShowAsync(ProjectPane* parent, std::optional<List<std::string>> processIds,
                            std::optional<AnimationApertureChangedEventArgs> e);
    QCoro::Task<> ShowProgress(bool isBusy);

    void DrawChart();
    void SetupChart();
    void DrawAssets();
    void DrawChartCanvas();
    void DrawSliderLineCanvas();

    // Rows
    void DrawStations();
    void DrawSection(const StationChartItems& lanes, bool expand);
    void DrawOperationRate();

    bool StationChecked() const;
    bool ExpandChecked() const;
    bool MaterialChecked() const;
    bool AssetsChecked() const;
    bool BlackWhiteChecked() const;

    void AddHideAssetList(const std::string& name) { HideAssetList.push_back(name); }
    void InitHideAssetList() { HideAssetList.clear(); }
    std::optional<List<std::string>> GetSelectProcessNameList() const { return SelectProcessNameList; }
    std::optional<List<std::string>> GetSelectStationNameList() const { return SelectStationNameList; }
    static std::optional<AssetMemberInfo> GetAssetMemberInfo(const models::ObjectList<models::Member>& members,
                                                             const std::string& name);

    /// The pane's result as the asset choice reads it, with the project's members of when it came; null before a
    /// result.
    MaterialFlowRenderingResult* MFResult() const { return _mfResult.get(); }

    void OnSliderTimeChange(double time);
    void DiscardRenderingResults();
    void CloseWindow();

    // Station order and hiding
    void Set_StationOrderDic_and_AllPortDic();
    void Station_RightTapped(StationChartItem& row, QPoint globalPosition);
    QCoro::Task<> Station_MoveUp(StationChartItem* row);
    QCoro::Task<> Station_MoveDown(StationChartItem* row);
    QCoro::Task<> Station_Hide(StationChartItem* row);
    QCoro::Task<> Station_MoveReset();
    void Station_DragStarting(StationChartItem& row);
    QCoro::Task<> Station_Drop(StationChartItem* row);

    // Handlers of the controls
    QCoro::Task<> Button_Bitmap_Click();
    QCoro::Task<> Check_Station_Click();
    QCoro::Task<> Check_Expand_Click();
    QCoro::Task<> Check_Material_Click();
    QCoro::Task<> Check_Assets_Click();
    QCoro::Task<> Check_BlackWhite_Click();
    void Button_SelectAssets_Click();
    void TextBox_Progress_KeyDown();
    /// The readout for the pointer at a point of the chart.
    void CanvasGrid_PointerMoved(QPointF position);

    QPointer<MainPage> MyMainPage;
    Ref<models::Project> MyProject;
    std::shared_ptr<KneadRenderingResult> MyResult;
    int MaxCanvasChartHeight = 0;
    double StartTime = 0;
    double EndTime = 0;
    StationChartItems StationChartItemList;
    StationOrder::OrderDic StationOrderDic;
    app::ProductionChartItemDic ProductionChartItemDic;
    std::vector<std::pair<std::string, std::shared_ptr<AssetChartItem>>> AssetChartItemDic;
    int ChartStartLineNo = 0;
    int ChartEndLineNo = 0;
    int ChartInterval = 0;
    List<std::string> HideAssetList;
    std::optional<List<std::string>> SelectStationNameList;
    std::optional<List<std::string>> SelectProcessNameList;
    StationOrder::PortDic AllPortDic;
    /// Asset id to its first entry in the window, in order of first appearance.
    std::vector<std::pair<std::string, const models::DynamicItemLog*>> AllAssetDic;
    double SliderTime = 0;
    StationChartItem* DragStation = nullptr;
    StationChartItem* DropStation = nullptr;

    // What the canvases hold, for painting and for tests
    /// The section boxes, buffer bars and base lines, in the order added.
    const std::vector<ChartShape>& StationShapes() const { return _stationShapes; }
    /// The flow lines drawn, in the order added.
    const std::vector<ProductionChartItem*>& ChartCanvasChildren() const { return _chartChildren; }
    /// The asset lines drawn, in the order added.
    const std::vector<AssetChartItem*>& AssetCanvasChildren() const { return _assetChildren; }
    /// The time line; none while it is not drawn.
    const std::optional<QLineF>& SliderLine() const { return _sliderLine; }
    MaterialFlowCanvas* CanvasGrid() const { return _canvas; }
    QLabel* Text_Detail() const { return _textDetail; }
    QLabel* Text_StartTime() const { return _textStartTime; }
    QLabel* Text_EndTime() const { return _textEndTime; }
    QCheckBox* Check_Station() const { return _checkStation; }
    QCheckBox* Check_Expand() const { return _checkExpand; }
    QCheckBox* Check_Material() const { return _checkMaterial; }
    QCheckBox* Check_Assets() const { return _checkAssets; }
    QCheckBox* Check_BlackWhite() const { return _checkBlackWhite; }
    QLineEdit* TextBox_Progress() const { return _textBoxProgress; }
    QToolButton* Button_Bitmap() const { return _buttonBitmap; }
    QToolButton* Button_SelectAssets() const { return _buttonSelectAssets; }
    /// The left of the start time's text, which lines it up with the chart's time axis.
    int Text_StartTimeLeft() const { return _startTimeLeft; }
    /// The flow filter and the picture button stand on a second row, the dialog being too narrow for one.
    bool ToolbarWrapped() const;

signals:
    /// The chart has been drawn anew.
    void Drawn();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class MaterialFlowCanvas;

    void wireControls();
    /// Takes the pane's result for the asset choice when it is another than the one held.
    void takeResult(const ProjectPane& pane);
    /// Runs a redraw between the busy indicator's on and off.
    QCoro::Task<> busy(std::function<void()> redraw);
    /// Redraws after a change of order: rows, assets, sections, rates and flows.
    QCoro::Task<> writeBackAndRedraw();
    /// Rows, assets, sections, rates and flows, without the window's texts.
    void redrawRows();
    void addStationShape(const std::optional<ChartShape>& shape);
    /// Scrolls the chart sideways, where it is wider than its view, so that the time line is in view.
    void showSliderLine();
    /// Keeps the stations' column, when it is shown, at the left of a chart scrolled sideways.
    void keepStationColumn();
    double chartLeft() const { return TimeLeft(StationChecked()); }

    QBoxLayout* _toolbar = nullptr;
    QHBoxLayout* _viewSwitches = nullptr;
    QHBoxLayout* _flowTools = nullptr;
    QScrollArea* _scroll = nullptr;
    MaterialFlowCanvas* _canvas = nullptr;
    QLabel* _textDetail = nullptr;
    QLabel* _textStartTime = nullptr;
    QLabel* _textEndTime = nullptr;
    QCheckBox* _checkStation = nullptr;
    QCheckBox* _checkExpand = nullptr;
    QCheckBox* _checkMaterial = nullptr;
    QCheckBox* _checkAssets = nullptr;
    QCheckBox* _checkBlackWhite = nullptr;
    QLineEdit* _textBoxProgress = nullptr;
    QToolButton* _buttonBitmap = nullptr;
    QToolButton* _buttonSelectAssets = nullptr;
    int _startTimeLeft = 0;

    /// The rows the sections point into, kept while they are drawn.
    std::shared_ptr<const std::vector<StatusRow>> _rows;
    std::vector<ChartShape> _stationShapes;
    std::vector<ProductionChartItem*> _chartChildren;
    std::vector<AssetChartItem*> _assetChildren;
    std::optional<QLineF> _sliderLine;
    std::unique_ptr<MaterialFlowRenderingResult> _mfResult;
};

} // namespace quorvik::app
