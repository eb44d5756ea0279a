#pragma once

#include "foundation/containers/CMTypedPtrArray.h"
#include "foundation/core/CMString.h"

#include <QHash>
#include <QPointer>
#include <QVector>

class CScAction;
class CScObject;
class CScScore;
struct ACTION_INFO;

// The undo history of one score (a part score uses its main score's). An action is everything recorded
// between one StartAction and its matching EndAction: a chain of records plus one ACTION_INFO with its name,
// time and the view before and after it. The position divides the actions into done ones (below it, undone by
// Undo) and undone ones (from it on, redone by Redo); starting a new action discards the undone ones. The
// manager owns its records, and through the records of created, deleted and removed objects it decides when
// those objects are destroyed:
//
//   record     discarded while done        discarded while undone
//   created    stays (in the score)        destroyed (undo took it out)
//   deleted    destroyed (DestroyObject)   stays (undo put it back)
//   removed    destroyed (destructor)      stays
//
// The history has no depth limit: actions leave it only when a new action discards the undone ones, through
// Reset and through the destructor. Used by the one thread that edits the score.
class CScActionManager
{
public:
    // What Undo and Redo achieved. A record that failed has been reported to the debug output; the other
    // records of the action were still applied, so the score may be partly restored.
    enum UndoResult
    {
        kNothingToDo = 0,
        kDone = 1,
        kRecordsFailed = 2,
    };

    explicit CScActionManager(CScScore* score);
    virtual ~CScActionManager();
    CScActionManager(const CScActionManager&) = delete;
    CScActionManager& operator=(const CScActionManager&) = delete;

    // Opens an action, or deepens the nesting of the open one (the inner name and flag are then ignored).
    void StartAction(const CMString& name, bool modifying);
    // Closes one nesting level; at the outermost level ends the action. An action without records leaves no
    // history entry.
    void EndAction();
    // Whether the open action is an edit of the document or a selection's step alone: an edit that found
    // nothing to change records only what it selected, and is no change a save would write.
    void SetActionModifying(bool modifying);
    // Appends a record to the open action; the manager owns it from then on. Callers test that an action is
    // open; without recording the record is destroyed.
    void AddAction(CScAction* record);
    // The record added last; kept until the next outermost StartAction.
    CScAction* GetLastAction() const { return m_pLastAction; }
    // The records of the open action that concern one object, in the order they were added (null when it has
    // none), so that merging a change into its record costs the object's records, not the action's.
    const QVector<CScAction*>* GetOpenRecordsOf(CScObject* object) const;
    bool IsActionOpen() const { return m_bOpen; }
    int GetNestingDepth() const { return m_nNestingDepth; }
    void SetActionName(const CMString& name);

    // Neither while an action is open: undoing under a half-recorded action would cut its chain.
    bool CanUndo() const;
    bool CanRedo() const;
    UndoResult Undo();
    UndoResult Redo();
    // The user's Undo and Redo: a step that only changed the selection is no correction of its own, so the
    // selection steps above the last edit are undone with it, and those before the next edit redone with it.
    UndoResult UndoEdit();
    UndoResult RedoEdit();
    // Discards the whole history; the score counts as modified afterwards.
    void Reset();

    bool GetActionRecordable() const { return m_bRecordable; }
    void SetActionRecordable(bool on) { m_bRecordable = on; }

    // The history entry for the state before the first action, named when a score is created or read.
    void SetBaseName(const CMString& name);
    CMString GetBaseName() const { return m_baseName; }

    // Marks of the last save of each kind; -1 means changed whatever the position.
    void MarkSaved() { m_nSavedMark = m_nPosition; }
    void SetSavedMark(int mark) { m_nSavedMark = mark; }
    bool IsModified() const { return IsModifiedSince(m_nSavedMark); }
    void MarkBackedUp() { m_nBackupMark = m_nPosition; }
    bool IsModifiedSinceBackup() const { return IsModifiedSince(m_nBackupMark); }
    void MarkSavedKind2() { m_nKind2Mark = m_nPosition; }
    bool IsModifiedSinceKind2() const { return IsModifiedSince(m_nKind2Mark); }

    // Records of objects created in, or taken out of the score by, the open action. Without an open recorded
    // action a created object is simply not recorded, and a deleted or removed one is destroyed at once.
    void AddCreateAction(CScObject* object);
    void AddDeleteAction(CScObject* object);
    void AddRemoveAction(CScObject* object);
    void AddChangeLanguageAction(int previousKind);
    // A complete one-record action that swaps the score of a book; recorded even while recording is off.
    void AddSetNewScoreAction(CScObject* book, CScObject* redoScore, CScObject* undoScore);

