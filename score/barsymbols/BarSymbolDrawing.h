#pragma once

#include "foundation/core/CMPoint.h"
#include "foundation/core/CMRect.h"
#include "foundation/core/CMString.h"

#include <QFont>

#include <functional>

class CMDC;
class CScBar;
class CScObject;
class CScStaff;
class QPoint;

namespace BarSymbolDrawing {

// Selects a text font of the bar-level symbols: a family and style at a size in points, scaled by a percent
// and mapped through the context (zoom and resolution), so the text follows the zoom as the notes do. Answers
// the font that was selected before, which the caller selects back.
QFont SelectTextFont(CMDC* dc, const CMString& family, int points, int style, int percent = 100);

// The staff of the bar an alias lies in; null for a null alias or one outside a staff's bar.
CScStaff* StaffOfAlias(CScObject* alias);

// Draws into a small scratch image so that a symbol measures its own rectangle. Text cannot be measured
// without the program's fonts, which only exist under a GUI application: without one nothing is drawn and the
// answer is false (the symbol keeps an empty rectangle).
bool MeasureByDrawing(const std::function<void(CMDC*)>& draw);

// The bar under a click on the page of a template being placed (the page it hangs from), with the point in
// the bar's coordinates; null when the click meets no bar.
CScBar* BarUnderClick(CScObject* pattern, QPoint* point, CMPoint* local);

// The box of what a drawing inks, in model units, found by drawing it at a quarter scale into an image over
// the given box (the box its extents give); empty when nothing inks or no image can be painted.
CMRect InkBoxByDrawing(const CMRect& box, const std::function<void(CMDC*)>& draw);
// Two marks of one column in one bar: when the later one's box (drawn about the alias's origin) meets the
// earlier one's, the later alias moves up until its box stands half a line space above the other's. Kinds of
// the column's children that come before the later mark are looked at; answers whether it moved.
bool RaiseAboveEarlierMarks(CScObject* later, CScObject* alias, int kind);

} // namespace BarSymbolDrawing
