/*
 * Builds, copies and frees the result tree: one page holding systems, each holding staves, whose
 * bars, texts and other arrays hang from plain pointers with counts beside them. The conversion
 * functions turn page pixels into result units, and the tree functions use them for page, system
 * and staff geometry. InitOcrMusicData must run first, then AddOcrMusicPage, which creates the
 * systems and staves itself. After that GetOcrStaff and GetCurrentOcrBar give access to the
 * records of the last page. The tree lives in a thread-local record, so these steps must run on
 * one thread.
 */
#include "recognition/engine/ResultTree.h"

#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/core/EngineNumeric.h"
#include "recognition/engine/image/PageBitmap.h"
#include "recognition/engine/staff/PageSlant.h"
#include "recognition/engine/staff/StaffTable.h"

#include <cstdlib>
#include <cstring>

thread_local SEMMusicData gOcrMusicData;

namespace {

// Beyond this magnitude v * 16384 no longer fits 32 bits.
constexpr int kResultPixelLimit = 131071;

// A corner is packed with its column in the upper 32 bits and its row in the lower 32.
int CornerX(int64_t nPoint)
{
    return static_cast<int32_t>(static_cast<uint64_t>(nPoint) >> 32);
}

// The detour through uint32_t cuts off the column half, and the last cast restores the sign, so a
// row above the page edge stays negative.
int CornerY(int64_t nPoint)
{
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(nPoint)));
}

// Copies at most nMax characters and ends the text with NUL; a null text counts as empty.
void CopyText(char* pDestination, const char* pszSource, int nMax)
{
    // The closing NUL comes on top of nMax, so the target needs nMax + 1 bytes; with nMax 255 the
    // title needs 256.
    int n = 0;
    if (pszSource) {
        while (n < nMax && pszSource[n] != '\0') {
            pDestination[n] = pszSource[n];
            ++n;
        }
    }
    pDestination[n] = '\0';
}

void ClearOcrMusicData()
{
    // Zeroing drops the page pointer without freeing it, so a live tree must have been released
    // before.
    std::memset(&gOcrMusicData, 0, sizeof gOcrMusicData);
    gOcrMusicData.m_nMiditempo = 120;
    gOcrMusicData.m_nMidivelocity = 64;
}

// Inner arrays go before the array that holds them, because their pointers and counts are stored
// in its elements. The record itself belongs to the pStaves array and is not freed here.
void FreeStaffRecord(SEMStaff* pStaff)
{
    if (pStaff->pBars) {
        for (int b = 0; b < pStaff->nBarCount; ++b) {
            EngineFree(&pStaff->pBars[b].pMsgs);
            pStaff->pBars[b].nMsgArraySize = 0;
        }
    }
    EngineFree(&pStaff->pBars);
    if (pStaff->pLyricLines) {
        for (int n = 0; n < pStaff->nLyricLineCount; ++n)
            EngineFree(&pStaff->pLyricLines[n].pElements);
    }
    EngineFree(&pStaff->pLyricLines);
    EngineFree(&pStaff->pTexts);
    EngineFree(&pStaff->pDynamics);
    EngineFree(&pStaff->pEndings);
    // Nothing in the engine fills recognized texts yet, but whoever does owns their texts through
    // this record; freeing them here keeps the tree leak-free whatever adds them.
    if (pStaff->pRecognizedTexts) {
        for (int n = 0; n < pStaff->nRecognizedTextCount; ++n)
            EngineFree(&pStaff->pRecognizedTexts[n].pText);
    }
    EngineFree(&pStaff->pRecognizedTexts);
}

} // namespace

// Conversions ----------------------------------------------------------------------------------

int PixelsToResult(int v)
{
    // The page spacing is a fixed-point pixel value with 1024 steps per pixel. For a staff space
    // of 20 pixels it is 20480, so v = 50 gives 819200 / 40960 = 20, doubled to 40, which equals
    // 50 * 16 / 20. The limit holds because 131072 * 16384 would be 2^31.
    OcrAssert(std::abs(v) < kResultPixelLimit);
    // v * 16 / staff space, rounded to the nearest even number (1/8 staff space resolution).
    return 2 * RoundDiv(v * 16384, 2 * GetPageStaffSpacing());
}

