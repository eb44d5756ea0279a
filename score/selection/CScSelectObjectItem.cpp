/*
 * Lets one selected score object stand in the selection by forwarding drawing, mouse events,
 * attributes and range questions to it. Most operations first ask GetLiveObject, so an object
 * taken out of the score drops out without the item being changed. Drawing and mouse handling
 * shift between the pages and the frame the object measures in, which for ties, slurs, beams,
 * tuplets and tremolos is that of their notes. The range methods widen values that the caller
 * passes from item to item, so the starting values matter.
 */
#include "score/selection/CScSelectObjectItem.h"

#include "score/barsymbols/CScGuideMsg.h"
#include "score/barsymbols/CScGuideMsgAlias.h"
#include "score/connectors/CScBaseTieSlur.h"
#include "score/connectors/CScBeam.h"
#include "score/connectors/CScMultiFermata.h"
#include "score/connectors/CScSlur.h"
#include "score/connectors/CScTie.h"
#include "score/connectors/CScTremolo.h"
#include "score/connectors/CScTuplet.h"
#include "score/core/CScTypedChangeAction.h"
#include "score/core/KindCode.h"
#include "score/notemarks/CScNoteMarkMsg.h"
#include "score/notes/CScBaseNote.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPartList.h"
#include "score/root/CScScore.h"
#include "score/services/ScPreferenceStates.h"
#include "score/spanners/CScMultiBarMsg.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"

#include "foundation/containers/CMByteArray.h"
#include "foundation/containers/CMPtrArray.h"
#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMDCState.h"

#include <QPoint>

namespace {

// Requested voice against the object's: the loose match of "first object of a kind".
bool LooseMatch(unsigned char requested, unsigned char own)
{
    // A 0 on either side matches any voice: a request for 2 accepts an object in voice 2 or 0, but
    // not one in voice 1.
    return requested == own || requested == 0 || own == 0;
}

bool IsChordOrRest(CScObject* object)
{
    return object && (object->IsKindOf(ScKind::kStem) || object->IsKindOf(ScKind::kRest));
}

} // namespace

CScSelectObjectItem::CScSelectObjectItem(CScObject* superObject) : CScSelectItem(superObject)
{
    SetObjectKind(ScKind::kSelectObjectItem);
}

void CScSelectObjectItem::SetSelectObject(CScObject* object)
{
    // ChangeObject takes both the old and the new object, so it has to run before the member is
    // overwritten.
    ChangeObject<CScObject*>(this, kPropSelectObject, m_pObject.data(), object);
    m_pObject = object;
}

CScObject* CScSelectObjectItem::GetLiveObject() const
{
    CScObject* object = m_pObject.data();
    // The guarded pointer covers destruction only; an object that still exists but reaches no
    // score is filtered out here.
    return object && object->GetScore() ? object : nullptr;
}

void CScSelectObjectItem::SetProperty(int id, const void* value)
{
    if (id == kPropSelectObject) {
        // The value points to an object pointer. A null value leaves the member as it is, while a
        // pointer to a null object clears it.
        if (value)
            m_pObject = *static_cast<CScObject* const*>(value);
        return;
    }
    CScSelectItem::SetProperty(id, value);
}

void CScSelectObjectItem::SetSelected(bool on)
{
    if (CScObject* object = GetLiveObject())
        object->SetSelected(on);
}

void CScSelectObjectItem::Delete(bool invalidate)
{
    // The selected mark sits on the object, which outlives this item, so it is taken off while the
    // item can still reach the object.
    SetSelected(false);
    CScSelectItem::Delete(invalidate);
}

void CScSelectObjectItem::Invalidate()
{
    if (CScObject* object = GetLiveObject())
        object->Invalidate();
}

