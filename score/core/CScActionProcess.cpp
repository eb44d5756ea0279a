#include "score/core/CScActionProcess.h"

#include "score/core/CScActionManager.h"
#include "score/core/CScObject.h"
#include "score/core/CScObjectIDManager.h"
#include "score/core/KindCode.h"
#include "score/core/LongRestQueue.h"
#include "score/core/RelatedScores.h"
#include "score/core/ScEditThread.h"
#include "score/parts/CScPartScore.h"
#include "score/playback/CScScoreLock.h"
#include "score/root/CScScore.h"
#include "score/services/ScEditorHost.h"

#include "foundation/containers/CMPtrArray.h"

#include <QPointer>

namespace {

struct ProcessState
{
    bool bProcessing = false;
    int nDepth = 0;
    QPointer<CScScore> pScore;
    int nActionCode = 0;
    CMString actionName;
    bool bModifying = true;
    // The book's lock, held from the outermost start to its end so that playback never reads half an edit.
    CScScoreLock* pLock = nullptr;
};

// The one transaction of the process, owned by the score edit thread.
ProcessState& State()
{
    static ProcessState gActionProcess;
    return gActionProcess;
}

const char* const kUnknownActionName = "UnKnown Action";

// Repeats the action in every related score, from the last to the first. True when that recorded anything.
bool CompleteInRelatedScores(CScScore* score, CScActionManager* manager, int code, CScObject* target,
                             void* data, bool mapTarget)
{
    CMPtrArray related;
    CollectRelatedScores(score, &related);
    CScAction* last = manager ? manager->GetLastAction() : nullptr;
    for (int i = related.GetSize() - 1; i >= 0; --i) {
        auto* other = static_cast<CScScore*>(related.GetAt(i));
        CScObject* mapped = mapTarget ? FindSameObjectInScore(other, target) : target;
        if (!mapped)
            continue;
        void* prepared = mapped->PrepareActionData(code, data);
        // A score for which the given data cannot be prepared is left without completion.
        if (prepared || !data)
            mapped->CompleteAction(code, prepared);
        if (prepared && prepared != data)
            mapped->FreeActionData(code, prepared);
    }
    return !manager || manager->GetLastAction() != last;
}

} // namespace

bool CScActionProcess::StartProcess(int actionCode, CScObject* scoreObject, CMString* name, bool modifying)
{
    if (!IsScoreEditThread())
        return false;
    ProcessState& state = State();
    if (state.bProcessing) {
        ++state.nDepth;
        return true;
    }
    auto* score = qobject_cast<CScScore*>(scoreObject);
    if (!score)
        return false;
    state.pLock = CScScoreLock::Of(score);
    if (state.pLock)
        state.pLock->Lock();
    state.actionName = (name && !name->IsEmpty()) ? *name : CMString(kUnknownActionName);
    state.pScore = score;
    state.nActionCode = actionCode;
    state.bModifying = modifying;
    state.bProcessing = true;
    state.nDepth = 0;
    SyncCaretToRelatedScores(score);
    if (CScActionManager* manager = score->GetActionManager())
        manager->StartAction(state.actionName, modifying);
    CScObjectIDManager::Begin(score);
    ClearObjectLocators();
    ClearLongRestQueue();
    return true;
}