// Columns left of the staff's edge are clamped to 0; StaffPointToResultFree is the variant that
// keeps them negative.
int StaffColumnToResult(int nStaff, int x)
{
    return PixelsToResult(MaxInt(0, x - GetStaffLeft(nStaff)));
}

int StaffRowToResult(int nStaff, int y, int x)
{
    // One staff space is 16 units and the middle line is 32, which puts the top line at 0 and the
    // bottom line at 64. With a staff space of 20 pixels, a point 10 pixels below the middle line
    // gives 160 / 20 + 32 = 40. The middle line is looked up at column x so that the result
    // follows a sloping staff, and the staff's own spacing is used instead of the page's.
    return RoundDiv(16 * (y - GetStaffMiddleLineY(nStaff, x)), ScaleByStaffSpaceOf(nStaff, 100)) + 32;
}

SEMPoint StaffPointToResult(int nStaff, int y, int x)
{
    SEMPoint point;
    point.y = StaffRowToResult(nStaff, y, x);
    point.x = StaffColumnToResult(nStaff, x);
    return point;
}

// The row is computed as in StaffPointToResult, but the column may become negative, for points
// that lie before the staff begins.
SEMPoint StaffPointToResultFree(int nStaff, int y, int x)
{
    SEMPoint point;
    point.y = StaffRowToResult(nStaff, y, x);
    point.x = PixelsToResult(x - GetStaffLeft(nStaff));
    return point;
}

SEMPoint SystemPointToResult(int nSystem, int nStaff, int y, int x)
{
    SEMPoint point = StaffPointToResult(nStaff, y, x);
    int64_t anStaff[4];
    int64_t anSystem[4];
    GetStaffCorners(nSystem, GetStaffIndexInSystem(nStaff), anStaff);
    GetSystemCorners(nSystem, anSystem);
    // Only the row is shifted, by the distance from the system's top left corner to the staff's;
    // the column stays relative to the staff's left edge. The shift is scaled by the page spacing,
    // while the row within the staff uses the staff's own.
    point.y += PixelsToResult(CornerY(anStaff[0]) - CornerY(anSystem[0]));
    return point;
}

// Gives page coordinates, not staff coordinates: the point is first turned with the page slant,
// then scaled. Points that land outside the top or left edge after that are clamped to 0.
SEMPoint DeskewToResult(int nRow, int nColumn)
{
    int64_t nDeskewed = DeskewPagePoint(nRow, nColumn);
    int nRowDeskewed = UnpackRow(nDeskewed);
    int nColumnDeskewed = UnpackColumn(nDeskewed);
    SEMPoint point;
    point.x = PixelsToResult(MaxInt(0, nColumnDeskewed));
    point.y = PixelsToResult(MaxInt(0, nRowDeskewed));
    return point;
}

// Tree and page ----------------------------------------------------------------------------------

void InitOcrMusicData(const char* pszTitle)
{
    // Checked before the record is cleared: clearing first would drop a live page array unseen.
    OcrAssert(gOcrMusicData.pPages == nullptr);
    ClearOcrMusicData();
    CopyText(gOcrMusicData.m_szScoreTitle, pszTitle, 255);
    // Room for exactly one page, which is why AddOcrMusicPage asserts that the count is still 0
    // before it writes.
    EngineAllocOrThrow(&gOcrMusicData.pPages, static_cast<int>(sizeof(SEMPage)));
    gOcrMusicData.m_nPageCount = 0;
    gOcrMusicData.m_nPreedit = 1;
}

