/*
 * Lays out the objects of one bar by setting their time position and their sideways offset from
 * it. ArrangeBarObjects drives the work: it clears old offsets, places grace chords and clefs,
 * then moves colliding voices apart, and deals with arpeggios last. Collisions are handled per
 * moment in time: ResolveTimeGroup picks two chords and orders them as upper and lower, and
 * ShiftCollidingChords decides whether and how far one moves. A chord may belong to one bar while
 * its heads show in another, so the helpers convert positions to the bar being arranged.
 */
#include "score/spacing/BarArrangement.h"

#include "foundation/containers/CMRectArray.h"
#include "score/barattributes/CScClefMsg.h"
#include "score/connectors/CScBeam.h"
#include "score/connectors/CScSlur.h"
#include "score/core/CScObjectAlias.h"
#include "score/core/KindCode.h"
#include "score/graphics/CScArpeggioMsg.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScRest.h"
#include "score/notes/CScStem.h"
#include "score/root/CScScore.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spacing/ObjectExtents.h"
#include "score/structure/CScBar.h"

#include <QVector>

#include <algorithm>

namespace ScArpeggioSpan {
bool FindSpannedTime(CScArpeggioMsg* arpeggio, int* top, int* bottom, int* time);
QVector<CScStem*> CollectSpannedChords(CScArpeggioMsg* arpeggio, int top, int bottom, int time);
} // namespace ScArpeggioSpan

