/*
 * Holds a two-chord tremolo's links, offsets, kind and geometry, and carries them through undo,
 * copying and the stream. AttachToStem finds the partner chord and passes both to AttachToStems,
 * which prepares the chords, stores the links and makes both chords point back here. The first
 * chord supplies the staff size, and with it stroke thickness and gap, and its note type and the
 * flags decide the mode. From these CalcStrokeRects derives the two end rectangles on which the
 * bounding box, the refresh and the hit test rest. The setters record their changes, while
 * SetProperty writes the members directly.
 */
#include "score/connectors/CScTremolo.h"

#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/core/ObjectStream.h"
#include "score/effects/CScTremoloEffect.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelectItem.h"
#include "score/structure/TaggedValue.h"

#include <QIODevice>

namespace {

// The strokes' end at a chord, relative to the chord: the stem end for quarters and shorter, else the right
// edge (atRight) or the left edge of the heads at their middle height, raised by half the strokes' height.
CMPoint ChordStrokePoint(CScStem* chord, int totalHeight, bool atRight)
{
    // Types from 3 up are quarters and shorter, whose strokes hang on the stem; totalHeight and
    // atRight play no part for them.
    if (chord->GetNoteType() >= 3)
        return CMPoint(chord->GetStemPosX(), chord->GetLinePosY());
    int sum = 0;
    int count = 0;
    for (CScNoteHead* head = chord->GetFirstNoteHead(); head; head = head->GetNextNoteHead()) {
        sum += head->GetPosY();
        ++count;
    }
    // Heads at y 8 and 24 average 16; with strokes 32 high the result is 0, so strokes stacked
    // downward from there cover 0 to 32 and stay centred on the heads. The count test keeps a
    // chord without heads from dividing by zero.
    const int y = (count > 0 ? sum / count : 0) - totalHeight / 2;
    CScNoteHead* first = chord->GetFirstNoteHead();
    return CMPoint(atRight && first ? first->CalcHeadSize() : 0, y);
}

} // namespace

CScTremolo::CScTremolo(CScObject* superObject) : CScObject(superObject)
{
    SetObjectKind(ScKind::kTremolo);
    // The initial effect is part of construction, so undo recording is off while it is set; later
    // kinds go through SetTremoloKind.
    SetNoUndoable(true);
    SetEffect(new CScTremoloEffect);
    SetNoUndoable(false);
}

// ---- data
// -----------------------------------------------------------------------------------------------------

CScStem* CScTremolo::GetStartStem() const
{
    // The link is a QPointer and reads null once the chord has been destroyed, so callers test the
    // result each time.
    return qobject_cast<CScStem*>(m_startStem.data());
}

CScStem* CScTremolo::GetLastStem() const
{
    return qobject_cast<CScStem*>(m_lastStem.data());
}

unsigned char CScTremolo::GetTremoloKind() const
{
    const auto* effect = dynamic_cast<const CScTremoloEffect*>(GetEffect());
    // Without a tremolo effect the kind is 0, which still means one stroke.
    return effect ? effect->GetTremoloKind() : 0;
}

void CScTremolo::SetTremoloKind(unsigned char kind)
{
    const auto* effect = dynamic_cast<const CScTremoloEffect*>(GetEffect());
    // An effect of another class gives a null cast and is replaced as well, even when the wanted
    // kind is 0.
    if (effect && effect->GetTremoloKind() == kind)
        return;
    auto* replacement = new CScTremoloEffect;
    replacement->SetTremoloKind(kind);
    SetEffect(replacement);
}

void CScTremolo::SetStartStem(CScStem* stem)
{
    // The record needs the old pointer, so it comes before the assignment. SetProperty takes the
    // value back under the same id as a CScObject pointer, which is why the template type is not
    // CScStem.
    ChangeObject<CScObject*>(this, kPropStartStem, m_startStem.data(), stem);
    m_startStem = stem;
}

void CScTremolo::SetLastStem(CScStem* stem)
{
    ChangeObject<CScObject*>(this, kPropLastStem, m_lastStem.data(), stem);
    m_lastStem = stem;
}

void CScTremolo::SetStartDeltaPosY(int y)
{
    ChangeMember<int>(this, kPropStartDeltaPosY, m_startDeltaPosY, y);
}

void CScTremolo::SetLastDeltaPosY(int y)
{
    ChangeMember<int>(this, kPropLastDeltaPosY, m_lastDeltaPosY, y);
}