void AddOcrMusicPage(const char* pszImagePath)
{
    OcrAssert(gOcrMusicData.pPages != nullptr);
    OcrAssert(gOcrMusicData.m_nPageCount == 0);
    SEMPage page;
    std::memset(&page, 0, sizeof page);

    // The page size is taken from its bottom right corner after deskewing, so it can differ from
    // the scaled original size, which is kept in pixels beside it.
    SEMPoint size = DeskewToResult(GetPageHeight(), GetPageWidth());
    page.nWidth = size.x;
    page.nHeight = size.y;
    page.nOrigWidth = GetPageWidth();
    page.nOrigHeight = GetPageHeight();
    page.nSkewAngle = GetGlobalSlant();
    page.nRowOffset = GetSkewRowOffset();
    page.nColOffset = GetSkewColOffset();
    page.nSpacing = GetPageStaffSpacing();
    page.nSystemCount = GetSystemCount();
    CopyText(page.szImagefPath, pszImagePath, static_cast<int>(sizeof page.szImagefPath) - 1);

    OcrAssert(page.pSystems == nullptr);
    // A negative byte count signals that the size cannot be represented, hence the assertion
    // before allocating.
    int nBytes = EngineByteCount(page.nSystemCount, static_cast<int>(sizeof(SEMSystem)));
    OcrAssert(nBytes >= 0);
    EngineAllocOrThrow(&page.pSystems, nBytes);

    // The struct copy hands pSystems over to the tree. The count must be raised before the loop
    // below, because AddOcrMusicSystem and AddOcrMusicStaff reach the page through GetLastOcrPage,
    // which asserts a count above 0.
    gOcrMusicData.pPages[gOcrMusicData.m_nPageCount] = page;
    gOcrMusicData.m_nPageCount += 1;

    for (int i = 0; i < page.nSystemCount; ++i) {
        int n = GetSystemStaffCount(i);
        int64_t anCorners[4];
        GetSystemCorners(i, anCorners);
        // The system comes before its staves: it allocates their array, and each staff copies its
        // left edge and width from it.
        AddOcrMusicSystem(i, n, anCorners);
        for (int k = 0; k < n; ++k) {
            GetStaffCorners(i, k, anCorners);
            AddOcrMusicStaff(i, k, anCorners, GetStaffLineSpacing(GetSystemStaff(i, k)));
        }
    }
}

void AddOcrMusicSystem(int nSystem, int nStaffCount, const int64_t pnCorners[4])
{
    SEMPage* pPage = GetLastOcrPage();
    OcrAssert(nSystem >= 0 && nSystem < pPage->nSystemCount && nStaffCount >= 0);
    SEMSystem& system = pPage->pSystems[nSystem];
    std::memset(&system, 0, sizeof system);
    EngineAllocOrThrow(&system.pStaves, nStaffCount * static_cast<int>(sizeof(SEMStaff)));
    // Set only after the allocation, so if that throws, the zeroed record still says it has no
    // staves.
    system.nStaffCount = nStaffCount;

    // Corner 0 is top left, 1 bottom left and 2 top right. Width is measured along the upper edge
    // and height along the left one; corner 3 is not used.
    SEMPoint topLeft = DeskewToResult(CornerY(pnCorners[0]), CornerX(pnCorners[0]));
    SEMPoint topRight = DeskewToResult(CornerY(pnCorners[2]), CornerX(pnCorners[2]));
    SEMPoint bottomLeft = DeskewToResult(CornerY(pnCorners[1]), CornerX(pnCorners[1]));
    system.nTop = topLeft.y;
    system.nLeft = topLeft.x;
    system.nWidth = topRight.x - topLeft.x;
    system.nHeight = bottomLeft.y - topLeft.y;
}

void AddOcrMusicStaff(int nSystem, int k, const int64_t pnCorners[4], int nSpacing)
{
    SEMPage* pPage = GetLastOcrPage();
    OcrAssert(nSystem >= 0 && nSystem < pPage->nSystemCount);
    SEMSystem& system = pPage->pSystems[nSystem];
    OcrAssert(k >= 0 && k < system.nStaffCount);
    SEMStaff& staff = system.pStaves[k];
    std::memset(&staff, 0, sizeof staff);
    staff.nStaveLink = -1;

    // The top is a page coordinate like the system's own, not an offset within the system.
    staff.nTop = DeskewToResult(CornerY(pnCorners[0]), CornerX(pnCorners[0])).y;
    staff.nLeft = system.nLeft;
    staff.nWidth = system.nWidth;
    // Five lines span four spaces, and nSpacing is fixed point, so it is multiplied before being
    // cut to whole pixels. A staff with exactly the page spacing comes out at 64, or 4 * 16.
    staff.nStaffSize = PixelsToResult(FixToInt(4 * nSpacing));
    int s = GetSystemStaff(nSystem, k);
    OcrAssert(s >= 0 && s < gnStaffNum);
    staff.bOneLine = gpstStaff[s].bOneLine;
}