void CScSelectObjectItem::Draw(CMDC* dc, CScScore* score)
{
    CScObject* object = GetLiveObject();
    if (!dc || !object || !object->GetSuperObject())
        return;
    // A hidden object is drawn just when the preference shows hidden objects; a hidden system
    // staff below has no such exception.
    if (!object->IsVisible() && !ScPreferenceStates::Get()->GetState_HidenObjectVisible())
        return;
    if (CScObject* systemStaff = object->GetSuperObjectOfKind(ScKind::kSystemStaff)) {
        if (!systemStaff->IsVisible())
            return;
    }
    // A selected chord draws its heads itself.
    if (auto* head = qobject_cast<CScNoteHead*>(object)) {
        // A head without a chord is skipped as well, so what remains is a head picked on its own
        // in an unselected chord.
        CScStem* chord = head->GetSuperStem();
        if (!chord || chord->IsSelected())
            return;
    }
    const bool spanner = qobject_cast<CScMultiBarMsg*>(object) != nullptr;
    CMDCState state(dc);
    // Spanners bypass the page's visibility test and clip, and further down the refresh test too,
    // so they are not cut at the edge of one page.
    if (!spanner) {
        if (CScObject* page = object->GetSuperObjectOfKind(ScKind::kPage)) {
            if (!page->IsVisible())
                return;
            state.SetClipRect(page->GetAbsoluteRect());
        }
    }
    // Curves and connectors have to leave before the general path, which would set the origin to
    // the object's own place instead of that of its notes. They also skip the refresh test made
    // there.
    if (auto* curve = qobject_cast<CScBaseTieSlur*>(object)) {
        DrawCurveAtItsNotes(dc, score, curve);
        return;
    }
    if (DrawConnectorAtItsFirstNote(dc, score, object))
        return;
    const CMPoint origin = GetPositionOnPages(object);
    // Without a score there is no refresh area to ask, so the object is drawn unconditionally.
    if (spanner || !score || score->IsInRefreshRect(object)) {
        const CMPoint old = dc->SetWindowOrg(origin);
        object->Draw(dc, score);
        dc->SetWindowOrg(old);
    }
}

void CScSelectObjectItem::DrawCurveAtItsNotes(CMDC* dc, CScScore* score, CScBaseTieSlur* curve)
{
    // A tie's or slur's points lie in the frame of the notes it joins, not on a page and not about an
    // origin of its own: it is drawn the way its notes draw it, from each note at the note's place on the
    // pages. A curve within one system is drawn once, by its start; one across systems by both of its ends.
    CScObject* ends[2] = {nullptr, nullptr};
    if (auto* slur = qobject_cast<CScSlur*>(curve)) {
        ends[0] = slur->GetStartStem();
        ends[1] = slur->GetEndStem();
    } else if (auto* tie = qobject_cast<CScTie*>(curve)) {
        ends[0] = tie->GetStartNoteHead();
        ends[1] = tie->GetEndNoteHead();
    } else if (auto* fermata = qobject_cast<CScMultiFermata*>(curve)) {
        ends[0] = fermata->GetStartNote();
        ends[1] = fermata->GetEndNote();
    }
    for (int i = 0; i < 2; ++i) {
        // The second end counts only for a curve across systems; within one system it would draw
        // the same curve twice. A missing end is passed over, so a crossing curve without its
        // start still gets its end part.
        if (!ends[i] || (i == 1 && !curve->IsCrossSystem()))
            continue;
        CMPoint origin = GetPositionOnPages(ends[i]);
        // A head draws its ties about its place in the chord, which is not its own stored position.
        if (auto* head = qobject_cast<CScNoteHead*>(ends[i]); head && head->GetSuperStem()) {
            CScStem* chord = head->GetSuperStem();
            // A chord at (100, 50) in the tree and shown at (400, 900), with a head viewed at
            // (104, 62), gives the origin (404, 912).
            origin = GetPositionOnPages(chord) + (head->GetViewPos() - chord->GetAbsolutePos());
        }
        const CMPoint old = dc->SetWindowOrg(origin);
        // The anchor is switched to this end before drawing, and the last argument tells the start
        // (true) from the end (false).
        curve->SetAnchorObject(ends[i]);
        curve->DrawAtAnchor(dc, score, i == 0);
        dc->SetWindowOrg(old);
    }
}

