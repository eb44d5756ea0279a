/*
 * Hands the slurs, lyrics, staff texts, dynamics with hairpins, and endings to the result tree.
 * The Write functions read the lists that earlier steps filled, choose a staff for each object and
 * pass it to the matching Add function; where no staff is found, the object is not added. A slur
 * takes its staff from the notes at its ends, the other objects from the distance to the staffs
 * above and below. The staff table, note heads and object registry must therefore be complete
 * before these passes run. Rows grow downwards, and limits are given in hundredths of a staff
 * space.
 */
#include "recognition/engine/result/FinalResultPasses.h"

#include "recognition/engine/ResultTree.h"
#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/core/EngineNumeric.h"
#include "recognition/engine/heads/NoteHeads.h"
#include "recognition/engine/image/PageBitmap.h"
#include "recognition/engine/lines/Hairpins.h"
#include "recognition/engine/lines/TracedCurves.h"
#include "recognition/engine/links/ObjectRegistry.h"
#include "recognition/engine/segments/SegmentListOps.h"
#include "recognition/engine/registry/FoundSymbols.h"
#include "recognition/engine/staff/StaffTable.h"
#include "recognition/engine/text/CharClasses.h"
#include "recognition/engine/text/ChordTexts.h"
#include "recognition/engine/text/TextLines.h"

#include <QString>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Turns hundredths of a staff space into pixels: S(100) is one space, S(1200) twelve. Limits
// written this way hold for any size of print.
int S(int n)
{
    return ScaleByStaffSpace(n);
}

// Searches the registry after cutting the rectangle at the page's left and top edges. The caller
// owns the list and frees it with EngineFree.
int FindInRect(int nKind, int nLeft, int nTop, int nRight, int nBottom, int** ppnOut)
{
    tagRECT rect{nLeft < 0 ? 0 : nLeft, nTop < 0 ? 0 : nTop, nRight, nBottom};
    if (rect.right <= rect.left || rect.bottom <= rect.top) {
        *ppnOut = nullptr;
        // A rectangle that lies wholly off the page becomes empty by the cut, for example left -40
        // and right -5 give 0 and -5. It counts as no hits, with a null list, and the registry is
        // not asked.
        return 0;
    }
    return FindObjectsInRect(nKind, &rect, ppnOut);
}

// Passes -1 through, so the result of a note search that found nothing can be handed in directly.
int NoteStaff(int nNote)
{
    if (nNote < 0)
        return -1;
    NoteHeadInfo info;
    return GetNoteInfo(&info, nNote)->nStaff;
}

int NoteCentreColumn(int nNote)
{
    return (GetNoteLeft(nNote) + GetNoteRight(nNote)) / 2;
}

// above, below and their distances to row r at column x.
void StaffsAround(int r, int x, int* pnAbove, int* pnBelow, long long* pdAbove, long long* pdBelow)
{
    int nAbove = GetStaffAbove(r, x);
    // Staffs are numbered down the page, so the one below is the next index. With no staff above
    // it is staff 0, and after the last staff there is none. A missing staff gets the distance
    // LLONG_MAX and so loses every comparison.
    int nBelow =
        nAbove == -1 ? (GetStaffCount() > 0 ? 0 : -1) : (nAbove + 1 < GetStaffCount() ? nAbove + 1 : -1);
    *pnAbove = nAbove;
    *pnBelow = nBelow;
    *pdAbove = nAbove >= 0 ? std::llabs(static_cast<long long>(r) - GetStaffLineY(nAbove, 4, x)) : LLONG_MAX;
    *pdBelow = nBelow >= 0 ? std::llabs(static_cast<long long>(r) - GetStaffLineY(nBelow, 0, x)) : LLONG_MAX;
}

