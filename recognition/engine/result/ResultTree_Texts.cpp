// The staff-level and system-level items of the result tree other than bars: lyric lines and their
// syllables, staff texts, dynamics and wedges, endings, and slurs.

#include "recognition/engine/ResultTree.h"
#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/core/EngineNumeric.h"
#include "recognition/engine/segments/SegmentListOps.h"
#include "recognition/engine/segments/Segmentation.h"
#include "recognition/engine/staff/StaffTable.h"

#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

// Appends lyric lines, syllables, staff texts, dynamics, endings and slurs to the staff and system
// records of the result tree, converting page positions to result units on the way. An append
// first calls the matching Grow function, then fills the slot at index count, and raises the count
// last. The Grow functions leave the count alone, so calling one without the increment adds no
// item. Growing may move the array, so references to its records must be taken afterwards.
// Dynamics, endings and slurs also take the pieces they cover out of the page's piece list, if
// there is one.
constexpr int kSlurGrowStep = 20;
constexpr int kSyllableMax = 31;
constexpr int kStaffTextMax = 100;
// A letter dynamic spans one staff space either side of its centre.
constexpr int kLetterDynamicHalfWidth = 16;

// Grows an array of records by one (count to count + 1), zero-filling the new record.
template <typename T> void GrowByOne(T** ppArray, int nCount)
{
    OcrAssert(nCount >= 0 && nCount < INT_MAX);
    // A count of zero means that nothing in an existing array is in use, so it is released and
    // replaced by a one-record array instead of being resized.
    if (!*ppArray || nCount == 0) {
        EngineFree(ppArray);
        EngineAllocOrThrow(ppArray, static_cast<int>(sizeof(T)));
    } else {
        EngineResizeOrThrow(ppArray, nCount, nCount + 1, static_cast<int>(sizeof(T)));
    }
}

// Takes a page-wide staff number and splits it into system and index within the system, which is
// how the result tree is addressed.
SEMStaff* StaffRecord(int nStaff)
{
    OcrAssert(nStaff >= 0 && nStaff < GetStaffCount());
    return GetOcrStaff(GetStaffSystem(nStaff), GetStaffIndexInSystem(nStaff));
}

// Expresses a height in sixteenths of the page's staff spacing: with a spacing of 20, a height of
// 30 becomes 16 * 30 / 20 = 24.
int HeightToResult(int nHeight)
{
    return RoundDiv(16 * nHeight, GetPageStaffSpacing());
}

// Copies at most nMax characters and ends with NUL; returns how many were copied.
int CopyLimited(char* pDestination, const char* pszSource, int nMax)
{
    int n = 0;
    if (pszSource) {
        while (n < nMax && pszSource[n] != '\0') {
            pDestination[n] = pszSource[n];
            ++n;
        }
    }
    pDestination[n] = '\0';
    return n;
}

bool HasPieceList()
{
    return gpSemPageSymbols != nullptr && gpSemPageSymbols->nPieceCount > 0;
}

// Kinds 0 and 1 keep their own measured extent. Other kinds ignore nLeft and nRight and get a
// fixed width around the centre: a converted centre of 200 gives 184 to 216.
template <typename T> void FillMark(T* pRecord, int nStaff, const ResultMark& mark)
{
    pRecord->nType = mark.nKind;
    int c = StaffColumnToResult(nStaff, mark.nColumn);
    pRecord->nC = c;
    if (mark.nKind == 0 || mark.nKind == 1) {
        pRecord->nC0 = StaffColumnToResult(nStaff, mark.nLeft);
        pRecord->nC1 = StaffColumnToResult(nStaff, mark.nRight);
    } else {
        pRecord->nC0 = c - kLetterDynamicHalfWidth;
        pRecord->nC1 = c + kLetterDynamicHalfWidth;
    }
}

} // namespace

void GrowLyricLines(SEMStaff* pStaff)
{
    GrowByOne(&pStaff->pLyricLines, pStaff->nLyricLineCount);
}

void GrowLyricElements(SEMLyricLine* pLine)
{
    GrowByOne(&pLine->pElements, pLine->nElementCount);
}

void GrowStaffTexts(SEMStaff* pStaff)
{
    GrowByOne(&pStaff->pTexts, pStaff->nTextCount);
}

void GrowDynamics(SEMStaff* pStaff)
{
    GrowByOne(&pStaff->pDynamics, pStaff->nDynamicCount);
}