namespace {

constexpr unsigned char kStemUp = 1;
constexpr unsigned char kStemDown = 2;
constexpr int kSharedHeadType = 21;

// A chord or rest of the bar as the arrangement counts it: an alias of a note head stands for the head's
// chord; grace chords never count.
CScBaseNote* CountedNote(CScObject* sub)
{
    CScObject* note = sub;
    if (sub->IsKindOf(ScKind::kAlias)) {
        CScObject* original = static_cast<CScObjectAlias*>(sub)->GetOriginalObject();
        note = original && original->IsKindOf(ScKind::kNoteHead)
                   ? static_cast<CScNoteHead*>(original)->GetSuperStem()
                   : nullptr;
    }
    // Also reached with null for an alias whose original is absent or is not a note head. Such an
    // alias does not count.
    if (!note)
        return nullptr;
    if (note->IsKindOf(ScKind::kStem))
        return static_cast<CScStem*>(note)->IsGrace() ? nullptr : static_cast<CScBaseNote*>(note);
    if (note->IsKindOf(ScKind::kRest))
        return static_cast<CScBaseNote*>(note);
    return nullptr;
}

bool IsOddVoice(CScObject* note)
{
    return (note->GetVoice() & 1) != 0;
}

bool IsRest(CScObject* note)
{
    return note && note->IsKindOf(ScKind::kRest);
}

// y of a head as this bar shows it.
int HeadYInBar(CScBar* bar, CScNoteHead* head)
{
    // A head shown outside its own bar is brought over through absolute positions: head at 500,
    // view offset 20, bar at 400 gives 120. Otherwise its offset is already measured in this bar.
    CScBar* viewBar = head->GetViewBar();
    if (viewBar && viewBar != head->GetSuperBar())
        return head->GetAbsolutePos().y() + head->GetViewBarOffset().y() - bar->GetAbsolutePos().y();
    return head->GetOffsetPoint().y();
}

// y grows downwards, so the top head has the smallest y. Heads shown in another bar are skipped,
// and on equal y the first one found stays. The result is null for a rest, or when the chord shows
// no head in this bar.
CScNoteHead* ExtremeHeadInBar(CScBar* bar, CScObject* object, bool top)
{
    auto* chord = qobject_cast<CScStem*>(object);
    if (!bar || !chord)
        return nullptr;
    CScNoteHead* best = nullptr;
    int bestY = 0;
    for (CScNoteHead* head = chord->GetFirstNoteHead(); head; head = head->GetNextNoteHead()) {
        if (head->GetViewBar() != bar)
            continue;
        const int y = HeadYInBar(bar, head);
        if (!best || (top ? y < bestY : y > bestY)) {
            best = head;
            bestY = y;
        }
    }
    return best;
}

// The score-wide number of the chord's staff.
int StaffNumberOf(CScObject* chord)
{
    auto* note = static_cast<CScBaseNote*>(chord);
    CScBar* bar = note->GetSuperBar();
    int number = 0;
    // Counts the bars above, so the top staff is 0. A note without a bar gives 0 as well.
    for (CScBar* above = bar ? bar->GetBarInPrevStaff() : nullptr; above; above = above->GetBarInPrevStaff())
        ++number;
    return number;
}

// The chord's note rectangle in this bar's frame.
CMRect NotesRectInBar(CScBar* bar, CScStem* chord, bool noStem)
{
    CMRect rect = chord->GetChordRect(noStem, true, true);
    CScBar* own = chord->GetSuperBar();
    if (own && own != bar) {
        // The rectangle comes in the frame of the chord's own bar. With that bar at y 300 and this
        // one at 200, it moves down by 100.
        const CMPoint delta = own->GetAbsolutePos() - bar->GetAbsolutePos();
        rect.OffsetRect(delta.x(), delta.y());
    }
    return rect;
}

// 0 nothing, 1 something starts at the chord, 2 something ends there. The heads decide; a start wins over an
// end for the lower chord, an end over a start for the upper one.
int TieState(CScBar* bar, CScStem* chord, bool upper)
{
    int state = 0;
    // A slur below the notes counts as a tie: the first one that ends or starts at the chord.
    for (int i = 0; i < chord->GetSlurCount(); ++i) {
        CScSlur* slur = chord->GetSlur(static_cast<short>(i));
        if (!slur || slur->GetCurveDirection() != 2)
            continue;
        if (slur->GetEndStem() == chord) {
            state = 2;
            break;
        }
        if (slur->GetStartStem() == chord) {
            state = 1;
            break;
        }
    }
    // The slur's result is the starting value here, and the heads may override it. If a slur ends
    // at the chord (2) and one head starts a tie, the upper chord stays at 2 while the lower one
    // changes to 1.
    for (CScNoteHead* head = chord->GetFirstNoteHead(); head; head = head->GetNextNoteHead()) {
        if (head->GetViewBar() != bar)
            continue;
        if (upper) {
            if (head->IsTieEnd())
                state = 2;
            else if (head->IsTieStart() && state != 2)
                state = 1;
        } else {
            if (head->IsTieStart())
                state = 1;
            else if (head->IsTieEnd() && state != 1)
                state = 2;
        }
    }
    return state;
}

// 1 for the first chord of a beam, 2 for the last, 0 without a beam or in the middle of one.
int BeamState(CScStem* chord)
{
    CScBeam* beam = chord->GetBeam();
    if (!beam)
        return 0;
    if (beam->GetFirstNoteInBeam() == chord)
        return 1;
    if (beam->GetLastNoteInBeam() == chord)
        return 2;
    return 0;
}

} // namespace

void ArrangeBarObjects(CScBar* bar)
{
    if (!bar)
        return;
    QVector<CScArpeggioMsg*> arpeggios;
    for (CScObject* sub = bar->GetFirstSubObject(); sub;) {
        // Placing a clef may move it in the bar's order; the next object is taken first.
        CScObject* next = sub->GetNextObject();
        if (sub->IsKindOf(ScKind::kStem)) {
            // Clears the shift of an earlier pass, which would otherwise remain on a chord that no
            // longer collides. A grace chord is cleared too and gets its real offset when
            // PlaceGraceNotes runs for its main chord.
            sub->SetTimeSliceOffsetX(0);
            PlaceGraceNotes(sub);
        } else if (sub->IsKindOf(ScKind::kRest)) {
            sub->SetTimeSliceOffsetX(0);
        } else if (sub->IsKindOf(ScKind::kArpeggio)) {
            // Only collected during the walk, because PlaceArpeggio can move an arpeggio out of
            // this bar's list into another bar's.
            arpeggios.append(static_cast<CScArpeggioMsg*>(sub));
        } else if (sub->IsKindOf(ScKind::kClef)) {
            PlaceBarClef(sub);
        }
        sub = next;
    }
    // Has to follow the walk, which would set the new shifts back to 0.
    ResolveVoiceCollisions(bar);
    for (CScArpeggioMsg* arpeggio : arpeggios)
        PlaceArpeggio(arpeggio);
}

