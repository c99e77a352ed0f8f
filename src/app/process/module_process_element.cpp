/*
 * Draws the box of a module and builds its tooltip. The constructor takes the names from the
 * model, sizes the box to them and leaves it at the diagram's origin. The pane then calls SetPlace
 * and sets ConnectProductionProcess, and from then on a finished drag stores the box's place on
 * that flow. Measuring and painting use the same fonts and padding, so a change to one has to be
 * made in the other.
 */
#include "app/process/module_process_element.h"

#include "app/controls/color_picker.h"
#include "app/controls/document_text.h"
#include "app/process/process_element.h"
#include "app/process/process_flow_edits.h"
#include "app/process/process_pane.h"
#include "app/shell/project_pane.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStringList>
#include <QTextDocument>

namespace quorvik::app {
namespace {

/// Project, flow and process names joined by dots.
QString processPath(const models::Process& process)
{
    // Both dots are written even when the flow or the project is absent, so the parts keep their
    // positions. Process A of flow F in project P gives "P.F.A".
    const Ptr<models::ProductionProcess> flow = process.Parent();
    const Ptr<models::Project> project = flow ? flow->Parent() : nullptr;
    return TextOf(project ? project->Name() : std::nullopt) + QStringLiteral(".") +
           TextOf(flow ? flow->Name() : std::nullopt) + QStringLiteral(".") + TextOf(process.Name());
}

} // namespace

QString ModuleToolTip(const models::Module& module)
{
    QStringList lines;
    for (const Ref<models::Mapping>& mapping : module.Mappings()) {
        const Ptr<models::Process> own = mapping->Asset().As<models::Process>();
        const Ptr<models::AssetView> view = mapping->View();
        const Ptr<models::Process> viewed = view ? view->Asset().As<models::Process>() : nullptr;
        // Only mappings with a process at both ends are listed. Any type that passes and is not
        // Inbound is labelled Outbound.
        if (mapping->Type() == models::Mapping::MappingType::Equal || !own || !viewed)
            continue;
        const bool inbound = mapping->Type() == models::Mapping::MappingType::Inbound;
        lines << (inbound ? QStringLiteral("Type:Inbound") : QStringLiteral("Type:Outbound"));
        // "In" names the process where the diagram's arrow starts and "Out" the one where it ends,
        // hence the swap for outbound mappings.
        lines << QStringLiteral("In : ") + processPath(inbound ? *own : *viewed);
        lines << QStringLiteral("Out : ") + processPath(inbound ? *viewed : *own);
        lines << QString();
    }
    return lines.join(QChar(10));
}

ModuleProcessElement::ModuleProcessElement(models::Module& module, const ProductionStyle::ColorStyle& style,
                                           ProcessPane& parent)
    : ProcessBox(parent, style), MyModule(Share<models::Module>(module))
{
    ReloadProductname();
    // Built once, here; ReloadProductname renews the names on the box but not this text.
    _toolTip = ModuleToolTip(module);
    // Names come from the projects: shown as they are, never as markup.
    setToolTip(Qt::convertFromPlainText(_toolTip, Qt::WhiteSpaceNormal));
    // At the diagram's origin until the pane places the box.
    X = parent.OffsetLeft;
    Y = parent.OffsetTop;
    setPos(X, Y);
}

void ModuleProcessElement::measure()
{
    const QFontMetricsF nameMetrics(NameFont());
    const QFontMetricsF projectMetrics(SmallFont());
    // Qt has to hear of a geometry change before the size changes, or the scene keeps working with
    // the old bounds.
    prepareGeometryChange();
    // The wider of the two lines counts, with padding on both sides: texts 90 and 60 wide need 90
    // + 16 = 106, used unless the default width is larger.
    H = std::max(ProcessElement::DefaultHorizontal,
                 std::max(nameMetrics.horizontalAdvance(_moduleName), projectMetrics.horizontalAdvance(_projectName)) +
                     2 * PADDING);
    V = std::max(ProcessElement::DefaultVertical, nameMetrics.height() + projectMetrics.height() + PADDING);
    IsNew = false;
    update();
    Q_EMIT BoxChanged();
}

void ModuleProcessElement::ReloadProductname()
{
    _moduleName = Text(MyModule->Name());
    _projectName = Text(MyModule->Project() ? MyModule->Project()->Name() : std::nullopt);
    measure();
}

void ModuleProcessElement::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF box(0, 0, H, V);
    // A highlight replaces the fill and the pointer replaces the frame, so both can show at once.
    painter->setBrush(IsHighlight() ? RED : ToQColor(MyColorStyle.Background));
    painter->setPen(QPen(pointerOver() ? RED : ToQColor(MyColorStyle.Border), 2));
    // Drawn one unit inside the edge, half the pen's width, so that the outline stays within the
    // box. Selection rounds the top right and bottom left corners; otherwise all four are square.
    painter->drawPath(
        RoundedPath(box.adjusted(1, 1, -1, -1), IsSelect() ? Corners{0, CORNER, 0, CORNER} : Corners{0, 0, 0, 0}));
    const QFontMetricsF nameMetrics(NameFont());
    painter->setPen(TEXT);
    painter->setFont(NameFont());
    painter->drawText(QRectF(0, PADDING / 2, H, nameMetrics.height()), Qt::AlignCenter, _moduleName);
    painter->setFont(SmallFont());
    // The project line takes what the name leaves, ending PADDING / 2 above the bottom edge.
    painter->drawText(QRectF(0, PADDING / 2 + nameMetrics.height(), H, V - nameMetrics.height() - PADDING),
                      Qt::AlignCenter, _projectName);
}

// Takes canvas coordinates, with the pane's offsets already added, and stores nothing in the
// model.
void ModuleProcessElement::SetPlace(double x, double y)
{
    X = x;
    Y = y;
    setPos(X, Y);
    Q_EMIT BoxChanged();
}

void ModuleProcessElement::ModuleProcess_ManipulationDelta(QPointF delta)
{
    FloatingContent_ManipulationDelta(delta, zoom());
}

void ModuleProcessElement::ModuleProcess_ManipulationCompleted()
{
    // In move mode the gesture carries something to the floor plan, so the box's place is not
    // written.
    if (!projectPane() || moveMode())
        return;
    FloatingContent_ManipulationCompleted();
    // Before the pane has connected the box to a flow its place is not kept.
    if (ConnectProductionProcess)
        ProcessFlowEdits::StoreModulePlace(*ConnectProductionProcess, X - MyParent->OffsetLeft,
                                           Y - MyParent->OffsetTop);
    Q_EMIT BoxChanged();
}

void ModuleProcessElement::makeActive(ProjectPane& pane)
{
    pane.ActiveModuleProcessElement = this;
}

} // namespace quorvik::app
