#pragma once

#include <QString>

// The mappings and bounds of the import.
namespace MxImport {

// Bounds no real score reaches; a document beyond them is refused or clamped.
constexpr int kMaxStaves = 16;        // staves of one part
constexpr int kMaxScoreStaves = 128;  // staves of the score
constexpr int kMaxMeasures = 20000;
constexpr int kMaxDivisions = 1000000;
constexpr int kMaxDurationQuarters = 1024; // a duration, a backup, a forward, a time in a bar
constexpr int kMaxMultiRest = 1000;
constexpr int kMaxMeasureWidth = 100000; // tenths
constexpr int kVoiceCount = 8;

// The score's clef type of the percussion sign.
constexpr int kPercussionClef = 13;
// The score's clef type of a clef sign, line and octave change; 0 for an unknown sign.
int ClefTypeOf(const QString& sign, int line, int octaveChange);
// The connection kind of a group symbol: "bracket" 1, "brace" 2, "line" 3, "dotline" 4, "bracket3" 5, else 0.
int GroupSymbolOf(const QString& symbol);
// The duration code of a note type ("whole" 1, "half" 2, ... "64th" 7, shorter ones 7, "breve" and "longa" 0);
// -1 for an unknown type.
int NoteCodeOf(const QString& type);
// The head type of a notehead text ("normal" 22, "slash" 25, "cross" 23, "none" 21, ...); 0 for an empty text,
// which keeps the head as it is; 22 for a text the table does not hold.
int HeadTypeOf(const QString& notehead);
// The notehead value a head type is written with: the first the reading takes for that type, "normal" for
// the types no value stands for.
const char* GetNoteheadName(int headType);
// C 0 ... B 6, -1 for anything else.
int StepIndexOf(const QString& step);
// Semitones of a step above C.
int SemitoneOfStep(int stepIndex);
// The beats of a time: "3+2" counts 5; 0 when there is no number.
int SumOfBeats(const QString& beats);
// A numerator a time signature keeps as written: numbers joined by single "+" ("3+2+2"), nothing else.
bool IsSplitNumerator(const QString& beats);
// How many steps the lowest line of a staff-line kind stands above the lowest of five. A file counts an
// unpitched note's place from its staff's lowest line (a one-line staff's line is where E4 is with a treble
// or percussion clef), where the score draws fewer or more lines around the middle of five.
int LowestLineStepOfKind(unsigned char kind);
// The printed staff size of a scaling (millimetres per tenths), in millimetres truncated to two places:
// 7 mm per 40 tenths gives 6.96.
double StaffSizeFromScaling(double millimeters, double tenths);
// The paper kind of a page: A4 (1) when it is A4 upright, else a custom size (15).
unsigned char PaperKindOf(int widthMM, int heightMM);

} // namespace MxImport
