/*
 * Collects change records into undoable steps and runs them backwards or forwards over a score.
 * StartAction drops the undone steps and notes the name and flag; the first AddAction creates the
 * chain entry and its info, later ones extend the chain, and EndAction takes the closing view and
 * moves the position past the step. The chain and info arrays stay parallel, one index for one
 * step. Undo and Redo move a chain entry between its last and first record as they walk, which
 * JoinSince relies on to find a chain's end.
 */
#include "score/core/CScActionManager.h"

#include "score/core/ACTION_INFO.h"
#include "score/core/CScAction.h"
#include "score/core/CScChangeLanguageAction.h"
#include "score/core/CScObject.h"
#include "score/core/CScSetNewScoreAction.h"
#include "score/core/KindCode.h"
#include "score/core/RelatedScores.h"
#include "score/placement/MarkPlacement.h"
#include "score/playback/CScScoreLock.h"
#include "score/root/CScScore.h"
#include "score/selection/CScSelect.h"
#include "score/settings/CScScoreHeadVoice.h"
#include "score/structure/CScBar.h"
#include "score/structure/CScPage.h"
#include "score/structure/CScSystem.h"

#include "foundation/containers/CMPtrArray.h"
#include "foundation/strings/CMStringList.h"
#include "foundation/util/LocalTime.h"

#include <QTime>
#include <QVector>

namespace {

// Packs the time into one short: 14:30 gives 14 * 256 + 30 = 3614, and the largest value, 23:59,
// gives 5947, well inside the range.
short CurrentTimeStamp()
{
    const QTime now = CurrentLocalDateTime().time();
    return static_cast<short>(now.hour() * 256 + now.minute());
}

// Names the undo step of a score swap.
constexpr int kSetNewScoreNameTable = 7;
constexpr int kSetNewScoreNameId = 268;

// The score's related scores, then the score itself: what an undo or redo run touches.
QVector<CScScore*> ScoresOfTheBook(CScScore* score)
{
    QVector<CScScore*> scores;
    // A null score gives an empty list, so the two helpers below do nothing once the guarded
    // m_pScore is null.
    if (!score)
        return scores;
    // This array is untyped: the cast below holds only while CollectRelatedScores fills it with
    // scores.
    CMPtrArray related;
    CollectRelatedScores(score, &related);
    for (int i = 0; i < related.GetSize(); ++i)
        scores.append(static_cast<CScScore*>(related.GetAt(i)));
    scores.append(score);
    return scores;
}

// The selected flags of what the selections cover are not recorded: they are taken off before the records
// of an undo or redo run and put on again by the items that stand afterwards, in this score and the others
// of its book.
void MarkSelections(CScScore* score, bool on)
{
    for (CScScore* each : ScoresOfTheBook(score)) {
        if (CScSelect* select = each->GetSelect())
            select->SetSelected(on);
    }
}

// Which system staff a bar stands in, and the bar's x (which follows its column widths), are not recorded
// either: a re-flow moves bars between systems, links them to their new staves and places them there, and
// the records only give the systems their bar ranges and the columns their widths back. Once every record of
// an undo or redo stands, each system links and places the bars of its range again, in this score and the
// others.
void RelinkSystemBars(CScScore* score)
{
    for (CScScore* each : ScoresOfTheBook(score)) {
        for (int p = 0; p < each->GetPageCount(); ++p) {
            CScPage* page = each->GetPage(p);
            for (int s = 0; page && s < page->GetSystemCount(); ++s) {
                CScSystem* system = page->GetSystemAt(s);
                if (system && system->IsKindOf(ScKind::kSystem))
                    system->UpdateStaffBars(false, true);
            }
        }
    }
}

} // namespace

CScActionManager::CScActionManager(CScScore* score) : m_pScore(score) {}

// The parts are discarded separately because the same record type keeps its object in a done step
// and gives it up in an undone one, or the other way round.
CScActionManager::~CScActionManager()
{
    DiscardRedoAside();
    DiscardUndoneActions();
    DiscardDoneActions();
}

