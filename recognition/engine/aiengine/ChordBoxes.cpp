/*
 * Rebuilds page boxes for chords, heads and bar lines from staff steps, stem ends and centre
 * points, and compares chords, so that the clean-up passes can find collisions and choose what to
 * drop. Nothing is kept between calls, but the staff table must be filled first, because staff
 * positions become page pixels through it. Sizes are written in hundredths of a staff space and
 * scaled to the page. What cannot be placed gets the empty box, which then meets nothing.
 */
#include "recognition/engine/aiengine/ChordBoxes.h"

#include "recognition/engine/ResultTree.h"
#include "recognition/engine/aiengine/ResultGeometry.h"
#include "recognition/engine/staff/StaffTable.h"

namespace {

// The staff a note with this offset is drawn on: the chord's own page staff, the one above or the
// one below; -1 when there is no such staff on the page.
int ReferenceStaff(int nSystem, int k, int nStaffOffset)
{
    // Staves are numbered across the page here, so the neighbour p - 1 or p + 1 may belong to
    // another system. Just the sign of the offset counts.
    const int p = GetSystemStaff(nSystem, k);
    if (nStaffOffset < 0)
        return p > 0 ? p - 1 : -1;
    if (nStaffOffset > 0)
        return p + 1 < GetStaffCount() ? p + 1 : -1;
    return p;
}

// y of the reference staff's middle line at x, plus n half spaces.
int HalfSpaceY(int p, int x, int n, int q)
{
    return GetStaffMiddleLineY(p, x) + n * q;
}

} // namespace

int ChordNoteCount(const SEMChord& chord)
{
    // The clamp keeps loops over notes[] inside the array even when the count field is out of
    // range.
    return MinInt(MaxInt(chord.nNoteCount, 0), kChordNoteSlots);
}

bool IsEmptyBox(const EngineRect& box)
{
    return box.right <= box.left || box.bottom <= box.top;
}