bool CScSelectObjectItem::DrawConnectorAtItsFirstNote(CMDC* dc, CScScore* score, CScObject* object)
{
    // A tuplet's and a tremolo's points lie in the frame of their notes, as a curve's do: they are drawn the
    // way their first note draws them, from that note's place on the pages.
    if (auto* tuplet = qobject_cast<CScTuplet*>(object)) {
        CScBaseNote* first = tuplet->GetFirstNote();
        // True means handled, not drawn: without a first note nothing can be placed, and the
        // answer keeps Draw from going on to its general path.
        if (!first)
            return true;
        const CMPoint old = dc->SetWindowOrg(GetPositionOnPages(first));
        tuplet->SetAnchorObject(first);
        tuplet->DrawTuplet(dc, score);
        // The anchor is set for this one drawing and cleared again, so that later use of the
        // tuplet does not find a note left over from the selection. The tremolo below follows the
        // same order.
        tuplet->SetAnchorObject(nullptr);
        dc->SetWindowOrg(old);
        return true;
    }
    if (auto* tremolo = qobject_cast<CScTremolo*>(object)) {
        CScStem* first = tremolo->GetStartStem();
        if (!first)
            return true;
        const CMPoint old = dc->SetWindowOrg(GetPositionOnPages(first));
        tremolo->SetAnchorStem(first);
        tremolo->DrawStrokes(dc, score);
        tremolo->SetAnchorStem(nullptr);
        dc->SetWindowOrg(old);
        return true;
    }
    // False sends Draw on to its general path; a beam ends up there too, since it is not handled
    // here.
    return false;
}

// Shared route of the cursor and mouse methods: checks the object, optionally its page, converts
// the point and runs the caller's operation on the object. False means that nothing was passed on
// or that the object declined.
template <typename Call> bool CScSelectObjectItem::PassMouse(QPoint* point, bool pageTest, Call call)
{
    CScObject* object = GetLiveObject();
    if (!object || !point)
        return false;
    if (pageTest) {
        // An object that stands on no page passes this test, as there is no page area to hold the
        // point against.
        if (CScObject* page = object->GetSuperObjectOfKind(ScKind::kPage)) {
            if (!page->IsVisible() || !page->GetAbsoluteRect().PtInRect(CMPoint(point->x(), point->y())))
                return false;
        }
    }
    const CMPoint origin = GetMouseFrameOnPages(object);
    // A pointer at (430, 910) with the frame's origin at (400, 900) becomes (30, 10). The object
    // gets this local copy, so the caller's point stays in page coordinates for the next item.
    QPoint local(point->x() - origin.x(), point->y() - origin.y());
    return call(object, &local);
}

bool CScSelectObjectItem::SetMouseCursor(CMDC* dc, QPoint* point, int modifiers)
{
    return PassMouse(point, true, [&](CScObject* o, QPoint* p) { return o->SetMouseCursor(dc, p, modifiers); });
}

bool CScSelectObjectItem::MouseDown(CMDC* dc, QPoint* point, int modifiers)
{
    return PassMouse(point, true, [&](CScObject* o, QPoint* p) { return o->MouseDown(dc, p, modifiers); });
}

bool CScSelectObjectItem::MouseUp(CMDC* dc, QPoint* point, int modifiers)
{
    // Release and move skip the page test, so a drag begun on the object's page still reaches the
    // object once the pointer has left that page.
    return PassMouse(point, false, [&](CScObject* o, QPoint* p) { return o->MouseUp(dc, p, modifiers); });
}

bool CScSelectObjectItem::MouseMove(CMDC* dc, QPoint* point, int modifiers)
{
    return PassMouse(point, false, [&](CScObject* o, QPoint* p) { return o->MouseMove(dc, p, modifiers); });
}

bool CScSelectObjectItem::MouseDoubleClick(CMDC* dc, QPoint* point, int modifiers)
{
    return PassMouse(point, false,
                     [&](CScObject* o, QPoint* p) { return o->MouseDoubleClick(dc, p, modifiers); });
}

int CScSelectObjectItem::SetAttribute(int code, int value, void* data)
{
    CScObject* object = GetLiveObject();
    if (!object)
        return 0;
    const unsigned char own = object->GetVoice();
    // The value is read as a voice here: -1 and 0 address any voice, and an object in voice 0
    // accepts any value. With value 2, an object in voice 1 is refused unless the test below
    // admits it.
    bool match = value == -1 || value == 0 || own == 0 || value == own;
    if (!match && IsChordOrRest(object)) {
        // A chord or rest may count as a member of a voice other than the one GetVoice names, so
        // it is asked before being refused.
        if (auto* note = qobject_cast<CScBaseNote*>(object))
            match = note->IsVoiceMember(value);
    }
    return match ? object->SetAttribute(code, value, data) : 0;
}

