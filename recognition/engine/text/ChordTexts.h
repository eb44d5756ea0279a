#pragma once

// Chord symbols above a staff are short, and a whole-line reading often misreads them. For a text
// line of stage 42 the line is first rebuilt from the readings of its pieces read alone, with a
// fixed table of confusion corrections; when that is no chord name, the line's own reading is
// tried. The page rectangles of the pieces of an accepted chord text are recorded in
// gaAcutualTextRect, whose pixels are then kept away from symbol classification.

constexpr int kActualTextRectRoom = 1000;
struct ActualTextRect
{
    int nLeft;
    int nTop;
    int nRight;
    int nBottom;
};
extern thread_local ActualTextRect gaAcutualTextRect[kActualTextRectRoom];
extern thread_local int gnActualTextNum;

constexpr int kChordTextRoom = 101; // a text of at most 100 characters and a NUL

// True when line reads as a chord text; pszText (kChordTextRoom bytes) receives it and
// *pnIndividual the first individual that contributed (-1 when nothing was accepted).
bool CorrectChordText(int nLine, char* pszText, int* pnIndividual);
// The corrections of one piece's text, in place (a buffer of at least 4 bytes).
void CorrectChordPieceText(char* pszText);
// Appends a rectangle; a full table keeps what it has (the append is dropped).
void AppendActualTextRect(int nLeft, int nTop, int nRight, int nBottom);
void ResetActualTextRects();
