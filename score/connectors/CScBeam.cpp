/*
 * Groups notes of one voice under a beam and computes the beam's line and the stem ends that meet
 * it. Membership is held twice: the beam links its first and last note, and the notes point back
 * through GetBeam, so the walking methods need both sides to agree. SetBeamNotes drops the old
 * notes, sets the links, lets ConnectNotes hand out back pointers and line counts, then starts the
 * layout. The layout settles the two outer stem ends first and interpolates the inner stems
 * between them. While m_bFixedEnds is set, UpdateBeamLayout keeps the outer ends and refits only
 * the inner stems.
 */
#include "score/connectors/CScBeam.h"

#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/notemarks/CScNoteMarkMsg.h"
#include "score/notes/CScBaseNote.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPart.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/TaggedValue.h"

#include <QList>

#include <algorithm>
#include <cmath>

namespace {

// Separates chords from rests, which may also sit under a beam; null counts as no chord.
bool IsChord(CScBaseNote* note)
{
    return note && note->IsKindOf(ScKind::kStem);
}

} // namespace

CScBeam::CScBeam(CScObject* superObject) : CScObject(superObject)
{
    SetObjectKind(ScKind::kBeam);
}

// ---- fields
// ---------------------------------------------------------------------------------------------------

CScBaseNote* CScBeam::GetFirstNoteInBeam() const
{
    // The link is held as a plain CScObject, so the cast gives null both for an empty link and for
    // an object of another class.
    return qobject_cast<CScBaseNote*>(m_firstNote.data());
}

CScBaseNote* CScBeam::GetLastNoteInBeam() const
{
    return qobject_cast<CScBaseNote*>(m_lastNote.data());
}

void CScBeam::SetFirstNoteInBeam(CScBaseNote* note)
{
    // The old pointer has to be handed over before the member is overwritten; with the two lines
    // swapped, old and new would be the same note.
    ChangeObject<CScObject*>(this, kPropFirstNote, m_firstNote.data(), note);
    m_firstNote = note;
}

void CScBeam::SetLastNoteInBeam(CScBaseNote* note)
{
    ChangeObject<CScObject*>(this, kPropLastNote, m_lastNote.data(), note);
    m_lastNote = note;
}

void CScBeam::SetLeftExtensionLenX(short x)
{
    // Unlike the note links, the field is not assigned here: ChangeMember receives the member
    // together with the new value and has to store it.
    ChangeMember<short>(this, kPropLeftExtension, m_leftExtensionLenX, x);
}

void CScBeam::SetRightExtensionLenX(short x)
{
    ChangeMember<short>(this, kPropRightExtension, m_rightExtensionLenX, x);
}

void CScBeam::SetReserved52(unsigned char value)
{
    ChangeMember<unsigned char>(this, kPropReserved52, m_reserved52, value);
}

void CScBeam::SetReserved53(unsigned char value)
{
    ChangeMember<unsigned char>(this, kPropReserved53, m_reserved53, value);
}

void CScBeam::SetSizePercent(short percent)
{
    ChangeMember<short>(this, kPropSizePercent, m_sizePercent, percent);
}

// ---- walking the notes
// ----------------------------------------------------------------------------------------

CScBaseNote* CScBeam::GetNextNoteInBeam(CScBaseNote* note) const
{
    // The test against the last note ends every walk over the beam; without it the search would
    // run on to the end of the voice. A note that belongs to another beam, or to none, has no
    // successor here.
    if (!note || note->GetBeam() != this || note == GetLastNoteInBeam())
        return nullptr;
    for (CScBaseNote* next = note->GetNextSameVoiceNote(true); next;
         next = next->GetNextSameVoiceNote(true)) {
        // Notes of the same voice that do not point to this beam are stepped over, not taken as
        // its end.
        if (next->GetBeam() == this)
            return next;
    }
    return nullptr;
}

CScBaseNote* CScBeam::GetPrevNoteInBeam(CScBaseNote* note) const
{
    if (!note || note->GetBeam() != this || note == GetFirstNoteInBeam())
        return nullptr;
    for (CScBaseNote* prev = note->GetPrevSameVoiceNote(true); prev;
         prev = prev->GetPrevSameVoiceNote(true)) {
        if (prev->GetBeam() == this)
            return prev;
    }
    return nullptr;
}

bool CScBeam::IsSystemBreakBefore(CScBaseNote* note) const
{
    if (!note || note == GetFirstNoteInBeam())
        return false;
    CScBaseNote* prev = GetPrevNoteInBeam(note);
    if (!prev)
        return false;
    // The two neighbours within the beam are compared by their enclosing system, so a break counts
    // only between notes of this beam. The first note has nothing before it and gives false.
    return prev->GetSuperObjectOfKind(ScKind::kSystem) != note->GetSuperObjectOfKind(ScKind::kSystem);
}