void CScSelectObjectItem::DoCommand(CScObject* select, int code, int kind)
{
    if (CScObject* object = m_pObject.data())
        object->DoCommand(select, code, kind);
}

void CScSelectObjectItem::RelayoutNoteMarks(unsigned char voice)
{
    auto* chord = qobject_cast<CScStem*>(GetLiveObject());
    // The argument has every bit set, whatever the width of unsigned long. Objects that are not
    // chords are passed over by the cast.
    if (chord && (voice == 0 || voice == chord->GetVoice()))
        chord->ReinsertNoteMarks(static_cast<unsigned long>(-1));
}

CScObject* CScSelectObjectItem::GetFirstSelectedSubject()
{
    return GetLiveObject();
}

CScObject* CScSelectObjectItem::GetFirstSelectedObject(int kind, unsigned char voice)
{
    CScObject* object = GetLiveObject();
    if (!object)
        return nullptr;
    // The search goes from the object itself to a chord's direct sub-objects and then to the
    // symbol behind an alias. A voice mismatch on the object does not end it; the later steps are
    // still tried.
    if (object->IsKindOf(kind)) {
        unsigned char own = object->GetVoice();
        // A tuplet is in the voice of its first note.
        if (kind == ScKind::kTuplet) {
            auto* tuplet = qobject_cast<CScTuplet*>(object);
            if (CScBaseNote* first = tuplet ? tuplet->GetFirstNote() : nullptr)
                own = first->GetVoice();
        }
        if (LooseMatch(voice, own))
            return object;
    }
    if (auto* chord = qobject_cast<CScStem*>(object)) {
        // The first match in sibling order wins, and the search does not go below the chord's
        // direct children.
        for (CScObject* sub = chord->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            if (sub->IsKindOf(kind) && LooseMatch(voice, sub->GetVoice()))
                return sub;
        }
    }
    if (auto* alias = qobject_cast<CScGuideMsgAlias*>(object)) {
        CScGuideMsg* symbol = alias->GetOriginalMsg();
        // The symbol is matched by kind alone; the requested voice plays no part for an alias.
        if (symbol && symbol->IsKindOf(kind))
            return symbol;
    }
    return nullptr;
}

CScObject* CScSelectObjectItem::GetFirstObjectNotOfKind(int kind, unsigned char voice)
{
    CScObject* object = GetLiveObject();
    if (!object)
        return nullptr;
    // An alias is judged by its symbol's kind, without regard to voice. One whose symbol is gone
    // answers null, as if nothing stood out.
    if (auto* alias = qobject_cast<CScGuideMsgAlias*>(object)) {
        CScGuideMsg* symbol = alias->GetOriginalMsg();
        return symbol && !symbol->IsKindOf(kind) ? symbol : nullptr;
    }
    const unsigned char own = object->GetVoice();
    // Voice 0 on either side never counts as different. Asked for kind K in voice 2, an object of
    // kind K in voice 1 is still returned, because its voice differs.
    const bool otherVoice = voice != own && voice != 0 && own != 0;
    return !object->IsKindOf(kind) || otherVoice ? object : nullptr;
}

bool CScSelectObjectItem::IsNoteMarksOfKinds(CMByteArray* kinds)
{
    auto* mark = qobject_cast<CScNoteMarkMsg*>(GetLiveObject());
    if (!kinds || !mark || !mark->IsKindOf(ScKind::kNoteMark))
        return false;
    for (int i = 0; i < kinds->size(); ++i) {
        // The cast keeps a list byte such as 200 from being compared as -56 where char is signed.
        // An empty list matches nothing and ends in false.
        if (static_cast<unsigned char>(kinds->at(i)) == mark->GetKind())
            return true;
    }
    return false;
}