void CScTremolo::ResetDeltaPosY()
{
    SetStartDeltaPosY(0);
    SetLastDeltaPosY(0);
}

void CScTremolo::SetDrawStemTail(bool on)
{
    SetFlag(kFlagStemTail, on, true);
}

void CScTremolo::SetLongLineofQuarter(bool on)
{
    SetFlag(kFlagLongLineOfQuarter, on, true);
}

bool CScTremolo::IsStemEndMode() const
{
    CScStem* start = GetStartStem();
    if (!start)
        return false;
    const int type = start->GetNoteType();
    // Type 5 with the stem tail flag clear gives true, with it set false; type 3 depends on the
    // other flag. Eighths (4) and half notes or longer (up to 2) have short strokes whatever the
    // flags say.
    return (type > 4 && !IsDrawStemTail()) || (type == 3 && IsLongLineofQuarter());
}

// ---- geometry
// -------------------------------------------------------------------------------------------------

int CScTremolo::GetStaffSize() const
{
    CScStem* start = GetStartStem();
    return start ? start->GetStaffSize() : 0;
}

int CScTremolo::GetStrokeGap() const
{
    const int t = GetStrokeThickness();
    // With S = 16, T is 8 and the gap is (32 - 8) / 2 - 8 = 4, so strokes repeat every 12 units.
    // Without a first chord S, T and the gap are all 0.
    return (2 * GetStaffSize() - t) / 2 - t;
}

int CScTremolo::GetTotalHeight() const
{
    const int kind = GetTremoloKind();
    // Kind 2 at S = 16 gives 3 * 8 + 2 * 4 = 32.
    return (kind + 1) * GetStrokeThickness() + kind * GetStrokeGap();
}

CMPoint CScTremolo::GetStartPoint() const
{
    CScStem* start = GetStartStem();
    if (!start)
        return CMPoint(0, 0);
    return start->GetAbsolutePos() + ChordStrokePoint(start, GetTotalHeight(), true);
}

CMPoint CScTremolo::GetLastPoint() const
{
    CScStem* last = GetLastStem();
    // The first chord is needed here too, because the total height comes from its staff size.
    if (!last || !GetStartStem())
        return CMPoint(0, 0);
    return last->GetAbsolutePos() + ChordStrokePoint(last, GetTotalHeight(), false);
}

CMPoint CScTremolo::GetPointOnLine(CMPoint p, CMPoint q, int x)
{
    if (x == p.x())
        return CMPoint(x, p.y());
    // From (0, 0) to (100, 20), x = 25 gives 20 * 25 / 100 = 5. Multiplying before dividing keeps
    // the slope from being lost in integer division, and the test for equal x values keeps the
    // divisor from being zero.
    if (q.x() != p.x() && x > p.x() && x <= q.x())
        return CMPoint(x, p.y() + (q.y() - p.y()) * (x - p.x()) / (q.x() - p.x()));
    if (x > q.x())
        return CMPoint(x, q.y());
    return CMPoint(x, p.y());
}

void CScTremolo::CalcStrokeRects(CMRect* first, CMRect* second) const
{
    // When a chord or the first output is missing, both rectangles stay as the caller passed them.
    CScStem* start = GetStartStem();
    if (!first || !start || !GetLastStem())
        return;
    const int s = GetStaffSize();
    const int m = GetStrokeMarginX();
    CMPoint p = GetStartPoint();
    const CMPoint q = GetLastPoint();
    // DrawStrokes moves the start by the same staff size; the two have to agree, or the mouse
    // areas drift away from the strokes.
    if (start->GetNoteType() > 4 && IsDrawStemTail())
        p.rx() += s;
    CMPoint a = p;
    CMPoint b = q;
    // In stem-end mode the rectangles sit on the stem ends themselves, and the stored offsets are
    // kept but not applied.
    if (!IsStemEndMode()) {
        if (s * 3 / 2 < q.x() - p.x()) {
            a = GetPointOnLine(p, q, p.x() + m);
            b = GetPointOnLine(p, q, q.x() - m);
        } else {
            const int middle = (p.x() + q.x()) / 2;
            a = GetPointOnLine(p, q, middle - m);
            b = GetPointOnLine(p, q, middle + m);
        }
        a.ry() += m_startDeltaPosY;
        b.ry() += m_lastDeltaPosY;
    }
    // The rectangles lie where the strokes are drawn: below their ends for stems up and for half notes and
    // longer (strokes centred on the heads), above them otherwise. Half notes with stems down counted as
    // above, so their strokes could not be taken with the mouse.
    int height = GetTotalHeight();
    // A negative height lets the rectangle reach upward from the stroke end, which leaves its
    // edges reversed until NormalizeRect orders them.
    if (!(start->GetAutoStemType() == 1 || start->GetNoteType() <= 2))
        height = -height;
    *first = CMRect(a.x() - 1, a.y(), a.x() + 1, a.y() + height);
    first->NormalizeRect();
    if (second) {
        *second = CMRect(b.x() - 1, b.y(), b.x() + 1, b.y() + height);
        second->NormalizeRect();
    }
}