void PlaceGraceNotes(CScObject* object)
{
    auto* chord = qobject_cast<CScStem*>(object);
    if (!chord || chord->IsGrace())
        return;
    const int s = chord->GetStaffSize();
    int d = chord->GetTimeSliceOffsetX() + GetStemLeftExtent(chord, true);
    // Goes backwards from the main chord, so d grows with each grace chord and the nearest one is
    // placed first. With a left extent of 2, staff size 16, size 75 percent and widths of 10, the
    // gap is 16 * 75 * 3 / 400 = 9, and the offsets become -21 and -40. The first rest or normal
    // chord ends the run.
    for (CScBaseNote* note = chord->GetPrevNote(false, true, true);
         note && note->IsKindOf(ScKind::kStem) && note->IsGrace();
         note = note->GetPrevNote(false, true, true)) {
        auto* grace = static_cast<CScStem*>(note);
        d += grace->GetChordRect(true, true, true).Width();
        d += s * grace->GetSizePercent() * 3 / 400;
        grace->SetTimePosition(chord->GetTimePosition());
        grace->SetTimeSliceOffsetX(static_cast<short>(-d));
    }
}

// Puts a clef either at the end of the bar or halfway in time between its neighbours. It needs the
// bar's guide bar for the duration and the widths, and does nothing without one.
void PlaceBarClef(CScObject* clef)
{
    auto* bar = clef ? qobject_cast<CScBar*>(clef->GetSuperObject()) : nullptr;
    CScGuideBar* column = bar ? bar->GetSuperGuideBar() : nullptr;
    if (!column)
        return;
    const int D = column->GetMaxVisibleBarDuration();
    int T = clef->GetTimePosition();
    const int clefOffset = clef->GetTimeSliceOffsetX();
    int prev = 0;
    int next = D;
    CScBaseNote* last = nullptr;
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        CScObject* counted = sub;
        if (sub->IsKindOf(ScKind::kAlias)) {
            CScObject* original = static_cast<CScObjectAlias*>(sub)->GetOriginalObject();
            counted = original && original->IsKindOf(ScKind::kNoteHead)
                          ? static_cast<CScNoteHead*>(original)->GetSuperStem()
                          : nullptr;
        }
        // Grace chords are not left out here, unlike in CountedNote.
        if (!counted || (!counted->IsKindOf(ScKind::kStem) && !counted->IsKindOf(ScKind::kRest)))
            continue;
        auto* note = static_cast<CScBaseNote*>(counted);
        const int t = note->GetTimePosition();
        // Narrows the neighbours down to the latest time before the clef and the earliest after
        // it. A note at the clef's own time falls on either side by its sideways offset.
        if (t < T)
            prev = std::max(prev, t);
        else if (t == T) {
            if (note->GetTimeSliceOffsetX() < clefOffset)
                prev = T;
            else
                next = T;
        } else
            next = std::min(next, t);
        if (!last || t > last->GetTimePosition())
            last = note;
    }
    // In a bar without notes or rests the clef stays where it is.
    if (!last)
        return;
    // A clef drawn to the right of its time may really stand at a later one, so its x position is
    // turned back into a time. The later T only affects the end test below, as prev and next are
    // already settled.
    if (clefOffset > 0) {
        const int atX = column->FindTimeAtPosX(clef->GetPosX(), 0, nullptr);
        if (atX > T)
            T = atX;
    }
    bool atEnd = last->GetTimePosition() < T ||
                 (last->GetTimePosition() == T && clefOffset > last->GetTimeSliceOffsetX());
    CScScore* score = clef->GetScore();
    const int m = score ? score->GetWholeNoteTicks() / 8 : 25;
    const CMRect box = clef->GetBoundRect();
    // A clef after the last note but more than an eighth before the end of the bar goes to the end
    // only if the width is short: its right edge, the preview width and two line spaces must
    // exceed the column's view width.
    if (atEnd && T < D - m) {
        atEnd = clef->GetPosX() + box.right() + column->GetWidthPreview() + 2 * clef->GetLineSpace() >
                column->GetViewWidth();
    }
    if (atEnd) {
        // The time is the end of the bar, and the offset pulls the clef back by its own width so
        // that it stands before that point.
        clef->SetTimePosition(D);
        clef->SetTimeSliceOffsetX(static_cast<short>(-box.Width()));
    } else {
        // Neighbours at 0 and 100 put the clef at 50. A second pass with the same neighbours gives
        // 50 again.
        clef->SetTimePosition((prev + next) / 2);
    }
}