// Chooses the staff for a mark, or -1 for none. Inside a system, or at the edge of the page, the
// staff above is preferred, since such marks are mostly printed below their staff; between two
// systems the nearer staff wins.
int ChooseMarkStaff(int r, int x, bool bDynamic)
{
    int nAbove, nBelow;
    long long dAbove, dBelow;
    StaffsAround(r, x, &nAbove, &nBelow, &dAbove, &dBelow);
    int nResult = nAbove;
    if (nAbove == -1 || nBelow == -1 || GetStaffIndexInSystem(nBelow) != 0) {
        // Gives up the staff above when it is twelve spaces away or more, or when the staff below
        // is both nearer and within three spaces.
        if (dAbove >= S(1200) || (dBelow < S(300) && dBelow < dAbove))
            nResult = -1;
        // The staff below must be three times nearer, and for a dynamic also within three spaces.
        // With distances of 8 above and 2 below it wins (6 < 8); with 5 and 2 neither staff is
        // taken. With 13 and 4 an ending goes below and a dynamic nowhere. The test of nBelow has
        // to come first, as tripling LLONG_MAX would overflow.
        if (nBelow >= 0 && 3 * dBelow < dAbove && (!bDynamic || dBelow < S(300)))
            return nBelow;
        return nResult;
    }
    // The staff below starts a new system here. The nearer staff is taken if it is less than
    // twelve spaces away; at equal distances it is the one above.
    if (dAbove >= S(1200) || dBelow < dAbove)
        nResult = -1;
    if (dBelow < S(1200) && dBelow < dAbove)
        return nBelow;
    return nResult;
}

// The box has to overlap the staff's columns and may stick out by at most ten spaces on either
// side.
bool FitsStaffColumns(int nStaff, int nLeft, int nRight)
{
    int nStaffLeft = GetStaffLeft(nStaff);
    int nStaffRight = GetStaffRight(nStaff);
    return nStaffLeft < nRight && nLeft >= nStaffLeft - S(1000) && nLeft < nStaffRight &&
           nRight <= nStaffRight + S(1000);
}

// The text of a line that is no chord name: its words joined by one blank, cut to fit.
void LineText(const TextLine& line, char* pszOut, int nRoom)
{
    pszOut[0] = '\0';
    int n = 0;
    for (int w = 0; w < line.nWordNum && line.pstWord; ++w) {
        const char* psz = line.pstWord[w].szText;
        if (!*psz)
            continue;
        // Both tests keep one place for the closing zero. With room for 6, the words "ab" and
        // "cdef" give "ab cd".
        if (n > 0 && n + 1 < nRoom)
            pszOut[n++] = ' ';
        for (; *psz && n + 1 < nRoom; ++psz)
            pszOut[n++] = *psz;
        pszOut[n] = '\0';
    }
}

// Joins the boxes of the words that have text. Without such a word it returns false and leaves the
// outputs untouched.
bool LineBox(const TextLine& line, int* pnTop, int* pnLeft, int* pnBottom, int* pnRight)
{
    bool bAny = false;
    for (int w = 0; w < line.nWordNum && line.pstWord; ++w) {
        const TextWord& word = line.pstWord[w];
        if (!word.szText[0])
            continue;
        if (!bAny) {
            *pnTop = word.nTop;
            *pnLeft = word.nLeft;
            *pnBottom = word.nBottom;
            *pnRight = word.nRight;
            bAny = true;
        } else {
            *pnTop = MinInt(*pnTop, word.nTop);
            *pnLeft = MinInt(*pnLeft, word.nLeft);
            *pnBottom = MaxInt(*pnBottom, word.nBottom);
            *pnRight = MaxInt(*pnRight, word.nRight);
        }
    }
    return bAny;
}

} // namespace

// Finds the note at one end of a slur, or -1. The window reaches five spaces outwards from the end
// and one space inwards, and eight spaces to the side the notes are on: below a curve that bulges
// up, above one that bulges down.
int FindSlurNote(int nRow, int nColumn, bool bLeftEnd, bool bBulgesUp)
{
    int nLeft = bLeftEnd ? nColumn - S(500) : nColumn - S(100);
    int nRight = bLeftEnd ? nColumn + S(100) : nColumn + S(500);
    int nTop = bBulgesUp ? nRow : nRow - S(800);
    int nBottom = bBulgesUp ? nRow + S(800) : nRow;
    int* pnHeads = nullptr;
    int n = FindInRect(bLeftEnd ? 4 : 5, nLeft, nTop, nRight, nBottom, &pnHeads);
    int nBest = -1;
    long long nBestDistance = LLONG_MAX;
    for (int k = 0; k < n; ++k) {
        int h = pnHeads[k];
        // A row counts four times as much as a column, so a head close to the curve's end in
        // height wins over one closer sideways: 10 rows and 30 columns away gives 70, 20 rows and
        // 10 columns gives 90. At equal distance the first head stays.
        long long d = 4LL * std::llabs(static_cast<long long>(GetNoteRow(h)) - nRow) +
                      std::llabs(static_cast<long long>(NoteCentreColumn(h)) - nColumn);
        if (d < nBestDistance) {
            nBestDistance = d;
            nBest = h;
        }
    }
    EngineFree(&pnHeads);
    return nBest;
}

