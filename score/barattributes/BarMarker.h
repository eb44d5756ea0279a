#pragma once

#include "foundation/core/CMRect.h"

class CMDC;
class CScObject;
class QPoint;

// What a staff-line kind change and an instrument change marker share: a dashed frame around the staff at
// the object's x, shown only while selected, that is placed in the bar under a click, selected, and dragged
// sideways inside its bar's column. Points are in the page's frame while the marker waits to be placed, and
// in the marker's own frame once it stands in a bar.
namespace BarMarker {

// The frame (from one line space left to one right, from half a space below the bottom line to half a space
// above the top line, grown by 4); the null rectangle without a staff.
CMRect GetRect(CScObject* marker);
// Draws the frame and its centre line when selected and not printing, and keeps it as the cached rectangle.
void Draw(CScObject* marker, CMDC* dc);
// 0 inside the frame (edges included), else -1.
short HitPart(CScObject* marker, QPoint* point);
// insertCursor while the marker waits to be placed; the move cursor over a placed one's frame.
bool SetMouseCursor(CScObject* marker, CMDC* dc, QPoint* point, int modifiers, int insertCursor);
// Placing: into the bar under the point at (x, 0), or a message when there is none. Placed: selection.
bool MouseDown(CScObject* marker, CMDC* dc, QPoint* point, int modifiers);
// The drag: the marker's x follows the pointer, held within 0 and the column's view width, as one "Unde"
// step from the first move to the release.
bool MouseMove(CScObject* marker, QPoint* point);
bool MouseUp(CScObject* marker);
// Forgets a drag left open (process reset).
void ResetDragState();

} // namespace BarMarker
