// Part scores of a score, and the walks over every staff that keep derived structures in step after edits,
// undo and redo.
#include "score/root/CScScore.h"

#include "foundation/containers/CMPtrArray.h"
#include "foundation/services/ApplicationMode.h"
#include "score/barsymbols/CScGuideMsg.h"
#include "score/barsymbols/CScMultiNodeList.h"
#include "score/connectors/CScBaseTieSlur.h"
#include "score/core/CScActionManager.h"
#include "score/core/CScObjectIDManager.h"
#include "score/core/KindCode.h"
#include "score/core/RelatedScores.h"
#include "score/parts/CScDefPartScoreList.h"
#include "score/parts/CScPart.h"
#include "score/parts/CScPartList.h"
#include "score/parts/CScPartScore.h"
#include "score/parts/CScUsrPartScoreList.h"
#include "score/parts/PartScoreBuilder.h"
#include "score/selection/CScSelect.h"
#include "score/settings/CScScoreHeadInfo.h"
#include "score/spacing/CScGuideBar.h"
#include "score/spacing/CScGuideStaff.h"
#include "score/spanners/CScMultiBarMsg.h"
#include "score/staves/CScBarList.h"
#include "score/staves/CScStaff.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScOssiaSystem.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"
#include "score/structure/CScSystemStaff.h"

namespace {

// The main part list and the part list of every ossia system of every page.
QVector<CScPartList*> AllPartLists(CScScore* score)
{
    QVector<CScPartList*> lists;
    if (CScPartList* main = score->GetPartList())
        lists.append(main);
    for (int p = 0; p < score->GetPageCount(); ++p) {
        CScPage* page = score->GetPage(p);
        for (CScObject* sub = page ? page->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
            auto* ossia = qobject_cast<CScOssiaSystem*>(sub);
            if (ossia && ossia->GetPartList() && !lists.contains(ossia->GetPartList()))
                lists.append(ossia->GetPartList());
        }
    }
    return lists;
}

QVector<CScStaff*> StavesOf(CScPartList* partList)
{
    QVector<CScStaff*> staves;
    for (int i = 0; i < partList->GetStaffCount(); ++i) {
        if (CScStaff* staff = partList->GetStaffAt(i))
            staves.append(staff);
    }
    return staves;
}

QVector<CScScore*> RelatedScoresOf(CScScore* score)
{
    CMPtrArray list;
    CollectRelatedScores(score, &list);
    QVector<CScScore*> scores;
    for (int i = 0; i < list.GetSize(); ++i) {
        if (auto* related = qobject_cast<CScScore*>(static_cast<CScObject*>(list.GetAt(i))))
            scores.append(related);
    }
    return scores;
}

// The new part score's caret: the same bar as the main score's current bar, else the bar of that number, else
// its first bar; at the main score's caret time.
void PlaceCaretOfNewPartScore(CScScore* score, CScPartScore* partScore)
{
    CScBar* current = score->GetCurrentBar(true);
    auto* bar = qobject_cast<CScBar*>(current ? FindSameObjectInScore(partScore, current) : nullptr);
    CScStaff* first = partScore->GetStaffAt(0);
    if (!bar && first)
        bar = first->GetBarAt(current ? current->GetBarNo() : 0);
    if (!bar && first)
        bar = first->GetBarAt(0);
    if (bar)
        partScore->SetCaretBarAndTime(bar, score->GetCaretTime());
}

// What a new part score takes over once its builder has made it; the steps a default and a user part score
// share.
void FinishNewPartScore(CScScore* score, CScPartScore* partScore, const CMString& name, CScObjectList* list)
{
    partScore->SetGenerated(true);
    partScore->GetHeadInfo()->SetPartScoreName(name);
    partScore->ApplyFlippedMargins();
    partScore->SetPagesReset(true);
    list->AddSubObject(partScore);
    PlaceCaretOfNewPartScore(score, partScore);
    CScObjectIDManager::Finish();
    CScObjectIDManager::SetExceptObjectIDSetting(true);
    SyncVoiceToRelatedScores(score);
    score->GetSelect()->ClearSelection(false);
    CopySelectionToRelatedScores(score);
    partScore->ClearLongRestBars();
}

} // namespace

int CScScore::GetPartCount()
{
    return GetPartList() ? GetPartList()->GetPartCount() : 0;
}

