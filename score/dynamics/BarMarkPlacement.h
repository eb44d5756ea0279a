#pragma once

class CScObject;
class QPoint;
class QString;

// The placement of a bar-level mark (a dynamic, a technique text, a pedal mark) from a palette: the template
// hangs from the page while the pointer carries it, and a click copies it into the bar under the pointer.
namespace BarMarkPlacement {

// Copies the template into the bar under the click at the clicked point, as one undoable "MgCr" step, and
// answers the copy. A click that meets no bar makes nothing and shows the warning through the editor host.
CScObject* PlaceAtPoint(CScObject* pattern, QPoint* point, const QString& outsideWarning);

// Opens the in-place entry of a dynamic or a technique text over the view the score is edited in, at the
// mark's place; false for a mark that hangs in no bar of a score.
bool OpenEntry(CScObject* mark);

} // namespace BarMarkPlacement