void ResolveVoiceCollisions(CScBar* bar)
{
    if (!bar)
        return;
    struct CInfoTimeGroup
    {
        int nTime;
        QVector<CScObject*> notes;
    };
    QVector<CInfoTimeGroup> groups;
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        CScBaseNote* note = CountedNote(sub);
        if (!note)
            continue;
        // Notes are grouped by equal time, whatever their order in the bar. An aliased chord joins
        // with its own time position.
        const int t = note->GetTimePosition();
        auto it =
            std::find_if(groups.begin(), groups.end(), [t](const CInfoTimeGroup& g) { return g.nTime == t; });
        if (it == groups.end())
            groups.append({t, {note}});
        else
            it->notes.append(note);
    }
    for (CInfoTimeGroup& group : groups)
        ResolveTimeGroup(bar, &group.notes);
}

void ResolveTimeGroup(CScBar* bar, QVector<CScObject*>* group)
{
    if (!bar || !group || group->size() < 2)
        return;
    CScObject* O[2] = {nullptr, nullptr};
    CScObject* E[2] = {nullptr, nullptr};
    // Each side, odd and even voices, has two places. A chord takes the first place from a rest,
    // and the rest is then dropped. A third chord on one side finds both places taken by chords
    // and is not considered.
    for (CScObject* member : *group) {
        CScObject** places = IsOddVoice(member) ? O : E;
        if (!places[0])
            places[0] = member;
        else if (IsRest(places[0]) && !IsRest(member))
            places[0] = member;
        else if (!places[1] || IsRest(places[1]))
            places[1] = member;
    }
    // If one side is empty, the other side's second member stands in. Voices 1 and 3 alone give
    // the first chord as odd and the second as even.
    CScObject* odd = O[0] ? O[0] : E[1];
    CScObject* even = E[0] ? E[0] : O[1];
    if (!odd || !even || IsRest(odd) || IsRest(even))
        return;
    CScNoteHead* oddTop = GetTopNoteHeadInBar(bar, odd);
    CScNoteHead* evenTop = GetTopNoteHeadInBar(bar, even);
    if (!oddTop || !evenTop)
        return;
    auto* oddChord = static_cast<CScStem*>(odd);
    auto* evenChord = static_cast<CScStem*>(even);
    CScObject* upper = odd;
    CScObject* lower = even;
    if (oddChord->GetSuperBar() == bar && evenChord->GetSuperBar() == bar) {
        const unsigned char oddDir = oddChord->GetAutoStemType();
        const unsigned char evenDir = evenChord->GetAutoStemType();
        // Opposite stems settle the order: the chord with the stem up is the upper one. With equal
        // stems the higher top head decides, and at equal height the odd voice stays upper.
        if (oddDir != evenDir) {
            if (evenDir == kStemUp)
                std::swap(upper, lower);
        } else if (HeadYInBar(bar, evenTop) < HeadYInBar(bar, oddTop)) {
            std::swap(upper, lower);
        }
    } else if (StaffNumberOf(even) < StaffNumberOf(odd)) {
        std::swap(upper, lower);
    }
    ShiftCollidingChords(bar, upper, lower);
}