int CScScore::GetPartIndexInParentScore(int index)
{
    CScPart* part = GetPartList() ? GetPartList()->GetPartAt(index) : nullptr;
    if (!part)
        return -1;
    CScScore* main = GetParentScore();
    if (!main)
        return index;
    for (int i = 0; i < main->GetPartCount(); ++i) {
        if (main->GetPartList()->GetPartAt(i)->GetObjectID() == part->GetObjectID())
            return i;
    }
    return -1;
}

bool CScScore::HasPartScores()
{
    return IsPartScore() || !GetDefPartScoreList()->IsEmpty() || !GetUsrPartScoreList()->IsEmpty();
}

short CScScore::GetPartScoreCount()
{
    if (IsPartScore())
        return 0;
    return static_cast<short>(GetDefPartScoreList()->GetPartScoreCount() +
                              GetUsrPartScoreList()->GetPartScoreCount());
}

CScPartScore* CScScore::GetDefPartScoreOfPart(int index)
{
    CScPart* part = GetPartList() ? GetPartList()->GetPartAt(index) : nullptr;
    if (!part)
        return nullptr;
    return GetDefPartScoreList()->GetPartScoreAt(GetDefPartScoreList()->FindPartScoreOfPart(part));
}

CScPartScore* CScScore::GetUsrPartScoreAt(int index)
{
    return GetUsrPartScoreList()->GetPartScoreAt(index);
}

CScPartScore* CScScore::CreatePartScore(int partIndex)
{
    CScPart* part = GetPartList() ? GetPartList()->GetPartAt(partIndex) : nullptr;
    if (!part)
        return nullptr;
    auto* partScore = new CScPartScore(GetDefPartScoreList());
    // Nothing of the build is recorded, yet the user's earlier edits stay undoable.
    CScActionManager* history = GetActionManager();
    const bool recordable = history->GetActionRecordable();
    history->SetActionRecordable(false);
    bool built = false;
    {
        PartScoreBuilder builder(partScore, this);
        built = builder.BuildPart(part);
    }
    history->SetActionRecordable(recordable);
    if (!built) {
        delete partScore;
        return nullptr;
    }
    FinishNewPartScore(this, partScore, part->GetPartName(), GetDefPartScoreList());
    return partScore;
}

CScPartScore* CScScore::CreateUserPartScore(CMString* name, int count, int* partIndexes)
{
    auto* partScore = new CScPartScore(GetUsrPartScoreList());
    CScActionManager* history = GetActionManager();
    const bool recordable = history->GetActionRecordable();
    history->SetActionRecordable(false);
    bool built = false;
    {
        PartScoreBuilder builder(partScore, this);
        built = builder.BuildParts(count, partIndexes);
    }
    history->SetActionRecordable(recordable);
    if (!built) {
        // Not yet in the list: nothing to record, so it goes at once.
        partScore->Delete(true);
        return nullptr;
    }
    FinishNewPartScore(this, partScore, name ? *name : CMString(), GetUsrPartScoreList());
    return partScore;
}

void CScScore::DeleteIfPartScore(CScObject* object)
{
    if (object && object->IsKindOf(ScKind::kPartScore))
        object->Delete(true);
}

namespace {

// A step taken back or again may have given parts other instruments, names or staves, or put back parts it
// had taken out: whoever shows them (the mixer, the part names beside the scroll bar) reads them again. The
// step's own records cannot tell it, as they restore values without the setters that announce a change.
void AnnounceStepOf(CScScore* score, CScActionManager::UndoResult result)
{
    if (result == CScActionManager::kNothingToDo)
        return;
    emit score->instrumentChanged();
    for (CScScore* related : RelatedScoresOf(score))
        emit related->instrumentChanged();
}

// The page count of the score and of each related score, in the order RelatedScoresOf gives them.
QVector<int> PageCountsOf(CScScore* score)
{
    QVector<int> counts{score->GetPageCount()};
    for (CScScore* related : RelatedScoresOf(score))
        counts << related->GetPageCount();
    return counts;
}

// The records of a step add and take away pages in the page list itself, past the score's page operations that
// mark its pages as reset: a score whose page count a step changed is marked here, so that its views arrange
// their pages again and the window's page buttons count the pages it has now.
void MarkChangedPageCounts(CScScore* score, const QVector<int>& before)
{
    QVector<CScScore*> scores{score};
    scores << RelatedScoresOf(score);
    for (int i = 0; i < scores.size() && i < before.size(); ++i) {
        if (scores[i]->GetPageCount() != before[i])
            scores[i]->SetPagesReset(true);
    }
}

} // namespace