bool CScBeam::IsSystemBreakAfter(CScBaseNote* note) const
{
    if (!note || note == GetLastNoteInBeam())
        return false;
    CScBaseNote* next = GetNextNoteInBeam(note);
    if (!next)
        return false;
    return next->GetSuperObjectOfKind(ScKind::kSystem) != note->GetSuperObjectOfKind(ScKind::kSystem);
}

bool CScBeam::HasVisibleNote() const
{
    for (CScBaseNote* note = GetFirstNoteInBeam(); note; note = GetNextNoteInBeam(note)) {
        if (note->IsVisible())
            return true;
    }
    return false;
}

// ---- notes of the beam
// ----------------------------------------------------------------------------------------

bool CScBeam::SetBeamNotes(CScBaseNote* from, CScBaseNote* to, bool layout)
{
    // The old notes are released before the arguments are checked, so a call that returns false
    // leaves the beam without notes and without links. Callers must be ready for an empty beam.
    UnlinkNotes();
    if (!from || !to)
        return false;
    // A single note gets no beam; it only has its automatic stem direction applied again.
    if (from == to) {
        from->ApplyAutoDirection();
        return false;
    }
    // Every note on the way must be able to carry a beam; the walk must reach the last note.
    CScBaseNote* note = from;
    while (note && note != to) {
        // ConnectNotes takes the type minus 3 as the number of lines, so 4 is the smallest type
        // that yields one. The loop stops before the last note, which is why that one is tested
        // separately below.
        if (note->GetNoteType() < 4)
            return false;
        note = note->GetNextSameVoiceNote(true);
    }
    if (!note || to->GetNoteType() < 4)
        return false;
    // The order matters: ConnectNotes reads both links, and the layout walks with
    // GetNextNoteInBeam, which works only once ConnectNotes has set the back pointers.
    SetFirstNoteInBeam(from);
    SetLastNoteInBeam(to);
    SetColor(from->GetColor(), true);
    ConnectNotes();
    if (layout)
        UpdateBeamLayout(-1);
    return true;
}

void CScBeam::SetNoteCounts(CScBaseNote* note, bool left, unsigned char full, unsigned char partial)
{
    if (left)
        note->SetLeftBeamCount(full, partial);
    else
        note->SetRightBeamCount(full, partial);
}

// Goes from chord to chord and gives each gap the largest number of lines that all notes in it can
// carry. For a chord of type 5, a rest of type 4 and a chord of type 6 the values are 2, 1 and 3,
// so one full line runs through. Lines that only one chord has are left to UpdatePartialBeams.
void CScBeam::ConnectNotes()
{
    CScBaseNote* first = GetFirstNoteInBeam();
    CScBaseNote* last = GetLastNoteInBeam();
    if (!first || !last)
        return;
    SetSizePercent(static_cast<short>(first->GetSizePercent()));
    // Nothing runs out of the beam at its outer sides. The loop below does not touch these two
    // counts again, so they must be cleared here.
    SetNoteCounts(first, true, 0, 0);
    SetNoteCounts(last, false, 0, 0);
    CScBaseNote* n = first;
    while (n && n != last) {
        n->SetBeam(this);
        n->SetBeamBreakOffsetX(0);
        int count = n->GetNoteType() - 3;
        // The notes up to the next chord (rests pass the lines through) and the smallest count on the way.
        QList<CScBaseNote*> passed;
        CScBaseNote* m = n->GetNextSameVoiceNote(true);
        while (m) {
            count = std::min(count, m->GetNoteType() - 3);
            passed.append(m);
            // The last note closes the gap even if it is a rest; otherwise the walk would leave
            // the beam.
            if (IsChord(m) || m == last)
                break;
            m = m->GetNextSameVoiceNote(true);
        }
        // The voice ended before the last note was reached, so this gap gets neither counts nor
        // back pointers.
        if (!m)
            break;
        const auto lines = static_cast<unsigned char>(std::max(0, count));
        SetNoteCounts(n, false, lines, 0);
        for (CScBaseNote* k : passed) {
            SetNoteCounts(k, true, lines, 0);
            k->SetBeam(this);
            k->SetBeamBreakOffsetX(0);
            // The right side of the closing note belongs to the next gap and is set in the next
            // round, or stays 0 if it is the last note.
            if (k != m)
                SetNoteCounts(k, false, lines, 0);
        }
        n = m;
    }
    // A separate pass, because a chord's left and right full counts come from two different rounds
    // of the loop above and both must be in place first.
    for (CScBaseNote* note = first; note; note = GetNextNoteInBeam(note)) {
        if (IsChord(note))
            note->UpdatePartialBeams(0);
    }
}