// Recording must not be switched between a StartAction and its EndAction: with it off both return
// before touching the nesting, and the levels would no longer match.
void CScActionManager::StartAction(const CMString& name, bool modifying)
{
    if (!m_bRecordable)
        return;
    if (m_bOpen) {
        ++m_nNestingDepth;
        return;
    }
    // From here the position equals the action count, which AddAction, SetActionName and EndAction
    // read as "no record yet".
    DiscardUndoneActions();
    m_pendingName = name;
    m_bOpen = true;
    m_pLastAction = nullptr;
    m_openRecordsByObject.clear();
    m_bModifying = modifying;
}

void CScActionManager::EndAction()
{
    if (!m_bRecordable)
        return;
    // An inner call only lowers the depth, so nested edits become part of the surrounding step.
    if (m_nNestingDepth > 0) {
        --m_nNestingDepth;
        return;
    }
    if (!m_bOpen)
        return;
    // The marks an edit added take their room while the step is still open, so that Undo takes it back too.
    // Marks only moved or changed keep the room their systems have: the next fitting of the pages gives it.
    if (m_nPosition < GetActionCount() && !m_openRecordsByObject.isEmpty()) {
        // Taken from the records, whose guarded pointers are null for an object destroyed meanwhile.
        // A mark deleted in the same step was moved, made again elsewhere (a nudge, a drag into another bar):
        // it stands where it was put and its system stays where the user sees it.
        QList<CScObject*> added;
        bool movedMark = false;
        for (const QVector<CScAction*>& records : qAsConst(m_openRecordsByObject)) {
            CScObject* object = records.isEmpty() ? nullptr : records.front()->GetObject();
            if (!object)
                continue;
            // The first record tells whether the object was created in this step; its later
            // records, even a deletion, are then not looked at.
            if (records.front()->GetRecordType() == CScAction::kCreated) {
                added.append(object);
                continue;
            }
            for (const CScAction* record : records) {
                const short type = record->GetRecordType();
                movedMark = movedMark || ((type == CScAction::kDeleted || type == CScAction::kRemoved) &&
                                          MarkPlacement::IsPlacedKind(object));
            }
        }
        // Records made by this call still join the step: m_bOpen is true, and a nested StartAction
        // and EndAction only raise and lower the depth. The list is gathered beforehand because
        // such records change the table walked above.
        if (!added.isEmpty() && !movedMark)
            MarkPlacement::MakeRoomForEditedMarks(added);
    }
    m_bOpen = false;
    m_openRecordsByObject.clear();
    if (m_nPosition == GetActionCount())
        return; // nothing was recorded
    ACTION_INFO* info = m_actionInfos.GetAt(m_nPosition);
    FillViewAfter(info);
    // With -1 the score counts as changed until a mark is set again, even when Undo returns to the
    // saved position. A selection step leaves the marks alone.
    if (info->bModifying) {
        m_nSavedMark = -1;
        m_nBackupMark = -1;
        m_nKind2Mark = -1;
    }
    ++m_nPosition;
}

// The flag has two homes: m_bModifying serves the info that the first record will create, and the
// info itself is updated once it exists.
void CScActionManager::SetActionModifying(bool modifying)
{
    if (!m_bRecordable || !m_bOpen)
        return;
    m_bModifying = modifying;
    if (m_nPosition < GetActionCount())
        m_actionInfos.GetAt(m_nPosition)->bModifying = modifying;
}

// The record is given up in either case: without an open recording step it is deleted here, so the
// caller must not use its pointer afterwards.
void CScActionManager::AddAction(CScAction* record)
{
    if (!record)
        return;
    if (!m_bRecordable || !m_bOpen) {
        delete record;
        return;
    }
    // First record of the step. The entry is created here and not in StartAction, so a step that
    // records nothing leaves none, and the view before is the one at this moment.
    if (m_nPosition == GetActionCount()) {
        record->SetNextAction(nullptr);
        record->SetPrevAction(nullptr);
        m_actionChains.Add(record);
        auto* info = new ACTION_INFO;
        info->name = m_pendingName;
        info->nTime = CurrentTimeStamp();
        info->bModifying = m_bModifying;
        FillViewBefore(info);
        m_actionInfos.Add(info);
    } else {
        // While the step is open its entry holds the last record: appending needs no walk, and the
        // entry already has the form of a done step when EndAction moves the position.
        CScAction* last = m_actionChains.GetAt(m_nPosition);
        last->SetNextAction(record);
        record->SetPrevAction(last);
        record->SetNextAction(nullptr);
        m_actionChains.SetAt(m_nPosition, record);
    }
    m_pLastAction = record;
    // Records without an object stay out of the table, so neither GetOpenRecordsOf nor the room
    // check in EndAction sees them.
    if (CScObject* object = record->GetObject())
        m_openRecordsByObject[object].append(record);
}

