#include "app/production/transport_activity_order.h"

#include "app/production/activity_dialog.h"
#include "app/production/ext_transport_activity.h"
#include "base/collation.h"
#include "models/document/document.h"

#include <algorithm>
#include <functional>

namespace quorvik::app::TransportActivityOrder {
namespace {

/// Texts compare as the interface collates them, a missing one before every other.
int compareHopTexts(const std::optional<QString>& a, const std::optional<QString>& b)
{
    if (!a || !b)
        return a ? 1 : (b ? -1 : 0);
    return CompareText(a->toStdString(), b->toStdString());
}

using Row = std::shared_ptr<ExtTransportActivity>;
/// Less than, equal to or more than nought as the first row comes before, with or after the second.
using Key = std::function<int(const ExtTransportActivity&, const ExtTransportActivity&)>;

Key textKey(std::function<std::optional<QString>(const ExtTransportActivity&)> text)
{
    return [text = std::move(text)](const ExtTransportActivity& a, const ExtTransportActivity& b) {
        return compareHopTexts(text(a), text(b));
    };
}

const Key& stationKey()
{
    static const Key KEY = textKey([](const ExtTransportActivity& row) { return row.station(); });
    return KEY;
}

const Key& nextStationKey()
{
    static const Key KEY = textKey([](const ExtTransportActivity& row) { return row.nextStation(); });
    return KEY;
}

int compareOrder(const ExtTransportActivity& a, const ExtTransportActivity& b)
{
    return a.orderIndex < b.orderIndex ? -1 : (a.orderIndex > b.orderIndex ? 1 : 0);
}

/// The first key of a column, by its tag; none for a tag that does not sort.
std::optional<Key> firstKey(const QString& tag)
{
    if (tag == ActivityDialog::TAG_KEY_ENABLE)
        // Ascending puts the enabled rows first.
        return Key([](const ExtTransportActivity& a, const ExtTransportActivity& b) {
            return a.Enabled == b.Enabled ? 0 : (a.Enabled ? -1 : 1);
        });
    if (tag == ActivityDialog::TAG_KEY_PRODUCT)
        return textKey([](const ExtTransportActivity& row) {
            return row.Product ? std::optional<QString>(QString::fromStdString(models::OrEmpty(row.Product->Name())))
                               : std::nullopt;
        });
    if (tag == ActivityDialog::TAG_KEY_MODULE_STATION_SOURCE)
        return stationKey();
    if (tag == ActivityDialog::TAG_KEY_PROCESS_SOURCE)
        return textKey([](const ExtTransportActivity& row) { return row.process(); });
    if (tag == ActivityDialog::TAG_KEY_MODULE_STATION_NEXT)
        return nextStationKey();
    if (tag == ActivityDialog::TAG_KEY_PROCESS_NEXT)
        return textKey([](const ExtTransportActivity& row) { return row.nextProcess(); });
    if (tag == ActivityDialog::TAG_KEY_ASSIGNMENTS)
        return textKey([](const ExtTransportActivity& row) { return row.assignments; });
    if (tag == ActivityDialog::TAG_KEY_TRANSFER_TIME)
        // As the text shown, not as a number.
        return textKey([](const ExtTransportActivity& row) { return row.transferTime(); });
    if (tag == ActivityDialog::TAG_KEY_BEHAVIOR)
        return textKey([](const ExtTransportActivity& row) {
            return row.Behavior ? std::optional<QString>(QString::fromStdString(*row.Behavior)) : std::nullopt;
        });
    return std::nullopt;
}

/// The rows ordered by the first key in its direction, then by the further keys, always ascending; stable.
std::vector<Row> orderRows(const std::vector<Row>& rows, const Key& first, bool descending,
                           const std::vector<Key>& further)
{
    std::vector<Row> sorted = rows;
    std::ranges::stable_sort(sorted, [&](const Row& a, const Row& b) {
        if (const int order = first(*a, *b); order != 0)
            return descending ? order > 0 : order < 0;
        for (const Key& key : further)
            if (const int order = key(*a, *b); order != 0)
                return order < 0;
        return false;
    });
    return sorted;
}

} // namespace

Rows Default(const Rows& rows)
{
    return orderRows(rows, stationKey(), false, {nextStationKey(), compareOrder});
}

std::optional<Rows> ByColumn(const Rows& rows, const QString& tag, bool descending)
{
    const std::optional<Key> first = firstKey(tag);
    if (!first)
        return std::nullopt;
    std::vector<Key> further = {stationKey(), nextStationKey(), compareOrder};
    if (tag == ActivityDialog::TAG_KEY_MODULE_STATION_SOURCE)
        further.erase(further.begin());
    return orderRows(rows, *first, descending, further);
}

} // namespace quorvik::app::TransportActivityOrder
