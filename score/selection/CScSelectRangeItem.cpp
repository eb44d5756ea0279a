/*
 * Turns a staff and two bar numbers into bars and hands the selection's operations on to them. The
 * item keeps no bar pointers: each call looks its bars up anew from the staff, and without a staff
 * the walks are empty. Marking, refreshing, attributes and commands follow the chain of bars,
 * while the searches by kind and the collecting of bars go by number, so a range with an open end
 * yields nothing there. Mouse events share one helper that walks backwards and converts the point
 * for each bar.
 */
#include "score/selection/CScSelectRangeItem.h"

#include "score/barsymbols/CScGuideMsg.h"
#include "score/barsymbols/CScGuideMsgAlias.h"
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
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"

#include "foundation/containers/CMByteArray.h"
#include "foundation/containers/CMPtrArray.h"
#include "foundation/core/CMColorRef.h"
#include "foundation/draw/CMDC.h"
#include "foundation/draw/CMDCState.h"
#include "foundation/draw/CMPen.h"

#include <QPoint>

namespace {

constexpr int kAttributeNoteDynamic = MakeActionCode("Mnmd");
constexpr int kAttributeArpeggio = MakeActionCode("Mkap");

// Voice 0 on either side fits every voice: a request for 2 accepts an object of voice 2 or 0 but
// not one of voice 1, and a request for 0 accepts all.
bool LooseMatch(unsigned char requested, unsigned char own)
{
    return requested == own || requested == 0 || own == 0;
}

// A bar is shown when its system staff and that staff's page are visible.
bool IsBarShown(CScBar* bar)
{
    CScSystemStaff* systemStaff = bar ? bar->GetSuperSystemStaff() : nullptr;
    if (!systemStaff || !systemStaff->IsVisible())
        return false;
    CScObject* page = systemStaff->GetSuperObjectOfKind(ScKind::kPage);
    return page && page->IsVisible();
}

} // namespace

CScSelectRangeItem::CScSelectRangeItem(CScObject* superObject) : CScSelectItem(superObject)
{
    SetObjectKind(ScKind::kSelectRangeItem);
}

void CScSelectRangeItem::SetStaff(CScObject* staff)
{
    // Anything that is not a staff, null included, leaves the item without one; BarAt then answers
    // null.
    m_pStaff = qobject_cast<CScStaff*>(staff);
}

void CScSelectRangeItem::SetStartBarNo(short bar)
{
    // The old value is read from the member here, so this call has to stand before the assignment.
    // The other way round, old and new value would be the same.
    ChangeObject<short>(this, kPropStartBarNo, m_nStartBarNo, bar);
    m_nStartBarNo = bar;
}

void CScSelectRangeItem::SetEndBarNo(short bar)
{
    ChangeObject<short>(this, kPropEndBarNo, m_nEndBarNo, bar);
    m_nEndBarNo = bar;
}

void CScSelectRangeItem::SetProperty(int id, const void* value)
{
    // Writes the members directly instead of through the setters, so a value put in by property id
    // is not recorded as a new change. A null value leaves the number as it is and still does not
    // reach the base class.
    if (id == kPropStartBarNo || id == kPropEndBarNo) {
        if (value)
            (id == kPropStartBarNo ? m_nStartBarNo : m_nEndBarNo) = *static_cast<const short*>(value);
        return;
    }
    CScSelectItem::SetProperty(id, value);
}

CScBar* CScSelectRangeItem::BarAt(int number) const
{
    // The check for negative numbers turns the open end -1 into "no bar" before the staff is
    // asked.
    return m_pStaff && number >= 0 ? m_pStaff->GetBarAt(number) : nullptr;
}

QVector<CScBar*> CScSelectRangeItem::ForwardBars() const
{
    QVector<CScBar*> bars;
    // With start 3 and end 5 this gives bars 3, 4 and 5; with end -1 it runs until GetNextBar has
    // no more. The end is tested after the append, so the start bar is in the list whenever it
    // exists. The callers loop over this finished list, not over the chain itself.
    for (CScBar* bar = BarAt(m_nStartBarNo); bar; bar = bar->GetNextBar()) {
        bars.append(bar);
        if (m_nEndBarNo != -1 && bar->GetBarNo() >= m_nEndBarNo)
            break;
    }
    return bars;
}