    // A point of the history to come back to: what a dialog changed while it was open is kept as one step
    // (JoinSince) or taken back as though never made (RollBack), whichever way the user closes it.
    struct Checkpoint
    {
        int nPosition = 0;
        int nSavedMark = 0;
        int nBackupMark = 0;
        int nKind2Mark = 0;
    };
    Checkpoint GetCheckpoint() const { return {m_nPosition, m_nSavedMark, m_nBackupMark, m_nKind2Mark}; }
    // Joins the actions done since the checkpoint into one action (the first one's name and view before, the
    // last one's view after). Nothing while an action is open, or when the history no longer runs through
    // the checkpoint (something was undone below it).
    void JoinSince(const Checkpoint& checkpoint);
    // Undoes the actions done since the checkpoint, discards them so that no redo brings them back, and puts
    // the marks of the last save, backup and export back where they were. kNothingToDo when nothing was done
    // since, or when an action is open or the history no longer runs through the checkpoint.
    UndoResult RollBack(const Checkpoint& checkpoint);

    // The actions Redo would bring back, taken out of the history while a dialog changes the score (its first
    // change would discard them) and put back once its changes are rolled back: Cancel leaves Redo as it
    // was. Restoring onto a history that moved since drops them, as a new action would have.
    void SetRedoAside();
    void RestoreRedoAside();
    void DiscardRedoAside();

    // Moves the position over one action without running its records (the other half of a score swap).
    void StepPositionBack();
    void StepPositionForward();

    // Takes the view after the last action again when it is the one action done since `since` (a value of
    // GetPosition) and none is open: a step that moves the caret once its action has closed (a note entered
    // at the caret sends the caret behind it) so keeps that caret for its redo.
    void RetakeViewAfter(int since);

    // History: entry 0 is the base state, entry n the action n - 1.
    int GetActionCount() const { return m_actionChains.GetSize(); }
    int GetPosition() const { return m_nPosition; }
    int GetEntryCount() const { return GetActionCount() + 1; }
    int GetCurrentEntry() const { return m_nPosition + 1; }
    int GetRedoCount() const { return GetActionCount() - m_nPosition; }
    // n = 0: the base name; 1 <= n <= position: the name of action n - 1; otherwise empty.
    CMString GetUndoName(int n) const;
    // The name of the action that the n-th redo from now would redo; empty beyond the undone actions.
    CMString GetRedoName(int n) const;
    // Times are hour * 256 + minute of the local time; each query returns that value and, through the
    // out-pointers that are not null, its hour and minute. n = 0: the base time; 1 <= n <= position: the time
    // of action n - 1; otherwise 0.
    short GetUndoTime(int n, char* hour, char* minute) const;
    // The time of the action that the n-th redo from now would redo; 0 beyond the undone actions.
    short GetRedoTime(int n, char* hour, char* minute) const;
    // As GetUndoTime, but for any entry up to the number of actions, done or undone.
    short GetEntryTime(int n, char* hour, char* minute) const;
    short GetBaseTime(char* hour, char* minute) const;

private:
    static short SplitTime(short time, char* hour, char* minute);
    bool IsModifiedSince(int mark) const;
    void AddObjectRecord(CScObject* object, short recordType);
    void DiscardUndoneActions();
    void DiscardUndoneAction(CScAction* chain, ACTION_INFO* info);
    void DiscardDoneActions();
    void FillViewBefore(ACTION_INFO* info);
    void FillViewAfter(ACTION_INFO* info);
    void RestoreView(ACTION_INFO* info, bool before);

    using ActionArray = CMTypedPtrArray<CMPtrArray, CScAction*>;
    using InfoArray = CMTypedPtrArray<CMPtrArray, ACTION_INFO*>;

    QPointer<CScScore> m_pScore;
    int m_nPosition = 0;
    int m_nSavedMark = 0;
    int m_nBackupMark = 0;
    int m_nKind2Mark = 0;
    bool m_bOpen = false;
    int m_nNestingDepth = 0;
    bool m_bRecordable = true;
    bool m_bModifying = true;
    CMString m_pendingName;
    CScAction* m_pLastAction = nullptr;
    QHash<CScObject*, QVector<CScAction*>> m_openRecordsByObject;
    CMString m_baseName;
    short m_nBaseTime = 0;
    // One entry per action: the chain's last record while the action is done, its first while undone.
    ActionArray m_actionChains;
    InfoArray m_actionInfos;
    // The undone actions set aside, in their order, and the position they followed.
    ActionArray m_asideChains;
    InfoArray m_asideInfos;
    int m_nAsidePosition = 0;
};