void WriteSlurs()
{
    int* pnCurves = nullptr;
    EngineBlockGuard<int> curvesGuard(&pnCurves); // also when a search or the result tree runs out of memory
    int n = FindInRect(10, 0, 0, GetPageWidth(), GetPageHeight(), &pnCurves);
    for (int k = 0; k < n; ++k) {
        int i = pnCurves[k];
        OcrAssert(i >= 0 && i < GetCurveCount());
        int x1, y1, x2, y2;
        GetCurveStart(i, &x1, &y1);
        GetCurveEnd(i, &x2, &y2);
        bool bUp = GetCurveBulgesUp(i) != 0;
        // The direction travels in the sign: a curve that bulges up gets a negative radius.
        int h = bUp ? -GetCurveRadius(i) : GetCurveRadius(i);
        int a = NoteStaff(FindSlurNote(y1, x1, true, bUp));
        int b = NoteStaff(FindSlurNote(y2, x2, false, bUp));
        // If both ends agree, that staff is taken; if one end has no note, the other end decides.
        // Ends on two different staffs give -1, and the slur is not written.
        int nStaff = a == b ? a : a == -1 ? b : b == -1 ? a : -1;
        if (nStaff >= 0)
            AddSlur(nStaff, y1, x1, y2, x2, h);
    }
    EngineFree(&pnCurves);
}

void WriteLyricLines()
{
    for (int i = 0; i < gSecondTextLines.nLineNum && gSecondTextLines.pstLines; ++i) {
        const TextLine& line = gSecondTextLines.pstLines[i];
        // The line's end points give its lower edge, so the height is taken off the higher one.
        // The staff is then sought above the middle of this box, as lyrics stand below their
        // staff.
        int nTop = MinInt(line.nFirstY, line.nLastY) - line.nHeight;
        int nBottom = MaxInt(line.nFirstY, line.nLastY);
        int nStaff = GetStaffAbove((nTop + nBottom) / 2, (line.nFirstX + line.nLastX) / 2);
        bool bAnyText = false;
        for (int w = 0; w < line.nWordNum && line.pstWord; ++w)
            bAnyText = bAnyText || line.pstWord[w].szText[0] != '\0';
        if (nStaff < 0 || !bAnyText)
            continue;
        // AddLyricLine returns the number of lines after adding, so one less is the index that the
        // elements need.
        int nLine =
            AddLyricLine(nStaff, nTop, line.nFirstX, nBottom, line.nLastX, line.nHeight, line.nStyle) - 1;
        // Words made of hyphens alone are no syllables. They are swallowed by the word before them
        // and set its hyphen flag: "glo", "-", "ri", "-", "a" gives three elements with the flags
        // 1, 1, 0.
        for (int w = 0; w < line.nWordNum;) {
            const TextWord& word = line.pstWord[w];
            int nNext = w + 1;
            int bHyphen = 0;
            while (nNext < line.nWordNum) {
                const char* psz = line.pstWord[nNext].szText;
                // An empty word doesn't count as hyphens and ends the run.
                bool bAllHyphens = *psz != '\0';
                for (; *psz; ++psz)
                    bAllHyphens = bAllHyphens && IsHyphenClassChar(static_cast<uint8_t>(*psz));
                if (!bAllHyphens)
                    break;
                bHyphen = 1;
                ++nNext;
            }
            if (word.szText[0]) {
                int c = (word.nLeft + word.nRight) / 2;
                AddLyricElement(nStaff, nLine, 0, c, c, word.szText, bHyphen, c);
            }
            w = nNext;
        }
    }
}

