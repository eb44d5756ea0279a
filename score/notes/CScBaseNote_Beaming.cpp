/*
 * Changes which notes a beam spans and how many beam lines each note shares with its neighbours.
 * SetBeamMode takes a numbered mode, edits either the span (BeamOff and the BeamWith functions) or
 * the line counts (SetSubBeams, DistributeStubs), then runs FixBeamAfterMode and repaints. The
 * span functions work out two end notes and hand them to BuildOrDelete with a reused or new beam.
 * End notes are asked of the beam itself, so they have to be read before it is rebuilt or deleted.
 */
#include "score/notes/CScBaseNote.h"

#include "score/connectors/CScBeam.h"
#include "score/core/KindCode.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPart.h"
#include "score/root/CScScore.h"
#include "score/structure/CScBar.h"

#include <algorithm>
#include <cstdlib>

namespace {

bool IsChordNote(CScBaseNote* note)
{
    return qobject_cast<CScStem*>(note) != nullptr;
}

// Gives 0 for null and for notes that are not chords, so 0 can also mean that there was no chord
// to ask.
unsigned char AutoDirection(CScBaseNote* note)
{
    auto* chord = qobject_cast<CScStem*>(note);
    return chord ? chord->GetAutoStemType() : 0;
}

// A tolerance of a few ticks: positions come from tuplet arithmetic that rounds.
constexpr int kBeatSlackTicks = 7;

} // namespace

void CScBaseNote::DeleteBeam(CScBeam* beam)
{
    if (!beam)
        return;
    beam->UnlinkNotes();
    beam->Delete(true);
}

namespace {

// The result may be null, without a part or when the created object is no beam; BuildOrDelete
// accepts that, so callers pass it on unchecked.
CScBeam* NewBeam(CScBaseNote* note)
{
    CScPart* part = note->GetPart();
    return part ? qobject_cast<CScBeam*>(part->CreateMultiNodeObject(ScKind::kBeam)) : nullptr;
}

// The answer of SetBeamNotes decides whether the beam lives, and that includes a beam that existed
// before the edit. Taking B out of a beam A-B, for example, asks for a span from A to A, and the
// beam goes if that is refused.
void BuildOrDelete(CScBaseNote* owner, CScBeam* beam, CScBaseNote* from, CScBaseNote* to)
{
    if (!beam)
        return;
    if (!beam->SetBeamNotes(from, to, true))
        owner->DeleteBeam(beam);
}

} // namespace

// A note type has type - 3 beam lines, so types below 4 have none and are turned away. The refresh
// flag matters only to mode 1 and extend only to mode 4. An unknown mode returns before the repair
// and the repaint.
void CScBaseNote::SetBeamMode(unsigned char mode, bool refresh, bool extend)
{
    if (GetNoteType() < 4)
        return;
    CScScore* score = GetScore();
    // Modes 5 to 8 set this to true whatever the score says, so that FixBeamAfterMode leaves the
    // beam alone after an edit that only concerns line counts.
    bool restsBeamed = score && score->GetGraceDefInfo()->IsRestBeamConnect();
    switch (mode) {
    case 1:
        BeamOff(refresh);
        break;
    case 2:
        BeamWithNext();
        break;
    case 3:
        BeamWithBoth();
        break;
    case 4:
        BeamWithPrev(extend);
        break;
    case 5:
    case 6:
        SetSubBeams(mode == 5 ? 2 : 1, 1, true);
        restsBeamed = true;
        break;
    case 7:
    case 8:
        DistributeStubs(mode == 7 ? 1 : 2);
        restsBeamed = true;
        break;
    default:
        return;
    }
    FixBeamAfterMode(restsBeamed);
    Invalidate();
}