QVector<CScBar*> CScSelectRangeItem::CountedBars() const
{
    QVector<CScBar*> bars;
    // Start 2 and end 4 without a bar 3 give bars 2 and 4; start 0 and end -1 give an empty list,
    // as the loop is never entered. The counter is an int, so it can step past the largest short
    // and the loop still ends.
    for (int i = m_nStartBarNo; i <= m_nEndBarNo; ++i) {
        if (CScBar* bar = BarAt(i))
            bars.append(bar);
    }
    return bars;
}

void CScSelectRangeItem::SetSelected(bool on)
{
    // The mark lies on the bars, and they are found by the present staff and bar numbers. To
    // unmark a range that is about to change, call this before the numbers are set.
    for (CScBar* bar : ForwardBars())
        bar->SetSelected(on);
}

void CScSelectRangeItem::Delete(bool invalidate)
{
    // Comes before the base class deletes the item, while the staff and bar numbers still lead to
    // the marked bars.
    SetSelected(false);
    CScSelectItem::Delete(invalidate);
}

void CScSelectRangeItem::Invalidate()
{
    for (CScBar* bar : ForwardBars()) {
        CScSystemStaff* systemStaff = bar->GetSuperSystemStaff();
        if (!systemStaff || !systemStaff->IsVisible())
            continue;
        bar->Invalidate();
        // The frame stands outside the bars by its margin and half its pen: a new or grown range drawn only
        // over its bars would be shown without it.
        CScScore* score = bar->GetScore();
        if (score && score->IsAbleToRefresh()) {
            CMRect frame = GetRectOnPages(bar);
            // Grows the bar's box by 16 + 8 = 24 units on each side. The frame needs 16 for its
            // margin and 4 for the outer half of its pen, so 4 are to spare.
            frame.InflateRect(kFrameMargin + kFrameWidth, kFrameMargin + kFrameWidth);
            score->AddRefreshRect(frame);
        }
    }
}

// Draws in two passes, the bars' selected contents first and the frames after them, so that a
// frame lies over the bars. The refresh rectangle limits only the first pass.
void CScSelectRangeItem::Draw(CMDC* dc, CScScore* score)
{
    if (!dc)
        return;
    for (CScBar* bar : ForwardBars()) {
        if (!IsBarShown(bar))
            continue;
        if (score && !score->IsInRefreshRect(bar))
            continue;
        // Neither pointer needs a check here: IsBarShown has just found both the system staff and
        // its page.
        CScObject* page = bar->GetSuperSystemStaff()->GetSuperObjectOfKind(ScKind::kPage);
        CMDCState state(dc);
        state.SetClipRect(page->GetAbsoluteRect());
        // The origin moves to the bar, so DrawSelected can draw in the bar's own frame. It is put
        // back before the next bar, which sets its own.
        const CMPoint old = dc->SetWindowOrg(bar->GetPositionOnPages());
        bar->DrawSelected(dc, score);
        dc->SetWindowOrg(old);
    }

    // The frames, one per run of bars in one system staff.
    const CMPen pen(0, kFrameWidth, CMColorRef(28, 100, 224));
    CMDCState penState(dc);
    dc->SelectPen(&pen);
    dc->SelectBrush(nullptr);
    // k is the first bar of a run and i grows to the last one in the same system staff. For bars 2
    // to 9 with a system end after bar 5, the first round frames 2 to 5, then k becomes 6 and the
    // second frames 6 to 9. If the staff ends before the range does, BarAt(k) finds no bar and the
    // loop stops.
    for (int k = m_nStartBarNo;;) {
        CScBar* first = BarAt(k);
        if (!first)
            break;
        int i = k;
        while (i < m_nEndBarNo) {
            CScBar* next = BarAt(i + 1);
            if (!next || next->GetSuperSystemStaff() != first->GetSuperSystemStaff())
                break;
            ++i;
        }
        CScBar* last = BarAt(i);
        CScSystemStaff* systemStaff = first->GetSuperSystemStaff();
        CScObject* page = systemStaff ? systemStaff->GetSuperObjectOfKind(ScKind::kPage) : nullptr;
        // A run on a hidden page or staff gets no frame, but the loop still goes on to the runs
        // after it.
        if (systemStaff && page && last && page->IsVisible() && systemStaff->IsVisible()) {
            CMRect frame = GetRectOnPages(first);
            // Left, top and bottom come from the first bar of the run; only the right edge is
            // taken from the last, so one rectangle spans all bars between.
            frame.setRight(GetRectOnPages(last).right());
            frame.InflateRect(kFrameMargin, kFrameMargin);
            CMDCState clip(dc);
            clip.SetClipRect(page->GetAbsoluteRect());
            dc->FrameRect(frame);
        }
        if (i >= m_nEndBarNo)
            break;
        k = i + 1;
    }
}

