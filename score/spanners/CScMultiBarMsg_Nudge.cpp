// Keyboard edits of a line spanner: arrow-key nudges that carry the whole spanner to another bar, and the
// commands that move its end to the next or the previous chord.
#include "score/spanners/CScMultiBarMsg.h"

#include "foundation/containers/CMPtrArray.h"
#include "score/core/KindCode.h"
#include "score/core/RelatedScores.h"
#include "score/core/VRObjectClassTable.h"
#include "score/notes/CScBaseNote.h"
#include "score/placement/MarkPlacement.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spanners/CScMultiBarMsgAlias.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

namespace {

// Keeps a nudged spanner this far inside its page.
constexpr int kPageMargin = 12;
// An end put at a bar's end without a chord to lean on stops this far before the bar line.
constexpr int kEndBeforeBarLine = -4;

CScPage* PageOfBar(CScBar* bar)
{
    CScSystemStaff* systemStaff = bar ? bar->GetSuperSystemStaff() : nullptr;
    return systemStaff ? qobject_cast<CScPage*>(systemStaff->GetSuperObjectOfKind(ScKind::kPage)) : nullptr;
}

// How long a bar is for an end put at its end: its longest filled duration, its meter while it is empty.
int BarEndTime(CScBar* bar)
{
    const int filled = bar->GetGuideBarMaxDuration();
    if (filled > 0)
        return filled;
    CScGuideBar* column = bar->GetSuperGuideBar();
    return column ? column->GetBarDuration() : 0;
}

// The chords and rests of a bar an end may lean on: of the voice (any for 0), grace chords left out, in
// the bar's order (which is time order).
QVector<CScBaseNote*> EndNotesOf(CScBar* bar, int voice)
{
    QVector<CScBaseNote*> notes;
    for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
        auto* note = qobject_cast<CScBaseNote*>(sub);
        if (!note || note->IsDeleted() || note->IsGrace())
            continue;
        if (voice != 0 && note->GetVoice() != voice)
            continue;
        notes.append(note);
    }
    return notes;
}

} // namespace

CScMultiBarMsg* CScMultiBarMsg::PlaceMovedCopy(CScBar* bar, CMPoint point)
{
    if (!bar || !GetStartBar())
        return nullptr;
    CalcInterDuration();
    // The third points of a line keep their distance in time from the moved start, as its end does.
    const QVector<int> pointDistances = GetOwnPointDistances();
    const int stepDistance = m_nEndStep - GetStaffStep();
    const int offsetDistance = m_nEndStepOffset - GetStaffStepOffsetY();
    auto* moved = qobject_cast<CScMultiBarMsg*>(CreateScObject(metaObject(), bar));
    if (!moved)
        return nullptr;
    moved->CopyData(this);
    moved->m_nInterDuration = m_nInterDuration;
    moved->m_nInterDurationOffsetX = m_nInterDurationOffsetX;
    bar->AddSubObject(moved);
    moved->AttachToBar(point.x(), point.y());
    moved->UpdateEndFromInterDuration();
    moved->PlaceOwnPointsAtDistances(pointDistances);
    // The end keeps its height above or below the start.
    moved->SetEndStaffStep(static_cast<short>(moved->GetStaffStep() + stepDistance));
    moved->SetEndStaffStepOffsetY(static_cast<short>(moved->GetStaffStepOffsetY() + offsetDistance));
    moved->CreateAliases(false);
    // The pieces stay where the user put them: a bar the old spanner covered lends its alias's height and
    // visibility; the start keeps the old start's height, the end the old end's (the old start's when the
    // new line stays in one system).
    CScBar* newStart = moved->GetStartBar();
    CScBar* newEnd = moved->GetEndBar();
    CScMultiBarMsgAlias* oldStart = GetStartAlias();
    CScMultiBarMsgAlias* oldEnd = GetEndAlias();
    CScBar* covered = newStart;
    for (int i = 0; covered && i <= moved->m_nInterBarNum; ++i, covered = covered->GetNextBar()) {
        CScMultiBarMsgAlias* alias = moved->GetAliasInBar(covered);
        if (!alias)
            continue;
        CScMultiBarMsgAlias* source = GetAliasInBar(covered);
        if (covered == newStart)
            source = oldStart;
        else if (covered == newEnd)
            source = newStart->GetSuperSystemStaff() == newEnd->GetSuperSystemStaff() ? oldStart : oldEnd;
        if (!source)
            continue;
        alias->SetPosY(source->GetPosY());
        if (GetAliasInBar(covered))
            alias->SetVisible(GetAliasInBar(covered)->IsVisible());
    }
    // A hairpin the user moved stands where it was dropped: the mark placement would push it clear of the
    // words it was laid over.
    for (int i = 0; i < moved->GetAliasCount(); ++i) {
        CScMultiBarMsgAlias* alias = moved->GetAliasAt(i);
        if (alias && MarkPlacement::IsPlacedKind(alias))
            alias->TakePlacementIntoHand();
    }
    return moved;
}

