/*
 * Gives integer keys a colour style from a fixed palette and supplies lookup tables for units.
 * Each key is turned into text and takes a slot in a list that grows by whole periods; the slot
 * modulo the period picks the style, so colours repeat once there are more keys than styles.
 * Unloading a key frees its slot for another.
 */
#include "app/controls/production_style.h"

namespace quorvik::app {
namespace {

constexpr Argb LIGHT_YELLOW{255, 0xFF, 0xFF, 0xE0};

constexpr ProductionStyle::ColorStyle style(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return {LIGHT_YELLOW, Argb{255, r, g, b}, Argb{255, r, g, b}};
}

} // namespace

// The period must be above 0, since it is both the growth step and the divisor in GetIndex.
CyclicAllocate::CyclicAllocate(int period) : _period(period), _idList(static_cast<std::size_t>(period)) {}

// Stops at the first slot that is free or holds this id. With period 3, "a", "b" and "c" take
// slots 0 to 2; "d" finds the list full, grows it to 6, takes slot 3 and gets index 0, the same as
// "a". An empty string marks a free slot, so an id must not be empty.
int CyclicAllocate::GetIndex(const std::string& id)
{
    std::size_t slot = 0;
    while (slot < _idList.size() && !_idList[slot].empty() && _idList[slot] != id)
        ++slot;
    if (slot == _idList.size())
        _idList.resize(_idList.size() + static_cast<std::size_t>(_period));
    _idList[slot] = id;
    return static_cast<int>(slot % static_cast<std::size_t>(_period));
}

void CyclicAllocate::Remove(const std::string& id)
{
    for (std::string& slot : _idList)
        if (slot == id) {
            // Emptied rather than erased, because erasing would shift the later ids to other
            // indexes.
            slot.clear();
            return;
        }
}

void CyclicAllocate::Clear()
{
    // Also shrinks a grown list back to one period.
    _idList.assign(static_cast<std::size_t>(_period), std::string());
}

const std::array<ProductionStyle::ColorStyle, ProductionStyle::STYLE_COUNT>& ProductionStyle::Styles()
{
    static constexpr std::array<ColorStyle, STYLE_COUNT> styles{
        style(0xB8, 0x86, 0x0B), // DarkGoldenrod
        style(0xD2, 0x69, 0x1E), // Chocolate
        style(0x3C, 0xB3, 0x71), // MediumSeaGreen
        style(0xC7, 0x15, 0x85), // MediumVioletRed
        style(0x94, 0x00, 0xD3), // DarkViolet
        style(0x7C, 0xFC, 0x00), // LawnGreen
        style(0x46, 0x82, 0xB4), // SteelBlue
        style(0x20, 0xB2, 0xAA), // LightSeaGreen
        style(0x00, 0xFF, 0x7F), // SpringGreen
        style(0x7F, 0xFF, 0x00), // Chartreuse
        style(0x70, 0x80, 0x90), // SlateGray
        style(0x80, 0x80, 0x80), // Gray
        style(0xCD, 0x5C, 0x5C), // IndianRed
        style(0xFF, 0x8C, 0x00), // DarkOrange
        style(0x41, 0x69, 0xE1), // RoyalBlue
        style(0xCD, 0x85, 0x3F), // Peru
        style(0x6A, 0x5A, 0xCD), // SlateBlue
        style(0x00, 0xFA, 0x9A), // MediumSpringGreen
        style(0x99, 0x32, 0xCC), // DarkOrchid
    };
    return styles;
}

ProductionStyle::ProductionStyle() : _styleAllocate(static_cast<int>(STYLE_COUNT)) {}

ProductionStyle::ColorStyle ProductionStyle::LoadColorStyle(int key)
{
    // The allocator's period is STYLE_COUNT, so the index stays inside the palette. Loading
    // occupies a slot until UnloadColorStyle is called with the same key.
    return Styles()[static_cast<std::size_t>(_styleAllocate.GetIndex(std::to_string(key)))];
}

void ProductionStyle::UnloadColorStyle(int key)
{
    _styleAllocate.Remove(std::to_string(key));
}

ProductionStyle::ColorStyle ProductionStyle::GetModuleColorStyle()
{
    constexpr Argb silver{255, 0xC0, 0xC0, 0xC0};
    constexpr Argb dimGray{255, 0x69, 0x69, 0x69};
    return {silver, dimGray, dimGray};
}

const std::map<models::UnitOfLength, ProductionStyle::FloorGridUnit>& ProductionStyle::GetFloorGridUnits()
{
    // Each factor is the unit's length in metres: 250 cm is 250 * 0.01 = 2.5 m.
    static const std::map<models::UnitOfLength, FloorGridUnit> units{
        {models::UnitOfLength::mm, {"mm", 0.001}},
        {models::UnitOfLength::cm, {"cm", 0.01}},
        {models::UnitOfLength::m, {"m", 1.0}},
        {models::UnitOfLength::km, {"km", 1000.0}},
    };
    return units;
}

const std::map<ProductionStyle::UnitOfLimit, ProductionStyle::FloorGridUnit>& ProductionStyle::GetArcLimitUnits()
{
    // Here the factors start from km/h: 36 km/h times 1 / 3.6 is 10 m/s.
    static const std::map<UnitOfLimit, FloorGridUnit> units{
        {UnitOfLimit::km, {"km/h", 1.0}},
        {UnitOfLimit::m, {"m/s", 1.0 / 3.6}},
    };
    return units;
}

} // namespace quorvik::app
