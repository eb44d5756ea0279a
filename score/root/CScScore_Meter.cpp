// Meter and key over a range of bars, and the written key and note positions of transposing parts.
#include "score/root/CScScore.h"

#include <QPointer>

#include "foundation/services/ApplicationMode.h"
#include "foundation/strings/CMStringList.h"
#include "score/barattributes/CScKeySignMsg.h"
#include "score/barattributes/CScTimeSignMsg.h"
#include "score/core/CScActionProcess.h"
#include "score/core/KindCode.h"
#include "score/core/LongRestQueue.h"
#include "score/notes/CScNoteHead.h"
#include "score/notes/CScStem.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/root/BarEditRecords.h"
#include "score/selection/CScSelect.h"
#include "score/selection/CScSelectRangeItem.h"
#include "score/settings/CScScoreHeadView.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spanners/CScMultiBarMsg.h"
#include "score/spanners/CScMultiBarMsgAlias.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScAutoBeamData.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScSystem.h"
#include "score/structure/DeferredRelayout.h"

#include <QPointer>
#include <QSet>
#include <algorithm>

namespace {

constexpr int kActionKeySign = MakeActionCode("KeyS");
constexpr int kKeySignActionName = 13;
constexpr int kEditActionNames = 4;

bool IsScanLayout()
{
    return ApplicationMode::Get() == ApplicationMode::kScan;
}

// Moves a key up by an interval (semitones and diatonic steps) on the tonic arithmetic of TransposeKeySign,
// which moves down; a staff that takes no key signature gets none.
void TransposeKeySignature(int semitones, int steps, short* kind, short* count)
{
    TransposeKeySign(static_cast<short>(-semitones), static_cast<short>(-steps), kind, count);
    if (*count == 0)
        *kind = 0;
}

// Every staff of the part list in part order.
QVector<CScStaff*> StavesOf(CScPartList* partList)
{
    QVector<CScStaff*> staves;
    for (int i = 0; partList && i < partList->GetStaffCount(); ++i)
        staves.append(partList->GetStaffAt(i));
    return staves;
}

// The bars count from bar first of a staff, stopping at the staff's end (a range that runs past it is
// clipped).
QVector<CScBar*> BarsFrom(CScStaff* staff, int first, int count)
{
    QVector<CScBar*> bars;
    CScBar* bar = staff && first >= 0 ? staff->GetBarAt(first) : nullptr;
    for (int i = 0; bar && i < count; ++i, bar = bar->GetNextBar())
        bars.append(bar);
    return bars;
}

void RelayoutChords(CScBar* bar, bool stemDirections)
{
    for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
        auto* chord = qobject_cast<CScStem*>(sub);
        if (!chord)
            continue;
        for (int h = 0; h < chord->GetNoteHeadCount(); ++h)
            chord->GetNoteHead(h)->UpdatePosY(false, false, false);
        chord->ArrangeNoteHeads(true);
        if (stemDirections)
            chord->UpdateAutoStem();
        chord->ArrangeVarieties();
    }
    bar->UpdateAccidentalVisibility();
}

// Every system that shows one of bars first..last of the part list spaced again from its notes, its bars kept:
// the new meter changes what the columns hold, and a system left with an import's widths gives the
// signature's room from the bar before it alone.
void RespaceSystemsOverBars(CScPartList* partList, int first, int last)
{
    CScStaff* staff = partList ? partList->GetStaffAt(0) : nullptr;
    QVector<CScSystem*> systems;
    for (int b = std::max(first, 0); staff && b <= last && b < staff->GetBarCount(); ++b) {
        auto* system = qobject_cast<CScSystem*>(staff->GetBarAt(b)->GetSuperObjectOfKind(ScKind::kSystem));
        if (system && !systems.contains(system))
            systems.append(system);
    }
    for (CScSystem* system : systems)
        system->RespaceAndJustify();
}

void StoreKey(CScBar* bar, short kind, short count)
{
    bar->SetKeySign(static_cast<unsigned char>(std::max<short>(kind, 0)),
                    static_cast<unsigned char>(std::clamp<short>(count, 0, 7)));
}

} // namespace

