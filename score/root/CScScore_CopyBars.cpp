// A score made from a piece of another: bars of some staves copied in from the start, with the tempo they
// started at, laid out and closed by a final bar line.
#include "score/root/CScScore.h"

#include "foundation/containers/CMPtrArray.h"
#include "score/core/KindCode.h"
#include "score/notes/CScBaseNote.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/root/ScorePageLayout.h"
#include "score/selection/CPtrConvertor.h"
#include "score/selection/CScSelect.h"
#include "score/selection/CScSelectRangeItem.h"
#include "score/spacing/CScGuideBar.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"

#include <QVector>
#include <algorithm>

namespace {

// Objects are cloned staff by staff into this score's bars from bar 0 on, and the heads that ask
// for it are gathered in one list on the way. That list is worked off only once the staves are
// copied; then the start tempo is taken over and the first system's columns are measured, so the
// widths come from the finished contents. The copy creates no staves or bars, so they must exist
// beforehand. A separate query turns a range selection into staff and bar numbers.
constexpr unsigned char kFinalBarLine = 4;
// The first column of the laid-out first system is never wider than this.
constexpr int kWidestFirstColumn = 1120;

} // namespace

void CScScore::CopyBarsFromScore(CScScore* source, int firstStaff, int lastStaff, int firstBar, int lastBar)
{
    if (!source || source == this || firstBar < 0 || lastBar < firstBar)
        return;
    // Both ends count: source bars 4 to 7 give n = 4 and land in bars 0 to 3 here. Equal ends copy
    // one bar.
    const int n = lastBar - firstBar + 1;
    CMPtrArray heads;
    // Source staff firstStaff + s goes to staff s, so staves 2 and 3 become 0 and 1. The first
    // staff missing on either side ends the copy.
    for (int s = 0;; ++s) {
        CScStaff* target = GetStaffAt(s);
        CScStaff* from = source->GetStaffAt(firstStaff + s);
        if (!target || !from || firstStaff + s > lastStaff)
            break;
        // One map serves all bars of a staff, so it must outlive the bar loop and is finished only
        // after the last bar; the next staff starts with a fresh one.
        CPtrConvertor map;
        // A range past either staff's end is clipped to the bars both have.
        for (int k = 0; k < n; ++k) {
            CScBar* into = target->GetBarAt(k);
            CScBar* bar = from->GetBarAt(firstBar + k);
            if (!into || !bar)
                break;
            into->CopyAttributes(bar);
            for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
                if (sub->IsKindOf(ScKind::kGuideMsgAlias) || sub->IsKindOf(ScKind::kMultiBarMsgAlias))
                    continue;
                CScObject* copy = nullptr;
                if (auto* note = qobject_cast<CScBaseNote*>(sub))
                    copy = note->Clone(into, &map);
                else
                    copy = sub->Clone(into);
                if (!copy)
                    continue;
                // The time is set before the copy is added, so it enters the bar already carrying
                // its position.
                copy->SetTimePosition(sub->GetTimePosition());
                into->AddSubObject(copy);
                if (auto* chord = qobject_cast<CScStem*>(copy)) {
                    for (int h = 0; h < chord->GetNoteHeadCount(); ++h) {
                        if (chord->GetNoteHead(h)->IsResetPosYInPaste())
                            heads.Add(chord->GetNoteHead(h));
                    }
                }
            }
        }
        map.DeleteUnlinkedObjects();
    }
    RederivePastedAccidentals(&heads);
    CopyStartTempoFrom(source, firstBar, lastBar);

    CScPage* page = GetPage(0);
    CScSystem* system = page ? page->GetSystemAt(0) : nullptr;
    if (system) {
        ReflowSystems(page, system, 1, 1, true, -1, false);
        int sum = 0;
        for (int i = 0; i < system->GetBarCount(); ++i) {
            CScGuideBar* column = system->GetBarColumn(i);
            if (!column)
                continue;
            column->RecalcSpacing();
            int width = column->GetIdealWidth();
            // Ideal widths of 1500, 900 and 700 become 1120, 900 and 700, and the system is made
            // 2720 wide.
            if (i == 0)
                width = std::min(width, kWidestFirstColumn);
            column->SetViewWidth(width);
            sum += width;
        }
        system->ChangeWidth(static_cast<short>(sum), true, false);
        system->UpdateBarPositions();
        FitPagesFrom(page, true, -1, true, true, true);
    }
    if (n > 0) {
        for (int s = 0; s < GetStaffCount(); ++s) {
            // Bar n - 1 is the last one copied. This runs over all staves of the score, also those
            // that received nothing; a staff without that bar is passed over.
            if (CScBar* bar = GetStaffAt(s)->GetBarAt(n - 1))
                bar->SetEndBarLineKind(kFinalBarLine);
        }
    }
    Invalidate();
}

// The list is untyped and cast without a check, so it may hold only note heads or null. It comes
// back empty.
void CScScore::RederivePastedAccidentals(CMPtrArray* heads)
{
    if (!heads)
        return;
    for (int i = 0; i < heads->GetSize(); ++i) {
        auto* head = static_cast<CScNoteHead*>(heads->GetAt(i));
        if (!head)
            continue;
        // The 0 must be in force while the variety is updated; afterwards the head is left at -1,
        // whatever it held before.
        head->SetViewVarietyKind(0);
        head->UpdateVariety();
        head->SetViewVarietyKind(-1);
        if (auto* chord = qobject_cast<CScStem*>(head->GetSuperObject())) {
            chord->UpdateAutoStem();
            chord->ArrangeNoteHeads(true);
            chord->Invalidate();
        }
        head->UpdateTiedHeads();
    }
    heads->RemoveAll();
}

// Succeeds only for a range within one part of this score's own part list, outside ossia systems.
// The results are written after the last check, so a false return leaves the caller's variables
// untouched, and a null pointer skips that result.
bool CScScore::GetSelectedStaffRange(int* firstStaff, int* lastStaff, int* firstBar, int* lastBar)
{
    CScSelect* selection = GetSelect();
    if (!selection || !selection->IsRangeSelectMode())
        return false;
    auto* item = qobject_cast<CScSelectRangeItem*>(selection->GetFirstSubObject());
    CScStaff* staff = item ? item->GetStaff() : nullptr;
    CScBar* bar = staff ? staff->GetBarAt(0) : nullptr;
    CScObject* system = bar ? bar->GetSuperObjectOfKind(ScKind::kSystem) : nullptr;
    if (system && system->IsKindOf(ScKind::kOssiaSystem))
        return false;
    int first = -1;
    int last = -1;
    selection->GetStaffRange(&first, &last);
    CScStaff* top = GetStaffAt(first);
    CScStaff* bottom = GetStaffAt(last);
    if (!top || !bottom || top->GetPart() != bottom->GetPart())
        return false;
    int startBar = -1;
    int endBar = -1;
    if (selection->GetSelectRange(&startBar, &endBar, nullptr, nullptr, nullptr) != GetPartList())
        return false;
    if (firstStaff)
        *firstStaff = first;
    if (lastStaff)
        *lastStaff = last;
    if (firstBar)
        *firstBar = startBar;
    if (lastBar)
        *lastBar = endBar;
    return true;
}
