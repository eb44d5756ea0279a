/*
 * Holds the page's three text tables and gives checked access to their words by id. The tables are
 * separate for each thread and own their lines, which own their word arrays; the functions without
 * a table argument work on gTextLines.
 */
#include "recognition/engine/text/TextLines.h"

#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineMemory.h"

thread_local TextLineTable gTextLines;
thread_local TextLineTable gIndividuals;
thread_local TextLineTable gSecondTextLines;

namespace {

// Word arrays go before the lines that point to them, and the reset table makes a second call
// harmless.
void FreeTable(TextLineTable* pTable)
{
    if (pTable->pstLines) {
        for (int i = 0; i < pTable->nLineNum; ++i)
            EngineFree(&pTable->pstLines[i].pstWord);
    }
    EngineFree(&pTable->pstLines);
    *pTable = TextLineTable{};
}

} // namespace

TextWord* GetTableWord(TextLineTable* pTable, int nId)
{
    OcrAssert(nId >= 0);
    int nLine = 0;
    int nWord = 0;
    SplitTextWordId(nId, &nLine, &nWord);
    OcrAssert(nLine < pTable->nLineNum && pTable->pstLines != nullptr);
    TextLine& line = pTable->pstLines[nLine];
    OcrAssert(nWord < line.nWordNum && line.pstWord != nullptr);
    return &line.pstWord[nWord];
}

int GetTextLineCount()
{
    return gTextLines.nLineNum;
}

int GetTextLineWordCount(int nLine)
{
    OcrAssert(nLine >= 0 && nLine < gTextLines.nLineNum);
    return gTextLines.pstLines[nLine].nWordNum;
}

int GetTextLineWordScore(int nId)
{
    return GetTableWord(&gTextLines, nId)->nScore;
}

void GetTextLineWordRect(int nId, int* pnLeft, int* pnTop, int* pnRight, int* pnBottom)
{
    const TextWord* pWord = GetTableWord(&gTextLines, nId);
    *pnLeft = pWord->nLeft;
    *pnTop = pWord->nTop;
    *pnRight = pWord->nRight;
    *pnBottom = pWord->nBottom;
}

void DeleteTextLineWord(int nId)
{
    // The word count is unchanged, so the ids of the words after it stay valid.
    GetTableWord(&gTextLines, nId)->szText[0] = '\0';
}

void FreeTextTables()
{
    FreeTable(&gTextLines);
    FreeTable(&gIndividuals);
    FreeTable(&gSecondTextLines);
}