void FreeOcrMusicData(SEMMusicData* pData)
{
    // With no page array the record is left untouched, title and defaults included; otherwise it
    // is zeroed at the end, so a second call does nothing.
    if (!pData || !pData->pPages)
        return;
    for (int p = 0; p < pData->m_nPageCount; ++p) {
        SEMPage& page = pData->pPages[p];
        if (page.pSystems) {
            for (int i = 0; i < page.nSystemCount; ++i) {
                SEMSystem& system = page.pSystems[i];
                if (system.pStaves) {
                    for (int j = 0; j < system.nStaffCount; ++j)
                        FreeStaffRecord(&system.pStaves[j]);
                }
                EngineFree(&system.pSlurs);
                EngineFree(&system.pTremols);
                EngineFree(&system.pStaves);
            }
        }
        EngineFree(&page.pSystems);
    }
    EngineFree(&pData->pPages);
    std::memset(pData, 0, sizeof *pData);
}

namespace {

// A copy of n elements of an engine array, or false when the memory cannot be had. A null or empty source
// leaves the target null.
template <typename T> bool CopyArray(const T* pSource, int nCount, T** ppTarget)
{
    *ppTarget = nullptr;
    if (!pSource || nCount <= 0)
        return true;
    // Elements are copied byte by byte, so pointers inside them still refer to the source's arrays
    // until the caller replaces them.
    const int nBytes = EngineByteCount(nCount, static_cast<int>(sizeof(T)));
    if (nBytes < 0 || !EngineAlloc(ppTarget, nBytes))
        return false;
    std::memcpy(*ppTarget, pSource, static_cast<size_t>(nBytes));
    return true;
}

// The staff's own arrays, copied after the record itself was: each pointer is replaced by a copy, or by
// null where the copy failed, so that the record frees cleanly either way.
bool CopyStaffArrays(SEMStaff* pStaff)
{
    // On entry the pointers still belong to the source. In each line below the copy stands before
    // "&& bOk" so that it runs even after an earlier failure; otherwise a source pointer would
    // stay in the record and FreeStaffRecord would release the source's memory.
    bool bOk = true;
    const SEMBar* bars = pStaff->pBars;
    bOk = CopyArray(bars, pStaff->nBarCount, &pStaff->pBars) && bOk;
    // The copy holds just the used elements, so its capacity is the count: 3 bars in an array of
    // 100 become capacity 3, and the next GrowBars enlarges it to 103.
    pStaff->nBarArraySize = pStaff->pBars ? static_cast<uint32_t>(pStaff->nBarCount) : 0;
    for (int b = 0; pStaff->pBars && b < pStaff->nBarCount; ++b) {
        SEMBar& bar = pStaff->pBars[b];
        bOk = CopyArray(bars[b].pMsgs, bar.nMsgCount, &bar.pMsgs) && bOk;
        bar.nMsgArraySize = bar.pMsgs ? static_cast<uint32_t>(bar.nMsgCount) : 0;
    }
    if (!pStaff->pBars)
        pStaff->nBarCount = 0;
    const SEMLyricLine* lines = pStaff->pLyricLines;
    bOk = CopyArray(lines, pStaff->nLyricLineCount, &pStaff->pLyricLines) && bOk;
    for (int n = 0; pStaff->pLyricLines && n < pStaff->nLyricLineCount; ++n) {
        SEMLyricLine& line = pStaff->pLyricLines[n];
        bOk = CopyArray(lines[n].pElements, line.nElementCount, &line.pElements) && bOk;
    }
    if (!pStaff->pLyricLines)
        pStaff->nLyricLineCount = 0;
    bOk = CopyArray(pStaff->pTexts, pStaff->nTextCount, &pStaff->pTexts) && bOk;
    bOk = CopyArray(pStaff->pDynamics, pStaff->nDynamicCount, &pStaff->pDynamics) && bOk;
    bOk = CopyArray(pStaff->pEndings, pStaff->nEndingCount, &pStaff->pEndings) && bOk;
    const SEMRecognizedText* texts = pStaff->pRecognizedTexts;
    bOk = CopyArray(texts, pStaff->nRecognizedTextCount, &pStaff->pRecognizedTexts) && bOk;
    for (int n = 0; pStaff->pRecognizedTexts && n < pStaff->nRecognizedTextCount; ++n) {
        SEMRecognizedText& text = pStaff->pRecognizedTexts[n];
        // The copied element still points at the source's string. Clearing it first means a failed
        // allocation leaves null rather than a string this record does not own.
        text.pText = nullptr;
        if (texts[n].pText) {
            const int nLength = static_cast<int>(std::strlen(texts[n].pText)) + 1;
            if (EngineAlloc(&text.pText, nLength))
                std::memcpy(text.pText, texts[n].pText, static_cast<size_t>(nLength));
            else
                bOk = false;
        }
    }
    if (!pStaff->pRecognizedTexts)
        pStaff->nRecognizedTextCount = 0;
    return bOk;
}

} // namespace