void CScBaseNote::BeamOff(bool refresh)
{
    CScBeam* beam = GetBeam();
    if (!beam)
        return;
    // Neighbours and end notes are fetched before the cut, because the branches below change or
    // delete the beam that knows them.
    CScBaseNote* prev = GetPrevBeamableNote();
    CScBaseNote* next = GetNextBeamableNote();
    CScBaseNote* first = beam->GetFirstNoteInBeam();
    CScBaseNote* last = beam->GetLastNoteInBeam();
    // One direction, taken from the first note of the uncut beam, is later given to the pieces on
    // both sides and to this note.
    const unsigned char direction = AutoDirection(first);
    if (this == first && this == last) {
        DeleteBeam(beam);
    } else if (this == first) {
        BuildOrDelete(this, beam, next, last);
    } else if (this == last) {
        BuildOrDelete(this, beam, first, prev);
    } else {
        // An inner note splits the beam: the old one keeps the left part and a new one takes the
        // right. Called on B in A B C D, this asks for A to A and for C to D.
        BuildOrDelete(this, beam, first, prev);
        BuildOrDelete(this, NewBeam(this), next, last);
    }
    CScBar* bar = GetSuperBar();
    if (refresh && bar) {
        auto alignBeam = [&](CScBaseNote* member) {
            CScBeam* memberBeam = member ? member->GetBeam() : nullptr;
            if (!memberBeam || member->GetSuperBar() != bar)
                return false;
            for (CScBaseNote* n = memberBeam->GetFirstNoteInBeam(); n; n = memberBeam->GetNextNoteInBeam(n)) {
                // Chords that already point the right way are skipped. Other notes have no
                // automatic direction to compare, so they are set every time.
                if (!IsChordNote(n) || AutoDirection(n) != direction)
                    n->SetStemDirection(direction, false);
            }
            return true;
        };
        alignBeam(prev);
        // A next note that the cut left without a beam has no members to walk, so it gets the
        // direction directly. The bar is tested again because alignBeam also returns false for a
        // note in another bar.
        if (!alignBeam(next) && next && next->GetSuperBar() == bar &&
            (!IsChordNote(next) || AutoDirection(next) != direction))
            next->SetStemDirection(direction, false);
        SetStemDirection(direction, false);
    } else {
        ApplyAutoDirection();
    }
    Invalidate();
}

// A note at either end of a beam is left as it is. An inner note is first cut out and then joined
// to what follows: called on B in A B C D, BeamOff puts C-D under a new beam, which is then
// stretched to B-D.
void CScBaseNote::BeamWithNext()
{
    if (CScBeam* beam = GetBeam()) {
        if (beam->GetFirstNoteInBeam() == this || beam->GetLastNoteInBeam() == this)
            return;
        BeamOff(true);
    }
    CScBaseNote* next = GetNextBeamableNote();
    if (!next)
        return;
    CScBaseNote* end = next;
    // This has to be asked after BeamOff, which may just have given the next note a different
    // beam.
    CScBeam* beam = next->GetBeam();
    if (beam)
        end = beam->GetLastNoteInBeam();
    else
        beam = NewBeam(this);
    BuildOrDelete(this, beam, this, end);
}

void CScBaseNote::BeamWithBoth()
{
    CScBeam* own = GetBeam();
    if (own && own->GetFirstNoteInBeam() != this && own->GetLastNoteInBeam() != this)
        return;
    CScBaseNote* prev = GetPrevBeamableNote();
    CScBaseNote* next = GetNextBeamableNote();
    // Both ends start at this note, so a missing neighbour simply leaves that end here.
    CScBaseNote* start = this;
    CScBaseNote* end = this;
    if (prev) {
        start = prev;
        if (CScBeam* prevBeam = prev->GetBeam()) {
            // The far end is read before the neighbour's beam is deleted. With beams A-B and D-E
            // around C, start becomes A and end becomes E, both beams go, and one beam from A to E
            // replaces them. The note's own beam is spared for reuse.
            start = prevBeam->GetFirstNoteInBeam();
            if (prevBeam != own)
                DeleteBeam(prevBeam);
        }
    }
    if (next) {
        end = next;
        if (CScBeam* nextBeam = next->GetBeam()) {
            end = nextBeam->GetLastNoteInBeam();
            if (nextBeam != own)
                DeleteBeam(nextBeam);
        }
    }
    BuildOrDelete(this, own ? own : NewBeam(this), start, end);
}

