#pragma once

// The text lines that the text-area stage reads (gpstTextLine, object type 29) and the second
// text-line table of the same layout (object type 30, which no stage fills yet). A word is named
// by one id, line * 1000 + word. The text-area stage fills the tables; these are the operations
// the object passes use.

#include <cstdint>

constexpr int kTextWordIdBase = 1000;

struct TextWord
{
    int32_t nLeft;
    int32_t nTop;
    int32_t nRight;
    int32_t nBottom;
    int32_t nScore; // lower is better
    char szText[40]; // at most 32 characters and a NUL
};

struct TextLine
{
    int32_t nFirstX; // left column of the first word
    int32_t nFirstY; // its reference row
    int32_t nLastX;  // right column of the last word
    int32_t nLastY;
    int32_t nHeight;
    int32_t nStyle;
    int32_t nWordNum;
    TextWord* pstWord; // owned
};

struct TextLineTable
{
    TextLine* pstLines = nullptr;
    int nLineNum = 0;
};
extern thread_local TextLineTable gTextLines;       // the text lines of the page (type 29)
extern thread_local TextLineTable gIndividuals;     // every image piece read on its own
extern thread_local TextLineTable gSecondTextLines; // type 30

inline int MakeTextWordId(int nLine, int nWord)
{
    return nLine * kTextWordIdBase + nWord;
}
inline int GetTextWordLine(int nId)
{
    return nId / kTextWordIdBase;
}
inline void SplitTextWordId(int nId, int* pnLine, int* pnWord)
{
    *pnLine = nId / kTextWordIdBase;
    *pnWord = nId % kTextWordIdBase;
}

int GetTextLineCount();
int GetTextLineWordCount(int nLine);
// Checked access to a word of a table (line and word index with OcrAssert).
TextWord* GetTableWord(TextLineTable* pTable, int nId);
int GetTextLineWordScore(int nId);
void GetTextLineWordRect(int nId, int* pnLeft, int* pnTop, int* pnRight, int* pnBottom);
// The word's text becomes empty; the word keeps its place.
void DeleteTextLineWord(int nId);
// Frees the three tables with their word arrays.
void FreeTextTables();