// ---- time signature
// --------------------------------------------------------------------------------------------

void CScScore::ApplyTimeSignChange(void* data)
{
    auto* record = static_cast<ScTimeSignRecord*>(data);
    if (!record)
        return;
    CScSelect* selection = GetSelect();
    if (selection && selection->IsAnySelected() && !selection->IsRangeSelectMode())
        selection->ClearSelection(false);
    CScBar* first = record->pBar;
    if (!first && record->bWholeScore && GetStaffAt(0))
        first = GetStaffAt(0)->GetBarAt(record->nStartBar);
    auto* timeSign = record->pTimeSign;
    CScStaff* firstStaff = first ? first->GetStaff() : nullptr;
    auto* partList = first ? qobject_cast<CScPartList*>(first->GetSuperObjectOfKind(ScKind::kPartList)) : nullptr;
    if (!first || !timeSign || !firstStaff || !partList)
        return;
    const int n = first->GetBarNo();
    // A range past the end is clipped to the bars there are.
    const int count = std::min<int>(record->nBarCount, partList->GetBarCount() - n);
    if (count <= 0)
        return;
    if (record->pBeamGroups)
        first->ApplyAutoBeamGroups(timeSign, count, record->pBeamGroups);

    BeginDeferredRelayout();
    const QVector<CScStaff*> staves = StavesOf(partList);
    // The scan layout keeps the scanned page's places: there an end keeps its x, elsewhere its share of
    // the bar.
    QVector<QPointer<CScMultiBarMsg>> keptEnds;
    // Spanners with points of their own (half-pedal peaks, sustain points, ending breaks) in the range.
    QVector<QPointer<CScMultiBarMsg>> ownPoints;
    if (record->bWholeScore) {
        // Where every spanner that may end inside the range ends, before the lengths change.
        for (CScStaff* staff : staves) {
            for (CScBar* bar : BarsFrom(staff, 0, n + count)) {
                for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
                    auto* spanner = qobject_cast<CScMultiBarMsg*>(sub);
                    // Points of the spanner's own in the range keep their place in their bars as the end does.
                    if (spanner && spanner->GetOwnPointCount() > 0) {
                        spanner->StoreOwnPointsForMeter(n, count, IsScanLayout());
                        ownPoints.append(spanner);
                    }
                    CScBar* endBar = spanner ? spanner->GetEndBar() : nullptr;
                    if (!endBar)
                        continue;
                    if (IsScanLayout()) {
                        const int endNo = endBar->GetBarNo();
                        if (endNo >= n && endNo < n + count) {
                            spanner->StoreEndPosX();
                            keptEnds.append(spanner);
                        }
                    } else {
                        spanner->StoreEndBarOldDuration();
                    }
                }
            }
        }
    }

    // A column's invalidation repaints every bar of it: once per column, not once per staff.
    QSet<CScGuideBar*> invalidatedColumns;
    // Bars whose meter stays what it was: they show nothing new, so a multi-bar rest over them stays whole.
    QSet<CScBar*> unchanged;
    auto noteUnchanged = [&](CScBar* bar) {
        auto* own = qobject_cast<CScTimeSignMsg*>(bar->GetTimeSign());
        const CScGuideBar* column = bar->GetSuperGuideBar();
        const bool upbeat = record->nMeterKind == 1 && (!record->bWholeScore || bar->GetBarNo() == n);
        const bool freeTime = record->nMeterKind == 2;
        if (own && column && own->IsEqual(timeSign) && own->GetTimeUp() == timeSign->GetTimeUp() &&
            column->IsUpbeatBar() == upbeat && (record->nMeterKind == 1 || column->IsFreeTimeBar() == freeTime))
            unchanged.insert(bar);
    };
    for (CScStaff* staff : record->bWholeScore ? staves : QVector<CScStaff*>{firstStaff}) {
        for (CScBar* bar : BarsFrom(staff, n, count))
            noteUnchanged(bar);
    }
    auto changeBar = [&](CScBar* bar) {
        if (auto* own = qobject_cast<CScTimeSignMsg*>(bar->GetTimeSign())) {
            // Each bar's signature stays an object of its own: the part scores find their counterparts by
            // id, so the template's id must not spread over the range.
            const unsigned short id = own->GetObjectID();
            own->CopyTimeSign(timeSign);
            if (own->GetObjectID() != id)
                own->SetObjectID(static_cast<short>(id));
        }
        if (CScGuideBar* column = bar->GetSuperGuideBar()) {
            AddDeferredRelayoutBar(bar);
            if (!invalidatedColumns.contains(column)) {
                invalidatedColumns.insert(column);
                column->Invalidate();
            }
        }
        // A new meter inside a multi-bar rest must show: the rest gives way at the transaction's end.
        if (!unchanged.contains(bar))
            MarkGuideBarForRespace(bar);
        bar->SetViewAttrFlags(record->bAttrA, record->bAttrB);
        bar->SetViewAttrFlag8(record->bAttrC);
        if (!IsScanLayout()) {
            bar->CheckNoteDurations();
            bar->UpdateLayout(0, true);
        }
    };

    if (record->bWholeScore) {
        for (int i = n; i < n + count; ++i) {
            CScGuideBar* column = partList->GetGuideBarAt(i);
            column->SetBarTime(timeSign->GetFraction(), true);
            if (record->nMeterKind == 1) {
                if (i == n)
                    column->SetUpbeatBar(true);
            } else {
                column->SetUpbeatBar(false);
                column->SetFreeTimeBar(record->nMeterKind == 2);
            }
        }
        for (CScStaff* staff : staves) {
            for (CScBar* bar : BarsFrom(staff, n, count)) {
                changeBar(bar);
                bar->UpdateVoiceInfo(true);
            }
        }
        // The ends move once every staff's bars have their new length: a column's duration is the longest
        // of its bars, and a later staff's notes may not have been cut to the new meter yet while an earlier
        // staff's bar is changed.
        for (CScStaff* staff : IsScanLayout() ? QVector<CScStaff*>() : staves) {
            for (CScBar* bar : BarsFrom(staff, n, count)) {
                const int duration = bar->GetGuideBarMaxDuration();
                for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
                    auto* alias = qobject_cast<CScMultiBarMsgAlias*>(sub);
                    CScMultiBarMsg* spanner = alias ? alias->GetOriginalMsg() : nullptr;
                    if (spanner && alias->IsEndAlias())
                        spanner->RescaleEnd(duration);
                    if (spanner)
                        spanner->RescaleOwnPoints(bar, duration);
                }
            }
        }
    } else {
        CScGuideBar* column = first->GetSuperGuideBar();
        if (column) {
            column->SetUpbeatBar(record->nMeterKind == 1);
            if (record->nMeterKind != 1)
                column->SetFreeTimeBar(record->nMeterKind == 2);
        }
        for (CScBar* bar : BarsFrom(firstStaff, n, count)) {
            changeBar(bar);
            bar->UpdateVoiceInfo(true);
        }
    }
    FlushDeferredRelayout();
    for (CScMultiBarMsg* spanner : keptEnds) {
        if (spanner && !spanner->IsDeleted())
            spanner->SetEndTimeFromX(spanner->GetEndPosX());
    }
    for (CScMultiBarMsg* spanner : ownPoints) {
        if (spanner && !spanner->IsDeleted())
            spanner->RestoreOwnPointsX();
    }
    // The systems keep their bars, but a signature now stands (or no longer stands) at the heads of the
    // first bar and of the bar after the range.
    if (!IsScanLayout())
        RespaceSystemsOverBars(partList, n, n + count);
    JustifySystemsWithChangedBarHeads();
    Invalidate();
}

