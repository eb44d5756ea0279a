#pragma once

#include "foundation/core/CMString.h"

#include <QPointer>

class CScBar;
class CScObject;
class CScPage;

// The name, time and view state of one undo action: the view when its first record was added (restored by
// undo) and when it ended (restored by redo).
struct ACTION_INFO
{
    CMString name;
    short nTime = 0; // hour * 256 + minute, local time of the first record
    bool bModifying = true;
    unsigned char nVoice = 0; // the score's current input voice at the first record
    QPointer<CScPage> pPageBefore;
    QPointer<CScBar> pBarBefore;
    int nCaretXBefore = 0;
    // The caret's time and offset with that x; -1 when the view's bar was not the caret bar. Undo and redo
    // put the caret back by its time: x belongs to the spacing of its moment, which the column has not yet
    // gone back to when the view is restored.
    int nCaretTimeBefore = -1;
    int nCaretOffsetBefore = 0;
    QPointer<CScPage> pPageAfter;
    QPointer<CScBar> pBarAfter;
    int nCaretXAfter = 0;
    int nCaretTimeAfter = -1;
    int nCaretOffsetAfter = 0;
    QPointer<CScObject> pEditTargetBefore;
    QPointer<CScObject> pEditTargetAfter;
};
