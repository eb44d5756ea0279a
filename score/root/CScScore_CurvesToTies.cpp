// Slurs and ties from two notes and from a free curve the user drew: the curve's ends find the notes nearest
// them, and the curve becomes a tie when both ends lie on one pitch of neighbouring chords, else a slur, in
// either case keeping the drawn shape.
#include "score/root/CScScore.h"
#include "score/root/CurveActions.h"

#include "score/connectors/CScSlur.h"
#include "score/connectors/CScTie.h"
#include "score/core/KindCode.h"
#include "score/core/RelatedScores.h"
#include "score/graphics/CScBezierMsg.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPart.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

#include <limits>

namespace {

// Objects inside a bar measure their absolute positions from the bar's own frame; the page places that frame
// at the bar's origin. A point of such an object in page coordinates is therefore the bar's origin plus the
// point's distance from the bar.
CMPoint OnPage(CScBar* bar, CMPoint absolute)
{
    return CScPage::GetBarOriginOnPage(bar) + (absolute - bar->GetAbsolutePos());
}

// The curve's position on its page: a curve in a bar lies in that bar's frame, one on the page in the page's.
CMPoint CurveOnPage(CScBezierMsg* curve, CScPage* page)
{
    if (auto* bar = qobject_cast<CScBar*>(curve->GetSuperObjectOfKind(ScKind::kBar)))
        return OnPage(bar, curve->GetAbsolutePos());
    return curve->GetAbsolutePos() - page->GetAbsolutePos();
}

// The system-relative x of a bar's left edge.
int BarLeftInSystem(CScBar* bar, CScSystem* system)
{
    return CScPage::GetBarOriginOnPage(bar).x() - system->GetOffsetPoint().x();
}

long long SquaredDistance(CMPoint a, CMPoint b)
{
    const long long dx = a.x() - b.x();
    const long long dy = a.y() - b.y();
    return dx * dx + dy * dy;
}

// The chord of the bar (of the voice, 0 any; never skip) with the head nearest the point, in the bar's
// frame; distance receives the squared distance. Both ends of a curve sit beside heads, so the nearest head
// says which note the user meant better than the chord's stem position does.
CScStem* FindChordNearPoint(CScBar* bar, CMPoint point, int voice, CScObject* skip, CScNoteHead** nearestHead,
                            long long* distance)
{
    CScStem* best = nullptr;
    long long bestDistance = std::numeric_limits<long long>::max();
    const CMPoint barPos = bar->GetAbsolutePos();
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* chord = qobject_cast<CScStem*>(sub);
        if (!chord || chord->IsDeleted() || chord == skip || (voice != 0 && chord->GetVoice() != voice))
            continue;
        for (CScNoteHead* head = chord->GetFirstNoteHead(); head; head = head->GetNextNoteHead()) {
            const long long d = SquaredDistance(head->GetViewPos() - barPos, point);
            if (d < bestDistance) {
                best = chord;
                bestDistance = d;
                *nearestHead = head;
            }
        }
    }
    *distance = bestDistance;
    return best;
}

CScTie* TieBetween(CScNoteHead* from, CScNoteHead* to)
{
    for (int i = 0; i < from->GetTieCount(); ++i) {
        CScTie* tie = from->GetTie(static_cast<short>(i));
        if (tie && !tie->IsDeleted() && tie->GetEndNoteHead() == to)
            return tie;
    }
    return nullptr;
}

// The curve's handles keep their offsets from its ends.
void TakeHandles(CScBaseTieSlur* curve, CScBezierMsg* drawn)
{
    const CMPoint start = drawn->GetBezPos(1) - drawn->GetBezPos(0);
    const CMPoint end = drawn->GetBezPos(2) - drawn->GetBezPos(3);
    curve->SetStartVector(start.x(), start.y());
    curve->SetEndVector(end.x(), end.y());
}

} // namespace

CScSlur* CScScore::CreateSlurBetweenNotes(CScObject* first, CScObject* last)
{
    auto* a = qobject_cast<CScStem*>(first);
    auto* b = qobject_cast<CScStem*>(last);
    CScPart* part = a && b ? a->GetPart() : nullptr;
    if (!part)
        return nullptr;
    auto* slur = qobject_cast<CScSlur*>(part->CreateMultiNodeObject(ScKind::kSlur));
    if (!slur)
        return nullptr;
    if (!slur->Connect(a, b)) {
        slur->Delete(false);
        return nullptr;
    }
    slur->Invalidate();
    return slur;
}

