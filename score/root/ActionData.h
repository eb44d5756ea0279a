#pragma once

class CScObject;

// The data record of the edit actions that place an object in a container ("MgCr": a copy of the template is
// created in the container; the related scores get the same with the container mapped into them). The record
// does not own what it points to.
struct CScContainerActionData
{
    CScObject* pContainer = nullptr;
    CScObject* pTemplate = nullptr;
    int nValue = 0;
};

class CMPtrArray;

// The record of a deletion ("DelO"): receivers that delete themselves set needsRelayout (its byte place is
// part of what every receiver relies on), and may list objects and bar indices for the related scores. option
// is set when a part score's editor deletes; callerOwned when the record is the caller's.
struct ScDeletionRecord
{
    CMPtrArray* pObjects = nullptr;
    void* pBarIndices = nullptr;
    unsigned char needsRelayout = 0;
    unsigned char option = 0;
    unsigned char callerOwned = 0;
};
static_assert(sizeof(void*) != 8 || __builtin_offsetof(ScDeletionRecord, needsRelayout) == 16,
              "receivers set the relayout byte at offset 16");

// The record of clearing bars ("ReCm"): bars first to last of the listed staves (staves of the score where
// the action was recorded; a related score takes its own counterparts).
struct ScClearBarsRecord
{
    int nFirstBar = 0;
    int nLastBar = -1;
    CMPtrArray* pStaves = nullptr;
};

// The record of a text added to a bar column ("GuTx"): the column of the score where it was added and the
// text; a related score copies the text into its own column of the same index.
struct ScColumnTextRecord
{
    CScObject* pColumn = nullptr;
    CScObject* pText = nullptr;
};