// The result points into the table itself: use it before the next AddAction, which may change or
// move it, and before EndAction, which empties it.
const QVector<CScAction*>* CScActionManager::GetOpenRecordsOf(CScObject* object) const
{
    auto found = m_openRecordsByObject.constFind(object);
    return found == m_openRecordsByObject.constEnd() ? nullptr : &found.value();
}

void CScActionManager::FillViewBefore(ACTION_INFO* info)
{
    if (!m_pScore)
        return;
    if (CScScoreHeadVoice* voice = m_pScore->GetHeadVoice())
        info->nVoice = voice->GetCurrentVoice();
    info->pPageBefore = m_pScore->GetCurrentPage(false);
    info->pBarBefore = m_pScore->GetCurrentBar(false);
    info->nCaretXBefore = m_pScore->GetCaretTimeSlice(false);
    // A time of -1 sends RestoreView to the stored x instead.
    if (!m_pScore->GetCaretPlace(&info->nCaretTimeBefore, &info->nCaretOffsetBefore))
        info->nCaretTimeBefore = -1;
    info->pEditTargetBefore = m_pScore->GetLastEditTarget();
}

void CScActionManager::FillViewAfter(ACTION_INFO* info)
{
    if (!m_pScore)
        return;
    info->pPageAfter = m_pScore->GetCurrentPage(false);
    info->pBarAfter = m_pScore->GetCurrentBar(false);
    info->nCaretXAfter = m_pScore->GetCaretTimeSlice(false);
    if (!m_pScore->GetCaretPlace(&info->nCaretTimeAfter, &info->nCaretOffsetAfter))
        info->nCaretTimeAfter = -1;
    info->pEditTargetAfter = m_pScore->GetLastEditTarget();
}

// With since = 4 the position must be 5, and the view of action 4 is taken again. At 6 two steps
// were done and at 4 none, so nothing changes.
void CScActionManager::RetakeViewAfter(int since)
{
    if (m_bOpen || m_nPosition != since + 1 || m_nPosition > GetActionCount())
        return;
    FillViewAfter(m_actionInfos.GetAt(m_nPosition - 1));
}

void CScActionManager::SetActionName(const CMString& name)
{
    if (!m_bRecordable || !m_bOpen)
        return;
    // Before the first record there is no info to rename; AddAction copies the pending name into
    // it.
    if (m_nPosition == GetActionCount())
        m_pendingName = name;
    else
        m_actionInfos.GetAt(m_nPosition)->name = name;
}

bool CScActionManager::CanUndo() const
{
    return !m_bOpen && GetActionCount() > 0 && m_nPosition > 0;
}

bool CScActionManager::CanRedo() const
{
    return !m_bOpen && GetActionCount() > 0 && m_nPosition < GetActionCount();
}

// Walks the chain from its last record to its first, so a later change is taken back before the
// one it was built on. A failing record is noted in the result but does not stop the walk.
CScActionManager::UndoResult CScActionManager::Undo()
{
    if (!CanUndo())
        return kNothingToDo;
    // Playback reads the book between edits, never during one.
    CScScoreLockGuard lock(m_pScore.data());
    // Lowered first, so that the position is the index of the step being undone; Redo raises it
    // last for the same reason.
    --m_nPosition;
    bool allApplied = true;
    MarkSelections(m_pScore, false);
    CScAction* record = m_actionChains.GetAt(m_nPosition);
    while (record) {
        // The entry follows the walk and ends on the first record, where Redo starts.
        m_actionChains.SetAt(m_nPosition, record);
        if (!record->DoAction(true, true))
            allApplied = false;
        record = record->GetPrevAction();
    }
    RelinkSystemBars(m_pScore);
    MarkSelections(m_pScore, true);
    // The view comes after the records, since they can bring back the very bar or page it names.
    RestoreView(m_actionInfos.GetAt(m_nPosition), true);
    if (m_pScore) {
        SyncCaretToRelatedScores(m_pScore);
        if (CScScoreHeadVoice* voice = m_pScore->GetHeadVoice()) {
            // The voice in which the last action that is still done was made.
            voice->SetCurrentVoice(m_nPosition > 0 ? m_actionInfos.GetAt(m_nPosition - 1)->nVoice : 0);
            SyncVoiceToRelatedScores(m_pScore);
        }
    }
    return allApplied ? kDone : kRecordsFailed;
}