CScBaseNote* CScScore::FindNoteNearPoint(CScSystem* system, QPoint point, int direction, int end,
                                         CScObject** head, int voice, CScObject* other)
{
    // The nearest head says which note an end of the curve means, whichever side the curve takes and
    // whichever end it is; the side and the end only decide where on that note the curve is anchored.
    Q_UNUSED(direction);
    Q_UNUSED(end);
    if (head)
        *head = nullptr;
    CScSystemStaff* firstVisible = nullptr;
    for (int t = 0; system && t < system->GetSystemStaffCount() && !firstVisible; ++t) {
        CScSystemStaff* staff = system->GetSystemStaffAt(t);
        if (staff && staff->IsVisible())
            firstVisible = staff;
    }
    if (!firstVisible || firstVisible->GetBarCount() == 0)
        return nullptr;

    // The column under the point; a point between shown columns takes the nearest one, so the search never
    // leaves the system (a bar outside it would tie the curve to notes the user cannot see there).
    const int bars = firstVisible->GetBarCount();
    int index = -1;
    int nearest = -1;
    long long nearestGap = std::numeric_limits<long long>::max();
    for (int b = 0; b < bars && index < 0; ++b) {
        CScBar* bar = firstVisible->GetBarAt(b);
        const int width = bar ? bar->GetBarRealWidth() : 0;
        if (width <= 0)
            continue;
        const int left = BarLeftInSystem(bar, system);
        if (left < point.x() && left + width >= point.x()) {
            index = b;
            break;
        }
        const long long gap = point.x() <= left ? left - point.x() : point.x() - (left + width);
        if (gap < nearestGap) {
            nearestGap = gap;
            nearest = b;
        }
    }
    if (index < 0) {
        if (point.x() < 1)
            index = 0;
        else if (point.x() >= system->GetWidth())
            index = bars - 1;
        else
            index = nearest;
    }
    if (index < 0)
        return nullptr;

    CScStaff* otherStaff = nullptr;
    if (auto* otherNote = qobject_cast<CScBaseNote*>(other)) {
        CScBar* otherBar = otherNote->GetSuperBar();
        otherStaff = otherBar ? otherBar->GetStaff() : nullptr;
    }
    CScBaseNote* found = nullptr;
    long long foundDistance = std::numeric_limits<long long>::max();
    for (int t = 0; t < system->GetSystemStaffCount(); ++t) {
        CScSystemStaff* staff = system->GetSystemStaffAt(t);
        if (!staff || !staff->IsVisible())
            continue;
        CScBar* bar = staff->GetBarAt(index);
        if (!bar || (otherStaff && bar->GetStaff() != otherStaff))
            continue;
        const CMPoint origin = CScPage::GetBarOriginOnPage(bar) - system->GetOffsetPoint();
        const CMPoint inBar(point.x() - origin.x(), point.y() - origin.y());
        CScNoteHead* nearestHead = nullptr;
        long long distance = 0;
        CScStem* chord = FindChordNearPoint(bar, inBar, voice, other, &nearestHead, &distance);
        if (chord && distance < foundDistance) {
            found = chord;
            foundDistance = distance;
            if (head)
                *head = nearestHead;
        }
    }
    return found;
}