// Releases the notes and clears both links, leaving an empty beam that SetBeamNotes can fill
// again. Notes are collected before any is changed, so the membership test sees the beam intact.
// The walk follows the voice directly, since GetNextNoteInBeam would give up at once if the first
// note no longer pointed here.
void CScBeam::UnlinkNotes()
{
    QList<CScBaseNote*> notes;
    if (CScBaseNote* first = GetFirstNoteInBeam()) {
        for (CScBaseNote* note = first; note; note = note->GetNextSameVoiceNote(true)) {
            if (note->GetBeam() == this)
                notes.append(note);
            if (note == GetLastNoteInBeam())
                break;
        }
    } else if (CScBaseNote* last = GetLastNoteInBeam()) {
        // With the first link gone there is no note to stop at, so the search goes back to the
        // start of the voice and picks out the notes that still point to this beam.
        for (CScBaseNote* note = last; note; note = note->GetPrevSameVoiceNote(true)) {
            if (note->GetBeam() == this)
                notes.append(note);
        }
    }
    for (CScBaseNote* note : notes) {
        note->SetBeam(nullptr);
        // Invalidate is called on both sides of the reset, as the note's outline can differ before
        // and after it.
        note->Invalidate();
        note->SetLeftBeamCount(0, 0);
        note->SetRightBeamCount(0, 0);
        note->SetBeamBreakOffsetX(0);
        note->ApplyAutoDirection();
        note->ResetCachedRect();
        note->Invalidate();
    }
    SetFirstNoteInBeam(nullptr);
    SetLastNoteInBeam(nullptr);
    // A beam that is filled again must be laid out from scratch, not held to the ends of its
    // former notes.
    m_bFixedEnds = false;
}

void CScBeam::RemoveNote(CScBaseNote* note)
{
    if (!note || note->GetBeam() != this)
        return;
    // Both neighbours must be fetched while the note still points to this beam; after
    // SetBeam(nullptr) the two walks would return null and the links could not move on.
    CScBaseNote* next = GetNextNoteInBeam(note);
    CScBaseNote* prev = GetPrevNoteInBeam(note);
    note->SetBeam(nullptr);
    note->SetLeftBeamCount(0, 0);
    note->SetRightBeamCount(0, 0);
    note->SetBeamBreakOffsetX(0);
    if (note == GetFirstNoteInBeam())
        SetFirstNoteInBeam(next);
    if (note == GetLastNoteInBeam())
        SetLastNoteInBeam(prev);
    CScBaseNote* first = GetFirstNoteInBeam();
    // One note cannot form a beam. With notes A and B, removing A moves the first link to B, which
    // is also the last; B is then released as well and the beam deletes itself below.
    if (first && first == GetLastNoteInBeam()) {
        first->SetBeam(nullptr);
        first->SetLeftBeamCount(0, 0);
        first->SetRightBeamCount(0, 0);
        SetFirstNoteInBeam(nullptr);
        SetLastNoteInBeam(nullptr);
    }
    if (!GetFirstNoteInBeam() || !GetLastNoteInBeam())
        Delete(true);
}

// Cuts a beam that crosses bar lines into one beam per bar. With notes in bars 1, 1, 2, 3, 3 the
// runs have 2, 1 and 2 notes: the first keeps this object, the single note stays without a beam,
// and the last run gets a new beam.
void CScBeam::SplitAtBarLines()
{
    CScBaseNote* first = GetFirstNoteInBeam();
    CScBaseNote* last = GetLastNoteInBeam();
    if (!first || !last || first->GetSuperBar() == last->GetSuperBar())
        return;
    // The runs of each bar, in order.
    QList<QList<CScBaseNote*>> runs;
    for (CScBaseNote* note = first; note; note = GetNextNoteInBeam(note)) {
        if (runs.isEmpty() || runs.last().first()->GetSuperBar() != note->GetSuperBar())
            runs.append(QList<CScBaseNote*>());
        runs.last().append(note);
    }
    // Must follow the collecting loop, which needs the back pointers, and precede the new beams,
    // so that no note is still tied to the old one.
    UnlinkNotes();
    CScPart* part = qobject_cast<CScPart*>(first->GetSuperObjectOfKind(ScKind::kPart));
    bool ownUsed = false;
    for (const QList<CScBaseNote*>& run : runs) {
        if (run.size() < 2)
            continue;
        CScBeam* beam = this;
        if (ownUsed) {
            beam = part ? qobject_cast<CScBeam*>(part->CreateMultiNodeObject(ScKind::kBeam)) : nullptr;
            if (!beam)
                continue;
            // Takes over the extension lengths and size but no notes; SetBeamNotes links the run
            // afterwards.
            beam->CopyFrom(this);
        }
        ownUsed = true;
        beam->SetBeamNotes(run.first(), run.last(), true);
    }
    // No bar held two notes, so nothing was linked again and the beam is empty.
    if (!ownUsed)
        Delete(true);
}

