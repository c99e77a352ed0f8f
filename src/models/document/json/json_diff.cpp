#include "base/slot_map.h"
#include "models/document/json/document_json.h"
#include "models/document/json/json_patch.h"

#include <nlohmann/json.hpp>

#include <span>

namespace quorvik::models {

namespace {

/// A pair of equal elements in a chain of such pairs.
struct Match
{
    int basePosition = 0;
    int targetPosition = 0;
    /// The match before this one, or -1.
    int previous = -1;
};

/// The longest common subsequence, last pair first, by the method of Hunt and Szymanski. Its cost follows the number
/// of equal pairs, which is about the length of the arrays, since few elements of a project are alike.
List<Match> commonSubsequence(std::span<const Json> base, std::span<const Json> target)
{
    SlotMap<std::string, List<int>> targetPositions;
    for (int position = static_cast<int>(target.size()) - 1; position >= 0; --position)
        targetPositions.GetOrAdd(WriteJson(target[position])).push_back(position);

    List<Match> matches;
    // For each length, the match that ends a chain of that length earliest in the target.
    List<int> chainEnds;
    const auto targetPositionOf = [&](int match) { return matches[match].targetPosition; };
    for (int basePosition = 0; basePosition < std::ssize(base); ++basePosition) {
        for (const int targetPosition : targetPositions.ValueOr(WriteJson(base[basePosition]), {})) {
            const auto length = std::ranges::lower_bound(chainEnds, targetPosition, {}, targetPositionOf).Index();
            if (length == chainEnds.Count())
                chainEnds.push_back(-1);
            else if (targetPositionOf(chainEnds[length]) == targetPosition)
                continue;
            chainEnds[length] = matches.Count();
            matches.push_back({basePosition, targetPosition, length > 0 ? chainEnds[length - 1] : -1});
        }
    }

    List<Match> chain;
    for (int match = chainEnds.IsEmpty() ? -1 : chainEnds.back(); match >= 0; match = matches[match].previous)
        chain.push_back(matches[match]);
    return chain;
}

class Differ
{
public:
    using Path = Json::json_pointer;

    Json TakeOperations()
    {
        std::ranges::move(_others, std::back_inserter(_removals));
        return std::move(_removals);
    }

    void Compare(const Path& path, const Json& base, const Json& target)
    {
        if (base.is_object() && target.is_object())
            compareObjects(path, base, target);
        else if (base.is_array() && target.is_array())
            compareArrays(path, base.get_ref<const Json::array_t&>(), target.get_ref<const Json::array_t&>());
        else if (base != target || base.is_number_float() != target.is_number_float())
            _others.push_back(operation(path, "replace", target));
    }

private:
    static Json operation(const Path& path, const char* name, const Json& value)
    {
        Json entry = {{"path", path.to_string()}, {"op", name}};
        entry["value"] = value;
        return entry;
    }

    void compareObjects(const Path& path, const Json& base, const Json& target)
    {
        for (const auto& [key, value] : base.get_ref<const Json::object_t&>())
            if (!target.contains(key))
                _removals.push_back(operation(path / key, "remove", nullptr));

        for (const auto& [key, value] : target.get_ref<const Json::object_t&>()) {
            if (base.contains(key))
                Compare(path / key, base[key], value);
            else
                _others.push_back(operation(path / key, "add", value));
        }
    }

    void compareArrays(const Path& path, std::span<const Json> base, std::span<const Json> target)
    {
        const auto head = static_cast<std::size_t>(std::ranges::mismatch(base, target).in1 - base.begin());
        base = base.subspan(head);
        target = target.subspan(head);
        const auto tail =
            std::mismatch(base.rbegin(), base.rend(), target.rbegin(), target.rend()).first - base.rbegin();
        base = base.first(base.size() - tail);
        target = target.first(target.size() - tail);

        std::vector<bool> isKept(base.size());
        std::vector<bool> isThere(target.size());
        for (const Match& match : commonSubsequence(base, target))
            isKept[match.basePosition] = isThere[match.targetPosition] = true;

        for (std::size_t position = base.size(); position-- > 0;)
            if (!isKept[position])
                _removals.push_back(operation(path / (head + position), "remove", nullptr));
        for (std::size_t position = 0; position < target.size(); ++position)
            if (!isThere[position])
                _others.push_back(operation(path / (head + position), "add", target[position]));
    }

    Json::array_t _removals;
    Json::array_t _others;
};

} // namespace

Json DiffJson(const Json& base, const Json& target)
{
    Differ differ;
    differ.Compare(Differ::Path(), base, target);
    return differ.TakeOperations();
}

} // namespace quorvik::models