// Returns true only when it has set an offset. False means that the two chords can stay at the
// same x, or that a precondition is not met.
bool ShiftCollidingChords(CScBar* bar, CScObject* upper, CScObject* lower)
{
    auto* A = qobject_cast<CScStem*>(upper);
    auto* B = qobject_cast<CScStem*>(lower);
    if (!bar || !A || !B)
        return false;
    const bool aHere = A->GetSuperBar() == bar;
    const bool bHere = B->GetSuperBar() == bar;
    if (!aHere && !bHere)
        return false;
    CScNoteHead* hA = GetBottomNoteHeadInBar(bar, A);
    CScNoteHead* hB = GetTopNoteHeadInBar(bar, B);
    if (!hA || !hB)
        return false;
    CMRect overlap;
    // Measured without stems, so stems that merely cross do not cause a shift.
    if (!overlap.IntersectRect(NotesRectInBar(bar, A, true), NotesRectInBar(bar, B, true)))
        return false;

    const int s = A->GetStaffSize();
    // Half the staff size is one step, kept at 1 or more as it is a divisor. With size 16, a head
    // at y 24 is on step 3.
    const int step = std::max(1, s / 2);
    const int stepA = HeadYInBar(bar, hA) / step;
    const int stepB = HeadYInBar(bar, hB) / step;
    const bool upDown = A->GetAutoStemType() == kStemUp && B->GetAutoStemType() == kStemDown;
    if (upDown) {
        // With the facing heads on the same step and stems apart, equal dots and equal glyphs let
        // both chords share the place, so nothing moves.
        if (stepA == stepB) {
            if (hA->GetHeadType() == kSharedHeadType || hB->GetHeadType() == kSharedHeadType)
                return false;
            if (A->GetDotCount() == B->GetDotCount() &&
                hA->GetHeadGlyphKind(A->GetNoteType()) == hB->GetHeadGlyphKind(B->GetNoteType()))
                return false;
        }
        // The lower chord's top head is two steps below the upper chord's bottom head, and with
        // stems apart both fit without a shift.
        if (stepB == stepA + 2)
            return false;
    }
    const int side = ChooseShiftedChord(bar, A, B);
    int shift;
    // Heads one step apart with stems apart: the lower chord goes just behind the upper one's
    // right edge, here measured with its stem. A right edge of 18 and a left extent of 1 give 19,
    // and dots on the upper chord or a nonzero variety on the lower one's first head add half the
    // staff size.
    if (upDown && side == 1 && stepB == stepA + 1) {
        shift = A->GetChordRect(false, true, true).right() + GetStemLeftExtent(B, true);
        CScNoteHead* firstB = B->GetFirstNoteHead();
        if (A->GetDotCount() > 0 || (firstB && firstB->CalcVarietyKind(true) != 0))
            shift += s / 2;
    } else {
        // The chord that stays is passed first and the moving one second. An overlap of 10 with
        // staff size 16 gives a shift of 18.
        shift = side == 1 ? GetObjectsOverlap(A, B, false) + s / 2 : GetObjectsOverlap(B, A, false) + s / 2;
    }
    if (shift == 0)
        return false;
    // Only a chord that belongs to this bar gets an offset. If the chosen one lives elsewhere, its
    // partner moves left by the same amount, which gives the same distance between them.
    if (side == 1) {
        if (bHere)
            B->SetTimeSliceOffsetX(static_cast<short>(shift));
        else
            A->SetTimeSliceOffsetX(static_cast<short>(-shift));
    } else {
        if (aHere)
            A->SetTimeSliceOffsetX(static_cast<short>(shift));
        else
            B->SetTimeSliceOffsetX(static_cast<short>(-shift));
    }
    return true;
}