// The first bar whose call returns true ends the walk, and the bars before it in the staff never
// see the event. Without a point, or with an open end, no bar is asked.
template <typename Call> bool CScSelectRangeItem::PassMouse(QPoint* point, Call call)
{
    if (!point || m_nEndBarNo == -1)
        return false;
    CScBar* stop = BarAt(m_nStartBarNo);
    for (CScBar* bar = BarAt(m_nEndBarNo); bar; bar = bar->GetPrevBar()) {
        if (IsBarShown(bar)) {
            const CMPoint origin = bar->GetPositionOnPages();
            // A new point for each bar, so what a call does to it reaches neither the next bar nor
            // the caller. With the pointer at (500, 300) and the bar at (420, 280), the bar is
            // asked about (80, 20).
            QPoint local(point->x() - origin.x(), point->y() - origin.y());
            if (call(bar, &local))
                return true;
        }
        // Compared after the bar was asked, so the first bar of the range gets its turn too, and a
        // hidden one still ends the walk.
        if (bar == stop)
            break;
    }
    return false;
}

bool CScSelectRangeItem::SetMouseCursor(CMDC* dc, QPoint* point, int modifiers)
{
    return PassMouse(point, [&](CScBar* b, QPoint* p) { return b->SetMouseCursor(dc, p, modifiers); });
}

bool CScSelectRangeItem::MouseDown(CMDC* dc, QPoint* point, int modifiers)
{
    return PassMouse(point, [&](CScBar* b, QPoint* p) { return b->MouseDown(dc, p, modifiers); });
}

bool CScSelectRangeItem::MouseUp(CMDC* dc, QPoint* point, int modifiers)
{
    return PassMouse(point, [&](CScBar* b, QPoint* p) { return b->MouseUp(dc, p, modifiers); });
}

bool CScSelectRangeItem::MouseMove(CMDC* dc, QPoint* point, int modifiers)
{
    return PassMouse(point, [&](CScBar* b, QPoint* p) { return b->MouseMove(dc, p, modifiers); });
}

bool CScSelectRangeItem::MouseDoubleClick(CMDC* dc, QPoint* point, int modifiers)
{
    return PassMouse(point, [&](CScBar* b, QPoint* p) { return b->MouseDoubleClick(dc, p, modifiers); });
}

int CScSelectRangeItem::SetAttribute(int code, int value, void* data)
{
    const bool chordMark = code == kAttributeNoteDynamic || code == kAttributeArpeggio;
    for (CScBar* bar : ForwardBars()) {
        // An answer of 1 ends the walk at once, and the later bars do not get the attribute. Other
        // answers are dropped, and the caller receives 0.
        if (bar->SetAttribute(code, value, data) == 1)
            return 1;
        if (!chordMark)
            continue;
        // The mark that keeps a chord with several selected heads from taking the attribute twice.
        for (CScObject* sub = bar->FindSubObject(ScKind::kStem); sub; sub = sub->GetNextObjectOfKind(ScKind::kStem))
            sub->SetFlag(CScStem::kFlagCommandApplied, false, false);
    }
    return 0;
}

