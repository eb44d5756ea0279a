#pragma once

#include <QtGlobal>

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

// The record of note properties for the selection ("CNHP"): each value with a byte that says whether it is
// given; each given one goes to the selection as its own command.
struct ScNotePropertiesRecord
{
    unsigned char hasHeadType = 0;
    qint32 headType = 0; // "NtHT"
    unsigned char hasRestType = 0;
    unsigned char restType = 0; // "RstT"
    unsigned char hasStemType = 0;
    unsigned char stemType = 0; // "SteT"
    unsigned char hasStemPosition = 0;
    unsigned char stemPosition = 0; // "SteJ"
    unsigned char hasTailVisible = 0;
    unsigned char tailVisible = 0; // "StTH"
    unsigned char hasGraceSlash = 0;
    unsigned char graceSlash = 0; // "StHS"
};

// The record of a duration change for the selection ("CDRL"). The note value travels as "CLDu" reads it:
// byte 1 the note type, the dots as a 32-bit value at byte 4, and byte 8, which a receiver sets when a note
// changed. The scale is in per cent (receivers take 100 outside 1 to 150).
struct ScDurationRecord
{
    unsigned char changeValue = 0;
    unsigned char changeScale = 0;
    struct NoteValue
    {
        unsigned char given = 1;
        unsigned char type = 0;
        unsigned char unused[2] = {0, 0};
        qint32 dots = 0;
        unsigned char changed = 0;
    } value;
    qint16 scale = 100;
};
static_assert(__builtin_offsetof(ScDurationRecord::NoteValue, dots) == 4 &&
                  __builtin_offsetof(ScDurationRecord::NoteValue, changed) == 8,
              "receivers of the note value read it at fixed offsets");

// The record of a pitch change of note heads ("CViS"): the two bytes of the accidental change, and the heads
// that changed (of the score where the change was made).
struct ScHeadPitchRecord
{
    unsigned char accidentalChange[2] = {0, 0};
    CMPtrArray* pHeads = nullptr;
};