// ---- layout quantities
// ----------------------------------------------------------------------------------------

int CScBeam::GetStaffSize() const
{
    CScBaseNote* first = GetFirstNoteInBeam();
    return first ? first->GetStaffSize() : 0;
}

int CScBeam::GetBeamThickness() const
{
    // Half the staff size, scaled and rounded: size 20 at 100 percent gives 10, at 60 percent 6.
    const float half = static_cast<float>(GetStaffSize()) / 2.0f;
    return static_cast<int>(half * static_cast<float>(m_sizePercent) / 100.0f + 0.5f);
}

int CScBeam::GetBeamLinePitch() const
{
    // The distance from one line to the next is a gap plus one thickness. Size 20 gives a gap of 5
    // and a pitch of 15; at 60 percent the gap would be 3, is raised to 4, and the pitch becomes
    // 10. The lower limit keeps lines of small beams apart.
    const int gap = static_cast<int>(static_cast<float>(GetStaffSize() / 4) * m_sizePercent / 100.0f + 0.5f);
    return std::max(4, gap) + GetBeamThickness();
}

short CScBeam::GetBreakExtensionLenX() const
{
    return static_cast<short>(GetStaffSize() * 4 * m_sizePercent / 100);
}

double CScBeam::GetEndPosY(CScBaseNote* note) const
{
    if (!note)
        return 0.0;
    // GetLinePosY is relative to the note. Adding the note's own position makes the ends of
    // different notes comparable; code that writes an end back subtracts it again.
    return static_cast<double>(note->GetLinePosY()) + note->GetPosY();
}

int CScBeam::GetStemPosX(CScBaseNote* note) const
{
    return note ? note->GetPosX() + note->GetStemPosX() : 0;
}

// Horizontal distance between two stems, also across bars, as positions count from the start of
// their own bar. With a at 100, b at 40 in the next bar, both stems at 10 and a bar width of 500,
// the result is -110 + 500 + 50 = 440. Yields -1 if a note is neither chord nor rest, or if b's
// bar does not follow a's.
int CScBeam::GetStemDistanceX(CScBaseNote* a, CScBaseNote* b)
{
    if (a == b)
        return 0;
    auto usable = [](CScBaseNote* note) {
        return note && (note->IsKindOf(ScKind::kStem) || note->IsKindOf(ScKind::kRest));
    };
    if (!usable(a) || !usable(b))
        return -1;
    int distance = -a->GetPosX() - a->GetStemPosX();
    CScBar* bar = a->GetSuperBar();
    CScBar* target = b->GetSuperBar();
    while (bar && bar != target) {
        distance += bar->GetBarRealWidth();
        CScObject* next = bar->GetNextObject();
        // Other objects may stand between two bars and are skipped.
        while (next && !next->IsKindOf(ScKind::kBar))
            next = next->GetNextObject();
        bar = qobject_cast<CScBar*>(next);
    }
    if (bar != target)
        return -1;
    return distance + b->GetPosX() + b->GetStemPosX();
}

double CScBeam::InterpolateY(int x0, int dx, int x, double y0, double y1)
{
    // The test for dx guards the division when both ends share one position. Otherwise the line is
    // followed in proportion: from -60 to -40 over 200, x = 50 gives -55.
    if (x == x0 || dx == 0)
        return y0;
    return y0 + (y1 - y0) * (x - x0) / dx;
}

// Gives 1 for a stem going up, 2 for one going down and 0 where neither fits, as for a rest.
// Vertical positions grow downwards, so a smaller value lies higher.
int CScBeam::GetBeamSide(CScBaseNote* note) const
{
    if (!note)
        return 1;
    auto* chord = qobject_cast<CScStem*>(note);
    if (!chord)
        return 0;
    const int direction = chord->GetAutoStemType();
    CScNoteHead* last = chord->GetLastNoteHead();
    if (direction == 2 && last && chord->GetLinePosY() < last->GetHeadPosY())
        return 0; // the stem end lies inside the chord
    return direction;
}