// Beams, tuplets, tremolos, slurs, shared fermatas and ties are reached through the notes they
// belong to, besides the bar's own objects. One that joins several notes gets the command once for
// each of them in the range: a beam over four chords, up to four times.
void CScSelectRangeItem::DoCommand(CScObject* select, int code, int kind)
{
    for (CScBar* bar : ForwardBars()) {
        for (CScObject* sub = bar->GetFirstSubObject(); sub;) {
            // The command may move or delete what it reaches.
            CScObject* next = sub->GetNextObject();
            sub->DoCommand(select, code, kind);
            auto* note = qobject_cast<CScBaseNote*>(sub);
            if (note && (sub->IsKindOf(ScKind::kStem) || sub->IsKindOf(ScKind::kRest))) {
                if (CScBeam* beam = note->GetBeam())
                    beam->DoCommand(select, code, kind);
                for (int i = 0; i < note->GetTupletCount(); ++i) {
                    if (CScTuplet* tuplet = note->GetTuplet(static_cast<short>(i)))
                        tuplet->DoCommand(select, code, kind);
                }
                if (auto* chord = qobject_cast<CScStem*>(sub)) {
                    if (CScTremolo* tremolo = chord->GetTremolo())
                        tremolo->DoCommand(select, code, kind);
                    for (int i = 0; i < chord->GetSlurCount(); ++i) {
                        if (CScSlur* slur = chord->GetSlur(static_cast<short>(i)))
                            slur->DoCommand(select, code, kind);
                    }
                }
                if (CScMultiFermata* fermata = note->GetMultiFermata())
                    fermata->DoCommand(select, code, kind);
                // Ties belong to the single heads, not to the chord, so they take a walk of their
                // own over the heads.
                if (auto* chord = qobject_cast<CScStem*>(sub)) {
                    for (CScNoteHead* head = chord->GetFirstNoteHead(); head; head = head->GetNextNoteHead()) {
                        for (int i = 0; i < head->GetTieCount(); ++i) {
                            if (CScTie* tie = head->GetTie(static_cast<short>(i)))
                                tie->DoCommand(select, code, kind);
                        }
                    }
                }
            }
            sub = next;
        }
    }
}

void CScSelectRangeItem::RelayoutNoteMarks(unsigned char voice)
{
    for (CScBar* bar : ForwardBars())
        bar->RelayoutNoteMarks(voice);
}

CScObject* CScSelectRangeItem::GetFirstSelectedSubject()
{
    if (!m_pStaff)
        return nullptr;
    for (CScBar* bar : ForwardBars()) {
        // Empty bars are passed over; the answer is the first object of the range whatever its
        // kind, or null when no bar holds one.
        if (CScObject* first = bar->GetFirstSubObject())
            return first;
    }
    return nullptr;
}

CScObject* CScSelectRangeItem::GetFirstSelectedObject(int kind, unsigned char voice)
{
    if (!m_pStaff)
        return nullptr;
    for (CScBar* bar : CountedBars()) {
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            // Tuplets are looked for through the notes, and only a note's first tuplet is
            // considered. The voice compared is the note's, not the tuplet's.
            if (kind == ScKind::kTuplet) {
                auto* note = qobject_cast<CScBaseNote*>(sub);
                if (note && LooseMatch(voice, note->GetVoice()) && note->GetTupletCount() > 0) {
                    if (CScTuplet* tuplet = note->GetTuplet(0))
                        return tuplet;
                }
                continue;
            }
            // An alias answers with the symbol it refers to. Kind and voice are tested on that
            // symbol, so the alias itself is never returned.
            if (auto* alias = qobject_cast<CScGuideMsgAlias*>(sub)) {
                CScGuideMsg* symbol = alias->GetOriginalMsg();
                if (symbol && symbol->IsKindOf(kind) && LooseMatch(voice, symbol->GetVoice()))
                    return symbol;
                continue;
            }
            if (sub->IsKindOf(kind) && LooseMatch(voice, sub->GetVoice()))
                return sub;
        }
    }
    return nullptr;
}

