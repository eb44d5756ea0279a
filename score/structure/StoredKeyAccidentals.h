#pragma once

class CScBar;

// The accidental the bar's key gives the step class (0 C to 6 B): 1 sharp, 2 flat, 0 none (also on number
// staves, whose key carries nothing).
short KeyAccidentalOf(CScBar* bar, int stepClass);

// In either layout the stored keys rule: the bar shows the accidentals its key signature and its earlier
// notes call for (a key changed under notes that keep their pitches). In the notation layout an accidental
// the user forced stays shown. The scan layout's own walk (`CScBar::UpdateAccidentalVisibility`) is this one.
void ShowAccidentalsOfStoredKeys(CScBar* bar);
