/*
 * Builds the grid rows of the production process dialog and carries out its edits on the document.
 * A row holds copied texts beside a reference to its production process, so sorting and the name
 * check work on rows, while linking, unlinking and deleting change the model directly. Nothing is
 * kept between calls: the caller holds the rows and each column's direction.
 */
#include "app/production/production_process_rules.h"

#include "app/controls/document_text.h"
#include "app/controls/texts.h"
#include "base/collation.h"
#include "models/document/document.h"

#include <algorithm>

namespace quorvik::app {
namespace {

/// Texts order as the interface collates them; an absent text before every other.
int compareTexts(const QString& a, const QString& b)
{
    return CompareText(a.toStdString(), b.toStdString());
}

} // namespace

std::map<int, QString> ProductionProcessRules::VisibleStatus()
{
    // The keys are the same enum values that MakeRow casts into a row's Visibility, so a row's
    // number finds its text directly.
    return {
        {static_cast<int>(models::VisibilityEx::Hidden), Texts::Get("ProductionProcessDialog_Visibility_Hidden")},
        {static_cast<int>(models::VisibilityEx::Single), Texts::Get("ProductionProcessDialog_Visibility_Single")},
        {static_cast<int>(models::VisibilityEx::Expanded), Texts::Get("ProductionProcessDialog_Visibility_Expanded")}};
}

ProductionProcessRow ProductionProcessRules::MakeRow(const Ref<models::ProductionProcess>& productionProcess)
{
    // Group, VisibleStatus and Products keep their defaults here; Products stays unset until it is
    // filled for the row.
    auto row = std::make_shared<ProductionProcessPart>();
    row->ProductionProcessName = TextOf(productionProcess->Name());
    row->Desc = TextOf(productionProcess->Desc());
    row->Visibility = static_cast<int>(productionProcess->Visibility());
    row->MyProduction = productionProcess;
    return row;
}

std::vector<std::shared_ptr<ProductCheckPart>>
ProductionProcessRules::ProductRows(const models::Project& project, const models::ProductionProcess& productionProcess)
{
    std::vector<std::shared_ptr<ProductCheckPart>> rows;
    // Rows follow the master list, so products that the production process does not make appear
    // too, unchecked.
    for (const Ref<models::Product>& product : project.Masters().Products()) {
        auto row = std::make_shared<ProductCheckPart>();
        row->Product = product;
        row->ProductName = TextOf(product->Name());
        row->ProductDesc = TextOf(product->Desc());
        row->IsChecked = productionProcess.Products().Contains(product);
        rows.push_back(std::move(row));
    }
    return rows;
}

bool ProductionProcessRules::IsNameTaken(const std::vector<ProductionProcessRow>& rows,
                                         const ProductionProcessPart& row, const QString& name)
{
    // Trimmed at the ends and then compared exactly: " Bolt " clashes with "Bolt", but "bolt" does
    // not.
    const std::string stored = name.trimmed().toStdString();
    return std::ranges::any_of(rows, [&](const ProductionProcessRow& other) {
        // The row itself is left out both by object and by production process, so a second row
        // object for the same production process is no clash.
        return other.get() != &row && other->MyProduction.Get() != row.MyProduction.Get() &&
               other->MyProduction->Name() == stored;
    });
}

void ProductionProcessRules::LinkProduct(models::ProductionProcess& productionProcess,
                                         const Ref<models::Product>& product)
{
    if (!productionProcess.Products().Contains(product))
        productionProcess.Products().Add(product);
}

void ProductionProcessRules::UnlinkProduct(models::Project& project, models::ProductionProcess& productionProcess,
                                           const models::Product& product)
{
    // Removed before the search below; otherwise this production process would itself count as
    // still making the product, and the schedules would keep its goals and orders.
    productionProcess.Products().Remove(&product);
    const bool stillMade = std::ranges::any_of(project.ProductionProcesses(),
                                               [&](const auto& other) { return other->Products().Contains(&product); });
    if (stillMade)
        return;
    // Goals and orders are matched by product name, not by object; entries without a product are
    // passed over.
    const auto sameName = [&](const auto& entry) {
        return entry->Product() && entry->Product()->Name() == product.Name();
    };
    for (const Ref<models::ProductionSchedule>& schedule : project.RenderingCondition().ProductionSchedules()) {
        for (const Ref<models::Goal>& goal : schedule->Goals().Where(sameName))
            schedule->Goals().Remove(goal);
        for (const Ref<models::Order>& order : schedule->Orders().Where(sameName))
            schedule->Orders().Remove(order);
    }
}

void ProductionProcessRules::DeleteProductionProcess(models::Project& project,
                                                     models::ProductionProcess& productionProcess)
{
    for (const Ref<models::Process>& process : productionProcess.Processes().ToList()) {
        const models::OptionalText id = process->Id();
        // Ends are matched by process id, and an empty end does not match.
        const auto hasId = [&](const Ptr<models::Process>& other) { return other && other->Id() == id; };
        for (const Ref<models::TransportActivity>& transport : project.TransportActivities()) {
            if (hasId(transport->Process()))
                transport->SetProcess(nullptr);
            if (hasId(transport->NextProcess()))
                transport->SetNextProcess(nullptr);
        }
        // A transport between two processes of this production process loses one end in each of
        // their rounds and goes in the second. If its other end lies in another production
        // process, it keeps that end and stays.
        project.TransportActivities().RemoveIf([](const Ref<models::TransportActivity>& transport) {
            return !transport->Process() && !transport->NextProcess();
        });
        // Loops over a copy, because removing an activity changes the project's own list.
        for (const Ref<models::StationActivity>& activity : project.StationActivities().ToList())
            if (hasId(activity->Process())) {
                activity->SetProcess(nullptr);
                project.StationActivities().Remove(activity);
            }
    }
    project.ProductionProcesses().Remove(&productionProcess);
}

std::vector<ProductionProcessRow> ProductionProcessRules::SortRows(const std::vector<ProductionProcessRow>& rows,
                                                                   const QString& tag, SortDirection& direction)
{
    std::function<int(const ProductionProcessPart&, const ProductionProcessPart&)> compare;
    if (tag == ProductionProcessColumn::NAME)
        compare = [](const auto& a, const auto& b) {
            return compareTexts(a.ProductionProcessName, b.ProductionProcessName);
        };
    else if (tag == ProductionProcessColumn::DESCRIPTION)
        compare = [](const auto& a, const auto& b) { return compareTexts(a.Desc, b.Desc); };
    else if (tag == ProductionProcessColumn::STATUS)
        compare = [](const auto& a, const auto& b) { return a.Visibility - b.Visibility; };
    else
        return rows;

    // The incoming direction is the one before the click: Ascending turns to Descending, while
    // None and Descending both turn to Ascending.
    const bool descending = direction == SortDirection::Ascending;
    std::vector<ProductionProcessRow> sorted = rows;
    // Descending order swaps the comparison instead of reversing the sorted list, so rows with
    // equal keys keep their order both ways.
    std::ranges::stable_sort(sorted, [&](const ProductionProcessRow& a, const ProductionProcessRow& b) {
        const int order = compare(*a, *b);
        return descending ? order > 0 : order < 0;
    });
    direction = descending ? SortDirection::Descending : SortDirection::Ascending;
    return sorted;
}

} // namespace quorvik::app