CScActionManager::UndoResult CScActionManager::Redo()
{
    if (!CanRedo())
        return kNothingToDo;
    CScScoreLockGuard lock(m_pScore.data());
    bool allApplied = true;
    MarkSelections(m_pScore, false);
    CScAction* record = m_actionChains.GetAt(m_nPosition);
    while (record) {
        // Moving forward, the entry ends on the last record again, the form of a done step.
        m_actionChains.SetAt(m_nPosition, record);
        if (!record->DoAction(false, true))
            allApplied = false;
        record = record->GetNextAction();
    }
    RelinkSystemBars(m_pScore);
    MarkSelections(m_pScore, true);
    ACTION_INFO* info = m_actionInfos.GetAt(m_nPosition);
    RestoreView(info, false);
    if (m_pScore) {
        SyncCaretToRelatedScores(m_pScore);
        // Redo takes the voice of the step itself, Undo that of the step before: with steps 1 and
        // 2 done, undoing 2 gives the voice of 1, and redoing 2 gives its own.
        if (CScScoreHeadVoice* voice = m_pScore->GetHeadVoice()) {
            voice->SetCurrentVoice(info->nVoice);
            SyncVoiceToRelatedScores(m_pScore);
        }
    }
    ++m_nPosition;
    return allApplied ? kDone : kRecordsFailed;
}

// With an edit followed by two selection steps and the position at 3, one call runs Undo three
// times and ends at 0. Without an edit below, it goes on until nothing is left to undo.
CScActionManager::UndoResult CScActionManager::UndoEdit()
{
    UndoResult result = kNothingToDo;
    while (CanUndo()) {
        // Read before Undo moves the position off this step.
        const bool edit = m_actionInfos.GetAt(m_nPosition - 1)->bModifying;
        const UndoResult step = Undo();
        // A failure is kept, so a later step that succeeds does not hide it.
        if (result != kRecordsFailed)
            result = step;
        if (edit)
            break;
    }
    return result;
}

// Stops right after the first edit, so selection steps behind it stay undone: from 0, the steps
// selection, edit, selection end at position 2.
CScActionManager::UndoResult CScActionManager::RedoEdit()
{
    UndoResult result = kNothingToDo;
    while (CanRedo()) {
        const bool edit = m_actionInfos.GetAt(m_nPosition)->bModifying;
        const UndoResult step = Redo();
        if (result != kRecordsFailed)
            result = step;
        if (edit)
            break;
    }
    return result;
}

void CScActionManager::RestoreView(ACTION_INFO* info, bool before)
{
    if (!m_pScore || !info)
        return;
    m_pScore->SetCurrentPage(before ? info->pPageBefore.data() : info->pPageAfter.data());
    CScBar* bar = before ? info->pBarBefore.data() : info->pBarAfter.data();
    m_pScore->SetCaretBar(bar);
    const int ticks = before ? info->nCaretTimeBefore : info->nCaretTimeAfter;
    // The guarded pointer is null when the bar has been destroyed meanwhile; the stored x then
    // serves, as it does when no caret time was recorded.
    if (bar && ticks >= 0)
        m_pScore->SetCaretPlace(ticks, before ? info->nCaretOffsetBefore : info->nCaretOffsetAfter);
    else
        m_pScore->SetCaretPos(before ? info->nCaretXBefore : info->nCaretXAfter);
    m_pScore->SetEditTargetOf(before ? info->pEditTargetBefore.data() : info->pEditTargetAfter.data());
}

void CScActionManager::Reset()
{
    DiscardRedoAside();
    DiscardUndoneActions();
    DiscardDoneActions();
    // A mark of 0 would match the position, which is now 0 too, and the score would count as
    // unchanged.
    m_nSavedMark = -1;
    m_nBackupMark = -1;
    m_nKind2Mark = -1;
    m_pLastAction = nullptr;
    if (m_pScore)
        m_pScore->SetEditTarget(nullptr, true);
}