bool BoxesMeet(const EngineRect& a, const EngineRect& b)
{
    if (IsEmptyBox(a) || IsEmptyBox(b))
        return false;
    // Strict comparisons: a box ending at x = 20 and one starting at x = 20 do not meet.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

EngineRect ChordPageRect(int nSystem, int k, const SEMChord& chord)
{
    const int nNotes = ChordNoteCount(chord);
    int g = chord.bStemUp ? -100 : 100;
    int f = 0;
    bool bReversed = false;
    for (int i = 0; i < nNotes; ++i) {
        const SEMNote& note = chord.notes[i];
        // Looks for the head farthest from the stem's end: the lowest for stem up, the highest for
        // stem down. Steps -2, 1, 3 with stem up give g = 3, and the box bottom then lies at step
        // 4, the lower edge of that head, plus a tenth of a space.
        if (chord.bStemUp ? note.nPitchPos > g : note.nPitchPos < g) {
            g = note.nPitchPos;
            f = note.nStaffOffset;
        }
        if (!note.bNormalSide)
            bReversed = true;
    }
    const int p = ReferenceStaff(nSystem, k, f);
    if (p < 0)
        return EngineRect{0, 0, 0, 0};
    const int x = StaffColumnToPageX(nSystem, k, chord.FlagPos.x);
    const int yf = StaffRowToPageY(nSystem, k, chord.FlagPos.y, chord.FlagPos.x);
    const int q = ScaleByStaffSpace(50);
    // Taken off both sides, so that symbols printed close beside the chord do not count as
    // collisions.
    const int m = ScaleByStaffSpace(20);
    // A head on the wrong side of the stem widens the box past the stem by a head's width.
    const int r = bReversed ? ScaleByStaffSpace(130) : 0;
    auto sp = [](int n) { return ScaleByStaffSpace(n); };
    // Stemless shapes: half width and the heights above and below the reference row.
    auto around = [&](int nHalf, int nUp, int nDown) {
        return EngineRect{x - sp(nHalf) + m, yf - sp(nUp), x + sp(nHalf) - m, yf + sp(nDown)};
    };
    switch (chord.notes[0].nShape) {
    case 0:
        return EngineRect{x - sp(120) + m, yf - sp(60), x + sp(120) - m, HalfSpaceY(p, x, g + 1, q) + sp(10)};
    case 1:
        return EngineRect{x - sp(70) + m, yf - sp(60), x + sp(70) - m, HalfSpaceY(p, x, g + 1, q) + sp(10)};
    case 2:
    case 3:
    case 4:
        if (chord.bStemUp) {
            // In hundredths of a space from the stem, the right edge is 140 - 20 = 120 with a
            // flag, 10 - 20 = -10 without one, and 130 + 10 - 20 = 120 with a reversed head.
            const int nRight = chord.nFlagCount != 0 ? x + sp(140) - m : x + r + sp(10) - m;
            return EngineRect{x - sp(140) + m, yf - sp(10), nRight, HalfSpaceY(p, x, g + 1, q) + sp(10)};
        }
        // The flag count plays no part here: the heads right of the stem already take the box out
        // to 120 hundredths.
        return EngineRect{x - r - sp(10) + m, HalfSpaceY(p, x, g - 1, q) - sp(10), x + sp(140) - m,
                          yf - sp(10)};
    case 5:
    case 6:
    case 7:
        return around(60, 50, 50);
    case 8:
        return around(70, 190, 150);
    case 9:
        return around(70, 110, 110);
    case 10:
        return around(80, 160, 160);
    case 11:
        return around(90, 210, 210);
    case 12:
        return around(100, 260, 260);
    case 13:
        return around(110, 310, 310);
    default:
        return EngineRect{0, 0, 0, 0};
    }
}

EngineRect GetChordNoteRect(int nSystem, int k, const SEMChord& chord, int nNote)
{
    if (nNote < 0 || nNote >= ChordNoteCount(chord))
        return EngineRect{0, 0, 0, 0};
    const SEMNote& note = chord.notes[nNote];
    const int d = note.nPitchPos;
    const bool bReversed = !note.bNormalSide;
    const int p = ReferenceStaff(nSystem, k, note.nStaffOffset);
    if (p < 0)
        return EngineRect{0, 0, 0, 0};
    int s = nSystem, kk = k;
    // ChordPageRect converts x on the chord's own staff; a single head on a neighbouring staff is
    // converted with that staff's system and index instead.
    if (note.nStaffOffset != 0) {
        s = GetStaffSystem(p);
        kk = GetStaffIndexInSystem(p);
    }
    const int x = StaffColumnToPageX(s, kk, chord.FlagPos.x);
    auto sp = [](int n) { return ScaleByStaffSpace(n); };
    int nLeft = 0, nRight = 0;
    switch (note.nShape) {
    case 0:
        nLeft = x - sp(120), nRight = x + sp(120);
        break;
    case 1:
        nLeft = x - sp(70), nRight = x + sp(70);
        break;
    case 2:
    case 3:
    case 4:
        // The head lies left of the stem for stem up on the normal side or stem down reversed; the
        // two conditions cancel out otherwise.
        if ((chord.bStemUp && !bReversed) || (!chord.bStemUp && bReversed))
            nLeft = x - sp(140), nRight = x + sp(10);
        else
            nLeft = x - sp(10), nRight = x + sp(140);
        break;
    default:
        return EngineRect{0, 0, 0, 0};
    }
    const int q = sp(50);
    // One step either way plus a tenth of a space: a head at step -3 spans steps -4 to -2. The box
    // is centred on the head's row, which RemoveNotesInFlagZone relies on when it takes the middle
    // as the head's y.
    return EngineRect{nLeft, HalfSpaceY(p, x, d - 1, q) - sp(10), nRight,
                      HalfSpaceY(p, x, d + 1, q) + sp(10)};
}

EngineRect GetBarlineRect(const SEMBarline& barline)
{
    // Kept for kinds without a case of their own.
    int nWidth = 75;
    switch (barline.nType) {
    case 0:
        nWidth = 50;
        break;
    case 1:
    case 5:
        nWidth = 150;
        break;
    case 2:
    case 3:
        nWidth = 250;
        break;
    case 4:
        nWidth = 400;
        break;
    case 7:
        nWidth = 200;
        break;
    default:
        break;
    }
    const int w = ScaleByStaffSpace(nWidth) / 2;
    const int h = ScaleByStaffSpace(1200) / 2;
    const int x = barline.posOrigCentre.x, y = barline.posOrigCentre.y;
    // Edges are held at 0, so a bar line near the page's left or top border gets a cut box, not
    // negative coordinates.
    return EngineRect{MaxInt(0, x - w), MaxInt(0, y - h), MaxInt(0, x + w), MaxInt(0, y + h)};
}

bool ChordRectHitsAny(int nSystem, int k, const SEMChord& chord, const EngineRect* pBoxes, int nCount)
{
    // What a clef, a signature or a bar line misread as a chord would be is its heads and stem; a stem-up
    // chord's flag reaches a space and more to the right, up to the next bar line where an eighth ends a
    // bar, and would take a real note for such a misreading.
    SEMChord headsAndStem = chord;
    // Cleared on a copy, so the caller's chord keeps its flags.
    headsAndStem.nFlagCount = 0;
    const EngineRect box = ChordPageRect(nSystem, k, headsAndStem);
    for (int i = 0; pBoxes && i < nCount; ++i)
        if (BoxesMeet(box, pBoxes[i]))
            return true;
    return false;
}

int GetChordRank(const SEMChord& chord)
{
    const int b = MaxInt(chord.beam.nCountOfLeft, chord.beam.nCountOfRight);
    // Flags take precedence over beams; with no flags, 1 beam on the left and 2 on the right count
    // as 2 tails.
    const int n = chord.nFlagCount;
    // A flag count or, without flags, a beam count of 1 .. 5.
    const int nTails = n != 0 ? n : b;
    // The gaps 6, 4 and 2 are filled by the unflagged shapes below, so a tailed chord and a plain
    // one do not tie. ResolveOverlappingChords removes neither chord on equal ranks.
    static const int kRankOfTails[6] = {0, 8, 7, 5, 3, 1};
    if (nTails >= 1 && nTails <= 5)
        return kRankOfTails[nTails];
    if (n == 0 && b == 0) {
        switch (chord.notes[0].nShape) {
        case 3:
            return 6;
        case 2:
            return 4;
        case 1:
            return 2;
        default:
            break;
        }
    }
    return 0;
}

bool ChordsShareNotes(const SEMChord& a, const SEMChord& b)
{
    const bool bAFewer = ChordNoteCount(a) <= ChordNoteCount(b);
    const SEMChord& fewer = bAFewer ? a : b;
    const SEMChord& other = bAFewer ? b : a;
    // Steps {-2, 1} against {-2, 1, 3} match, {-2, 2} do not. Staff offsets are not compared, and
    // a chord without notes matches any other.
    for (int i = 0; i < ChordNoteCount(fewer); ++i) {
        bool bFound = false;
        for (int j = 0; j < ChordNoteCount(other) && !bFound; ++j)
            bFound = other.notes[j].nPitchPos == fewer.notes[i].nPitchPos;
        if (!bFound)
            return false;
    }
    return true;
}