CScMultiBarMsg* CScMultiBarMsg::MoveToBar(CScBar* bar, CMPoint point, void* data)
{
    CScScore* score = qobject_cast<CScScore*>(GetScore());
    CScSelect* select = score ? score->GetSelect() : nullptr;
    if (!bar || !select || !GetStartBar())
        return nullptr;
    // The locator lets the edit's replay in related scores find this spanner after it is gone.
    const int locator = AddObjectLocator(this);
    Invalidate();
    CScMultiBarMsg* moved = PlaceMovedCopy(bar, point);
    if (!moved)
        return nullptr;
    select->RemoveSelectObject(this, false);
    Delete(true);
    moved->Invalidate();
    if (auto* request = static_cast<CScMoveRequest*>(data); request && request->pResults)
        request->pResults->Add(new CScMoveResult{moved->GetStartBar(), moved, locator});
    return moved;
}

CMPoint CScMultiBarMsg::GetStartOnPages()
{
    CScBar* start = GetStartBar();
    if (!start)
        return CMPoint();
    CScMultiBarMsgAlias* alias = GetStartAlias();
    return start->GetPositionOnPages() + CMPoint(GetPosX(), GetPosY() + (alias ? alias->GetPosY() : 0));
}

CScMultiBarMsg* CScMultiBarMsg::NudgeX(int dx, void* data)
{
    CScBar* start = GetStartBar();
    CScScore* score = qobject_cast<CScScore*>(GetScore());
    if (!start || !score || dx == 0)
        return nullptr;
    if (score->IsPartScore()) {
        // A part score keeps the main score's bars: the ends' offsets move.
        Invalidate();
        SetTimeSliceOffsetX(static_cast<short>(GetTimeSliceOffsetX() + dx));
        SetEndTimeSliceOffsetX(static_cast<short>(m_nEndTimeSliceOffsetX + dx));
        Invalidate();
        return this;
    }
    CScSystemStaff* systemStaff = start->GetSuperSystemStaff();
    CScSystem* system = systemStaff ? systemStaff->GetSystem() : nullptr;
    CScStaff* staff = start->GetStaff();
    if (!system || !staff)
        return nullptr;
    CMPoint target = GetStartOnPages() + CMPoint(dx, 0);
    ClampPointToPage(PageOfBar(start), &target, kPageMargin);
    // The system staff's own frame: the bars stand there at their base x.
    const CMPoint origin = start->GetPositionOnPages() - CMPoint(start->GetBasePosX(), start->GetBasePosY());
    const int x = target.x() - origin.x();
    CScBar* bar = nullptr;
    CMPoint local(0, GetPosY());
    if (x > system->GetWidth()) {
        // Past the system's right end: the first bar of the next system.
        if (CScSystem* next = system->GetNextSystem())
            bar = staff->GetBarAt(next->GetFirstBarNo());
    } else if (x < 0) {
        // Before its left end: the right end of the previous system's last bar.
        if (system->GetFirstBarNo() > 0) {
            bar = staff->GetBarAt(system->GetFirstBarNo() - 1);
            CScGuideBar* column = bar ? bar->GetSuperGuideBar() : nullptr;
            local.setX(column ? column->GetViewWidth() : 0);
        }
    }
    if (!bar) {
        bar = systemStaff->FindBarAtPoint(CMPoint(qMax(0, x), target.y() - origin.y()), &local);
        local.setY(GetPosY());
    }
    return bar ? MoveToBar(bar, local, data) : nullptr;
}

CScMultiBarMsg* CScMultiBarMsg::NudgeY(int dy, void* data)
{
    CScBar* start = GetStartBar();
    CScScore* score = qobject_cast<CScScore*>(GetScore());
    if (!start || !score || dy == 0 || IsKindOf(ScKind::kHighlight))
        return nullptr;
    if (score->IsPartScore()) {
        Invalidate();
        SetStaffStepOffsetY(static_cast<short>(GetStaffStepOffsetY() + dy));
        SetEndStaffStepOffsetY(static_cast<short>(m_nEndStepOffset + dy));
        Invalidate();
        return this;
    }
    CScPage* page = PageOfBar(start);
    if (!page)
        return nullptr;
    CMPoint target = GetStartOnPages() + CMPoint(0, dy);
    ClampPointToPage(page, &target, kPageMargin);
    // The start alias lifts the whole line: the bar is looked for where the line would stand without it.
    CScMultiBarMsgAlias* alias = GetStartAlias();
    CMPoint onPage = target - page->GetAbsolutePos() - CMPoint(0, alias ? alias->GetPosY() : 0);
    CMPoint local;
    CScBar* bar = page->FindStaffAtPoint(&onPage, &local);
    if (!bar) {
        bar = page->GetAuxiSystemFirstBar();
        local = onPage;
    }
    return bar ? MoveToBar(bar, local, data) : nullptr;
}