// Chooses the staff for a text box, or -1. It takes the nearer of the staffs above and below whose
// columns fit the box, measuring to the staff lines or to a note head that stands closer.
int ChooseTextStaff(int nTop, int nLeft, int nBottom, int nRight, int nHeightValue)
{
    int x = (nLeft + nRight) / 2;
    // Lifts the test row in proportion to the text height. For a height of 30 the caller passes 30
    // * 1741 = 52230, which lifts it by 17 rows.
    int y = (nTop + nBottom) / 2 - nHeightValue / 3072;
    int nAbove, nBelow;
    long long dAbove, dBelow;
    StaffsAround(y, x, &nAbove, &nBelow, &dAbove, &dBelow);
    if (nAbove >= 0 && !FitsStaffColumns(nAbove, nLeft, nRight))
        nAbove = -1;
    if (nBelow >= 0 && !FitsStaffColumns(nBelow, nLeft, nRight))
        nBelow = -1;
    // Measured again because a staff may just have been dropped; its distance must become
    // LLONG_MAX or it could still win.
    dAbove = nAbove >= 0 ? std::llabs(static_cast<long long>(y) - GetStaffLineY(nAbove, 4, x)) : LLONG_MAX;
    dBelow = nBelow >= 0 ? std::llabs(static_cast<long long>(y) - GetStaffLineY(nBelow, 0, x)) : LLONG_MAX;
    int* pnHeads = nullptr;
    int n = FindInRect(4, nLeft - S(500), y - S(1000), nRight + S(500), y + S(1000), &pnHeads);
    for (int k = 0; k < n; ++k) {
        int hd = pnHeads[k];
        int c = NoteCentreColumn(hd);
        long long h = c < nLeft ? nLeft - c : c > nRight ? c - nRight : 0;
        // Notes on ledger lines bring their staff closer to the text. The distance is in rows plus
        // the columns by which the head's centre lies outside the box: for a box from 100 to 200,
        // a head at 230 and 40 rows away counts 70.
        long long t = std::llabs(static_cast<long long>(y) - GetNoteRow(hd)) + h;
        int nStaff = NoteStaff(hd);
        if (nStaff == nAbove && nAbove >= 0 && t < dAbove)
            dAbove = t;
        if (nStaff == nBelow && nBelow >= 0 && t < dBelow)
            dBelow = t;
    }
    EngineFree(&pnHeads);
    if (dAbove > S(1000) && dBelow > S(1000))
        return -1;
    return dBelow < dAbove ? nBelow : nAbove;
}

void WriteStaffTexts()
{
    // Carries text from line to line until a staff takes it. A line that finds no staff leaves its
    // text here, and the next line placed writes both, joined without a blank, at its own
    // position.
    char szWorking[101] = "";
    for (int i = 0; i < gTextLines.nLineNum && gTextLines.pstLines; ++i) {
        char szText[kChordTextRoom];
        int nIndividual = -1;
        int nTop = 0, nLeft = 0, nBottom = 0, nRight = 0, nHeight = 0, nStyle = 0;
        bool bPlaced = false;
        if (CorrectChordText(i, szText, &nIndividual)) {
            if (nIndividual >= 0 && nIndividual < gIndividuals.nLineNum) {
                const TextLine& ind = gIndividuals.pstLines[nIndividual];
                const TextWord& w = ind.pstWord[0];
                nTop = w.nTop;
                nLeft = w.nLeft;
                nBottom = w.nBottom;
                nRight = w.nRight;
                nHeight = ind.nHeight;
                nStyle = ind.nStyle;
                bPlaced = true;
            }
        } else {
            // A line that is no chord name is placed by its own words.
            const TextLine& line = gTextLines.pstLines[i];
            LineText(line, szText, kChordTextRoom);
            bPlaced = LineBox(line, &nTop, &nLeft, &nBottom, &nRight);
            nHeight = line.nHeight;
            nStyle = line.nStyle;
        }
        if (!szText[0])
            continue;
        size_t nWorking = std::strlen(szWorking);
        size_t nAdd = std::strlen(szText);
        // A line that would make the gathered text longer than 99 characters is left out, and the
        // text gathered so far is kept.
        if (nWorking + nAdd + 1 > 100)
            continue;
        std::memcpy(szWorking + nWorking, szText, nAdd + 1);
        if (!bPlaced)
            continue;
        int v = nHeight * 1741;
        int nStaff = ChooseTextStaff(nTop, nLeft, nBottom, nRight, v);
        if (nStaff >= 0) {
            // The gathered text is held as Latin-1, while the result tree is given UTF-8.
            QByteArray utf8 = QString::fromLatin1(szWorking).toUtf8();
            AddStaffText(nStaff, (nTop + nBottom) / 2, nLeft, nRight, v, nStyle, utf8.constData());
            szWorking[0] = '\0';
        }
    }
}

