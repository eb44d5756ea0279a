#pragma once

// The real-head test of the note-head search: a candidate is a head only when its box holds ink.

struct NoteHead;

// 1 when at least 20 % of the box from S(40) above the centre row, S(80) high, between the left and
// the right column, is black; else 0.
int HasInkAcrossHead(const NoteHead& head);