void CScMultiBarMsg::ExtendEndToBar(CScBar* target)
{
    CScBar* start = GetStartBar();
    CScBar* end = GetEndBar();
    if (!start || !end || !target || target->GetBarNo() <= end->GetBarNo())
        return;
    CScMultiBarMsgAlias* oldEnd = GetEndAlias();
    const bool crossed = m_nInterBarNum > 0;
    const int endY = crossed && oldEnd ? oldEnd->GetPosY() : 0;
    CScBar* bar = end->GetNextBar();
    for (; bar && bar->GetBarNo() <= target->GetBarNo(); bar = bar->GetNextBar())
        CreateAliasInBar(bar, false);
    SetInterBarNum(target->GetBarNo() - start->GetBarNo());
    if (CScMultiBarMsgAlias* newEnd = GetAliasInBar(target))
        newEnd->SetPosY(endY);
    // The old end now lies inside the line and keeps clear of the notes as every inner piece does.
    if (crossed && oldEnd)
        PlaceAliasAtDefaultStep(oldEnd);
}

void CScMultiBarMsg::ShortenEndToBar(CScBar* target)
{
    CScBar* start = GetStartBar();
    CScBar* end = GetEndBar();
    if (!start || !end || !target || target->GetBarNo() >= end->GetBarNo() || target->GetBarNo() < start->GetBarNo())
        return;
    CScMultiBarMsgAlias* oldEnd = GetEndAlias();
    const int endY = oldEnd ? oldEnd->GetPosY() : 0;
    for (CScBar* bar = end; bar && bar != target; bar = bar->GetPrevBar())
        DeleteAliasInBar(bar);
    SetInterBarNum(target->GetBarNo() - start->GetBarNo());
    if (target != start) {
        if (CScMultiBarMsgAlias* newEnd = GetAliasInBar(target))
            newEnd->SetPosY(endY);
    }
}

bool CScMultiBarMsg::MoveEndToNextNote(int voice)
{
    CScBar* end = GetEndBar();
    if (!end)
        return false;
    // The chord the end now leans on lies left of it (the end stops short of the following onset): the
    // next one is the first that stands right of the end.
    const int endX = GetEndX();
    CScBaseNote* next = nullptr;
    for (CScBaseNote* note : EndNotesOf(end, voice)) {
        if (note->GetPosX() > endX) {
            next = note;
            break;
        }
    }
    CScBar* target = end;
    if (!next) {
        target = end->GetNextBar();
        if (!target)
            return false; // the staff's last chord: nothing further to reach
        const QVector<CScBaseNote*> notes = EndNotesOf(target, voice);
        next = notes.isEmpty() ? nullptr : notes.first();
    }
    Invalidate();
    if (target != end)
        ExtendEndToBar(target);
    if (next) {
        AttachEndToNote(next);
    } else {
        SetEndTimeSlice(BarEndTime(target));
        SetEndTimeSliceOffsetX(kEndBeforeBarLine);
    }
    Invalidate();
    return true;
}

bool CScMultiBarMsg::MoveEndToPrevNote(int voice)
{
    CScBar* start = GetStartBar();
    CScBar* end = GetEndBar();
    if (!start || !end)
        return false;
    const int endX = GetEndX();
    const QVector<CScBaseNote*> notes = EndNotesOf(end, voice);
    // The chord the end leans on is the last one left of it; the end goes to the one before that.
    int leaning = -1;
    for (int i = 0; i < notes.size(); ++i) {
        if (notes[i]->GetPosX() < endX)
            leaning = i;
    }
    CScBaseNote* target = leaning > 0 ? notes[leaning - 1] : nullptr;
    CScBar* targetBar = end;
    if (!target) {
        if (end == start)
            return false; // nothing before the start to go to
        targetBar = end->GetPrevBar();
        const QVector<CScBaseNote*> before = EndNotesOf(targetBar, voice);
        target = before.isEmpty() ? nullptr : before.last();
    }
    // The end never passes the start.
    if (target && targetBar == start && target->GetPosX() < GetPosX())
        return false;
    Invalidate();
    if (targetBar != end)
        ShortenEndToBar(targetBar);
    if (target) {
        AttachEndToNote(target);
    } else {
        SetEndTimeSlice(BarEndTime(targetBar));
        SetEndTimeSliceOffsetX(kEndBeforeBarLine);
    }
    Invalidate();
    return true;
}
