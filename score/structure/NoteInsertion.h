#pragma once

class CScObject;

// What a note-input step hands the completion of its bar ("StIN" a chord, "StIR" a rest), from which the
// same insertion is made in the same bar of every related score. The pointers are the source score's; the
// bar's preparation maps the notes into its own score.
struct CScNoteInsertionRecord
{
    CScObject* pPrevNote = nullptr; // the note before the insertion point, or null
    CScObject* pNextNote = nullptr; // the note after it, or null
    CScObject* pTemplate = nullptr; // the chord cursor or the template rest that was inserted
    unsigned char nAutoSpacing = 0;
    unsigned char nNeighboursFound = 0;
    unsigned char nContinuation = 0; // 0 none, 1 a tie, 2 a slur carried on from the previous chord
    char* pKeys = nullptr;           // "StIN": the key table (non-zero entries ask for a head at that key)
    short nKeyCount = 0;
    short nSpelling = 0;
    unsigned char nSpellingMode = 0;
    CScObject* pNewNote = nullptr; // the chord or rest made in the source score
};
