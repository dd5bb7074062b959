// Selection erase: hiding the ink a rectangle touches, committing and reverting it.
#pragma once

#include <optional>

#include "ink_host.h"
#include "ink_types.h"

namespace inkcore {

// Erase rectangle from the record's first two mapped points, rounded half to even.
IntRect EraseRectFrom(PointF topLeft, PointF bottomRight);

// Non-empty intersection, as Win32 IntersectRect answers it.
bool RectsIntersect(const IntRect& a, const IntRect& b);

// True when one segment box of the polyline intersects the rectangle. Each segment's box has
// its corners rounded; equal coordinates are widened by one unit. Fewer than two vertices never
// hit.
bool SegmentsHitRect(const PointList& vertices, const IntRect& rect);

// A visible shape, or a group with a visible item at any depth.
bool IsInkVisible(HostShape& shape);
// A group with an item at any depth whose name holds "_TpUoSch"; false for other shapes.
bool HoldsScratchErased(HostShape& shape);

// Commit (erase = delete) or revert erased ink inside one shape or group; count grows by the
// number of erased shapes found.
void SweepScratchShape(HostShape& shape, bool erase, long& count);
// The same over every top-level ink shape of the document.
void SweepScratchErased(InkHost& host, bool erase, long& count);

// Hide and mark the ink shapes of one shape or group that the rectangle touches.
void EraseInkInGroup(HostShape& shape, const IntRect& rect);
// The same over a shape collection; with a page, shapes on other pages are left alone.
void EraseInkInRect(InkHost& host, ShapeCollection& shapes, std::optional<long> page,
                    const IntRect& rect);

// The erase step of a batch for a command record's point list (corners at [0] and [1]).
// Sets eraseLast.
void EraseStep(InkHost& host, ShapeCollection& shapes, const PointList& points, bool& eraseLast);

// The public command: revert the last selection erase.
void UndoScratchErase(InkHost& host, bool canUndoScratch);

}  // namespace inkcore