void CScActionProcess::EndProcess(bool complete, CScObject* target, void* data, bool mapTarget)
{
    if (!IsScoreEditThread())
        return;
    ProcessState& state = State();
    if (!state.bProcessing)
        return;
    if (state.nDepth > 0) {
        --state.nDepth;
        return;
    }
    CScScore* score = state.pScore.data();
    CScActionManager* manager = score ? score->GetActionManager() : nullptr;
    CScObjectIDManager::SetActiveFlag(false);
    bool recordedInRelated = false;
    if (complete && score)
        recordedInRelated =
            CompleteInRelatedScores(score, manager, state.nActionCode, target, data, mapTarget);
    CScObjectIDManager::Finish();
    state.bProcessing = false;
    // A part score edited by itself (not only through its main score) is saved on its own.
    if (auto* partScore = qobject_cast<CScPartScore*>(score); partScore && (!complete || !recordedInRelated))
        partScore->SetEdited(true);
    ClearObjectLocators();
    if (score) {
        // Still inside the undo step: breaking and re-making the rests and the related scores' bar numbers
        // are undone with the edit. The selection is not copied into the related scores here: every selection
        // change is a step of its own that passes it on when it completes, and a copy at the end of every
        // edit would make an edit that changed nothing an undo step (clearing a stale selection elsewhere)
        // and drop from a part score the objects the edit took out of the mirrored kinds.
        RemakeQueuedLongRests();
        if (state.nActionCode == MakeActionCode("ABar") || state.nActionCode == MakeActionCode("DBar")) {
            RenumberBarsOfRelatedScores(score);
            SyncCaretToRelatedScores(score);
        }
    } else {
        ClearLongRestQueue();
    }
    const int nPositionBefore = manager ? manager->GetPosition() : 0;
    const bool modifying = state.bModifying;
    if (manager)
        manager->EndAction();
    state.pScore = nullptr;
    state.nActionCode = 0;
    // A transaction that recorded a change leaves the document with something to save. A selection's step
    // stands in the history too, but it changes nothing that a save would write.
    if (manager && modifying && manager->GetPosition() != nPositionBefore)
        ScEditorHost::Get()->SetProjectChanged();
    if (CScScoreLock* lock = state.pLock) {
        state.pLock = nullptr;
        lock->Unlock();
    }
}

void CScActionProcess::CompleteInRelated(int actionCode, CScObject* target, void* data, bool mapTarget)
{
    ProcessState& state = State();
    CScScore* score = state.pScore.data();
    if (!IsScoreEditThread() || !state.bProcessing || !score)
        return;
    // As at the end: the ids the completion gives are the related scores' own, not queued for renumbering.
    const bool active = CScObjectIDManager::GetActiveFlag();
    CScObjectIDManager::SetActiveFlag(false);
    CompleteInRelatedScores(score, score->GetActionManager(), actionCode, target, data, mapTarget);
    CScObjectIDManager::SetActiveFlag(active);
}

void CScActionProcess::SetModifying(bool modifying)
{
    ProcessState& state = State();
    if (!IsScoreEditThread() || !state.bProcessing || state.nDepth > 0 || !state.pScore)
        return;
    state.bModifying = modifying;
    if (CScActionManager* manager = state.pScore->GetActionManager())
        manager->SetActionModifying(modifying);
}

void CScActionProcess::SetActionName(const CMString& name)
{
    ProcessState& state = State();
    if (!IsScoreEditThread() || !state.bProcessing || !state.pScore)
        return;
    if (CScActionManager* manager = state.pScore->GetActionManager())
        manager->SetActionName(name);
    state.actionName = name;
}

bool CScActionProcess::GetActionProcessingFlag()
{
    return IsScoreEditThread() && State().bProcessing;
}

int CScActionProcess::GetNestingDepth()
{
    return IsScoreEditThread() ? State().nDepth : 0;
}

CScScore* CScActionProcess::GetProcessScore()
{
    return IsScoreEditThread() ? State().pScore.data() : nullptr;
}

int CScActionProcess::GetActionCode()
{
    return IsScoreEditThread() ? State().nActionCode : 0;
}

CMString CScActionProcess::GetActionName()
{
    return IsScoreEditThread() ? State().actionName : CMString();
}

void CScActionProcess::Reset()
{
    if (!IsScoreEditThread())
        return;
    // An interrupted transaction leaves no playback waiting for ever.
    if (CScScoreLock* lock = State().pLock; lock && CScScoreLock::IsAttached(lock))
        lock->Unlock();
    State() = ProcessState();
    CScObjectIDManager::Reset();
    ClearObjectLocators();
    ClearLongRestQueue();
}
