#pragma once

// Bold time-signature digits hold closed loops of a whole note's size: the two loops of an 8, the bowl
// of a 6 or 9, the triangle of a 4 (and 0). Left as whole-note heads they take their ink with them when
// the certain heads are whitened, and the signature they belong to is never read.

// Removes the whole-note heads (kind 2) whose ring belongs to a digit-shaped piece.
void RemoveDigitLoopsReadAsWholeNotes();