CScObject* CScSelectObjectItem::GetFirstUnbeamedChord(unsigned char voice)
{
    auto* chord = qobject_cast<CScStem*>(GetLiveObject());
    if (!chord || !chord->IsKindOf(ScKind::kStem))
        return nullptr;
    if (voice != 0 && voice != chord->GetVoice())
        return nullptr;
    // Null covers both no chord and a chord already in a beam, so a caller cannot tell the two
    // apart.
    return chord->GetBeam() ? nullptr : chord;
}

CScPartList* CScSelectObjectItem::GetSelectRange(int* startBar, int* endBar, int* startTime, int* endTime,
                                                 char* hasNotes)
{
    CScObject* object = GetLiveObject();
    if (!object || object->IsPageAnchored())
        return nullptr;
    // This is set before the bar is looked up, so a note can be reported even when the answer
    // below is null.
    if (hasNotes && IsChordOrRest(object))
        *hasNotes = 1;
    // A beam or tuplet is placed by its first note alone, so its later notes do not widen the
    // range.
    CScObject* anchor = object;
    if (auto* beam = qobject_cast<CScBeam*>(object))
        anchor = beam->GetFirstNoteInBeam();
    else if (auto* tuplet = qobject_cast<CScTuplet*>(object))
        anchor = tuplet->GetFirstNote();
    if (!anchor)
        return nullptr;
    auto* bar = qobject_cast<CScBar*>(anchor->GetSuperObjectOfKind(ScKind::kBar));
    CScObject* system = bar ? bar->GetSuperObjectOfKind(ScKind::kSystem) : nullptr;
    if (!bar || !system)
        return nullptr;
    auto* partList = qobject_cast<CScPartList*>(bar->GetSuperObjectOfKind(ScKind::kPartList));
    const int n = bar->GetColumnBarNo();
    const int t = anchor->GetTimePosition();
    if (startBar) {
        // An earlier bar replaces the time outright; ticks are compared only within the same bar.
        // From bar 5 tick 480, an object at bar 3 tick 960 gives 3 and 960, and a further one at
        // bar 3 tick 240 lowers the tick to 240.
        if (*startBar == -1 || n < *startBar) {
            *startBar = n;
            if (startTime)
                *startTime = t;
        } else if (n == *startBar && startTime) {
            *startTime = std::min(*startTime, t);
        }
    }
    // The end time has meaning only beside an end bar, so without endBar it is left alone.
    if (!endBar)
        return partList;
    // Mirror of the start: a later bar brings its own tick, and within the same bar the larger
    // tick wins. The tick is the object's start position; its duration is not added.
    if (*endBar == -1 || *endBar < n) {
        *endBar = n;
        if (endTime)
            *endTime = t;
    } else if (n == *endBar && endTime) {
        *endTime = std::max(*endTime, t);
    }
    return partList;
}

void CScSelectObjectItem::GetStaffRange(int* first, int* last)
{
    CScObject* object = GetLiveObject();
    if (!object || object->IsPageAnchored())
        return;
    auto* staff = qobject_cast<CScStaff*>(object->GetSuperObjectOfKind(ScKind::kStaff));
    if (!staff)
        return;
    const int n = staff->GetStaffNo();
    // A -1 is replaced rather than compared, since no staff number is lower and first would
    // otherwise never move.
    if (first && (*first == -1 || *first > n))
        *first = n;
    if (last && (*last == -1 || *last < n))
        *last = n;
}

void CScSelectObjectItem::GetPageRange(int* first, int* last)
{
    CScObject* object = GetLiveObject();
    auto* page = object ? qobject_cast<CScPage*>(object->GetSuperObjectOfKind(ScKind::kPage)) : nullptr;
    if (!page)
        return;
    const int n = page->GetPageNo();
    // Here -1 gets no special treatment: first has to come in high and last low. With first at
    // 1000 and last at -1, an object on page 4 makes both 4, whereas a first of -1 would stay -1.
    if (first)
        *first = std::min(*first, n);
    if (last)
        *last = std::max(*last, n);
}

void CScSelectObjectItem::CollectBars(CMPtrArray* bars)
{
    CScObject* object = GetLiveObject();
    CScObject* bar = object ? object->GetSuperObjectOfKind(ScKind::kBar) : nullptr;
    // Several selected objects may share a bar, so the array is searched first and the bar is
    // added once.
    if (bars && bar && bars->Find(bar) < 0)
        bars->Add(bar);
}