void GrowEndings(SEMStaff* pStaff)
{
    GrowByOne(&pStaff->pEndings, pStaff->nEndingCount);
}

void GrowRecognizedTexts(SEMStaff* pStaff)
{
    GrowByOne(&pStaff->pRecognizedTexts, pStaff->nRecognizedTextCount);
}

// Unlike the other arrays, slurs grow in steps of 20, with the capacity held in nSlurArraySize:
// the 21st slur takes it from 20 to 40. The new capacity is stored only after the allocation call
// has returned.
void GrowSlurs(SEMSystem* pSystem)
{
    if (pSystem->nSlurCount < pSystem->nSlurArraySize)
        return;
    int nCapacity = pSystem->nSlurArraySize;
    OcrAssert(nCapacity <= INT_MAX - kSlurGrowStep);
    if (!pSystem->pSlurs) {
        EngineAllocOrThrow(&pSystem->pSlurs, kSlurGrowStep * static_cast<int>(sizeof(SEMSlur)));
        nCapacity = 0;
    } else {
        EngineResizeOrThrow(&pSystem->pSlurs, nCapacity, nCapacity + kSlurGrowStep, static_cast<int>(sizeof(SEMSlur)));
    }
    pSystem->nSlurArraySize = nCapacity + kSlurGrowStep;
}

void InitLyricLine(SEMLyricLine* pLine)
{
    std::memset(pLine, 0, sizeof *pLine);
    pLine->nHeight = 60;
    pLine->nStyle = 4;
}

void InitStaffText(SEMText* pText)
{
    std::memset(pText, 0, sizeof *pText);
    pText->nStyle = 5;
}

// Several fields use -1 or all bits set as their starting value, so zeroing the record alone would
// not be enough.
void InitSlurRecord(SEMSlur* pSlur)
{
    std::memset(pSlur, 0, sizeof *pSlur);
    pSlur->nUnkMem_14 = -1;
    pSlur->unkMember_24 = 0xFFFFFFFFu;
    pSlur->nUnkMem_34 = -1;
    pSlur->nUnkMem_38 = -1;
}

// Only the row of the converted box centre is kept; the column just tells the conversion where
// along the staff to measure. The return value is the new line count, one more than the index
// AddLyricElement expects: the first line returns 1 but is addressed as 0.
int AddLyricLine(int nStaff, int nTop, int nLeft, int nBottom, int nRight, int nHeight, int nStyle)
{
    SEMStaff* pStaff = StaffRecord(nStaff);
    int cx = (nLeft + nRight) / 2;
    int cy = (nTop + nBottom) / 2;
    SEMPoint p = StaffPointToResult(nStaff, cy, cx);
    int h = HeightToResult(nHeight);
    GrowLyricLines(pStaff);
    SEMLyricLine& line = pStaff->pLyricLines[pStaff->nLyricLineCount];
    InitLyricLine(&line);
    line.nAbot = p.y;
    line.nHeight = h;
    line.nStyle = nStyle;
    pStaff->nLyricLineCount += 1;
    return pStaff->nLyricLineCount;
}

void AddLyricElement(int nStaff, int nLine, int bExtender, int nLeft, int nRight, const char* pszText, int bHyphen,
                     int nCentre)
{
    SEMStaff* pStaff = StaffRecord(nStaff);
    // A syllable for a line that does not exist has nowhere to go: the caller's tables disagree.
    OcrAssert(nLine >= 0 && nLine < pStaff->nLyricLineCount && pStaff->pLyricLines != nullptr);
    SEMLyricLine& line = pStaff->pLyricLines[nLine];
    int nC0 = StaffColumnToResult(nStaff, nLeft);
    int nC1 = StaffColumnToResult(nStaff, nRight);
    int nMid = StaffColumnToResult(nStaff, nCentre);
    // This may move the line's elements but not the line itself, so the reference to the line
    // stays valid.
    GrowLyricElements(&line);
    SEMLyricElement& element = line.pElements[line.nElementCount];
    element.bExtender = bExtender ? 1 : 0;
    element.nC0 = nC0;
    element.nC1 = nC1;
    element.nMidc_2C = nMid;
    int n = CopyLimited(element.szText, pszText, kSyllableMax);
    // The hyphen is added only where room is left: after 30 characters it goes to index 30 and the
    // NUL to 31, while a syllable cut at 31 characters loses its hyphen.
    if (bHyphen && n < kSyllableMax) {
        element.szText[n] = '-';
        element.szText[n + 1] = '\0';
    }
    line.nElementCount += 1;
}