// Returns 1 to move the lower chord and 2 to move the upper one. Beams are asked before ties: if
// the upper chord starts a beam where the lower one ends its own, the upper chord moves. Where
// neither beams nor ties decide, for example with two equal states, the lower one moves.
int ChooseShiftedChord(CScBar* bar, CScObject* upper, CScObject* lower)
{
    auto* A = qobject_cast<CScStem*>(upper);
    auto* B = qobject_cast<CScStem*>(lower);
    if (!A || !B)
        return 1;
    const int bA = BeamState(A);
    const int bB = BeamState(B);
    if (bA == 1 && bB == 2)
        return 2;
    if (bA == 2 && bB == 1)
        return 1;
    const int tA = TieState(bar, A, true);
    const int tB = TieState(bar, B, false);
    if ((tA == 0 && tB == 2) || (tA == 1 && tB == 0) || (tA == 1 && tB == 2))
        return 2;
    if ((tA == 2 && tB == 0) || (tA == 2 && tB == 1))
        return 1;
    return 1;
}

int GetObjectsOverlap(CScObject* a, CScObject* b, bool withPositions)
{
    if (!a || !b || !a->IsVisible() || !b->IsVisible())
        return 0;
    CMRectArray rectsA;
    CMRectArray rectsB;
    a->CollectRects(&rectsA);
    b->CollectRects(&rectsB);
    // Without positions, the chords' current offsets do not enter the measurement, so an earlier
    // shift cannot change the result.
    if (withPositions) {
        rectsA.OffsetRects(CMPoint(a->GetTimeSliceOffsetX(), a->GetPosY()));
        rectsB.OffsetRects(CMPoint(b->GetTimeSliceOffsetX(), b->GetPosY()));
    }
    return CMRectArray::GetMaxHorizontalOverlap(&rectsA, &rectsB);
}

CScNoteHead* GetTopNoteHeadInBar(CScBar* bar, CScObject* chord)
{
    return ExtremeHeadInBar(bar, chord, true);
}

CScNoteHead* GetBottomNoteHeadInBar(CScBar* bar, CScObject* chord)
{
    return ExtremeHeadInBar(bar, chord, false);
}

void PlaceArpeggio(CScArpeggioMsg* arpeggio)
{
    if (!arpeggio || !arpeggio->IsVertical())
        return;
    auto* ownBar = qobject_cast<CScBar*>(arpeggio->GetSuperObject());
    if (!ownBar || !ownBar->GetStaff())
        return;
    int top = 0;
    int bottom = 0;
    int time = 0;
    if (!ScArpeggioSpan::FindSpannedTime(arpeggio, &top, &bottom, &time))
        return;
    const QVector<CScStem*> chords = ScArpeggioSpan::CollectSpannedChords(arpeggio, top, bottom, time);
    if (chords.isEmpty())
        return;
    CScStem* first = chords.first();
    // w becomes the largest left extent of the spanned chords plus the arpeggio's own reach to the
    // right and a quarter line space. Extents of 6 and 10, a right edge of 3 and a line space of 8
    // give 10 + 3 + 2 = 15, so the offset is -15.
    bool inOwnBar = false;
    int w = 0;
    for (CScStem* chord : chords) {
        inOwnBar = inOwnBar || chord->GetSuperBar() == ownBar;
        w = std::max(w, GetStemLeftExtent(chord, true));
    }
    const int extra = arpeggio->GetSwingRect().right() + arpeggio->GetLineSpace() / 4;
    if (extra > 0)
        w += extra;
    if (!inOwnBar) {
        CScBar* target = first->GetSuperBar();
        // Keeps the arpeggio at its absolute height in the new bar. Moving from a bar at y 200 to
        // one at 320 gives dy = -120, so a y of 50 becomes -70, which is 250 in both cases.
        const int dy = ownBar->GetAbsolutePos().y() - target->GetAbsolutePos().y();
        // The arpeggio is still used after this call, so the removal must not delete it. Its time
        // is set before it joins the target bar.
        ownBar->RemoveSubObject(arpeggio, false);
        arpeggio->SetTimePosition(first->GetTimePosition());
        arpeggio->SetTimeSliceOffsetX(static_cast<short>(-w));
        arpeggio->SetPosY(arpeggio->GetPosY() + dy);
        target->AddSubObject(arpeggio);
    } else {
        arpeggio->SetTimePosition(first->GetTimePosition());
        arpeggio->SetTimeSliceOffsetX(static_cast<short>(-w));
    }
}
