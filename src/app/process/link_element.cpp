/*
 * Draws the arrows between the boxes of the process diagram and keeps the pane's record of them.
 * An arrow holds both the processes it stands for, which a deletion disconnects, and the boxes it
 * runs between. CreateLinkElements builds the whole set from process outputs and module mappings,
 * while AddLinkElement and RemoveLinkElement change it arrow by arrow. Arrows are filed by source
 * process through linksOf, as QPointers that turn null when an arrow is destroyed, so readers test
 * an entry before using it. The menu handlers go back to the pane, found through the scene's first
 * view.
 */
#include "app/process/link_element.h"

#include "app/controls/texts.h"
#include "app/process/module_process_element.h"
#include "app/process/process_element.h"
#include "app/process/process_pane.h"
#include "app/process/single_process_element.h"
#include "app/shell/qvk_service_ex.h"

#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsView>
#include <QMenu>

namespace quorvik::app {

namespace {

constexpr double ARROW_THICKNESS = 2.0;
// How far from its mapped process a module box is put, sideways and up or down, when the flow
// stores no place for it.
constexpr double MODULE_BESIDE = 100;

} // namespace

LinkElement::LinkElement(models::Process& sourceProcess, models::Process& destProcess, FloatingContent& source,
                         FloatingContent& destination, const ProductionStyle::ColorStyle& style, bool dashed)
    : AbstractLinkElement(&source, &destination, ARROW_THICKNESS, style, dashed),
      SourceProcess(Share<models::Process>(sourceProcess)), DestProcess(Share<models::Process>(destProcess))
{
    // Behind the boxes, so that a press on a box always reaches the box.
    setZValue(-1);
    Follow(source, destination);
}

FloatingContent* LinkElement::GetSourceFloatingContent() const
{
    return qobject_cast<FloatingContent*>(sourceElement.data());
}

FloatingContent* LinkElement::GetDestFloatingContent() const
{
    return qobject_cast<FloatingContent*>(destElement.data());
}

// Null when the arrow starts at another kind of box, such as a module's, so callers must check
// even while the arrow is on screen.
ProcessElement* LinkElement::GetSourceProcessElement() const
{
    return qobject_cast<ProcessElement*>(sourceElement.data());
}

ProcessElement* LinkElement::GetDestProcessElement() const
{
    return qobject_cast<ProcessElement*>(destElement.data());
}

// Null while the arrow is in no scene or its scene has no view; the handlers below then leave the
// diagram alone.
ProcessPane* LinkElement::pane() const
{
    if (scene() == nullptr || scene()->views().isEmpty())
        return nullptr;
    return QVKServiceEx::GetParent<ProcessPane>(scene()->views().front());
}

QMenu* LinkElement::BuildMenu(QPointF panePoint)
{
    auto* menu = new QMenu;
    // The menu has no parent to delete it, so closing it is what frees it.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The arrow can be destroyed while the menu is open; the actions hold a QPointer and do
    // nothing once it is null.
    QPointer<LinkElement> self(this);
    if (!useBrokenLine) {
        menu->addAction(Texts::Get("LinkElement__CreateHere"), menu, [self, panePoint] {
            if (self)
                self->ArrowPath_CreateClick(panePoint);
        });
        menu->addSeparator();
    }
    menu->addAction(Texts::Get("LinkElement__DeleteLink"), menu, [self] {
        if (self)
            self->ArrowPath_DeleteClick();
    });
    return menu;
}

void LinkElement::ArrowPath_RightTapped(QGraphicsSceneContextMenuEvent* event)
{
    event->accept();
    ProcessPane* owner = pane();
    // The new box is placed in the scroller's coordinates, so the scene point is converted.
    // Without a pane the scene point merely fills the argument, as creating needs a pane too.
    const QPointF panePoint =
        owner ? QPointF(owner->Scroller()->mapFromScene(event->scenePos())) : QPointF(event->scenePos());
    BuildMenu(panePoint)->popup(event->screenPos());
}

void LinkElement::ArrowPath_CreateClick(QPointF panePoint)
{
    // The menu already leaves this action out for a broken line; the test is repeated because the
    // method is public and can be called without the menu.
    if (useBrokenLine)
        return;
    if (ProcessPane* owner = pane())
        owner->CreateProcessMiddle(*this, panePoint);
}

void LinkElement::ArrowPath_DeleteClick()
{
    ProcessPane* owner = pane();
    if (!owner)
        return;
    // Both processes are held in local references before the arrow is removed, so that the
    // disconnect does not read members of an arrow that may be gone.
    const Ref<models::Process> source = SourceProcess;
    const Ref<models::Process> destination = DestProcess;
    owner->RemoveLinkElement(*this);
    source->Disconnect(destination);
}

// ---- The pane's arrows

List<QPointer<LinkElement>>& ProcessPane::linksOf(Ptr<models::Process> process)
{
    // Finds the list by a linear search and files an empty one when the process has none. The
    // reference points into MyLinkElements, which the next call may extend, so use it before
    // calling again.
    for (auto& [from, links] : MyLinkElements)
        if (from == process)
            return links;
    MyLinkElements.emplace_back(process, List<QPointer<LinkElement>>{});
    return MyLinkElements.back().second;
}

void ProcessPane::CreateLinkElements()
{
    // Only the record is emptied; arrow items already on the canvas are not touched here.
    MyLinkElements.clear();
    // A process is represented by its own box or, failing that, by the box of its collapsed flow.
    // Null means that it has no box to draw to.
    const auto boxOf = [&](const models::Process& destination) -> FloatingContent* {
        if (ProcessElement* box = MyProcessElements.Find(&destination))
            return box;
        return destination.Parent() ? MySingleProcessElements.Find(destination.Parent().Get()) : nullptr;
    };
    // Compares boxes, not processes: if A outputs to B1 and B2, both shown only by one collapsed
    // flow's box, the second output finds the first arrow and adds none.
    const auto pointsTo = [](const List<QPointer<LinkElement>>& links, const FloatingContent* box) {
        return std::ranges::any_of(
            links, [&](const QPointer<LinkElement>& arrow) { return arrow && arrow->GetDestFloatingContent() == box; });
    };
    const auto add = [&](models::Process& from, models::Process& to, FloatingContent& start, FloatingContent& end,
                         const ProductionStyle::ColorStyle& style, bool dashed, List<QPointer<LinkElement>>& links) {
        auto* arrow = new LinkElement(from, to, start, end, style, dashed);
        _canvas->addItem(arrow);
        links.push_back(arrow);
    };

    // An arrow from `start` for each output of `process` to another box, once per box; `crossingOnly` keeps to
    // the outputs into other flows.
    const auto outputsFrom = [&](models::Process& process, FloatingContent& start,
                                 const ProductionStyle::ColorStyle& style, bool crossingOnly) {
        for (const Ref<models::InOut>& output : process.Outputs()) {
            const Ptr<models::Process> destination = output->Destination();
            if (!destination)
                continue;
            // Two processes without a flow count as being in the same one. The result also decides
            // whether the arrow is dashed.
            const bool crossing = destination->Parent() != process.Parent();
            if (crossingOnly && !crossing)
                continue;
            FloatingContent* end = boxOf(*destination);
            if (!end)
                continue;
            // Fetched only once there is a box to point to, so a process with nothing to draw gets
            // no entry. The list belongs to the process, not the start box, so two processes of
            // one collapsed flow can each have an arrow to the same box.
            List<QPointer<LinkElement>>& links = linksOf(&process);
            if (!pointsTo(links, end))
                add(process, *destination, start, *end, style, crossing, links);
        }
    };
    for (const auto& [process, box] : MyProcessElements.Entries())
        if (box)
            outputsFrom(*process, *box, box->MyColorStyle, false);
    // The outputs that stay inside a collapsed flow draw nothing.
    for (const auto& [flow, single] : MySingleProcessElements.Entries())
        if (single)
            for (const Ref<models::Process>& process : flow->Processes())
                outputsFrom(*process, *single, single->MyColorStyle, true);

    for (const auto& [module, box] : MyModuleProcessElements.Entries()) {
        if (!box)
            continue;
        for (const Ref<models::Mapping>& mapping : module->Mappings()) {
            const auto type = mapping->Type();
            // Other mapping types, Equal among them, neither draw an arrow nor place the box.
            if (type != models::Mapping::MappingType::Inbound && type != models::Mapping::MappingType::Outbound)
                continue;
            const Ptr<models::Process> own = mapping->Asset().As<models::Process>();
            const Ptr<models::AssetView> view = mapping->View();
            const Ptr<models::Process> viewed = view ? view->Asset().As<models::Process>() : nullptr;
            if (!own || !viewed)
                continue;
            FloatingContent* target = boxOf(*viewed);
            if (!target)
                continue;
            // Inbound runs from the module's box to the mapped process, Outbound the other way,
            // and each is filed under the process it starts from. Both take the module box's
            // colour. A mapping whose arrow exists already also skips the placing below.
            if (type == models::Mapping::MappingType::Inbound) {
                List<QPointer<LinkElement>>& links = linksOf(own);
                if (pointsTo(links, target))
                    continue;
                add(*own, *viewed, *box, *target, box->MyColorStyle, true, links);
            } else {
                List<QPointer<LinkElement>>& links = linksOf(viewed);
                if (pointsTo(links, box))
                    continue;
                add(*viewed, *own, *target, *box, box->MyColorStyle, true, links);
            }
            const Ptr<models::ProductionProcess> flow = viewed->Parent();
            if (!flow)
                continue;
            // Scene y grows downwards, so Inbound puts the module above the process and Outbound
            // below. With the process at (300, 200) and nothing stored, that gives (400, 100) or
            // (400, 300). Each stored coordinate replaces its default on its own.
            const double below = type == models::Mapping::MappingType::Inbound ? -MODULE_BESIDE : MODULE_BESIDE;
            const double x = flow->ExtendedValue().FindNumber("moduleX").value_or(viewed->X() + MODULE_BESIDE);
            const double y = flow->ExtendedValue().FindNumber("moduleY").value_or(viewed->Y() + below);
            // Stored places leave out the pane's offsets, which are added here and subtracted
            // again when a drag is stored. With several mappings, the last one to get this far
            // decides both the place and the flow that keeps it.
            box->SetPlace(x + OffsetLeft, y + OffsetTop);
            box->ConnectProductionProcess = flow;
        }
    }
}

void ProcessPane::AddLinkElement(ProcessElement& from, ProcessElement& to)
{
    models::Process& source = *from.MyProcess;
    models::Process& destination = *to.MyProcess;
    List<QPointer<LinkElement>>& links = linksOf(&source);
    // Compares the processes at both ends, since here both have boxes of their own.
    const bool exists = std::ranges::any_of(links, [&](const QPointer<LinkElement>& arrow) {
        return arrow && arrow->SourceProcess.Get() == &source && arrow->DestProcess.Get() == &destination;
    });
    if (exists)
        return;
    // Only a final process may be joined to another flow. This method draws the arrow and leaves
    // the model's connection alone.
    const bool sameFlow = source.Parent() == destination.Parent();
    if (!sameFlow && !source.IsFinal())
        return;
    auto* arrow = new LinkElement(source, destination, from, to, from.MyColorStyle, !sameFlow);
    links.push_back(arrow);
    _canvas->addItem(arrow);
    from.Redraw();
    to.Redraw();
}

void ProcessPane::eraseLink(LinkElement& arrow)
{
    // The record is cleaned first because the search reads the arrow's source process; the arrow
    // is not used after it leaves the canvas. Entries already null in that list go too. The model
    // keeps its connection.
    for (auto& [from, links] : MyLinkElements)
        if (from == arrow.SourceProcess)
            links.RemoveIf([&](const QPointer<LinkElement>& filed) { return !filed || filed.data() == &arrow; });
    removeFromCanvas(&arrow);
}

void ProcessPane::RemoveLinkElement(LinkElement& arrow)
{
    eraseLink(arrow);
}

void ProcessPane::RemoveLinkElement(const models::Process& process)
{
    // Goes through the arrows of the whole diagram, because those that end at the process are
    // filed under other processes.
    for (LinkElement* arrow : Arrows())
        if (arrow->SourceProcess.Get() == &process || arrow->DestProcess.Get() == &process)
            eraseLink(*arrow);
}

} // namespace quorvik::app