// ---- key signature
// ---------------------------------------------------------------------------------------------

void CScScore::ApplyKeySignChange(CScBar* bar, CScKeySignMsg* keySign, int barCount, bool allStaves,
                                  bool transposeNotes, unsigned char direction, bool transposeChords,
                                  bool firstBarFlag, unsigned char firstBarValue)
{
    auto* partList = bar ? qobject_cast<CScPartList*>(bar->GetSuperObjectOfKind(ScKind::kPartList)) : nullptr;
    if (!bar || !keySign || !partList)
        return;
    CScSystem* firstSystem = partList->GetFirstSystem();
    const bool ossia = firstSystem && firstSystem->IsKindOf(ScKind::kOssiaSystem);
    ScKeySignRecord record;
    if (allStaves) {
        for (CScStaff* staff : StavesOf(partList))
            record.staves.Add(staff);
    } else if (GetSelect() && GetSelect()->IsRangeSelectMode()) {
        for (CScObject* item = GetSelect()->GetFirstSubObject(); item; item = item->GetNextObject()) {
            if (auto* range = qobject_cast<CScSelectRangeItem*>(item))
                record.staves.Add(range->GetStaff());
        }
    } else {
        record.staves.Add(bar->GetStaff());
    }
    record.pKeySign = keySign;
    record.nStartBar = static_cast<short>(bar->GetBarNo());
    record.nBarCount = static_cast<short>(barCount);
    record.bTransposeNotes = transposeNotes;
    record.nDirection = direction;
    record.bTransposeChords = transposeChords;
    record.bFirstBarFlag = firstBarFlag;
    record.nFirstBarValue = firstBarValue;
    record.bConcertKey = allStaves;
    CMString name = LoadTableString(kEditActionNames, kKeySignActionName);
    const bool opened = CScActionProcess::StartProcess(kActionKeySign, this, &name, true);
    ApplyKeySignData(&record);
    if (opened) {
        if (ossia)
            CScActionProcess::EndProcess(false, this, nullptr, false);
        else
            CScActionProcess::EndProcess(true, this, &record, true);
    }
}

