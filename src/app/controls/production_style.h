#pragma once

#include "app/controls/colors.h"
#include "models/document/layouts/unit_of_length.h"

#include <array>
#include <map>
#include <string>
#include <vector>

namespace quorvik::app {

/// Hands out slots to keys in turn: a key keeps its slot, a freed slot goes to the next key asked, and once all
/// `Period` slots are taken the list grows by another period, so that indices repeat cyclically.
class CyclicAllocate
{
public:
    explicit CyclicAllocate(int period);

    int Period() const { return _period; }
    const std::vector<std::string>& IdList() const { return _idList; }

    int GetIndex(const std::string& id);
    void Remove(const std::string& id);
    void Clear();

private:
    int _period;
    std::vector<std::string> _idList;
};

/// The colours and units the production editors share: a palette handed out per product so that one product keeps
/// its colours within a view, the module style and the unit tables of layouts and speed limits.
class ProductionStyle
{
public:
    struct ColorStyle
    {
        Argb Background;
        Argb Border;
        Argb Line;

        friend bool operator==(const ColorStyle&, const ColorStyle&) = default;
    };

    struct FloorGridUnit
    {
        std::string Name;
        double Magnification = 1.0;
    };

    enum class UnitOfLimit
    {
        km = 0,
        m = 1,
    };

    static constexpr std::size_t STYLE_COUNT = 19;
    static const std::array<ColorStyle, STYLE_COUNT>& Styles();

    ProductionStyle();

    ColorStyle LoadColorStyle(int key);
    void UnloadColorStyle(int key);
    static ColorStyle GetModuleColorStyle();

    static const std::map<models::UnitOfLength, FloorGridUnit>& GetFloorGridUnits();
    static const std::map<UnitOfLimit, FloorGridUnit>& GetArcLimitUnits();

    CyclicAllocate& StyleAllocate() { return _styleAllocate; }

private:
    CyclicAllocate _styleAllocate;
};

} // namespace quorvik::app