void WriteDynamics()
{
    int* pnSymbols = nullptr;
    EngineBlockGuard<int> symbolsGuard(&pnSymbols);
    int n = CollectFoundSymbols(FoundIsDynamicLetter, &pnSymbols);
    DynamicMarkRecord* pMarks = nullptr;
    EngineBlockGuard<DynamicMarkRecord> marksGuard(&pMarks);
    // Asks for at least one record, so that a page without dynamics doesn't request a block of
    // size 0.
    EngineAllocOrThrow(&pMarks, MaxInt(1, n) * static_cast<int>(sizeof(DynamicMarkRecord)));
    for (int k = 0; k < n; ++k) {
        int nKind = GetFoundSymbolKind(pnSymbols[k]);
        if (nKind < 300 || nKind > 307)
            ThrowProgError("progerror", __LINE__);
        FoundSymbolRect r = GetFoundSymbolRect(pnSymbols[k]);
        // Maps the symbol kinds 300 to 307 to the mark codes 2 to 9, which the merge rules work
        // with.
        pMarks[k] = DynamicMarkRecord{r.nLeft, r.nTop, r.nRight, r.nBottom, nKind - 298};
    }
    EngineFree(&pnSymbols);
    MergeAdjacentDynamics(pMarks, n);
    // The second pass joins what came too early in the first. Take three f's listed as left,
    // right, middle: left and right are too far apart, then left takes in the middle one. Only now
    // does the grown box reach the right one, giving 9.
    MergeAdjacentDynamics(pMarks, n);
    std::vector<EngineRect> letters;
    // Absorbed letters keep their own boxes, so they are in this list too and HasWordBeside is
    // given all letters found.
    for (int k = 0; k < n; ++k)
        letters.push_back({pMarks[k].nLeft, pMarks[k].nTop, pMarks[k].nRight, pMarks[k].nBottom});
    for (int k = 0; k < n; ++k) {
        const DynamicMarkRecord& m = pMarks[k];
        if (m.nCode == kDynamicMerged)
            continue;
        // The "p" of "più" or "tempo", the "f" an italic "t" looks like: letters of a tempo or expression
        // word are closer to their neighbours than a word space. Taken for a dynamic, they would also take
        // their ink away from the text reader, which then reads "iù" or "ri.".
        if (HasWordBeside({m.nLeft, m.nTop, m.nRight, m.nBottom}, letters.data(), n, ScaleByStaffSpace(25)))
            continue;
        ResultMark mark{m.nCode, (m.nTop + m.nBottom) / 2, (m.nLeft + m.nRight) / 2, m.nLeft, m.nRight};
        int nStaff = ChooseDynamicStaff(mark.nRow, mark.nColumn);
        if (nStaff >= 0)
            AddDynamic(nStaff, mark);
    }
    EngineFree(&pMarks);
    // Hairpins share the list of dynamics with the codes 0 and 1, which the letter marks, starting
    // at 2, leave free.
    for (int i = 0; i < GetHairpinCount(); ++i) {
        ResultMark mark{GetHairpinOpensRight(i) ? 1 : 0, GetHairpinRow(i),
                        (GetHairpinLeft(i) + GetHairpinRight(i)) / 2, GetHairpinLeft(i), GetHairpinRight(i)};
        int nStaff = ChooseDynamicStaff(mark.nRow, mark.nColumn);
        if (nStaff >= 0)
            AddDynamic(nStaff, mark);
    }
}

