#pragma once

#include "foundation/core/CMString.h"

// Edit action names (the texts under which undoable edits are recorded) are composed from string-table
// entries by plain concatenation: whatever separates the parts is part of the entries' own texts.

// Verbs of table 4 that follow an object's display name.
enum EditActionVerb
{
    kActionVerbSelect = 0,
    kActionVerbAdd = 1,
    kActionVerbChange = 2,
    kActionVerbMove = 3,
    kActionVerbEdit = 4,
    kActionVerbAttach = 5,
    kActionVerbDeselect = 146,
};

// An object's name (or a noun entry of table 4) followed by a verb entry of table 4.
CMString ComposeActionName(const CMString& objectName, int nVerbId);

// The name of a step-entered note or rest of the note value with duration index 0 to 9: the opening piece,
// the value's name and the closing piece for notes or for rests. An index outside 0 to 9 leaves out the name.
CMString StepEntryActionName(int nDurationIndex, bool bRest);

// The name of a rest of that note value, and of a note of that value inserted into a bar.
CMString ValueRestActionName(int nDurationIndex);
CMString ValueNoteInsertActionName(int nDurationIndex);

// A symbol released after a drag: the first entry of its pair when it was moved by its body (hit part 0), the
// second when a handle was dragged.
CMString ReleasedSymbolActionName(int nBodyMovedId, int nHandleDraggedId, int nHitPart);

// A released polygon: its noun (closed or open) followed by the move verb (hit part 0) or the change verb.
CMString PolygonActionName(bool bClosed, int nHitPart);
