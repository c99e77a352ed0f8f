/*
 * Turns selection texts into an ordered list of keys plus a bit table for quick lookup. The order
 * of the items is kept, as it ranks the keys.
 */
#include "engine/elements/production/work_units/select_condition.h"

#include "base/number_text.h"
#include "base/text.h"

namespace quorvik::engine {
namespace {

std::optional<SelectType> selectTypeOf(std::string_view text)
{
    // The match is exact and case-sensitive, and ANY has no text of its own.
    constexpr std::pair<std::string_view, SelectType> KEYS[] = {
        {"FI", SelectType::FI}, {"LS", SelectType::LS},   {"LC", SelectType::LC},   {"LW", SelectType::LW},
        {"SW", SelectType::SW}, {"SC", SelectType::SC},   {"ND", SelectType::ND},   {"PR", SelectType::PR},
        {"SQ", SelectType::SQ}, {"SP1", SelectType::SP1}, {"SP2", SelectType::SP2}, {"PO", SelectType::PO}};
    for (const auto& [key, type] : KEYS) {
        if (key == text)
            return type;
    }
    return std::nullopt;
}

} // namespace

void SelectCondition::SetCondition(const List<std::string>& items)
{
    // An empty list changes nothing, so HasTypes stays false if it was.
    if (items.IsEmpty())
        return;
    List<SelectType> types;
    for (const std::string& item : items) {
        const List<std::string> fields = Split(item, ',');
        const std::optional<SelectType> type = selectTypeOf(fields[0]);
        // Contains sees bits set earlier in this loop, so the first of two PR items keeps its
        // numbers.
        if (!type || Contains(type.value()))
            continue;
        // The key is known before its numbers are read, even if they turn out not to be numbers.
        types.push_back(type.value());
        _typeTable |= bitOf(type.value());
        // PR needs three numbers after the key: "PR,1,3,5" gives order 1, threshold 3 and
        // continuous count 5.
        if (type == SelectType::PR)
            _priorityValues = PriorityValues{ParseInt(fields[1]), ParseInt(fields[2]), ParseInt(fields[3])};
    }
    _types = std::move(types);
    _hasTypes = true;
}

} // namespace quorvik::engine