CScBaseTieSlur* CScScore::ConvertCurveToTieOrSlur(CScBezierMsg* curve)
{
    auto* page = curve ? qobject_cast<CScPage*>(curve->GetSuperObjectOfKind(ScKind::kPage)) : nullptr;
    if (!page)
        return nullptr;
    const CMPoint position = CurveOnPage(curve, page);
    const CMPoint start = position + curve->GetBezPos(0);
    const CMPoint finish = position + curve->GetBezPos(3);
    CMPoint at = start;
    CMPoint local;
    CScBar* bar = page->FindBarAtPoint(&at, &local, false, false);
    CScSystemStaff* systemStaff = bar ? bar->GetSuperSystemStaff() : nullptr;
    CScSystem* system = systemStaff ? systemStaff->GetSystem() : nullptr;
    if (!system)
        return nullptr;
    // Upward when the first handle rises above the start.
    const unsigned char direction = curve->GetBezPos(1).y() - curve->GetBezPos(0).y() < 0 ? 1 : 2;
    const CMPoint systemPos = system->GetOffsetPoint();
    CScObject* startHeadObject = nullptr;
    CScObject* endHeadObject = nullptr;
    const CMPoint s = start - systemPos;
    const CMPoint e = finish - systemPos;
    CScBaseNote* first =
        FindNoteNearPoint(system, QPoint(s.x(), s.y()), direction, 1, &startHeadObject, 0, nullptr);
    if (!first)
        return nullptr;
    CScBaseNote* last =
        FindNoteNearPoint(system, QPoint(e.x(), e.y()), direction, 2, &endHeadObject, 0, first);
    if (!last || first->GetVoice() != last->GetVoice())
        return nullptr;

    auto* startHead = qobject_cast<CScNoteHead*>(startHeadObject);
    auto* endHead = qobject_cast<CScNoteHead*>(endHeadObject);
    if (startHead && endHead && (startHead == endHead || startHead->CanTieTo(endHead))) {
        CScTie* tie = startHead == endHead ? nullptr : TieBetween(startHead, endHead);
        if (!tie)
            tie = startHead->ToggleTieToNext(false);
        if (!tie)
            return nullptr;
        tie->SetDefaultShape(static_cast<char>(direction));
        CScNoteHead* from = tie->GetStartNoteHead();
        CScNoteHead* to = tie->GetEndNoteHead();
        if (from && to && from->GetSuperBar() && to->GetSuperBar()) {
            const CMPoint startAnchor = OnPage(from->GetSuperBar(), tie->GetHeadPosition(from));
            const CMPoint endAnchor = OnPage(to->GetSuperBar(), tie->GetHeadPosition(to));
            tie->SetStartOffset(static_cast<short>(start.x() - startAnchor.x()),
                                static_cast<short>(start.y() - startAnchor.y()));
            tie->SetEndOffset(static_cast<short>(finish.x() - endAnchor.x()),
                              static_cast<short>(finish.y() - endAnchor.y()));
            TakeHandles(tie, curve);
        }
        tie->Invalidate();
        return tie;
    }

    CScSlur* slur = CreateSlurBetweenNotes(first, last);
    if (!slur)
        return nullptr;
    slur->SetSlurDirection(direction);
    slur->SetDefaultPosition(static_cast<char>(direction));
    slur->SetSlurShape(direction, 0);
    CScStem* from = slur->GetStartStem();
    CScStem* to = slur->GetEndStem();
    if (!from || !to || !from->GetSuperBar() || !to->GetSuperBar()) {
        slur->Delete(false);
        return nullptr;
    }
    const CMPoint startAnchor = OnPage(from->GetSuperBar(), from->GetAbsolutePos());
    const CMPoint endAnchor = OnPage(to->GetSuperBar(), to->GetAbsolutePos());
    slur->SetStartOffset(static_cast<short>(start.x() - startAnchor.x()),
                         static_cast<short>(start.y() - startAnchor.y()));
    slur->SetEndOffset(static_cast<short>(finish.x() - endAnchor.x()),
                       static_cast<short>(finish.y() - endAnchor.y()));
    TakeHandles(slur, curve);
    slur->Invalidate();
    return slur;
}

void* PrepareSlurBetweenNotes(CScScore* score, int, void* data)
{
    auto* const* given = static_cast<CScStem* const*>(data);
    if (!given)
        return nullptr;
    auto* first = qobject_cast<CScStem*>(FindSameObjectInScore(score, given[0]));
    auto* last = qobject_cast<CScStem*>(FindSameObjectInScore(score, given[1]));
    if (!first || !last)
        return nullptr;
    return new CScStem* [2] { first, last };
}

void CompleteSlurBetweenNotes(CScScore* score, int, void* data)
{
    auto* const* chords = static_cast<CScStem* const*>(data);
    // Chords of another score are no chords of this one: a record that was not mapped here changes nothing.
    if (!chords || !chords[0] || !chords[1] || chords[0]->GetScore() != score ||
        chords[1]->GetScore() != score)
        return;
    score->CreateSlurBetweenNotes(chords[0], chords[1]);
}

void FreeSlurBetweenNotes(CScScore*, int, void* data)
{
    delete[] static_cast<CScStem**>(data);
}