// Removing at a fixed index moves the later entries down, so the position stays put and the loop
// ends when the count has shrunk to it.
void CScActionManager::DiscardUndoneActions()
{
    while (m_nPosition < GetActionCount()) {
        DiscardUndoneAction(m_actionChains.GetAt(m_nPosition), m_actionInfos.GetAt(m_nPosition));
        m_actionChains.RemoveAt(m_nPosition);
        m_actionInfos.RemoveAt(m_nPosition);
    }
}

void CScActionManager::DiscardUndoneAction(CScAction* chain, ACTION_INFO* info)
{
    // An undone chain entry points to its first record.
    CScAction* record = chain;
    // Goes back to the start whichever record the entry holds, so that no record is left
    // undeleted.
    while (record && record->GetPrevAction())
        record = record->GetPrevAction();
    while (record) {
        CScAction* next = record->GetNextAction();
        if (record->GetRecordType() == CScAction::kCreated) {
            // The object is null here when destroying an earlier one took it along, so it is not
            // destroyed twice.
            if (CScObject* object = record->GetObject())
                object->DestroyObject();
        }
        // GetLastAction hands this pointer out, so it must not outlive the record.
        if (record == m_pLastAction)
            m_pLastAction = nullptr;
        delete record;
        record = next;
    }
    delete info;
}

// Moves the entries without running or deleting them. There is room for one set, so an earlier one
// is dropped first. Afterwards the position equals the count, and the next StartAction finds
// nothing to discard.
void CScActionManager::SetRedoAside()
{
    DiscardRedoAside();
    m_nAsidePosition = m_nPosition;
    while (m_nPosition < GetActionCount()) {
        m_asideChains.Add(m_actionChains.GetAt(m_nPosition));
        m_asideInfos.Add(m_actionInfos.GetAt(m_nPosition));
        m_actionChains.RemoveAt(m_nPosition);
        m_actionInfos.RemoveAt(m_nPosition);
    }
}

void CScActionManager::RestoreRedoAside()
{
    // Only onto the history the actions were taken from: nothing done or undone since.
    if (m_bOpen || m_nPosition != GetActionCount() || m_nPosition != m_nAsidePosition) {
        DiscardRedoAside();
        return;
    }
    // The entries still hold their first records, as undone steps do, so they are appended as they
    // are and the position stays.
    for (int i = 0; i < m_asideChains.GetSize(); ++i) {
        m_actionChains.Add(m_asideChains.GetAt(i));
        m_actionInfos.Add(m_asideInfos.GetAt(i));
    }
    // The history owns the chains again, so the arrays are emptied without discarding the steps.
    m_asideChains.RemoveAll();
    m_asideInfos.RemoveAll();
}

void CScActionManager::DiscardRedoAside()
{
    for (int i = 0; i < m_asideChains.GetSize(); ++i)
        DiscardUndoneAction(m_asideChains.GetAt(i), m_asideInfos.GetAt(i));
    m_asideChains.RemoveAll();
    m_asideInfos.RemoveAll();
}

// From a checkpoint at 2 with the position at 5, actions 2, 3 and 4 become action 2 and the
// position ends at 3. With fewer than two steps there is nothing to join.
void CScActionManager::JoinSince(const Checkpoint& checkpoint)
{
    const int first = checkpoint.nPosition;
    if (m_bOpen || first < 0 || first > m_nPosition || m_nPosition - first < 2)
        return;
    ACTION_INFO* joined = m_actionInfos.GetAt(first);
    while (m_nPosition - first > 1) {
        // Done chain entries point to their last records: the next action's first record follows the last
        // record of the joined one, so Undo walks both back and Redo both forward.
        const int next = first + 1;
        CScAction* last = m_actionChains.GetAt(first);
        CScAction* head = m_actionChains.GetAt(next);
        while (head && head->GetPrevAction())
            head = head->GetPrevAction();
        CScAction* tail = m_actionChains.GetAt(next);
        last->SetNextAction(head);
        if (head)
            head->SetPrevAction(last);
        // The joined entry must hold the last record again, both for the next round and for Undo.
        m_actionChains.SetAt(first, tail ? tail : last);
        ACTION_INFO* info = m_actionInfos.GetAt(next);
        // One edit among the steps makes the joined step an edit, so UndoEdit stops at it and
        // IsModifiedSince counts it.
        joined->bModifying = joined->bModifying || info->bModifying;
        joined->pPageAfter = info->pPageAfter;
        joined->pBarAfter = info->pBarAfter;
        joined->nCaretXAfter = info->nCaretXAfter;
        joined->nCaretTimeAfter = info->nCaretTimeAfter;
        joined->nCaretOffsetAfter = info->nCaretOffsetAfter;
        joined->pEditTargetAfter = info->pEditTargetAfter;
        m_actionChains.RemoveAt(next);
        delete info;
        m_actionInfos.RemoveAt(next);
        --m_nPosition;
        // A mark inside the joined steps names a state that no longer has a step of its own.
        for (int* mark : {&m_nSavedMark, &m_nBackupMark, &m_nKind2Mark}) {
            // In the example above next is 3 in both rounds: a mark at 5 goes to 4 and then 3, the
            // new position; a mark at 4 goes to 3 and then to -1; a mark at 2 stays.
            if (*mark == next)
                *mark = -1;
            else if (*mark > next)
                --*mark;
        }
    }
}