CScObject* CScSelectRangeItem::GetFirstObjectNotOfKind(int kind, unsigned char voice)
{
    if (!m_pStaff)
        return nullptr;
    for (CScBar* bar : CountedBars()) {
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            // For an alias only the kind of its symbol counts; the voice is not compared.
            if (auto* alias = qobject_cast<CScGuideMsgAlias*>(sub)) {
                CScGuideMsg* symbol = alias->GetOriginalMsg();
                if (symbol && !symbol->IsKindOf(kind))
                    return symbol;
                continue;
            }
            const unsigned char own = sub->GetVoice();
            // Asked for rests of voice 2, this returns a rest of voice 1 or any chord, but passes
            // over rests of voice 2 or 0. Null therefore means that nothing in the walked bars
            // differs.
            if (!sub->IsKindOf(kind) || (voice != 0 && own != 0 && voice != own))
                return sub;
        }
    }
    return nullptr;
}

// One object that is no note mark, or a mark of a kind not listed, makes the answer false. A range
// without a staff or without objects answers true, since nothing speaks against it; a missing list
// answers false.
bool CScSelectRangeItem::IsNoteMarksOfKinds(CMByteArray* kinds)
{
    if (!kinds)
        return false;
    if (!m_pStaff)
        return true;
    for (CScBar* bar : CountedBars()) {
        for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
            auto* mark = qobject_cast<CScNoteMarkMsg*>(sub);
            if (!mark || !sub->IsKindOf(ScKind::kNoteMark) || !kinds->contains(static_cast<char>(mark->GetKind())))
                return false;
        }
    }
    return true;
}

CScObject* CScSelectRangeItem::GetFirstUnbeamedChord(unsigned char voice)
{
    if (!m_pStaff)
        return nullptr;
    for (CScBar* bar : ForwardBars()) {
        for (CScObject* sub = bar->FindSubObject(ScKind::kStem); sub; sub = sub->GetNextObjectOfKind(ScKind::kStem)) {
            auto* chord = qobject_cast<CScStem*>(sub);
            // The voice is matched strictly here, unlike in LooseMatch: a chord of voice 0 is
            // found only by a request for 0, which takes every voice.
            if (chord && (voice == 0 || chord->GetVoice() == voice) && !chord->GetBeam())
                return chord;
        }
    }
    return nullptr;
}

// Each output is optional, and without a staff none is written. The range has no times of its own,
// so they are 0 and -1 in every case. The last parameter is left untouched.
CScPartList* CScSelectRangeItem::GetSelectRange(int* startBar, int* endBar, int* startTime, int* endTime, char*)
{
    if (!m_pStaff)
        return nullptr;
    if (startBar)
        *startBar = m_nStartBarNo;
    if (endBar)
        *endBar = m_nEndBarNo == -1 ? m_pStaff->GetBarCount() - 1 : m_nEndBarNo;
    if (startTime)
        *startTime = 0;
    if (endTime)
        *endTime = -1;
    return qobject_cast<CScPartList*>(m_pStaff->GetSuperObjectOfKind(ScKind::kPartList));
}

// Widens the caller's range instead of replacing it, with -1 standing for "not set yet". Starting
// from -1 and -1, staff 4 gives 4 to 4, and staff 2 after it gives 2 to 4.
void CScSelectRangeItem::GetStaffRange(int* first, int* last)
{
    if (!m_pStaff)
        return;
    const int n = m_pStaff->GetStaffNo();
    if (first && (*first == -1 || *first >= n))
        *first = n;
    if (last && (*last == -1 || *last <= n))
        *last = n;
}

void CScSelectRangeItem::GetPageRange(int* first, int* last)
{
    auto pageNo = [](CScBar* bar) {
        CScObject* page = bar ? bar->GetSuperObjectOfKind(ScKind::kPage) : nullptr;
        return page ? qobject_cast<CScPage*>(page)->GetPageNo() : -1;
    };
    // A bar or page that is not found gives -1, and the caller's value then stays. A page that is
    // found overwrites that value; nothing is widened as in GetStaffRange.
    const int a = pageNo(BarAt(m_nStartBarNo));
    const int b = pageNo(BarAt(m_nEndBarNo));
    if (first && a >= 0)
        *first = a;
    if (last && b >= 0)
        *last = b;
}

void CScSelectRangeItem::CollectBars(CMPtrArray* bars)
{
    if (!bars)
        return;
    for (CScBar* bar : CountedBars()) {
        // The array may already hold bars from other items; the search keeps each bar in it once.
        if (bars->Find(bar) < 0)
            bars->Add(bar);
    }
}
