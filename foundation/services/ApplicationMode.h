#pragma once

// The process-wide application mode: which layout the main window shows, and with it some behaviour of the
// editor and the score model. The main window sets it when it switches layouts; everything below reads it.
// Stored atomically, because the recognition worker reads it while the GUI thread may switch.
namespace ApplicationMode {

enum Mode : int
{
    kNone = 0,     // before the main window has chosen a layout
    kNotation = 1, // a notation project is edited
    kScan = 2,     // page images and recognition; the mode at start
    // Tested beside kNotation by some readers, set by nothing; named so that those tests read as one.
    kNotationAlternate = 3,
};

int Get();
void Set(int nMode);
// True for the notation layout and its alternate.
bool IsNotationLayout();
// Back to kNone, as before start-up (tests).
void Reset();

} // namespace ApplicationMode