CScActionManager::UndoResult CScActionManager::RollBack(const Checkpoint& checkpoint)
{
    if (m_bOpen || checkpoint.nPosition < 0 || checkpoint.nPosition >= m_nPosition)
        return kNothingToDo;
    UndoResult result = kDone;
    while (m_nPosition > checkpoint.nPosition) {
        // Undo is used and not UndoEdit, which could run on through selection steps to an edit
        // below the checkpoint.
        if (Undo() == kRecordsFailed)
            result = kRecordsFailed;
    }
    DiscardUndoneActions();
    // Undo leaves the marks alone, but ending an edit had set them to -1. The checkpoint's values
    // bring back whether the score counted as changed.
    m_nSavedMark = checkpoint.nSavedMark;
    m_nBackupMark = checkpoint.nBackupMark;
    m_nKind2Mark = checkpoint.nKind2Mark;
    return result;
}

// Goes from the newest step to the oldest and backwards through the records of a step. The
// position falls with the entries and ends at 0.
void CScActionManager::DiscardDoneActions()
{
    while (m_nPosition > 0) {
        --m_nPosition;
        // A done chain entry points to its last record.
        CScAction* record = m_actionChains.GetAt(m_nPosition);
        while (record && record->GetNextAction())
            record = record->GetNextAction();
        while (record) {
            // Read before the record is deleted below.
            CScAction* prev = record->GetPrevAction();
            if (CScObject* object = record->GetObject()) {
                if (record->GetRecordType() == CScAction::kDeleted)
                    object->DestroyObject();
                else if (record->GetRecordType() == CScAction::kRemoved)
                    delete object;
            }
            if (record == m_pLastAction)
                m_pLastAction = nullptr;
            delete record;
            record = prev;
        }
        m_actionChains.RemoveAt(m_nPosition);
        delete m_actionInfos.GetAt(m_nPosition);
        m_actionInfos.RemoveAt(m_nPosition);
    }
}

// Naming the base state also gives it the current time, which the time queries return for n = 0.
void CScActionManager::SetBaseName(const CMString& name)
{
    m_baseName = name;
    m_nBaseTime = CurrentTimeStamp();
}

// The distance counts in both directions: a mark at 5 with the position at 3 looks at actions 3
// and 4, and so does a mark at 3 with the position at 5. One edit among them is enough; selection
// steps alone are no change.
bool CScActionManager::IsModifiedSince(int mark) const
{
    if (mark < 0)
        return true;
    if (mark == m_nPosition)
        return false;
    const int first = mark < m_nPosition ? mark : m_nPosition;
    const int end = mark < m_nPosition ? m_nPosition : mark;
    for (int i = first; i < end && i < GetActionCount(); ++i) {
        if (m_actionInfos.GetAt(i)->bModifying)
            return true;
    }
    return false;
}

void CScActionManager::AddObjectRecord(CScObject* object, short recordType)
{
    AddAction(new CScAction(object, recordType));
}

void CScActionManager::AddCreateAction(CScObject* object)
{
    // Tested here so that no record is made just for AddAction to delete it.
    if (!object || !m_bRecordable || !m_bOpen)
        return;
    AddObjectRecord(object, CScAction::kCreated);
}

