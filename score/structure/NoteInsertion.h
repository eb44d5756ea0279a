#pragma once

#include "score/notes/CScNoteHead.h"

class CScObject;

// The accidental kind (1 sharp, 2 flat, 3 natural, 4 double sharp, 5 double flat; 0 none) chosen on the
// palette for the head of a note being placed. The template head holds it as a key shown against its step,
// since it stands in no bar whose key could say it; a key of 0 leaves the pitch to the bar it is placed in.
// The key is read against the step within the octave: a note typed by name that no pointer has shown stands
// on step 0, whose flat or natural would be key -1 or 0, so ChooseAccidental keeps such a kind an octave up.
inline short ChosenAccidentalOf(CScNoteHead* head)
{
    if (!head || head->GetMIDIKey() == 0 || !head->IsShowVariety())
        return 0;
    const int natural = CScNoteHead::GetNaturalSemitone(head->GetDiat());
    int shift = ((head->GetMIDIKey() - natural) % 12 + 12) % 12;
    if (shift > 6)
        shift -= 12;
    const short kind = CScNoteHead::CalcVarietyKindOf(static_cast<short>(natural + shift), head->GetDiat());
    return kind > 0 ? kind : 0;
}
inline void ChooseAccidental(CScNoteHead* head, short kind)
{
    if (!head)
        return;
    int key = kind > 0 ? CScNoteHead::CalcMIDIKeyOf(head->GetDiat(), kind) : 0;
    while (kind > 0 && key < 1)
        key += 12;
    while (kind > 0 && key > 127)
        key -= 12;
    head->SetVarietyShow(kind > 0);
    head->SetMIDIKey(static_cast<unsigned char>(key));
}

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