// The undo records give back what the edit changed, not the places of the notes the layout derives from them
// (where a column's notes start): a bar back at a system's start needs room for its clef again.
void CScScore::Undo()
{
    const QVector<int> pages = PageCountsOf(this);
    const CScActionManager::UndoResult result = GetActionManager()->UndoEdit();
    MarkChangedPageCounts(this, pages);
    RebuildBarArraysOfRelatedScores(this);
    JustifySystemsWithChangedBarHeads();
    for (CScScore* related : RelatedScoresOf(this))
        related->JustifySystemsWithChangedBarHeads();
    AnnounceStepOf(this, result);
}

void CScScore::Redo()
{
    const QVector<int> pages = PageCountsOf(this);
    const CScActionManager::UndoResult result = GetActionManager()->RedoEdit();
    MarkChangedPageCounts(this, pages);
    RebuildBarArraysOfRelatedScores(this);
    JustifySystemsWithChangedBarHeads();
    for (CScScore* related : RelatedScoresOf(this))
        related->JustifySystemsWithChangedBarHeads();
    AnnounceStepOf(this, result);
}

void CScScore::JustifySystemsWithChangedBarHeads()
{
    for (int p = 0; p < GetPageCount(); ++p) {
        CScPage* page = GetPage(p);
        for (int s = 0; page && s < page->GetSystemCount(); ++s) {
            if (CScSystem* system = page->GetSystemAt(s))
                system->JustifyIfBarHeadsChanged();
        }
    }
}

void CScScore::PlaceNoteStartsBehindBarHeads()
{
    for (int p = 0; p < GetPageCount(); ++p) {
        CScPage* page = GetPage(p);
        for (int s = 0; page && s < page->GetSystemCount(); ++s) {
            if (CScSystem* system = page->GetSystemAt(s))
                system->PlaceNoteStartsBehindBarHeads();
        }
    }
}

void CScScore::RebuildBarArrays()
{
    for (CScPartList* partList : AllPartLists(this))
        partList->RebuildBarArrays();
}

void CScScore::RenumberBars()
{
    for (CScPartList* partList : AllPartLists(this)) {
        partList->GetGuideStaff()->RenumberGuideBars();
        for (CScStaff* staff : StavesOf(partList)) {
            const int count = staff->GetBarCount();
            for (int b = 0; b < count; ++b)
                staff->GetBarAt(b)->SetObjectID(static_cast<short>(b + 1));
            staff->GetBarList()->SetMaxSubObjectID(static_cast<unsigned short>(count));
        }
    }
}

void CScScore::UpdateVoiceInfo()
{
    if (!GetPartList())
        return;
    for (CScStaff* staff : StavesOf(GetPartList())) {
        for (int b = 0; b < staff->GetBarCount(); ++b)
            staff->GetBarAt(b)->UpdateVoiceInfo(true);
    }
}

namespace {

// The walks over the spanners at the head of every bar and over the bar-level symbols at the head of every
// column: a bar's or column's walk ends at its first child of another sort.
template <typename SpannerStep, typename SymbolStep>
void WalkSpannerHeads(CScScore* score, SpannerStep spannerStep, SymbolStep symbolStep)
{
    const QVector<CScPartList*> lists = AllPartLists(score);
    for (CScPartList* partList : lists) {
        for (CScStaff* staff : StavesOf(partList)) {
            for (int b = 0; b < staff->GetBarCount(); ++b) {
                CScBar* bar = staff->GetBarAt(b);
                // Gathered first: a step may delete the aliases that follow the spanners in the bar.
                QVector<CScMultiBarMsg*> spanners;
                for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub;
                     sub = sub->GetNextObject()) {
                    auto* spanner = qobject_cast<CScMultiBarMsg*>(sub);
                    if (!spanner)
                        break;
                    spanners.append(spanner);
                }
                for (CScMultiBarMsg* spanner : spanners)
                    spannerStep(spanner);
            }
        }
    }
    const int barCount = score->GetBarCount();
    for (CScPartList* partList : lists) {
        const int count = partList == score->GetPartList() ? barCount : partList->GetBarCount();
        for (int i = 0; i < count; ++i) {
            CScGuideBar* column = partList->GetGuideBarAt(i);
            QVector<CScGuideMsg*> symbols;
            for (CScObject* sub = column ? column->GetFirstSubObject() : nullptr; sub;
                 sub = sub->GetNextObject()) {
                auto* symbol = qobject_cast<CScGuideMsg*>(sub);
                if (!symbol)
                    break;
                symbols.append(symbol);
            }
            for (CScGuideMsg* symbol : symbols)
                symbolStep(symbol);
        }
    }
}

} // namespace

