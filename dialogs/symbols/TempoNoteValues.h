#pragma once

#include <QColor>
#include <QString>

class QComboBox;
class QPixmap;
class QSize;

// The nine note values a tempo is counted in, by index as a tempo mark stores its beat note and its second
// note: 0 whole, 1 half, 2 quarter, 3 eighth, 4 sixteenth, 5 dotted half, 6 dotted quarter, 7 dotted eighth,
// 8 dotted sixteenth. A mark plays in quarter notes per minute; a tempo shown in another note value u is
// that tempo x 8 / length(u), length in thirty-seconds (the quarter's is 8). Integer arithmetic truncates in
// both directions, so 100 quarters show as 66 dotted quarters, which give back 99.
namespace TempoNoteValues {

constexpr int kCount = 9;
constexpr int kQuarter = 2;
constexpr int kEighth = 3;
// The tempo range a mark may play at, in beats of whatever unit it is shown in.
constexpr int kMinTempo = 20;
constexpr int kMaxTempo = 350;

// Length in thirty-seconds; an index outside the table counts as the quarter.
int Length(int nIndex);
// The quarter-note tempo shown in the unit.
int ToUnit(int nQuarterTempo, int nUnit);
// A tempo shown in the unit, back in quarter notes.
int ToQuarters(int nShownTempo, int nUnit);
// The same speed shown in another unit (quarter 120 is eighth 240).
int ChangeUnit(int nShownTempo, int nFromUnit, int nToUnit);
int ClampTempo(int nTempo);
bool IsValidTempo(int nTempo);

// The two picture sets: the dialog's larger notes and the property page's small ones.
enum class Pictures
{
    kDialog,
    kPage
};
QString PicturePath(int nIndex, Pictures set);
// The note value's name ("Dotted quarter"), for a list item whose picture is missing and as its tool tip.
QString Name(int nIndex);
// The note value drawn in the music font in the ink's colour, centred in a transparent picture of the size;
// null when the index is outside the table or the music font cannot be had.
QPixmap DrawnPicture(int nIndex, const QSize& size, const QColor& ink = Qt::black);
// Puts the nine items into the box (after clearing it), with its signals blocked: pictures of the box's icon
// size without texts (drawn ones where the picture files are missing, in the colour of the box's text, so
// that they show on a dark theme as on a light one), the names where neither can be had.
void FillCombo(QComboBox* pBox, Pictures set);

} // namespace TempoNoteValues
