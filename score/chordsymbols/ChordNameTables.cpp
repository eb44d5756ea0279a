/*
 * Holds the constant name lists that the chord reading walks from front to back. The note names
 * serve as prefixes, and the capo names are what a misread reading is corrected to. The correction
 * stops at the first name that fits, so the order of the capo list decides the result: "C(D8)"
 * becomes "C(Db)" because that entry stands ahead of "C(D#)".
 */
#include "score/chordsymbols/ChordNameTables.h"

// The prefix test asks just whether some entry fits, so order has no effect here. The sizes come
// from the header: a count larger than a list would leave null pointers at its end for the loops
// to visit, and a smaller one does not compile.
const char* const NoteNameTable[kNoteNameCount] = {"C",  "C#", "Db", "D",  "D#", "Eb", "E",  "F", "F#",
                                                   "Gb", "G",  "G#", "Ab", "A",  "A#", "Bb", "B", "Cb"};

// Ten groups, one per shape chord. Most climb by semitones from the note above the shape and end on the shape
// itself; the A and Bm groups name sharps only and stop a semitone below the shape.
const char* const ChordNameTable[kChordNameCount] = {
    "A(A#)",   "A(B)",    "A(C)",    "A(C#)",   "A(D)",    "A(D#)",   "A(E)",    "A(F)",    "A(F#)",
    "A(G)",    "A(G#)",

    "C(C#)",   "C(Db)",   "C(D)",    "C(D#)",   "C(Eb)",   "C(E)",    "C(F)",    "C(F#)",   "C(Gb)",
    "C(G)",    "C(G#)",   "C(Ab)",   "C(A)",    "C(A#)",   "C(Bb)",   "C(B)",    "C(C)",

    "D(D#)",   "D(Eb)",   "D(E)",    "D(F)",    "D(F#)",   "D(Gb)",   "D(G)",    "D(G#)",   "D(Ab)",
    "D(A)",    "D(A#)",   "D(Bb)",   "D(B)",    "D(C)",    "D(C#)",   "D(Db)",   "D(D)",

    "E(F)",    "E(F#)",   "E(Gb)",   "E(G)",    "E(G#)",   "E(Ab)",   "E(A)",    "E(A#)",   "E(Bb)",
    "E(B)",    "E(C)",    "E(C#)",   "E(Db)",   "E(D)",    "E(D#)",   "E(Eb)",   "E(E)",

    "F(F#)",   "F(Gb)",   "F(G)",    "F(G#)",   "F(Ab)",   "F(A)",    "F(A#)",   "F(Bb)",   "F(B)",
    "F(C)",    "F(C#)",   "F(Db)",   "F(D)",    "F(D#)",   "F(Eb)",   "F(E)",    "F(F)",

    "G(G#)",   "G(Ab)",   "G(A)",    "G(A#)",   "G(Bb)",   "G(B)",    "G(C)",    "G(C#)",   "G(Db)",
    "G(D)",    "G(D#)",   "G(Eb)",   "G(E)",    "G(F)",    "G(F#)",   "G(Gb)",   "G(G)",

    "Am(A#m)", "Am(Bbm)", "Am(Bm)",  "Am(Cm)",  "Am(C#m)", "Am(Dbm)", "Am(Dm)",  "Am(D#m)", "Am(Ebm)",
    "Am(Em)",  "Am(Fm)",  "Am(F#m)", "Am(Gbm)", "Am(Gm)",  "Am(G#m)", "Am(Abm)", "Am(Am)",

    "Bm(Cm)",  "Bm(C#m)", "Bm(Dm)",  "Bm(D#m)", "Bm(Em)",  "Bm(Fm)",  "Bm(F#m)", "Bm(Gm)",  "Bm(G#m)",
    "Bm(Am)",  "Bm(A#m)",

    "Dm(D#m)", "Dm(Ebm)", "Dm(Em)",  "Dm(Fm)",  "Dm(F#m)", "Dm(Gbm)", "Dm(Gm)",  "Dm(G#m)", "Dm(Abm)",
    "Dm(Am)",  "Dm(A#m)", "Dm(Bbm)", "Dm(Bm)",  "Dm(Cm)",  "Dm(C#m)", "Dm(Dbm)", "Dm(Dm)",

    "Em(Fm)",  "Em(F#m)", "Em(Gbm)", "Em(Gm)",  "Em(G#m)", "Em(Abm)", "Em(Am)",  "Em(A#m)", "Em(Bbm)",
    "Em(Bm)",  "Em(Cm)",  "Em(C#m)", "Em(Dbm)", "Em(Dm)",  "Em(D#m)", "Em(Ebm)", "Em(Em)",
};