// ---- linking
// ------------------------------------------------------------------------------------------------------

bool CScTremolo::AttachToStem(CScStem* stem, unsigned char kind)
{
    if (!stem)
        return false;
    // The partner is the next chord of the chord's own voice: the current-voice filter alone lets a
    // two-voice bar, edited with all voices current, join the other voice's chord.
    CScStem* next = stem->GetNextStem(false, true);
    // The search may run out of chords. The tremolo is then linked to its first chord alone, and
    // HasValidLinks answers false.
    while (next && next->GetVoice() != stem->GetVoice())
        next = next->GetNextStem(false, true);
    stem->Invalidate();
    if (next)
        next->Invalidate();
    return AttachToStems(stem, next, kind);
}

bool CScTremolo::AttachToStems(CScStem* start, CScStem* last, unsigned char kind)
{
    for (CScStem* chord : {start, last}) {
        if (!chord)
            continue;
        chord->Invalidate();
        if (chord->GetBeam())
            chord->SetBeamMode(1, false, false);
    }
    // Strokes of a sixteenth or shorter can run from stem end to stem end, so the second chord
    // takes over the first one's direction; opposite stems would put the two ends on different
    // sides of the heads.
    if (start && last && start->GetNoteType() > 4 && start->GetAutoStemType() != last->GetAutoStemType())
        last->SetStemDirection(start->GetAutoStemType(), false);
    // Offsets dragged for an earlier pair of chords do not fit the new one, so linking starts from
    // zero.
    ResetDeltaPosY();
    SetStartStem(start);
    SetLastStem(last);
    for (CScStem* chord : {start, last}) {
        if (chord)
            chord->SetTremolo(this);
    }
    SetTremoloKind(kind);
    for (CScStem* chord : {start, last}) {
        if (chord)
            chord->Invalidate();
    }
    return true;
}

// The result is true only when the mode really went off; switching on answers false in every case,
// and the toggle in SetAttribute builds on that. Only quarters and sixteenths or shorter have a
// flag to change; other notes keep theirs.
bool CScTremolo::SetStemEndMode(bool on)
{
    CScStem* start = GetStartStem();
    CScStem* last = GetLastStem();
    if (!start || !last)
        return false;
    auto invalidateBoth = [start, last] {
        start->Invalidate();
        last->Invalidate();
    };
    const int type = start->GetNoteType();
    if (on) {
        if (type > 4)
            SetDrawStemTail(false);
        else if (type == 3)
            SetLongLineofQuarter(true);
        invalidateBoth();
        return false;
    }
    if (type > 4 && !IsDrawStemTail()) {
        // The strokes lie elsewhere after the switch, so the chords are invalidated before it for
        // the old place and after it for the new one.
        invalidateBoth();
        SetDrawStemTail(true);
        invalidateBoth();
        return true;
    }
    if (type == 3 && IsLongLineofQuarter()) {
        invalidateBoth();
        SetLongLineofQuarter(false);
        invalidateBoth();
        return true;
    }
    return false;
}

CMPoint CScTremolo::ToAnchorRelative(CMPoint point) const
{
    // A page point at x 130 becomes 30 for an anchor chord standing at x 100.
    if (CScObject* anchor = m_anchorStem.data())
        return point - anchor->GetAbsolutePos();
    return point;
}

void CScTremolo::SetAnchorStem(CScStem* stem)
{
    // The anchor is passing state for one drawing and is set without an undo record.
    m_anchorStem = stem;
}

// ---- copying, undo and stream
// ------------------------------------------------------------------------------------

void CScTremolo::CopyTremolo(CScTremolo* other)
{
    if (!other || other == this)
        return;
    CScObject::CopyData(other);
    m_startDeltaPosY = other->m_startDeltaPosY;
    m_lastDeltaPosY = other->m_lastDeltaPosY;
    // The copy must not claim the source's chords, so it has no valid links until it is attached
    // to chords of its own. These members are written directly, unlike in CopyFrom.
    m_startStem = nullptr;
    m_lastStem = nullptr;
}