void CScScore::ApplyKeySignData(void* data)
{
    auto* record = static_cast<ScKeySignRecord*>(data);
    if (!record || !record->pKeySign)
        return;
    BeginDeferredRelayout();
    for (int s = 0; s < record->staves.GetSize(); ++s) {
        auto* staff = static_cast<CScStaff*>(record->staves.GetAt(s));
        if (!staff)
            continue;
        const QVector<CScBar*> bars = BarsFrom(staff, record->nStartBar, record->nBarCount);
        for (int j = 0; j < bars.size(); ++j) {
            CScBar* bar = bars[j];
            const unsigned char oldKind = bar->GetKeyAcciKind();
            const unsigned char oldCount = bar->GetKeyAcciCount();
            bar->ChangeKeySign(record->pKeySign, record->bTransposeNotes, static_cast<char>(record->nDirection),
                               record->bTransposeChords, record->bConcertKey);
            // A new key inside a multi-bar rest must show: the rest gives way at the transaction's end. The
            // key it had already shows nothing new, and the rest stays whole.
            if (bar->GetKeyAcciKind() != oldKind || bar->GetKeyAcciCount() != oldCount)
                MarkGuideBarForRespace(bar);
            if (j == 0) {
                bar->SetViewAttrFlag7(record->bFirstBarFlag);
                bar->SetViewAttrField16(record->nFirstBarValue);
            }
        }
    }
    FlushDeferredRelayout();
    // The new key stands at the range's first bar and at the systems' starts inside it, the old one again
    // after it: those heads change width.
    JustifySystemsWithChangedBarHeads();
    Invalidate();
}

void CScScore::GetKeySignInForce(CScPartList* partList, int barIndex, short* kind, short* count)
{
    CScStaff* staff0 = partList ? partList->GetStaffAt(0) : nullptr;
    if (!staff0)
        return;
    short k = 0;
    short c = 0;
    CScBar* bar = staff0->GetBarAt(barIndex);
    while (bar && bar->GetStaff() && !bar->GetStaff()->HasKeySign())
        bar = bar->GetBarInNextStaff();
    if (bar && bar->GetStaff()) {
        k = bar->GetKeyAcciKind();
        c = bar->GetKeyAcciCount();
        if (CScPart* part = bar->GetStaff()->GetPart())
            TransposeKeySignature(part->GetCurrentTranspose(), part->GetCurrentDiat(), &k, &c);
    }
    if (kind)
        *kind = k;
    if (count)
        *count = c;
}

