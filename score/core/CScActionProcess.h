#pragma once

#include "foundation/core/CMString.h"

class CScObject;
class CScScore;

// The one process-wide edit transaction. Every change of a score runs between StartProcess and EndProcess:
// the caller changes its own score, each recorded setter adds its change to the undo action that StartProcess
// opened, and EndProcess repeats the edit in every related score (through the completion operations of the
// target's counterparts), finishes the object-id upkeep and closes the action, so that one transaction is one
// undo step covering the main score and its part scores.
//
// Transactions nest: a StartProcess inside an open transaction only deepens it, and its EndProcess only
// returns to the outer level, so an operation that opens a transaction of its own inside its caller's adds to
// the caller's undo step and never ends it early. The outermost EndProcess completes the transaction with its
// own arguments.
//
// The state belongs to the score edit thread (IsScoreEditThread); on any other thread no transaction is open
// and none can be opened.
class CScActionProcess
{
public:
    // Opens the transaction on the score's undo manager (modifying false for selection changes, which never
    // mark a score as changed), or deepens the open one. An empty name becomes "UnKnown Action". False when
    // nothing was opened or deepened: no transaction is open and the score is null, or the caller is not on
    // the edit thread.
    static bool StartProcess(int actionCode, CScObject* score, CMString* name, bool modifying);
    // Closes one level. At the outermost level, with complete, target is mapped into every related score
    // (mapTarget) and completes the action code there with the data prepared for that score; then the queued
    // object ids are renumbered and the undo action is closed. Nothing while no transaction is open.
    static void EndProcess(bool complete, CScObject* target, void* data, bool mapTarget);
    // Repeats one change of the open transaction in every related score now, under that change's own action
    // code: a transaction holding changes of several kinds completes each one by its code, the outermost
    // StartProcess's code at its end. Nothing while no transaction is open.
    static void CompleteInRelated(int actionCode, CScObject* target, void* data, bool mapTarget);
    // Turns the open outermost transaction into a selection's step (or back): an edit that changed nothing
    // but the selection then leaves the document as it was. Nothing inside a nested level, whose caller's
    // step keeps what it is.
    static void SetModifying(bool modifying);
    // Renames the open transaction's undo step.
    static void SetActionName(const CMString& name);
    // True while a transaction is open (on the edit thread).
    static bool GetActionProcessingFlag();

    static int GetNestingDepth();
    static CScScore* GetProcessScore();
    static int GetActionCode();
    static CMString GetActionName();

    // Back to the start-up state, including the object-id manager and the object locators (tests). An undo
    // action left open by an interrupted transaction stays open in its manager.
    static void Reset();
};
