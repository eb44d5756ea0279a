#pragma once

class CScBar;
class CScBaseNote;
class CScObject;
class CScStaff;
class CScSystem;

// Where a curve's notes stand in the score: their bar, staff, system and page. A note is a chord, a rest or
// a note head (whose bar is its chord's). Every call answers null or false for a note outside a bar.
namespace CurveContext {

CScBar* BarOf(CScObject* note);
CScStaff* StaffOf(CScObject* note);
// The system that shows the note's bar.
CScSystem* SystemOf(CScObject* note);
// The page exists and is visible.
bool IsPageVisible(CScObject* note);
// The bar of the note's staff at the first (last) bar number of the note's system.
CScBar* FirstBarOfSystem(CScObject* note);
CScBar* LastBarOfSystem(CScObject* note);
// Some bar from the start note's to the end note's has chords or rests of two different non-zero voices.
bool HasSeveralVoices(CScBaseNote* start, CScBaseNote* end);

} // namespace CurveContext