void CScScore::RebuildSpannerAliases()
{
    WalkSpannerHeads(
        this, [](CScMultiBarMsg* spanner) { spanner->CreateAliases(false); },
        [](CScGuideMsg* symbol) { symbol->CreateAliases(); });
}

void CScScore::RemoveSpannerAliases()
{
    WalkSpannerHeads(
        this, [](CScMultiBarMsg* spanner) { spanner->DeleteAliases(); },
        [](CScGuideMsg* symbol) { symbol->DeleteAliases(); });
}

void CScScore::InvalidateRhythmSlashes()
{
    CScStaff* first = GetStaffAt(0);
    if (!first)
        return;
    const int count = first->GetBarCount();
    for (CScStaff* staff = first; staff; staff = staff->GetNextStaff()) {
        for (int b = 0; b < count; ++b) {
            CScBar* bar = staff->GetBarAt(b);
            for (CScObject* sub = bar ? bar->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
                if (sub->IsKindOf(ScKind::kRhythm))
                    sub->Invalidate();
            }
        }
    }
}

void CScScore::ResetTieSlurShapeModes()
{
    for (int p = 0; p < GetPartCount(); ++p) {
        CScMultiNodeList* list = GetPartList()->GetPartAt(p)->GetMultiNodeList();
        for (CScObject* sub = list ? list->GetFirstSubObject() : nullptr; sub; sub = sub->GetNextObject()) {
            if (!sub->IsKindOf(ScKind::kTie) && !sub->IsKindOf(ScKind::kSlur))
                continue;
            auto* curve = qobject_cast<CScBaseTieSlur*>(sub);
            if (curve && curve->GetShapeMode() == 2)
                curve->SetShapeMode(0);
        }
    }
}

CScObject* CScScore::FindFirstBarContent()
{
    for (CScPartList* partList : AllPartLists(this)) {
        for (CScStaff* staff : StavesOf(partList)) {
            for (int b = 0; b < staff->GetBarCount(); ++b) {
                CScBar* bar = staff->GetBarAt(b);
                if (CScObject* first = bar ? bar->GetFirstSubObject() : nullptr)
                    return first;
            }
        }
    }
    return nullptr;
}

void CScScore::UpdateGuideMsgStaves(bool firstOnly)
{
    CScPartList* partList = GetPartList();
    CScPart* first = partList ? partList->GetPartAt(0) : nullptr;
    if (!first)
        return;
    if (CScStaff* staff = first->GetStaffAt(0))
        staff->SetGuideMsgShow(true);
    if (firstOnly)
        return;
    // A group of bracket 7 (the top group of a full score) carries the bar-level symbols; without one the
    // first group of bracket 4 does.
    for (int p = 0; p < partList->GetPartCount(); ++p) {
        CScPart* part = partList->GetPartAt(p);
        if (part->GetBracketGroupID() == 7) {
            if (CScStaff* staff = part->GetStaffAt(0))
                staff->SetGuideMsgShow(true);
            return;
        }
    }
    for (int p = 0; p < partList->GetPartCount(); ++p) {
        CScPart* part = partList->GetPartAt(p);
        if (part->GetBracketGroupID() == 4) {
            if (CScStaff* staff = part->GetStaffAt(0))
                staff->SetGuideMsgShow(true);
            return;
        }
    }
}

void CScScore::AppendBars(int count)
{
    if (count <= 0 || !GetPartList())
        return;
    const int pagesBefore = GetPageCount();
    CScStaff* first = GetStaffAt(0);
    CScBar* last = first ? first->GetBarAt(first->GetBarCount() - 1) : nullptr;
    CScSystemStaff* shown = last ? last->GetSuperSystemStaff() : nullptr;
    GetPartList()->AddBars(count, true);
    // The system that showed the last bar shows the new ones: its staves link them now, so that the caret
    // and the notes entered there find their system. It is justified here, inside the append's undo step:
    // the step then holds the widths the system's bars had before, and its undo gives them back, where a
    // layout made after the step (by a paste, or by the undo of one) would leave the remaining bars at the
    // shares they had next to the new ones and the system ending halfway. The scan layout keeps the scanned
    // places.
    if (CScSystem* system = shown ? shown->GetSystem() : nullptr) {
        system->UpdateStaffBars(false, true);
        if (ApplicationMode::Get() != ApplicationMode::kScan)
            system->RespaceAndJustify();
    }
    if (GetPageCount() != pagesBefore)
        SetPagesReset(true);
    if (GetPageCount() > pagesBefore)
        UpdateSystemStaffNames(pagesBefore, GetPageCount() - pagesBefore, true, true);
    Invalidate();
}