void CScBaseNote::BeamWithPrev(bool extend)
{
    if (CScBeam* beam = GetBeam()) {
        if (beam->GetLastNoteInBeam() == this)
            return;
        BeamOff(true);
    }
    CScBaseNote* prev = GetPrevBeamableNote();
    if (extend) {
        // Walks back to the nearest selected note; if there is none, it stops at the earliest
        // beamable note it can reach. The notes passed over fall inside the new span.
        while (prev && !prev->IsSelected()) {
            CScBaseNote* before = prev->GetPrevBeamableNote();
            if (!before)
                break;
            prev = before;
        }
    }
    if (!prev)
        return;
    CScBaseNote* start = prev;
    CScBeam* beam = prev->GetBeam();
    if (beam)
        start = beam->GetFirstNoteInBeam();
    else
        beam = NewBeam(this);
    BuildOrDelete(this, beam, start, this);
}

// Enforces the rule that rests are not beamed, looking only at this note and its direct neighbours
// in the voice. It does nothing when rests may be beamed.
void CScBaseNote::FixBeamAfterMode(bool restsBeamed)
{
    CScBeam* beam = GetBeam();
    if (!beam || restsBeamed)
        return;
    if (!IsChordNote(this)) {
        BeamOff(false);
        return;
    }
    auto sameBeamChord = [&](CScBaseNote* n) { return n && n->GetBeam() == beam && IsChordNote(n); };
    CScBaseNote* prev = GetPrevSameVoiceNote(true);
    CScBaseNote* next = GetNextSameVoiceNote(true);
    const bool hasPrev = sameBeamChord(prev);
    const bool hasNext = sameBeamChord(next);
    // A chord with no chord beside it in the beam leaves it. With a chord on one side only, it
    // becomes the beam's end: for chord A, chord B, rest, chord D under one beam, a call on B cuts
    // B out and rejoins it to A.
    if (!hasPrev && !hasNext)
        BeamOff(false);
    else if (hasPrev && !hasNext && beam->GetLastNoteInBeam() != this)
        BeamWithPrev(false);
    else if (hasNext && !hasPrev && beam->GetFirstNoteInBeam() != this)
        BeamWithNext();
}

// Lines that are joined on neither side are drawn as stubs, and this picks the side they point to.
// A note of type 6 needs 3 lines; with 1 joined on the left and 2 on the right, the right side
// gets 2 joined lines plus 1 stub. The joined counts must therefore be set beforehand.
void CScBaseNote::DistributeStubs(int preference)
{
    CScBeam* beam = GetBeam();
    if (!beam || !IsChordNote(this))
        return;
    const int t = GetNoteType();
    const int f = GetLeftBeamJoined();
    const int g = GetRightBeamJoined();
    const int needed = t - 3;
    // More lines can be joined than the note needs, and without the clamp a difference of -1 would
    // turn into 255 in the cast.
    auto clampCount = [](int value) { return static_cast<unsigned char>(std::max(0, value)); };
    if (beam->GetFirstNoteInBeam() == this) {
        SetLeftBeam(0, 0);
        SetRightBeam(clampCount(g), clampCount(needed - g));
        return;
    }
    if (beam->GetLastNoteInBeam() == this) {
        SetLeftBeam(clampCount(f), clampCount(needed - f));
        SetRightBeam(0, 0);
        return;
    }
    // The side with more joined lines wins, then the caller's preference, then the beat. Side
    // stays 0 only when both sides already join all needed lines, and the last branch then clamps
    // the stub count to 0.
    int side = 0;
    if (g < f)
        side = 1;
    else if (f < g)
        side = 2;
    else if (preference != 0)
        side = preference;
    else if (g < needed)
        side = GetStubSideByBeat();
    if (side == 2) {
        SetLeftBeam(clampCount(f), 0);
        SetRightBeam(clampCount(g), clampCount(needed - g));
    } else {
        SetLeftBeam(clampCount(f), clampCount(needed - f));
        SetRightBeam(clampCount(g), 0);
    }
}