int CScBeam::GetBeamPosYAt(CScBaseNote* note) const
{
    if (!note)
        return 0;
    CScBaseNote* first = GetFirstNoteInBeam();
    CScBaseNote* last = GetLastNoteInBeam();
    if (note == first || note == last || !first || !last)
        return note->GetLinePosY();
    // Inner notes do not use their stored stem end but the point on the line between the two outer
    // ends, turned back into a position relative to the note.
    const int width = GetStemDistanceX(first, last);
    const int x = GetStemDistanceX(first, note);
    const double y = InterpolateY(0, width, x, GetFirstEndPosY(), GetLastEndPosY());
    return static_cast<int>(y - note->GetPosY());
}

// Tells how far the stem must run past the main line to reach lines stacked beyond it. With three
// lines on both sides, a pitch of 15 and two lines on the far side, the result is 30, negative for
// an upward stem.
int CScBeam::GetStemEndOffsetY(CScBaseNote* note) const
{
    if (!IsChord(note))
        return 0;
    const int left = note->GetLeftBeamCount();
    const int right = note->GetRightBeamCount();
    const int n = std::max(left, right);
    int side = GetBeamSide(note);
    if (side == 0)
        side = 2;
    const int pitch = GetBeamLinePitch();
    int sum = 0;
    int lastOther = -1;
    // The main line lies at the stem end. A line stacked on the far side of it (away from the heads) needs
    // the stem to reach one pitch farther; the drawing decides that side, so ask it rather than guess from
    // the counts here (a line that runs on to a neighbour lies on the side its two ends agree on).
    for (int i = 1; i < n; ++i) {
        if (GetLineSide(note, static_cast<short>(i)) != side) {
            sum += pitch;
            lastOther = i;
        }
    }
    // The outermost far line exists on one side of the stem only, so half a thickness is added.
    // With counts 1 and 3 and the values above, 30 becomes 35.
    if (lastOther >= 0 && (lastOther >= left || lastOther >= right))
        sum += GetBeamThickness() / 2;
    return side == 1 ? -sum : sum;
}

// ---- layout
// ---------------------------------------------------------------------------------------------------

void CScBeam::UpdateBeamLayout(int direction)
{
    CScBaseNote* first = GetFirstNoteInBeam();
    if (!first || !GetLastNoteInBeam())
        return;
    if (m_bFixedEnds) {
        UpdateInnerStems(true);
        return;
    }
    // A negative direction means "find out". The first chord with an independent stem direction
    // decides for the whole beam, otherwise the default of the first note. A 0 is passed on and
    // lets CalcBeamLayout judge by the heads.
    if (direction < 0) {
        direction = -1;
        for (CScBaseNote* note = first; note; note = GetNextNoteInBeam(note)) {
            auto* chord = qobject_cast<CScStem*>(note);
            if (chord && chord->IsIndependentStemDir()) {
                direction = chord->GetAutoStemType();
                break;
            }
        }
        if (direction < 0)
            direction = first->GetDefaultStemDirection();
    }
    CalcBeamLayout(static_cast<unsigned char>(direction), false);
}

void CScBeam::UpdateLayout(bool byRules)
{
    if (byRules) {
        m_bFixedEnds = false;
        UpdateBeamLayout(-1);
        return;
    }
    if (!GetFirstNoteInBeam() || !GetLastNoteInBeam())
        return;
    // Keeps the outer ends where they are now; later calls of UpdateBeamLayout then refit only the
    // inner stems until a layout by rules clears the flag.
    m_bFixedEnds = true;
    UpdateInnerStems(true);
}

int CScBeam::CalcStemLength(unsigned char maxType, short staffSize, bool ignoreTremoloMarks,
                            CScBaseNote* chord)
{
    // The factor counts half staff sizes: at size 20 and 100 percent, type 5 gives 70, types 6 and
    // 7 give 90 and type 8 gives 110.
    const int e = (maxType == 6 || maxType == 7) ? 9 : maxType == 8 ? 11 : 7;
    const int percent = chord ? chord->GetSizePercent() : 100;
    int length = staffSize * e * percent / 200;
    if (!ignoreTremoloMarks && chord) {
        for (CScObject* sub = chord->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            auto* mark = qobject_cast<CScNoteMarkMsg*>(sub);
            // A mark being deleted still hangs in its chord while the stem is laid out without it.
            if (!mark || mark->IsDeleted() || !mark->IsTremoloStroke())
                continue;
            int g = staffSize * 7 / 2;
            if (mark->GetKind() == 22)
                g += staffSize * 3 / 4;
            else if (mark->GetKind() == 23)
                g += staffSize * 6 / 4;
            // A tremolo stroke can only lengthen the stem. At size 20, kind 22 asks for 70 + 15 =
            // 85 and kind 23 for 100. The first stroke mark found decides.
            length = std::max(length, g * percent / 100);
            break;
        }
    }
    return length;
}