void CScTremolo::CopyData(CScObject* other)
{
    CopyTremolo(qobject_cast<CScTremolo*>(other));
}

void CScTremolo::CopyFrom(CScObject* other)
{
    auto* source = qobject_cast<CScTremolo*>(other);
    if (!source || source == this)
        return;
    // Recorded, so that taking over another tremolo is one undo step; the copy keeps its own chords.
    CScObject::CopyFrom(other);
    SetStartDeltaPosY(source->m_startDeltaPosY);
    SetLastDeltaPosY(source->m_lastDeltaPosY);
}

void CScTremolo::SetProperty(int id, const void* value)
{
    // The values go straight into the members, since the setters would record a new change while
    // an old one is being applied. value must point to an int for the offsets and to a CScObject
    // pointer for the stems.
    switch (id) {
    case kPropStartDeltaPosY:
        m_startDeltaPosY = *static_cast<const int*>(value);
        return;
    case kPropLastDeltaPosY:
        m_lastDeltaPosY = *static_cast<const int*>(value);
        return;
    case kPropStartStem:
        m_startStem = *static_cast<CScObject* const*>(value);
        return;
    case kPropLastStem:
        m_lastStem = *static_cast<CScObject* const*>(value);
        return;
    default:
        CScObject::SetProperty(id, value);
    }
}

bool CScTremolo::ReadProperty(QIODevice* device, char tag, void* context)
{
    switch (static_cast<unsigned char>(tag)) {
    case kPropStartDeltaPosY:
        return ScStreamReadValue<qint32>(device, &m_startDeltaPosY);
    case kPropLastDeltaPosY:
        return ScStreamReadValue<qint32>(device, &m_lastDeltaPosY);
    case kPropOldKind: {
        // Older streams: eight bytes whose first is the kind.
        char bytes[8] = {};
        // All eight bytes are consumed although only the first counts, so that reading goes on at
        // the next tag.
        if (!ScStreamRead(device, bytes, 8))
            return false;
        SetTremoloKind(static_cast<unsigned char>(bytes[0]));
        return true;
    }
    default:
        return CScObject::ReadProperty(device, tag, context);
    }
}

bool CScTremolo::WriteProperties(QIODevice* device, void* context)
{
    using ScTagged::Write;
    // An offset of 0 is left out and still reads back as 0, the value a new tremolo starts with.
    // The chord links are not written here.
    if (m_startDeltaPosY != 0 && !Write<qint32>(device, kPropStartDeltaPosY, m_startDeltaPosY))
        return false;
    if (m_lastDeltaPosY != 0 && !Write<qint32>(device, kPropLastDeltaPosY, m_lastDeltaPosY))
        return false;
    return CScObject::WriteProperties(device, context);
}

bool CScTremolo::HasValidLinks()
{
    return m_startStem && m_lastStem;
}

bool CScTremolo::OnDelete(bool invalidate)
{
    for (CScStem* stem : {GetStartStem(), GetLastStem()}) {
        if (!stem)
            continue;
        if (invalidate)
            stem->Invalidate();
        // A chord may already belong to another tremolo; without this test, deleting this one
        // would cut that link.
        if (stem->GetTremolo() == this)
            stem->SetTremolo(nullptr);
    }
    return CScObject::OnDelete(invalidate);
}

CMRect CScTremolo::GetBoundRect()
{
    CMRect first;
    CMRect second;
    CalcStrokeRects(&first, &second);
    CMRect rect;
    // The union of the two thin end rectangles covers the strokes between them, slanted ones
    // included.
    rect.UnionRect(&first, &second, false);
    rect.NormalizeRect();
    return rect;
}

void CScTremolo::Invalidate()
{
    // The strokes lie in the chords' absolute frame and the tremolo stands in no bar, so the plain refresh
    // would put them where the pages show nothing of them. The two chords may stand on different pages.
    if (CScScore* score = GetScore(); score && score->IsAbleToRefresh())
        AddRefreshRectThroughNotes(this, GetUpdateRect(), {GetStartStem(), GetLastStem()});
    ResetCachedRect();
}

CMRect CScTremolo::GetUpdateRect()
{
    CMRect rect = GetBoundRect();
    // At S = 16 the rectangle grows by 32 on each side. It follows the present geometry, so a
    // change of position needs a refresh before and after it.
    const int grow = 2 * GetStaffSize();
    rect.InflateRect(grow, grow);
    return rect;
}
