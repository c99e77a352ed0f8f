#include "app/playback/name_clearance.h"

#include <algorithm>
#include <array>
#include <optional>

namespace quorvik::app::NameClearance {

namespace {

/// Whether a rectangle lies within the box; a hair of rounding is forgiven.
bool within(const QRectF& rect, const QRectF& box)
{
    return box.adjusted(-0.01, -0.01, 0.01, 0.01).contains(rect);
}

} // namespace

QRectF PlaceCount(QSizeF count, const QMarginsF& blank, const QRectF& box, const QRectF& name,
                  const std::vector<QRectF>& glyphs, const QRectF& floor)
{
    // Each obstacle keeps a gap of room around it.
    std::vector<QRectF> obstacles;
    obstacles.reserve(glyphs.size() + 1);
    for (const QRectF& glyph : glyphs)
        obstacles.push_back(glyph.adjusted(-GAP, -GAP, GAP, GAP));
    obstacles.push_back(name.adjusted(-GAP, -GAP, GAP, GAP));
    const auto inked = [&](const QRectF& line) { return line.marginsRemoved(blank); };
    const auto blocker = [&](const QRectF& line) {
        const auto found = std::ranges::find_if(obstacles, [&](const QRectF& o) { return inked(line).intersects(o); });
        return found == obstacles.end() ? std::optional<QRectF>() : *found;
    };
    const QRectF upperRight(QPointF(box.right() - count.width(), box.top()), count);
    const QRectF lowerRight(QPointF(box.right() - count.width(), box.bottom() - count.height()), count);
    for (const QRectF& corner : {upperRight, lowerRight})
        if (!blocker(corner) && within(inked(corner), box))
            return corner;
    // Beside the box, moved on past each obstacle it meets; every move goes right, so this ends.
    QRectF beside(QPointF(box.right() + GAP, box.top()), count);
    while (const std::optional<QRectF> obstacle = blocker(beside))
        beside.moveLeft(obstacle->right() - blank.left());
    if (within(inked(beside), floor))
        return beside;
    // A box at the floor's right edge: the other side, where every move goes left.
    QRectF before(QPointF(box.left() - GAP - count.width(), box.top()), count);
    while (const std::optional<QRectF> obstacle = blocker(before))
        before.moveRight(obstacle->left() + blank.right());
    return within(inked(before), floor) ? before : beside;
}

QPointF MoveIcon(const QRectF& icon, const QRectF& box, const QRectF& name, const QRectF& floor)
{
    if (!icon.intersects(name) || !box.contains(icon.center()))
        return {};
    const std::array<QPointF, 4> moves{{
        {0, name.bottom() + GAP - icon.top()},
        {0, name.top() - GAP - icon.bottom()},
        {name.right() + GAP - icon.left(), 0},
        {name.left() - GAP - icon.right(), 0},
    }};
    for (const QPointF& move : moves)
        if (within(icon.translated(move), box))
            return move;
    const std::array<QPointF, 2> aside{{
        {0, std::min(name.top(), box.top()) - GAP - icon.bottom()},
        {0, std::max(name.bottom(), box.bottom()) + GAP - icon.top()},
    }};
    for (const QPointF& move : aside)
        if (within(icon.translated(move), floor))
            return move;
    return {};
}

} // namespace quorvik::app::NameClearance