void CScBeam::CalcBeamLayout(unsigned char direction, bool ignoreTremoloMarks)
{
    CScBaseNote* first = GetFirstNoteInBeam();
    CScBaseNote* last = GetLastNoteInBeam();
    if (!first || !last)
        return;
    m_bFixedEnds = false;
    QList<CScBaseNote*> notes;
    for (CScBaseNote* note = first; note; note = GetNextNoteInBeam(note))
        notes.append(note);
    // 1. Remember each chord's side, to move its marks when it changes.
    for (CScBaseNote* note : notes) {
        if (auto* chord = qobject_cast<CScStem*>(note))
            chord->SetFlag(kFlagStemWasUp, chord->GetAutoStemType() == 1, true);
    }
    // 2.
    const int s = GetStaffSize();
    const int thickness = GetBeamThickness();
    int maxType = 0;
    for (CScBaseNote* note : notes)
        maxType = std::max<int>(maxType, note->GetNoteType());
    // 3. The heads farthest from the middle line decide.
    if (direction == 0) {
        // Measures how far the heads reach beyond the middle line, which lies at -2 * s. At size
        // 20, a top head at -70 gives up = 30 and a bottom head at -20 gives down = 20, so the
        // stems go down. A tie also goes down.
        int up = 0;
        int down = 0;
        for (CScBaseNote* note : notes) {
            auto* chord = qobject_cast<CScStem*>(note);
            if (!chord || !chord->GetFirstNoteHead() || !chord->GetLastNoteHead())
                continue;
            up = std::max(up, -2 * s - chord->GetFirstNoteHead()->GetHeadPosY());
            down = std::max(down, chord->GetLastNoteHead()->GetHeadPosY() + 2 * s);
        }
        direction = up >= down ? 2 : 1;
        CScBar* bar = first->GetSuperBar();
        CScStaff* staff = bar ? bar->GetStaff() : nullptr;
        const int type = staff ? staff->GetStaffType() : 0;
        if (type == 2 || type == 3 || type == 7)
            direction = direction == 1 ? 2 : 1;
    }
    // 4. Stems of the shortest value's length; rests get a virtual stem end outside their glyph.
    const int pitch = GetBeamLinePitch();
    for (CScBaseNote* note : notes) {
        if (auto* chord = qobject_cast<CScStem*>(note)) {
            const int length = CalcStemLength(static_cast<unsigned char>(maxType), static_cast<short>(s),
                                              ignoreTremoloMarks, chord);
            chord->SetStemLength(static_cast<short>(length - thickness / 2), direction);
        } else if (note->IsKindOf(ScKind::kRest)) {
            const CMRect rect = note->GetBoundRect();
            const int lines = note->GetNoteType() - 3;
            const int q = thickness + pitch / 2;
            // The room grows with the number of lines: at thickness 10 and pitch 15, a rest of
            // type 5 gets 2 * 17 = 34 beyond its glyph. Step 6 treats this end like a stem's and
            // so pushes the line clear of the rest.
            note->SetStemEndY(direction == 1 ? rect.top() - q * lines : rect.bottom() + q * lines);
        }
    }
    // 5. The slope is held within half a line space; only stems lengthen.
    double y1 = GetFirstEndPosY();
    double y2 = GetLastEndPosY();
    const int delta = static_cast<int>(y1 - y2);
    // The end nearer to the heads is moved outwards. With upward stems ending at -60 and -100 and
    // size 20, the difference of 40 exceeds 10, so the first end goes to -90.
    if (delta > s / 2) {
        if (direction == 1)
            first->SetStemEndY(static_cast<short>(y2 + s / 2 - first->GetPosY()));
        else
            last->SetStemEndY(static_cast<short>(y1 - s / 2 - last->GetPosY()));
    } else if (delta < -s / 2) {
        if (direction == 1)
            last->SetStemEndY(static_cast<short>(y1 + s / 2 - last->GetPosY()));
        else
            first->SetStemEndY(static_cast<short>(y2 - s / 2 - first->GetPosY()));
    }
    // 6. No stem may end short of the main line.
    {
        const int ey1 = static_cast<int>(GetFirstEndPosY());
        const int ey2 = static_cast<int>(GetLastEndPosY());
        const int width = GetStemDistanceX(first, last);
        int shift = 0;
        for (CScBaseNote* note : notes) {
            const int x = GetStemDistanceX(first, note);
            const int line = static_cast<int>(InterpolateY(0, width, x, ey1, ey2));
            const int end = static_cast<int>(GetEndPosY(note));
            // Positive when the line passes on the head side of this note's stem end. For upward
            // stems, a line at -80 and an end at -95 give 15. Moving both outer ends by the
            // largest such value satisfies all notes and keeps the slope.
            const int wrong = direction == 1 ? line - end : end - line;
            shift = std::max(shift, wrong);
        }
        if (shift > 0) {
            const int move = direction == 1 ? -shift : shift;
            first->SetStemEndY(first->GetLinePosY() + move);
            last->SetStemEndY(last->GetLinePosY() + move);
        }
    }
    // 7. The end farther from the heads reaches at least the middle line.
    int shift = 0;
    auto* firstChord = qobject_cast<CScStem*>(first);
    auto* lastChord = qobject_cast<CScStem*>(last);
    if (firstChord && lastChord) {
        y1 = GetFirstEndPosY();
        y2 = GetLastEndPosY();
        const int sideFirst = GetBeamSide(first);
        const int sideLast = GetBeamSide(last);
        // Applies only when both ends lie on the same side; otherwise the shift stays 0. For
        // downward stems ending at -55 and -50 with the middle line at -40, the lower end lacks
        // 10, and both ends move by 10.
        if (sideFirst == 2 && sideLast == 2) {
            CScStem* end = y1 - y2 < 0 ? lastChord : firstChord;
            const int middle = end->GetMiddleLinePosY(2);
            if (end->GetLinePosY() < middle)
                shift = middle - end->GetLinePosY();
        } else if (sideFirst == 1 && sideLast == 1) {
            CScStem* end = y1 - y2 > 0 ? lastChord : firstChord;
            const int middle = end->GetMiddleLinePosY(1);
            if (end->GetLinePosY() > middle)
                shift = middle - end->GetLinePosY();
        }
    }
    first->SetStemEndY(first->GetLinePosY() + shift);
    last->SetStemEndY(last->GetLinePosY() + shift);
    first->UpdateAttachedObjects();
    last->UpdateAttachedObjects();
    // 8.
    UpdateInnerStems(true);
    // 9. A mark placed by its chord's stem side (a staccato opposite the stem) moves with a flipped stem.
    for (CScBaseNote* note : notes) {
        auto* chord = qobject_cast<CScStem*>(note);
        if (chord && chord->GetFlag(kFlagStemWasUp) != (chord->GetAutoStemType() == 1))
            chord->ReinsertNoteMarks(static_cast<unsigned long>(-1));
    }
}

