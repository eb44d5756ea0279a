#pragma once

// Stage 94: the found symbols (dots, articulations, accidentals, flags, repeat dots, clefs, key
// and time signatures ...) are linked to the heads, stems, bar lines and symbols they may belong
// to, and conflict with the words they overlap; then runs of sharps or flats at the start of a
// staff are joined into key-signature symbols, which link to each other and to their clef.
//
// The key-signature candidates stay listed (gKeyAccidentals) until the engine reset.

struct KeyAccidentalList
{
    int* pnKeyAccidentals = nullptr;
    int nKeyAccidentalNum = 0;
};
extern thread_local KeyAccidentalList gKeyAccidentals;

void LinkFoundSymbolsToObjects();
void GroupKeySignatures();

void LinkDots();
void LinkNoteMarks();
void LinkAccidentals();
void LinkRepeatDots();
void LinkFlags();
void LinkLineBoundSymbols();
void LinkTextSymbolConflicts();
void LinkKeySignatures();
// A new key-signature symbol over the members (found-symbol numbers, chain order); its number.
int MakeKeySignature(const int* pnMembers, int n, bool bSharps);

void FreeKeyAccidentals();
