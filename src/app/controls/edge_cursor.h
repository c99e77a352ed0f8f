#pragma once

#include <Qt>

namespace quorvik::app {

/// The sizing cursor for a point in the edge bands of a box that the user may resize: a diagonal at a corner, a
/// straight one along a side, the arrow elsewhere.
inline Qt::CursorShape EdgeCursor(bool left, bool right, bool top, bool bottom)
{
    if ((left && bottom) || (right && top))
        return Qt::SizeBDiagCursor;
    if ((left && top) || (right && bottom))
        return Qt::SizeFDiagCursor;
    if (left || right)
        return Qt::SizeHorCursor;
    if (top || bottom)
        return Qt::SizeVerCursor;
    return Qt::ArrowCursor;
}

/// Whether a resize begun under this cursor changes the height.
inline bool ResizesHeight(Qt::CursorShape cursor)
{
    return cursor == Qt::SizeVerCursor || cursor == Qt::SizeFDiagCursor || cursor == Qt::SizeBDiagCursor;
}

/// Whether a resize begun under this cursor changes the width.
inline bool ResizesWidth(Qt::CursorShape cursor)
{
    return cursor == Qt::SizeHorCursor || cursor == Qt::SizeFDiagCursor || cursor == Qt::SizeBDiagCursor;
}

} // namespace quorvik::app