// Puts the inner stem ends on the line between the outer ones, which are read but not moved. With
// update false, attached objects are not adjusted.
void CScBeam::UpdateInnerStems(bool update)
{
    CScBaseNote* first = GetFirstNoteInBeam();
    CScBaseNote* last = GetLastNoteInBeam();
    if (!first || !last)
        return;
    const int width = GetStemDistanceX(first, last);
    const double y1 = GetFirstEndPosY();
    const double y2 = GetLastEndPosY();
    if (update) {
        first->UpdateAttachedObjects();
        last->UpdateAttachedObjects();
    }
    for (CScBaseNote* note = GetNextNoteInBeam(first); note && note != last; note = GetNextNoteInBeam(note)) {
        const int x = GetStemDistanceX(first, note);
        double y = InterpolateY(0, width, x, y1, y2);
        if (auto* chord = qobject_cast<CScStem*>(note)) {
            CScNoteHead* head = chord->GetFirstNoteHead();
            CScNoteHead* lowest = chord->GetLastNoteHead();
            if (head && lowest) {
                const int h = head->GetHeadPosY() + note->GetPosY();
                const int stem = note->GetStemPosX();
                const int left = static_cast<int>(InterpolateY(0, width, x - stem, y1, y2));
                const int right =
                    static_cast<int>(InterpolateY(0, width, x - stem + lowest->CalcHeadSize(), y1, y2));
                // The line is taken at the left and right edge of the first head; opposite signs
                // mean it passes through the head's height in between. With the head at -40,
                // values of -42 and -37 do so.
                if ((left - h < 0 && right - h > 0) || (left - h > 0 && right - h < 0))
                    y = h; // the line crosses the head: the stem stops at it
            }
        }
        note->SetStemEndY(static_cast<int>(y - note->GetPosY()));
        if (update)
            note->UpdateAttachedObjects();
    }
}

