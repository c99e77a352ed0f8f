#pragma once

#include "app/results/flow/station_chart_item.h"
#include "base/list.h"

#include <QColor>
#include <QPointF>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QGraphicsItem;

namespace quorvik::models {
class Project;
struct PartFlowLog;
struct ProcessInfo;
struct SummaryResult;
} // namespace quorvik::models

namespace quorvik::app {

class LayoutPane;
class ProcessPane;
class ProductionChartItemGroup;

/// One arrow to draw while a flow is pointed at: between two stations of the floor (by name) or two processes of
/// the process diagram (by id). The views are found when the arrow is drawn, since a reload replaces them.
struct LinkElementParams
{
    std::string SourceElement;
    std::string DestElement;
    QColor LineColor;
};

/// One polyline of the material-flow chart: the route of a part, and of the parts it went into, down the lanes.
class ProductionChartItem
{
public:
    /// One visit of a station, for the line's tooltip.
    struct PolylineTooltipInfo
    {
        QString ProductName;
        QString ProcessName;
        QString StationName;
        double Diff = 0;
        std::optional<double> ArrivedTime;
        std::optional<double> StartWorkTime;
        std::optional<double> EndWorkTime;
        std::optional<double> DepartureTime;
        bool ViewStation = false;
        bool IsDetail = false;
        std::vector<QPointF> PointList;

        void AddPoint(QPointF point) { PointList.push_back(point); }
        /// The visit's times, when (x, y) lies on one of its segments.
        std::optional<QString> ToolTipMessage(double x, double y) const;
    };

    ProductionChartItem(int key, const models::PartFlowLog& firstLog, const models::SummaryResult& summary,
                        MaterialFlowDialog* dialog);

    void AddFlowLog(const models::PartFlowLog& log);
    /// Rebuilds the points and tooltips for a window of the chart.
    void CreateLinePoints(const StationChartItems& lanes, double start, double end, bool viewStation, bool isDetail);
    /// Whether the line shows: with one point it is a dot, with more a line, in white for the black-and-white chart.
    bool Draw(bool white);
    QPointF AddPoint(double x, double y);

    Ptr<const models::ProcessInfo> GetProcessInfo(const std::string& key) const;
    std::string GetProcessName(const std::string& key) const;
    std::string GetProductName(const std::string& key) const;

    void SetLineStrokeThickness(int width) { _strokeThickness = width; }
    void SetLineInfo(QColor color, int width);
    bool ExistRelationPersonalId(const std::string& id) const;
    /// The personal id in which the item's flows end.
    std::string EndPersonalId() const;

    /// The pointer came onto the line at (x, y): the group thickens and the tooltip text is chosen.
    void Polyline_PointerEntered(double x, double y);
    void Polyline_PointerExited();

    void SetProductionChartItemGroup(std::shared_ptr<ProductionChartItemGroup> group);
    const std::shared_ptr<ProductionChartItemGroup>& MyProductionChartItemGroup() const { return _group; }
    int GroupId() const { return _groupId; }
    const List<const models::PartFlowLog*>& FlowLogList() const { return _flowLogList; }
    void ClearFlowLogList() { _flowLogList.clear(); }
    const std::vector<QPointF>& LinePoints() const { return _linePoints; }
    const std::vector<PolylineTooltipInfo>& TooltipInfoList() const { return _tooltipInfoList; }
    QColor LineColor() const { return _lineColor; }
    /// The colour the line is drawn in.
    QColor StrokeColor() const { return _stroke; }
    int StrokeThickness() const { return _strokeThickness; }
    const QString& ToolTip() const { return _toolTip; }

private:
    void initialize();

    List<const models::PartFlowLog*> _flowLogList;
    List<std::string> _relationPersonalIds;
    int _groupId;
    QColor _lineColor;
    QColor _stroke;
    int _strokeThickness = MaterialFlowGeometry::LINE_THICKNESS;
    std::vector<QPointF> _linePoints;
    std::vector<PolylineTooltipInfo> _tooltipInfoList;
    const models::SummaryResult* _summary;
    MaterialFlowDialog* _dialog;
    QString _toolTip;
    bool _initialized = false;
    std::shared_ptr<ProductionChartItemGroup> _group;
};

/// The lines whose flows end in the same part: they share a colour, thicken together under the pointer and then
/// show their flow as arrows on the floor and on the process diagram.
class ProductionChartItemGroup
{
public:
    ProductionChartItemGroup(int width, QColor color, ProductionChartItem& first);
    ~ProductionChartItemGroup() { RemoveMaterialFlowLinkElements(); }
    ProductionChartItemGroup(const ProductionChartItemGroup&) = delete;
    ProductionChartItemGroup& operator=(const ProductionChartItemGroup&) = delete;

    /// Joins the item to the group; the group must be held by a shared pointer.
    void Add(ProductionChartItem& item, const std::shared_ptr<ProductionChartItemGroup>& self);
    bool MatchRelationNextPersonalId(const ProductionChartItem& item) const;

    /// Prepares the arrows of the group's flows.
    void CreateMaterialFlowLinkElements(const models::Project& project);
    void DrawMaterialFlowLinkElements(LayoutPane* layoutPane, ProcessPane* processPane, const models::Project& project,
                                      const MaterialFlowDialog& dialog);
    void RemoveMaterialFlowLinkElements();
    void SetLineStrokeThickness(int width);

    const std::string& PersonalId() const { return _personalId; }
    int StrokeThickness() const { return _strokeThickness; }
    QColor LineColor() const { return _lineColor; }
    const std::vector<ProductionChartItem*>& RelationProductionChartItems() const { return _items; }
    const std::optional<std::vector<LinkElementParams>>& MaterialFlowProcessLinkElementParams() const
    {
        return _processParams;
    }
    const std::optional<std::vector<LinkElementParams>>& MaterialFlowStationLinkElementParams() const
    {
        return _stationParams;
    }
    const std::vector<QPointer<QObject>>& MaterialFlowProcessLinkElements() const { return _processLinks; }
    const std::vector<QPointer<QObject>>& MaterialFlowStationLinkElements() const { return _stationLinks; }

private:
    std::string _personalId;
    int _strokeThickness;
    QColor _lineColor;
    std::vector<ProductionChartItem*> _items;
    std::optional<std::vector<LinkElementParams>> _processParams;
    std::optional<std::vector<LinkElementParams>> _stationParams;
    std::vector<QPointer<QObject>> _processLinks;
    std::vector<QPointer<QObject>> _stationLinks;
};

/// The product flow lines of a result, in the order they were made.
using ProductionChartItemDic = std::vector<std::pair<int, std::unique_ptr<ProductionChartItem>>>;

/// Puts each item into the first group whose flows end in the same part, or into a new group of the next colour.
std::vector<std::shared_ptr<ProductionChartItemGroup>> CreateRelationFlowLogGroup(ProductionChartItemDic& items,
                                                                                  const models::Project& project);

} // namespace quorvik::app
