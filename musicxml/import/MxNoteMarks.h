#pragma once

#include <vector>

class MxElement;

// The note marks a note's notations hold, read by the export's own table: every kind is written once (with
// each side the layout may give it), and a file's articulations, ornaments, technical marks, fermatas and
// accidental marks are matched against those forms, the kinds of two elements (a marcato with a staccato, a
// trill with its accidental) before the single ones. So a mark the export writes reads back as the same
// kind, and an element of no kind is left alone.
namespace MxImport {

struct NoteMarkRead
{
    short kind = 0;
    // 1 above, 2 below: the side a file gives to a mark whose side the layout chooses; 0 to leave it to
    // the layout (no placement, or a kind whose side its form fixes).
    int side = 0;
};

// The note marks of a note element, each kind once, in the order of the file's elements.
std::vector<NoteMarkRead> ReadNoteMarks(const MxElement& note);

// The kinds of single mark a note's notations end with: 6 a breath mark, 0 a caesura.
std::vector<short> ReadBreathMarks(const MxElement& note);

} // namespace MxImport