// Returns 1 for left and 2 for right; 2 is also the answer whenever the bar, the score or a usable
// unit is lacking.
int CScBaseNote::GetStubSideByBeat()
{
    CScBar* bar = GetSuperBar();
    if (!bar)
        return 2;
    if (IsGrace())
        return GetGraceStubSide();
    CScScore* score = GetScore();
    if (!score)
        return 2;
    // The unit starts as half a quarter. With 480 ticks to the quarter it is 240, or 120 for type
    // 5 and 60 for type 6.
    int unit = score->GetQuarterTicks() / 2;
    if (GetNoteType() == 5)
        unit /= 2;
    else if (GetNoteType() == 6)
        unit /= 4;
    // A unit of 0 would make the remainders below divide by zero.
    if (unit <= 0)
        return 2;
    // Within the bar's beat groups a note that opens a group points into it, one that closes a group points
    // back; an undotted note on an off-beat of its own value points back regardless, on a beat forward.
    const int position = GetTimePosition();
    const int length = GetDurationWithTuplets();
    int side = 2;
    unsigned char groups[CScBar::kBeamGroupBytes] = {};
    const int count = bar->GetBeamGroups(GetNoteType(), CScBar::kBeamGroupBytes, groups);
    int start = 0;
    // A zero byte ends the group list. With a unit of 120, a group of 4 covers 0 to 480, so a note
    // at 360 lasting 120 closes it and gets side 1. The opening test comes first, so a note that
    // fills a whole group points right.
    for (int i = 0; count > 0 && i < CScBar::kBeamGroupBytes && groups[i] != 0; ++i) {
        const int end = start + groups[i] * unit;
        if (std::abs(start - position) < kBeatSlackTicks) {
            side = 2;
            break;
        }
        if (std::abs(end - position - length) < kBeatSlackTicks) {
            side = 1;
            break;
        }
        if (start <= position && position < end) {
            side = 2;
            break;
        }
        start = end;
    }
    // This can override the group result. With a unit of 120, position 120 gives 240 % 240 = 0 and
    // points left, while position 240 points right.
    if (GetDotCount() == 0) {
        if ((position + unit) % (2 * unit) < kBeatSlackTicks)
            side = 1;
        else if (position % (2 * unit) < kBeatSlackTicks)
            side = 2;
    }
    return side;
}

int CScBaseNote::GetGraceStubSide()
{
    CScBeam* beam = GetBeam();
    if (!beam || !IsGrace())
        return 2;
    if (!beam->GetPrevNoteInBeam(this))
        return 2;
    if (!beam->GetNextNoteInBeam(this))
        return 1;
    const int length = GetDuration(false);
    if (length <= 0)
        return 2;
    // The durations of the earlier notes in the beam take the place of a position in the bar.
    int before = 0;
    for (CScBaseNote* n = beam->GetFirstNoteInBeam(); n && n != this; n = beam->GetNextNoteInBeam(n))
        before += n->GetDuration(false);
    // With a length of 60, 60 ticks before give 120 % 120 = 0 and side 1; 120 ticks before give 60
    // and side 2. The check for a length of 0 above keeps the divisor valid.
    return (length + before) % (2 * length) < kBeatSlackTicks ? 1 : 2;
}