bool CopyOcrMusicData(const SEMMusicData& source, SEMMusicData* pCopy)
{
    // Overwrites pCopy without freeing it, so it must not own a tree, and it must not be the
    // source itself. On failure the caller is left with this zeroed record.
    std::memset(pCopy, 0, sizeof *pCopy);
    SEMMusicData copy = source;
    copy.pPages = nullptr;
    bool bOk = CopyArray(source.pPages, source.m_nPageCount, &copy.pPages);
    // Counts follow the pointers: where an array is null its count becomes 0, so that the release
    // below does not step through missing elements.
    if (!copy.pPages)
        copy.m_nPageCount = 0;
    for (int p = 0; copy.pPages && p < copy.m_nPageCount; ++p) {
        SEMPage& page = copy.pPages[p];
        const SEMSystem* systems = page.pSystems;
        bOk = CopyArray(systems, page.nSystemCount, &page.pSystems) && bOk;
        if (!page.pSystems)
            page.nSystemCount = 0;
        for (int i = 0; page.pSystems && i < page.nSystemCount; ++i) {
            SEMSystem& system = page.pSystems[i];
            const SEMStaff* staves = system.pStaves;
            bOk = CopyArray(staves, system.nStaffCount, &system.pStaves) && bOk;
            if (!system.pStaves)
                system.nStaffCount = 0;
            for (int j = 0; system.pStaves && j < system.nStaffCount; ++j)
                bOk = CopyStaffArrays(&system.pStaves[j]) && bOk;
            bOk = CopyArray(systems[i].pSlurs, system.nSlurCount, &system.pSlurs) && bOk;
            system.nSlurArraySize = system.pSlurs ? system.nSlurCount : 0;
            if (!system.pSlurs)
                system.nSlurCount = 0;
            bOk = CopyArray(systems[i].pTremols, system.nTremolCount, &system.pTremols) && bOk;
            system.nTremolArraySize = system.pTremols ? system.nTremolCount : 0;
            if (!system.pTremols)
                system.nTremolCount = 0;
        }
    }
    if (!bOk) {
        // Works on a half-finished copy because each pointer reached so far is either a copy of
        // its own or null.
        FreeOcrMusicData(&copy);
        return false;
    }
    *pCopy = copy;
    return true;
}

void ResetOcrMusicData()
{
    // Leaves zeros instead of the tempo and velocity defaults. The extra clearing matters when
    // there was no page array, since FreeOcrMusicData then returns without touching the record.
    FreeOcrMusicData(&gOcrMusicData);
    std::memset(&gOcrMusicData, 0, sizeof gOcrMusicData);
}

SEMPage* GetLastOcrPage()
{
    OcrAssert(gOcrMusicData.pPages != nullptr && gOcrMusicData.m_nPageCount > 0);
    return &gOcrMusicData.pPages[gOcrMusicData.m_nPageCount - 1];
}

SEMStaff* GetOcrStaff(int nSystem, int j)
{
    SEMPage* pPage = GetLastOcrPage();
    OcrAssert(nSystem >= 0 && nSystem < pPage->nSystemCount && pPage->pSystems != nullptr);
    SEMSystem& system = pPage->pSystems[nSystem];
    OcrAssert(j >= 0 && j < system.nStaffCount && system.pStaves != nullptr);
    return &system.pStaves[j];
}

// The current bar is the last one added. The pointer is good only until the next AddBar on this
// staff, which may move the array.
SEMBar* GetCurrentOcrBar(int nSystem, int j)
{
    SEMStaff* pStaff = GetOcrStaff(nSystem, j);
    OcrAssert(pStaff->nBarCount > 0 && pStaff->pBars != nullptr);
    return &pStaff->pBars[pStaff->nBarCount - 1];
}
