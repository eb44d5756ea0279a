#pragma once

#include "foundation/core/CMColorRef.h"
#include "foundation/core/CMRect.h"
#include "foundation/core/CMString.h"

class CMDC;
class CScObject;
class CScScore;
class QPoint;

// What the symbols that only the editor shows (MIDI events, system-exclusive blocks, rhythm patterns) draw
// alike. Each draws in its own frame: the caller has put the context's origin at the symbol's position.
namespace MIDIMessageDrawing {

// MIDI messages show only while the view shows them and the context draws in full (not while a drag redraws
// in haste).
bool AreMessagesShown(CMDC* dc);

// The colour of a symbol: its own, the selection colour while it is selected on the screen. A symbol selected
// alone also draws its anchor arrow to its time in its bar; the arrow's rectangle, in the symbol's frame, goes
// to arrow (left empty otherwise).
CMColorRef ColourAndArrow(CScObject* symbol, CMDC* dc, CScScore* score, CMRect* arrow);

// Draws a text in the score's font for MIDI messages, its baseline and left end at the origin, and answers
// its rectangle (0, -ascent, width, descent). Colour and font are the context's again afterwards.
CMRect DrawMessageText(CMDC* dc, CScScore* score, const CMColorRef& colour, const CMString& text);

// The union of a rectangle and the arrow's, the rectangle alone when no arrow was drawn.
CMRect UniteWithArrow(const CMRect& rect, const CMRect& arrow);

// Whether a point lies in a rectangle, edges included: a text of no width is still hit on its line.
bool Contains(const CMRect& rect, const QPoint& point);

} // namespace MIDIMessageDrawing
