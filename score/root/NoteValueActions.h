#pragma once

class CScScore;

// The note and rest values applied to a selection ("NVSe" and "RVSe", the value byte as data): each score of
// the family applies the value to its own copy of the selection and empties it. A value command completes
// as this, never as a deletion, which would delete the selected objects of the other scores.
void CompleteNoteValueAction(CScScore* score, int code, void* data);
