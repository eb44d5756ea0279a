#pragma once

// Where each of the 69 note-mark kinds sits by default: on which side of its chord (for a chord alone in its
// bar, in the upper voice and in the lower voice of two), whether it is centred in a staff space when it
// falls inside the staff, whether it keeps outside the staff, and its distances from the chord and from the
// staff. The table is process-wide: built in, then overridden by the user's note-mark position file of the
// environment's library, which every score construction on the score edit thread reads (and repairs).

// Side codes: 0 note-head side, 1 stem side, 2 above, 3 below.
struct NoteMarkPosition
{
    unsigned char nSideOneVoice = 2;
    unsigned char nSideUpper = 2;
    unsigned char nSideLower = 3;
    bool bInSpace = false;
    bool bOutsideStaff = false;
    // Distances in sixths of a line space.
    short nGapAbove = 3;
    short nGapBelow = 3;
    short nStaffGapAbove = 3;
    short nStaffGapBelow = 3;
};

constexpr int kNoteMarkPositionCount = 69;
// Largest distance the file may give, in sixths of a line space (ten line spaces).
constexpr int kMaxNoteMarkGap = 60;

// The built-in position of a kind; kinds outside the table get the default record.
NoteMarkPosition BuiltInNoteMarkPosition(int kind);
// The position in force for a kind; kinds outside the table get the default record.
NoteMarkPosition GetNoteMarkPosition(int kind);

// Lookups by kind. A kind outside the table answers -1 for its side, false for its flags and 3 for its gaps.
int GetNoteMarkSideOneVoice(unsigned short kind);
int GetNoteMarkSideUpper(unsigned short kind);
int GetNoteMarkSideLower(unsigned short kind);
bool IsNoteMarkInSpace(unsigned short kind);
bool IsNoteMarkOutsideStaff(unsigned short kind);
int GetNoteMarkGapAbove(unsigned short kind);
int GetNoteMarkGapBelow(unsigned short kind);
int GetNoteMarkStaffGapAbove(unsigned short kind);
int GetNoteMarkStaffGapBelow(unsigned short kind);

// Reads the note-mark position file over the built-in table. A mark whose side code is not 0 to 3 or whose
// distance is not 0 to kMaxNoteMarkGap (a missing key reads -1) keeps its built-in position, and all nine of
// its keys are written back with it, so the file always lists every mark. Only on the score edit thread (a
// score built by the recognition worker leaves the table to the GUI thread), and the file is parsed again
// only when it changed since the last read.
void LoadNoteMarkPositions();
// Back to the built-in table (tests).
void ResetNoteMarkPositions();