// ---- transposed view
// -------------------------------------------------------------------------------------------

void CScScore::ToggleTransposedView(bool force)
{
    if (IsPartScore() && !force)
        return;
    CScScoreHeadView* view = GetHeadView();
    CScPartList* partList = GetPartList();
    if (!view || !partList)
        return;
    const bool transposed = view->IsViewTransScore();
    view->SetViewTransScore(!transposed);
    for (int p = 0; p < partList->GetPartCount(); ++p) {
        CScPart* part = partList->GetPartAt(p);
        const int sourceSemis = transposed ? part->GetPartTranspose() : part->GetScoreTranspose();
        const int sourceSteps = transposed ? part->GetPartDiat() : part->GetScoreDiat();
        const int targetSemis = transposed ? part->GetScoreTranspose() : part->GetPartTranspose();
        const int targetSteps = transposed ? part->GetScoreDiat() : part->GetPartDiat();
        if (sourceSemis == targetSemis)
            continue;
        for (int s = 0; s < part->GetStaffCount(); ++s) {
            CScStaff* staff = part->GetStaffAt(s);
            for (CScBar* bar = staff->GetBarAt(0); bar; bar = bar->GetNextBar()) {
                short kind = bar->GetKeyAcciKind();
                short count = bar->GetKeyAcciCount();
                // A transposition lowers the sound under the written note, so the written key moves the
                // other way: concert D for a part that sounds a tone lower is written in E.
                TransposeKeySignature(sourceSemis - targetSemis, sourceSteps - targetSteps, &kind, &count);
                if (!staff->HasKeySign())
                    kind = count = 0;
                StoreKey(bar, kind, count);
                RelayoutChords(bar, true);
            }
        }
    }
    Invalidate();
}

void CScScore::RetransposePart(CScPart* part, bool resetKey)
{
    if (!part)
        return;
    const bool transposed = GetHeadView() && GetHeadView()->IsViewTransScore();
    const int semis = part->GetCurrentTranspose();
    const int steps = part->GetCurrentDiat();
    for (int s = 0; s < part->GetStaffCount(); ++s) {
        CScStaff* staff = part->GetStaffAt(s);
        for (CScBar* bar = staff->GetBarAt(0); bar; bar = bar->GetNextBar()) {
            short kind = bar->GetKeyAcciKind();
            short count = bar->GetKeyAcciCount();
            if (resetKey && transposed)
                kind = count = 0;
            TransposeKeySignature(-semis, -steps, &kind, &count);
            if (!staff->HasKeySign())
                kind = count = 0;
            StoreKey(bar, kind, count);
            RelayoutChords(bar, false);
        }
    }
    Invalidate();
    emit instrumentChanged();
}

void CScScore::CollectAccidentalHeads(std::vector<std::pair<CScNoteHead*, int>>* heads)
{
    if (!heads)
        return;
    heads->clear();
    for (CScStaff* staff : StavesOf(GetPartList())) {
        for (CScBar* bar = staff->GetBarAt(0); bar; bar = bar->GetNextBar()) {
            for (CScObject* sub = bar->GetFirstSubObject(); sub; sub = sub->GetNextObject()) {
                auto* chord = qobject_cast<CScStem*>(sub);
                for (int h = 0; chord && h < chord->GetNoteHeadCount(); ++h) {
                    CScNoteHead* head = chord->GetNoteHead(h);
                    const int kind = head->CalcVarietyKind(true);
                    if (kind != 0)
                        heads->emplace_back(head, kind);
                }
            }
        }
    }
}

void CScScore::RestoreAccidentalHeads(std::vector<std::pair<CScNoteHead*, int>>* heads)
{
    if (!heads)
        return;
    for (const auto& entry : *heads) {
        if (!entry.first)
            continue;
        entry.first->ApplyVarietyKind(static_cast<unsigned char>(entry.second), false);
        entry.first->SetVarietyShow(true);
    }
}
