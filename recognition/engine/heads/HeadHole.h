#pragma once

// The hole of an open head, read from the page's pixels where the head templates cannot tell it: a face
// whose open head has a thin slant slit (and a blurred copy, on which the slit narrows to a few pixels)
// is nearer the black heads' templates than the open ones', and the head would be read as a black one.

struct NoteHead;

// The white pixels about the head's middle that no white path reaches from outside the head: the hole
// its ink closes all round. The middle is the ellipse of 0.65 times half the head's width and S(50) of
// its staff, about the centre row; a white pixel with no white side neighbour (a speck of salt noise in
// the ink) is no hole.
int CountHeadHolePixels(const NoteHead& head);
// True when that hole is one an open head has: at least a seventieth of the head's width times its
// staff space.
bool HasOpenHeadHole(const NoteHead& head);