// Sets how many lines join this note to its neighbour on one side, 1 being left and any other
// value right. With full, the opposite side gets as many lines as it can hold; otherwise it keeps
// its count. A negative count changes nothing yet returns 1, as 0 is kept for a note without a
// beam.
int CScBaseNote::SetSubBeams(int side, short count, bool full)
{
    CScBeam* beam = GetBeam();
    if (!beam)
        return 0;
    if (count < 0)
        return 1;
    beam->Invalidate();
    // The notes from this one up to and including the nearest chord on each side, and the line limit there.
    auto walk = [&](bool left, QVector<CScBaseNote*>* passed) {
        const bool atEdge = left ? beam->GetFirstNoteInBeam() == this : beam->GetLastNoteInBeam() == this;
        if (atEdge)
            return 0;
        // The limit is the smallest line count among the notes walked, this one included: type 6
        // beside type 5 allows min(3, 2) = 2.
        int limit = GetNoteType() - 3;
        CScBaseNote* n = this;
        while (true) {
            n = left ? beam->GetPrevNoteInBeam(n) : beam->GetNextNoteInBeam(n);
            if (!n)
                break;
            limit = std::min(limit, n->GetNoteType() - 3);
            passed->append(n);
            if (IsChordNote(n))
                break;
        }
        return std::max(0, limit);
    };
    QVector<CScBaseNote*> leftNotes;
    QVector<CScBaseNote*> rightNotes;
    const int leftLimit = walk(true, &leftNotes);
    const int rightLimit = walk(false, &rightNotes);
    int left = GetLeftBeamJoined();
    int right = GetRightBeamJoined();
    // Counts above the limit are cut down to it, so a large count means as many lines as fit.
    if (side == 1) {
        left = std::min<int>(count, leftLimit);
        right = full ? rightLimit : right;
    } else {
        right = std::min<int>(count, rightLimit);
        left = full ? leftLimit : left;
    }
    SetLeftBeam(static_cast<unsigned char>(left), 0);
    SetRightBeam(static_cast<unsigned char>(right), 0);
    // DistributeStubs reads the joined counts back, so it has to follow the two setters, here and
    // for the neighbours below.
    DistributeStubs(0);
    // Towards the left the chord's right side faces this note; towards the right its left side.
    for (int i = 0; i < leftNotes.size(); ++i) {
        CScBaseNote* n = leftNotes[i];
        // The last note walked changes only on the side facing this one; its outer side belongs to
        // the next link of the beam.
        const bool chordEnd = i == leftNotes.size() - 1;
        n->SetRightBeam(static_cast<unsigned char>(left), 0);
        if (!chordEnd)
            n->SetLeftBeam(static_cast<unsigned char>(left), 0);
        n->DistributeStubs(0);
    }
    for (int i = 0; i < rightNotes.size(); ++i) {
        CScBaseNote* n = rightNotes[i];
        const bool chordEnd = i == rightNotes.size() - 1;
        n->SetLeftBeam(static_cast<unsigned char>(right), 0);
        if (!chordEnd)
            n->SetRightBeam(static_cast<unsigned char>(right), 0);
        n->DistributeStubs(0);
    }
    beam->Invalidate();
    return 1;
}

// Treats each link between two notes once. With B and C selected in A B C D and a count of 1, B
// sets A-B to 1 and skips C; C then sets B-C to the most that fits, through the 10, and C-D to 1.
int CScBaseNote::ApplySubBeamCommand(unsigned char count)
{
    CScBeam* beam = GetBeam();
    if (!beam)
        return 0;
    if (CScBaseNote* prev = beam->GetPrevNoteInBeam(this))
        SetSubBeams(1, prev->IsSelected() ? 10 : count, false);
    CScBaseNote* next = beam->GetNextNoteInBeam(this);
    if (next && !next->IsSelected())
        SetSubBeams(2, count, false);
    return 1;
}

void CScBaseNote::BeamGraceNote()
{
    if (!IsGrace())
        return;
    // The neighbours found here only choose the mode. SetBeamMode looks up the notes to beam by
    // itself.
    auto graceChord = [&](CScBaseNote* n) {
        return n && n->GetSuperBar() == GetSuperBar() && n->IsGrace() && IsChordNote(n) ? n : nullptr;
    };
    CScBaseNote* prev = graceChord(GetPrevSameVoiceNote(false));
    CScBaseNote* next = graceChord(GetNextSameVoiceNote(false));
    if (prev && next)
        SetBeamMode(3, false, false);
    else if (prev)
        SetBeamMode(4, false, false);
    else if (next)
        SetBeamMode(2, false, false);
    Invalidate();
}

void CScBaseNote::OnInserted(CScBaseNote* templateNote)
{
    CScBar* bar = GetSuperBar();
    if (bar)
        bar->UpdateLayout(templateNote ? templateNote->GetVoice() : GetVoice(), false);
    // Up to insertion the left line count carries a beam mode waiting to be applied. It is cleared
    // at once, even for types that take no beam, so that it is not taken for real lines. A pending
    // 4, for example, joins the note to the previous one.
    const unsigned char pending = GetLeftBeamJoined();
    SetLeftBeam(0, 0);
    if (GetNoteType() < 4)
        return;
    if (pending != 0)
        SetBeamMode(pending, true, false);
    else if (IsGrace())
        BeamGraceNote();
    else if (bar)
        bar->UpdateBeamGroups(GetVoice());
}
