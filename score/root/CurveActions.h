#pragma once

class CScScore;

// The completion of "CNSl" (a slur between two chords, the record an array of two CScStem pointers) in a
// score of the family: the chords mapped into the score (null when it does not show both), the slur made
// there, the mapped record freed.
void* PrepareSlurBetweenNotes(CScScore* score, int code, void* data);
void CompleteSlurBetweenNotes(CScScore* score, int code, void* data);
void FreeSlurBetweenNotes(CScScore* score, int code, void* data);
