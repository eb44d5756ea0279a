#pragma once

class CScStaff;

// The record of splitting a staff ("SpNo"): the note-separating dialog fills it and hands it to the score's
// completion. Heads at or below splitKey go to the new staff when voiceMask is 0; otherwise the chords of
// every voice v whose bit v - 1 is set do. The record does not own the staff.
struct ScSplitStaffRecord
{
    CScStaff* pStaff = nullptr;
    int nSplitKey = 0; // MIDI key, low byte used
    int nVoiceMask = 0;
    unsigned char bCreatePianoStaff = 0;
    unsigned char bCopyOnly = 0;
};

class CScScore;

// The completion of "SpNo" in a score of the family: the record's staff mapped into the score (null when the
// score does not show it), the split carried out there, the mapped record freed.
void* PrepareSplitStaffRecord(CScScore* score, int code, void* data);
void CompleteSplitStaff(CScScore* score, int code, void* data);
void FreeSplitStaffRecord(CScScore* score, int code, void* data);
