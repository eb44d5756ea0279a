#pragma once

#include "foundation/core/CMRect.h"
#include "foundation/core/CMString.h"

class CMDC;
class CScObject;
class QPoint;
class CScScore;

namespace MarkDrawing {

// The music glyphs of dynamic letters (p, m, f, s, z, r); empty when a letter has none, so that a free text
// falls back to a text font instead of drawing boxes.
CMString DynamicGlyphs(const CMString& letters);

// Draws glyphs of the music font with their left end and baseline at the origin, in the mark's colour (the
// selection colour on the screen only), at four line spaces scaled by the mark's size. Answers the ink's
// rectangle, a little enlarged so that a click near it still meets the mark.
CMRect DrawMusicGlyphs(CMDC* dc, CScObject* mark, const CMString& glyphs, int alignment = 0x01 | 0x40);

// The same for a text in a text font: a family (empty: the score's Times), points and style bits (1 bold,
// 2 italic).
CMRect DrawText(CMDC* dc, CScObject* mark, const CMString& text, const CMString& family, int points, int style);

// A mark free in its bar and selected by itself on the screen shows where its time stands: the anchor arrow from
// the mark to that time on the bar. Answers the arrow's rectangle in the mark's frame, empty when none is drawn.
CMRect DrawAnchorArrowOfSelected(CMDC* dc, CScObject* mark, CScScore* score);

// The hit of a placed mark: 0 for a point in its bounds, edges included, else -1; the box is the mark, inked
// or not. Only a drawable mark is met unless the mark's kind is met while hidden too.
short HitBounds(CScObject* mark, QPoint* point, bool drawableOnly);

// Draws into a scratch image so that a mark measures its own rectangle before its first drawing.
void MeasureMark(CScObject* mark);

} // namespace MarkDrawing