// Both ends are converted at the same page row, but the stored row is the one computed at the
// right end.
void AddStaffText(int nStaff, int nRow, int nLeft, int nRight, int nHeight, int nStyle, const char* pszText)
{
    SEMStaff* pStaff = StaffRecord(nStaff);
    SEMPoint p1 = StaffPointToResultFree(nStaff, nRow, nLeft);
    SEMPoint p2 = StaffPointToResultFree(nStaff, nRow, nRight);
    PushStaffText(pStaff, p2.y, p1.x, p2.x, HeightToResult(nHeight), nStyle, pszText);
}

// Expects positions and height already in result units, and stores them unchanged. The initialiser
// clears the whole record, so it has to run before the fields are set.
void PushStaffText(SEMStaff* pStaff, int nAbot, int nC0, int nC1, int nHeight, int nStyle, const char* pszText)
{
    OcrAssert(pStaff != nullptr);
    GrowStaffTexts(pStaff);
    SEMText& text = pStaff->pTexts[pStaff->nTextCount];
    InitStaffText(&text);
    text.nAbot = nAbot;
    text.nC0 = nC0;
    text.nC1 = nC1;
    text.nHeight = nHeight;
    text.nStyle = nStyle;
    CopyLimited(text.szText, pszText, kStaffTextMax);
    pStaff->nTextCount += 1;
}

void AddDynamic(int nStaff, const ResultMark& mark)
{
    SEMStaff* pStaff = StaffRecord(nStaff);
    // The row is converted together with the mark's column, because the conversion depends on the
    // place along the staff.
    int nRow = StaffRowToResult(nStaff, mark.nRow, mark.nColumn);
    GrowDynamics(pStaff);
    SEMDynamic& dynamic = pStaff->pDynamics[pStaff->nDynamicCount];
    dynamic.nR = nRow;
    FillMark(&dynamic, nStaff, mark);
    // The pieces the dynamic accounts for leave the piece list, so the classifier does not read them.
    if (HasPieceList())
        RemovePiecesCrossingRow(mark.nLeft, mark.nRight, mark.nRow);
    pStaff->nDynamicCount += 1;
}

void AddEnding(int nStaff, const ResultMark& mark)
{
    SEMStaff* pStaff = StaffRecord(nStaff);
    int nRow = StaffRowToResult(nStaff, mark.nRow, mark.nColumn);
    GrowEndings(pStaff);
    SEMEnding& ending = pStaff->pEndings[pStaff->nEndingCount];
    ending.nR = nRow;
    FillMark(&ending, nStaff, mark);
    // The removal uses the mark's unconverted columns and row, even for kinds whose stored extent
    // is the fixed width.
    if (HasPieceList())
        RemovePiecesCrossingRow(mark.nLeft, mark.nRight, mark.nRow);
    pStaff->nEndingCount += 1;
}

// Slurs belong to the system, so the staff number serves to find that system and to convert the
// two end points.
void AddSlur(int nStaff, int nRow1, int nColumn1, int nRow2, int nColumn2, int nRadius)
{
    OcrAssert(nStaff >= 0 && nStaff < GetStaffCount());
    int i = GetStaffSystem(nStaff);
    SEMPage* pPage = GetLastOcrPage();
    OcrAssert(i >= 0 && i < pPage->nSystemCount && pPage->pSystems != nullptr);
    SEMSystem* pSystem = &pPage->pSystems[i];
    SEMPoint left = SystemPointToResult(i, nStaff, nRow1, nColumn1);
    SEMPoint right = SystemPointToResult(i, nStaff, nRow2, nColumn2);
    int r = PixelsToResult(nRadius);

    GrowSlurs(pSystem);
    SEMSlur& slur = pSystem->pSlurs[pSystem->nSlurCount];
    InitSlurRecord(&slur);
    slur.m_ptLeftPos = left;
    slur.m_ptRightPos = right;
    // The radius is at least half the ends' distance, with its sign (the side of the bend) kept.
    int a = (std::abs(right.y - left.y) + std::abs(right.x - left.x) + 1) / 2;
    slur.nRadius_10 = r > 0 ? MaxInt(r, a) : MinInt(r, -a);
    slur.nUnkMem_3C = 0;
    pSystem->nSlurCount += 1;

    // The removal works on the original page coordinates, with the box drawn in by two columns at
    // either end.
    if (HasPieceList())
        RemoveEnclosingPieces(nColumn1 + 2, nRow1, nColumn2 - 2, nRow2);
}