// ---- object operations
// ----------------------------------------------------------------------------------------

void CScBeam::CopyBeam(CScBeam* other)
{
    if (!other || other == this)
        return;
    CScObject::CopyBaseData(other);
    // The notes still belong to the other beam, so the copy starts without links. Members are
    // written directly here, while CopyFrom goes through the setters and thus through
    // ChangeMember.
    m_firstNote = nullptr;
    m_lastNote = nullptr;
    m_leftExtensionLenX = other->m_leftExtensionLenX;
    m_rightExtensionLenX = other->m_rightExtensionLenX;
    m_reserved52 = other->m_reserved52;
    m_reserved53 = other->m_reserved53;
    m_sizePercent = other->m_sizePercent;
}

void CScBeam::CopyData(CScObject* other)
{
    CopyBeam(qobject_cast<CScBeam*>(other));
}

void CScBeam::CopyFrom(CScObject* other)
{
    auto* source = qobject_cast<CScBeam*>(other);
    if (!source || source == this)
        return;
    CScObject::CopyFrom(other);
    SetFirstNoteInBeam(nullptr);
    SetLastNoteInBeam(nullptr);
    SetLeftExtensionLenX(source->m_leftExtensionLenX);
    SetRightExtensionLenX(source->m_rightExtensionLenX);
    SetReserved52(source->m_reserved52);
    SetReserved53(source->m_reserved53);
    SetSizePercent(source->m_sizePercent);
}

// Writes the raw value without going through the setters. The pointer must refer to exactly the
// type of the field; for the two notes it points to an object pointer, not to the object.
void CScBeam::SetProperty(int id, const void* value)
{
    switch (id) {
    case kPropLeftExtension:
        m_leftExtensionLenX = *static_cast<const short*>(value);
        return;
    case kPropRightExtension:
        m_rightExtensionLenX = *static_cast<const short*>(value);
        return;
    case kPropReserved52:
        m_reserved52 = *static_cast<const unsigned char*>(value);
        return;
    case kPropReserved53:
        m_reserved53 = *static_cast<const unsigned char*>(value);
        return;
    case kPropFirstNote:
        m_firstNote = *static_cast<CScObject* const*>(value);
        return;
    case kPropLastNote:
        m_lastNote = *static_cast<CScObject* const*>(value);
        return;
    case kPropSizePercent:
        m_sizePercent = *static_cast<const short*>(value);
        return;
    default:
        CScObject::SetProperty(id, value);
    }
}

bool CScBeam::ReadProperty(QIODevice* device, char tag, void* context)
{
    // char may be signed; without the cast a tag above 127 would turn negative and match no case.
    switch (static_cast<unsigned char>(tag)) {
    case kPropLeftExtension:
        return ScStreamReadValue<qint16>(device, &m_leftExtensionLenX);
    case kPropRightExtension:
        return ScStreamReadValue<qint16>(device, &m_rightExtensionLenX);
    case kPropReserved52:
        return ScStreamReadValue<quint8>(device, &m_reserved52);
    case kPropReserved53:
        return ScStreamReadValue<quint8>(device, &m_reserved53);
    case kPropSizePercent:
        return ScStreamReadValue<qint16>(device, &m_sizePercent);
    default:
        return CScObject::ReadProperty(device, tag, context);
    }
}

bool CScBeam::WriteProperties(QIODevice* device, void* context)
{
    using ScTagged::Write;
    // Default values are left out, so reading back relies on the fields starting at 0, and at 100
    // for the size. The first failed write ends the method with false.
    if (m_leftExtensionLenX != 0 && !Write<qint16>(device, kPropLeftExtension, m_leftExtensionLenX))
        return false;
    if (m_rightExtensionLenX != 0 && !Write<qint16>(device, kPropRightExtension, m_rightExtensionLenX))
        return false;
    if (m_reserved52 != 0 && !Write<quint8>(device, kPropReserved52, m_reserved52))
        return false;
    if (m_reserved53 != 0 && !Write<quint8>(device, kPropReserved53, m_reserved53))
        return false;
    if (m_sizePercent != 100 && !Write<qint16>(device, kPropSizePercent, m_sizePercent))
        return false;
    return CScObject::WriteProperties(device, context);
}

bool CScBeam::HasValidLinks()
{
    return m_firstNote && m_lastNote;
}

bool CScBeam::OnDelete(bool invalidate)
{
    // Without this the notes would keep pointing to a deleted beam and hold on to its line counts.
    UnlinkNotes();
    return invalidate;
}