void WriteEndings()
{
    for (int i = 0; i < GetEndingCount(); ++i) {
        ResultMark mark{GetEndingFlag(i) ? 1 : 0, GetEndingRow(i), (GetEndingLeft(i) + GetEndingRight(i)) / 2,
                        GetEndingLeft(i), GetEndingRight(i)};
        int nStaff = ChooseEndingStaff(mark.nRow, mark.nColumn);
        if (nStaff >= 0)
            AddEnding(nStaff, mark);
    }
}

int ChooseDynamicStaff(int nRow, int nColumn)
{
    return ChooseMarkStaff(nRow, nColumn, true);
}

int ChooseEndingStaff(int nRow, int nColumn)
{
    return ChooseMarkStaff(nRow, nColumn, false);
}

// Joins neighbouring letters into one mark. The earlier record of a pair takes the joint box and
// code, the later one is set to kDynamicMerged and stays in the array, so nCount doesn't change
// and callers must skip such records.
void MergeAdjacentDynamics(DynamicMarkRecord* pMarks, int nCount)
{
    OcrAssert(pMarks != nullptr || nCount == 0);
    // The letters of one mark stand a quarter space apart or less, two marks printed side by side (an "ff"
    // and an "f", an "f" and a "p" under neighbouring notes) eight tenths of a space or more: six tenths
    // part them.
    int nGapLimit = -ScaleByStaffSpace(60);
    for (int i = 0; i < nCount; ++i) {
        for (int j = i + 1; j < nCount; ++j) {
            DynamicMarkRecord& a = pMarks[i];
            DynamicMarkRecord& b = pMarks[j];
            // The two must share rows; boxes that merely touch don't.
            if (MinInt(a.nBottom - b.nTop, b.nBottom - a.nTop) <= 0)
                continue;
            // A negative overlap is a gap. With a staff space of 20 pixels the limit is -12: a gap
            // of 11 can still merge, one of 12 can't.
            if (MinInt(a.nRight - b.nLeft, b.nRight - a.nLeft) <= nGapLimit)
                continue;
            int nCode = 0;
            const DynamicMarkRecord& left = a.nLeft <= b.nLeft ? a : b;
            const DynamicMarkRecord& right = a.nLeft <= b.nLeft ? b : a;
            // An "f" with a "p" just after it on its baseline is the one mark "fp" (11), in that order only.
            if (left.nCode == 7 && right.nCode == 4 &&
                std::abs(right.nBottom - left.nBottom) < ScaleByStaffSpace(50))
                nCode = 11;
            // No mark opens "pf": a "p" just before an "f", standing on the baseline above the f's tail,
            // is the r of an "rf" or "rfz", which the letter search takes for a p. It is a letter of the
            // f's mark.
            else if (left.nCode == 4 && right.nCode == 7 &&
                     left.nBottom <= right.nBottom + ScaleByStaffSpace(25))
                nCode = 7;
            else if (a.nCode == 3 && b.nCode == 4)
                nCode = 2;
            else if (a.nCode == 4 && b.nCode == 4)
                nCode = 3;
            else if (a.nCode == 4 && b.nCode == 3)
                nCode = 2;
            else if (a.nCode == 7 && b.nCode == 7)
                nCode = 8;
            else if (a.nCode == 7 && b.nCode == 8)
                nCode = 9;
            else if (a.nCode == 8 && b.nCode == 7)
                nCode = 9;
            // No rule fits, so both stay marks of their own. This also holds for an "fp", whose
            // code 11 appears in no rule and so takes in no further letter.
            if (nCode == 0)
                continue;
            // The grown box stays in a, so the records still to come in the inner loop are
            // measured against the whole mark. That lets f, f, f in reading order become 8 and
            // then 9 in one pass.
            a.nLeft = MinInt(a.nLeft, b.nLeft);
            a.nTop = MinInt(a.nTop, b.nTop);
            a.nRight = MaxInt(a.nRight, b.nRight);
            a.nBottom = MaxInt(a.nBottom, b.nBottom);
            a.nCode = nCode;
            b.nCode = kDynamicMerged;
        }
    }
}
