#pragma once

// The contents of one bar of one staff: the note heads between its two barlines, their stems and
// the beams across the stems become chords (one per stem, heads without stem and rests after them),
// and the clefs, key and time signatures in the bar become messages of their own. Before the first
// bar, three passes copy the accidentals, articulations and dots the link graph found to the heads.
//
// The work lists are bounded (600 heads, 200 stems, 500 beams, 100 chords); what does not fit is
// left out. A head kind outside 0 to 4 or a clef kind the tree has no code for raises the program
// error.

#include "recognition/engine/core/EngineNumeric.h"

constexpr int kBarStemMax = 200;
constexpr int kBarBeamMax = 500;

struct BarStem
{
    int nStem;
    int nGroup;
    int nGroupSize;
};

struct BarContentsState
{
    BarStem aBarStems[kBarStemMax];
    int nBarStemNum = 0;
    int anBarBeams[kBarBeamMax];
    int nBarBeamNum = 0;
};
extern thread_local BarContentsState gBarContents;

void AttachAccidentals();
void AttachNoteMarks();
void AttachDots();

// Fills the current bar of staff j of system i, which runs from page column x1 to x2.
void FillBar(int i, int j, int x1, int x2);

// Steps of FillBar, open for the tests.
void MakeStemGroups();
void MakeChordNotes(int nStaff);
void CountBeamsAtStems(const EngineRect& area);
void FitStemsToBeam(int nGroup);
void PlaceBarSigns(int i, int j, const EngineRect& area);
// The signs of a key the reading lost between the key's signs read so far (their box and count) and the
// next sign read after them: signs stand side by side at the width each one takes, so a gap of half that
// width or more in which a sign's stem stands (a column of ink a space and a half tall) holds as many signs
// as fit in it. Touching signs of a hand-drawn face read now and then as one. 0 where the gap is the signs'
// own spacing or holds no stem.
int KeySignsLostBefore(const EngineRect& read, int nReadCount, const EngineRect& next);
// The sharp of a key the reading lost after the key's last sign read (their box and count), where nothing
// read starts before the room one more sign takes (nNextLeft, the left column of the first thing read after
// the key): that room holds the two strokes of a sharp, each a space and a half to about three spaces tall
// and closer together than half the room. A sharp standing on a line and drawn with thin strokes comes apart
// where its strokes cross the lines beside it, and its pieces read as nothing. 1 when the sharp is there,
// else 0; flats are not looked for, as a lone flat's stem cannot be told from a note's.
int KeySignsLostAfter(const EngineRect& read, int nReadCount, int nNextLeft);
// Whether the next sign read after the key's signs read so far is one more of the key's: it stands at the
// signs' own spacing (a gap of at most one sign's width), or signs were lost between. Further off, with no
// sign between, it is the accidental of the bar's first note.
bool KeyGoesOnWith(const EngineRect& read, int nReadCount, const EngineRect& next);
// The first head column of the bar's note groups past the signature zone at the start of the given staff
// (its system's first 10.5 spaces); the largest int when there is none.
int GetMusicStartColumn(int nStaff);

void ResetBarContents();