// The object changes hands: it may be gone when the call returns, so the caller must not touch it
// afterwards unless a recording step is open.
void CScActionManager::AddDeleteAction(CScObject* object)
{
    if (!object)
        return;
    if (!m_bRecordable || !m_bOpen) {
        delete object;
        return;
    }
    AddObjectRecord(object, CScAction::kDeleted);
}

// The same hand-over as for a deletion, but the recorded type makes DiscardDoneActions use delete
// later in place of DestroyObject.
void CScActionManager::AddRemoveAction(CScObject* object)
{
    if (!object)
        return;
    if (!m_bRecordable || !m_bOpen) {
        delete object;
        return;
    }
    AddObjectRecord(object, CScAction::kRemoved);
}

void CScActionManager::AddChangeLanguageAction(int previousKind)
{
    if (!m_bRecordable || !m_bOpen)
        return;
    AddAction(new CScChangeLanguageAction(previousKind));
}

void CScActionManager::AddSetNewScoreAction(CScObject* book, CScObject* redoScore, CScObject* undoScore)
{
    // Recording is forced on before StartAction and put back after EndAction, so both calls run
    // under the same setting.
    const bool recordable = m_bRecordable;
    m_bRecordable = true;
    StartAction(LoadTableString(kSetNewScoreNameTable, kSetNewScoreNameId), true);
    AddAction(new CScSetNewScoreAction(book, redoScore, undoScore));
    EndAction();
    m_bRecordable = recordable;
}

// Unlike Undo, this leaves the chain entry on the same record. In a one-record step first and last
// are the same; on a longer chain a following Redo would start at the last record and miss the
// others.
void CScActionManager::StepPositionBack()
{
    if (m_nPosition > 0)
        --m_nPosition;
}

void CScActionManager::StepPositionForward()
{
    if (m_nPosition < GetActionCount())
        ++m_nPosition;
}

// With the position at 3, n = 3 names action 2, the one Undo would take next.
CMString CScActionManager::GetUndoName(int n) const
{
    if (n == 0)
        return m_baseName;
    if (n >= 1 && n <= m_nPosition)
        return m_actionInfos.GetAt(n - 1)->name;
    return CMString();
}

// Counts from 0, unlike GetUndoName: with 5 actions and the position at 3, n = 0 names action 3, n
// = 1 action 4, and n = 2 gives an empty name.
CMString CScActionManager::GetRedoName(int n) const
{
    if (n >= 0 && n < GetRedoCount())
        return m_actionInfos.GetAt(m_nPosition + n)->name;
    return CMString();
}

// Reverses the packing of CurrentTimeStamp: 3614 / 256 = 14 and 3614 % 256 = 30.
short CScActionManager::SplitTime(short time, char* hour, char* minute)
{
    if (hour)
        *hour = static_cast<char>(time / 256);
    if (minute)
        *minute = static_cast<char>(time % 256);
    return time;
}

// The 0 returned for an n out of range is also the value of midnight, so a caller has to check n
// itself to tell the two apart.
short CScActionManager::GetUndoTime(int n, char* hour, char* minute) const
{
    if (n == 0)
        return SplitTime(m_nBaseTime, hour, minute);
    if (n >= 1 && n <= m_nPosition)
        return SplitTime(m_actionInfos.GetAt(n - 1)->nTime, hour, minute);
    return SplitTime(0, hour, minute);
}

short CScActionManager::GetRedoTime(int n, char* hour, char* minute) const
{
    if (n >= 0 && n < GetRedoCount())
        return SplitTime(m_actionInfos.GetAt(m_nPosition + n)->nTime, hour, minute);
    return SplitTime(0, hour, minute);
}

// The limit is the action count, not the position: with 5 actions and the position at 3, n = 5 is
// answered here, while GetUndoTime gives 0.
short CScActionManager::GetEntryTime(int n, char* hour, char* minute) const
{
    if (n == 0)
        return SplitTime(m_nBaseTime, hour, minute);
    if (n >= 1 && n <= GetActionCount())
        return SplitTime(m_actionInfos.GetAt(n - 1)->nTime, hour, minute);
    return SplitTime(0, hour, minute);
}

short CScActionManager::GetBaseTime(char* hour, char* minute) const
{
    return SplitTime(m_nBaseTime, hour, minute);
}
