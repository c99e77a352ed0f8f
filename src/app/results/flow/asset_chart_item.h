#pragma once

#include "app/results/flow/station_chart_item.h"
#include "app/results/flow/station_order.h"
#include "base/list.h"

#include <QColor>
#include <QPointF>
#include <QPointer>
#include <QString>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quorvik::models {
struct AssetInfo;
struct DynamicItemLog;
struct StatusInfo;
} // namespace quorvik::models

namespace quorvik::app {

class MaterialFlowDialog;

/// The names an asset line shows in its tooltip: the member's agent, the member and its working-hour group.
struct AssetMemberInfo
{
    AssetMemberInfo(std::string agentName, std::string memberName, std::string workingHourGroupName)
        : AgentName(std::move(agentName)), MemberName(std::move(memberName)),
          WorkingHourGroupName(std::move(workingHourGroupName))
    {
    }
    std::string AgentName;
    std::string MemberName;
    std::string WorkingHourGroupName;
};

/// The dashed line of one asset on the material-flow chart: it stays on a station's lane while the asset works
/// there and crosses between the lanes while it moves, with the asset's status under the pointer.
class AssetChartItem
{
public:
    /// One stretch of the line, for its tooltip.
    struct PolylineTooltipInfo
    {
        std::optional<AssetMemberInfo> MemberInfo;
        std::string AssetId;
        std::string AssetName;
        double Diff = 0;
        /// When the stretch begins, and how long it lasts.
        double TotalSpanTime = 0;
        double SpanTime = 0;
        int Status = 0;
        bool ViewStation = false;
        std::vector<QPointF> PointList;

        void AddPoint(QPointF point) { PointList.push_back(point); }
        std::optional<QString> ToolTipMessage(double x, double y) const;
        /// The text of a stretch, whatever the pointer.
        QString Message() const;
    };

    /// A move between two lanes, cut into one-second slices; a slice is worked out when it is pointed at rather than
    /// kept, since a long move has very many.
    struct MoveSlices
    {
        std::optional<AssetMemberInfo> MemberInfo;
        double From = 0;
        double End = 0;
        int Status = 0;
        double FromY = 0;
        double ToY = 0;
        /// How many slices there are.
        long long Count() const;
    };

    AssetChartItem(const models::DynamicItemLog& asset, std::optional<AssetMemberInfo> memberInfo,
                   const models::AssetInfo& assetInfo, MaterialFlowDialog* dialog);
    ~AssetChartItem() { Polyline_PointerExited(); }
    AssetChartItem(const AssetChartItem&) = delete;
    AssetChartItem& operator=(const AssetChartItem&) = delete;

    /// Colour and width; the line is dashed six on, one off.
    void SetLineInfo(QColor color, int width);
    void CreateLinePoints(const StationChartItems& lanes, double start, double end, const StationOrder::PortDic& ports,
                          bool station);
    QPointF AddPoint(double x, double y);

    /// The tooltip of the stretch under (x, y), and the arrows of the asset's moves on the floor.
    void Polyline_PointerEntered(double x, double y);
    void Polyline_PointerExited();
    /// The text of the first stretch or slice under (x, y).
    std::optional<QString> ToolTipAt(double x, double y) const;

    const models::DynamicItemLog& Asset() const { return *_asset; }
    const std::optional<AssetMemberInfo>& GetAssetMemberInfo() const { return _memberInfo; }
    const List<models::StatusInfo>& StatusInfoList() const;
    const std::vector<QPointF>& LinePoints() const { return _linePoints; }
    /// The line as it is painted: each run of points along one lane reduced to its two ends, which draws the
    /// same line with far fewer dashes to work out.
    const std::vector<QPointF>& PaintedPoints() const { return _paintedPoints; }
    const std::vector<PolylineTooltipInfo>& TooltipInfoList() const { return _tooltipInfoList; }
    const std::vector<MoveSlices>& Moves() const { return _moves; }
    const std::vector<std::pair<std::string, std::string>>& StationMoveList() const { return _stationMoveList; }
    QColor LineColor() const { return _lineColor; }
    int StrokeThickness() const { return _strokeThickness; }
    const QString& ToolTip() const { return _toolTip; }

private:
    /// The asset is at `station` after `previous`: a move between two stations is kept once, in order of first
    /// occurrence.
    void arriveAt(std::optional<std::string>& previous, const std::string& station);

    QColor _lineColor;
    int _strokeThickness = MaterialFlowGeometry::LINE_THICKNESS;
    std::vector<QPointF> _linePoints;
    std::vector<QPointF> _paintedPoints;
    std::vector<PolylineTooltipInfo> _tooltipInfoList;
    std::vector<MoveSlices> _moves;
    std::vector<std::pair<std::string, std::string>> _stationMoveList;
    std::vector<QPointer<QObject>> _stationLinks;
    const models::DynamicItemLog* _asset;
    std::optional<AssetMemberInfo> _memberInfo;
    const models::AssetInfo* _assetInfo;
    MaterialFlowDialog* _dialog;
    QString _toolTip;
    /// The window and column of the last drawing, for the slices.
    double _start = 0;
    double _end = 0;
    bool _station = false;
};

} // namespace quorvik::app
