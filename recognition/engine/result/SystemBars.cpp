#include "recognition/engine/result/SystemBars.h"

#include "recognition/engine/aiengine/BarChecks.h"
#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/core/EngineNumeric.h"
#include "recognition/engine/image/PageBitmap.h"
#include "recognition/engine/links/ObjectRegistry.h"
#include "recognition/engine/registry/EngineObjectIds.h"
#include "recognition/engine/registry/FoundSymbols.h"
#include "recognition/engine/result/BarContents.h"
#include "recognition/engine/result/ChordWork.h"
#include "recognition/engine/segments/SegmentListOps.h"
#include "recognition/engine/staff/BarLines.h"
#include "recognition/engine/staff/PageSlant.h"
#include "recognition/engine/staff/StaffTable.h"

#include <cstdlib>
#include <cstring>

thread_local SystemBarState gSystemBars;

namespace {

inline int S(int n)
{
    return ScaleByStaffSpace(n);
}

int CompareBarInfos(const void* a, const void* b)
{
    return CompareObjectsByCentre(*static_cast<const int*>(a), *static_cast<const int*>(b), 6);
}

int CompareGroups(const void* a, const void* b)
{
    int ca = static_cast<const BarlineGroup*>(a)->anLine[0][0];
    int cb = static_cast<const BarlineGroup*>(b)->anLine[0][0];
    return ca < cb ? -1 : ca > cb ? 1 : 0;
}

void AppendGroup(StaffBarlineGroups* pList, const BarlineGroup& group)
{
    if (pList->nCount < pList->nMax)
        pList->pGroups[pList->nCount++] = group;
}

BarlineGroup OneLine(int x, int bThick)
{
    BarlineGroup group;
    std::memset(&group, 0, sizeof group);
    group.nLines = 1;
    group.anLine[0][0] = x;
    group.anLine[0][1] = bThick;
    return group;
}

int LastColumn(const BarlineGroup& group)
{
    return group.anLine[group.nLines - 1][0];
}

int CornerX(int64_t v)
{
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v) >> 32));
}

int CornerY(int64_t v)
{
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
}

int DeskewedCentre(int nStaff, int nCentre)
{
    int64_t corners[4];
    GetStaffCorners(GetStaffSystem(nStaff), GetStaffIndexInSystem(nStaff), corners);
    // The top-left corner's row stands for the staff's row.
    return UnpackColumn(DeskewPagePoint(CornerY(corners[0]), nCentre));
}

int MatchStaffBarline(int i, int j, int nReferenceStaff, const BarlineGroup& group)
{
    int nStaff = GetSystemStaff(i, j);
    int nTarget = DeskewedCentre(nReferenceStaff, BarlineGroupCentre(group));
    const StaffBarlineGroups& list = gSystemBars.aStaff[j];
    for (int k = 0; k < list.nCount; ++k) {
        if (std::abs(DeskewedCentre(nStaff, BarlineGroupCentre(list.pGroups[k])) - nTarget) < S(200))
            return k;
    }
    return -1;
}

// A dot printed in the staff space between lines nUpper and nUpper + 1, beside the barline whose middle
// column is nLine, on the side nStep points to (1 right, -1 left). Walks out of the line's ink and a narrow
// gap to the first ink inside the space: it is a dot when it is a solid blob about half a space each way
// that touches neither line. Returns the dot's middle column, or -1.
int DotBesideBarline(int nStaff, int nUpper, int nLine, int nStep)
{
    auto N = [nStaff](int v) { return ScaleByStaffSpaceOf(nStaff, v); };
    // The dot stands in the middle of the space, half a space high: its ink keeps clear of the edges of a
    // band that leaves the staff lines out.
    auto Middle = [=](int x) {
        return (GetStaffLineY(nStaff, nUpper, x) + GetStaffLineY(nStaff, nUpper + 1, x)) / 2;
    };
    auto InsideTop = [=](int x) { return Middle(x) - N(40); };
    auto InsideBottom = [=](int x) { return Middle(x) + N(40); };
    // The ink of column x in the band, less a short run at either edge: a staff line's edge that reaches
    // into the band where the line bends or the page is turned. A longer run there sets *pbTouch: the ink
    // goes on into the line.
    auto InkRows = [&](int x, int* pnFirst, int* pnLast, bool* pbTouch) {
        int t = InsideTop(x), b = InsideBottom(x);
        int nFromTop = 0, nFromBottom = 0;
        while (t + nFromTop <= b && GetPagePixel(t + nFromTop, x))
            ++nFromTop;
        while (b - nFromBottom >= t && GetPagePixel(b - nFromBottom, x))
            ++nFromBottom;
        *pbTouch = nFromTop > N(15) || nFromBottom > N(15);
        int nFrom = *pbTouch ? t : t + nFromTop;
        int nTo = *pbTouch ? b : b - nFromBottom;
        int n = 0;
        *pnFirst = -1;
        for (int y = nFrom; y <= nTo; ++y) {
            if (!GetPagePixel(y, x))
                continue;
            if (*pnFirst < 0)
                *pnFirst = y;
            *pnLast = y;
            ++n;
        }
        // A lone pixel is a speck of the scan's noise.
        return n > 1 ? n : 0;
    };
    int x = nLine;
    int nFirst = -1, nLast = -1;
    bool bTouch = false;
    // A barline's ink fills the band from edge to edge; on a turned page the line's edge steps from row to
    // row, and a column of that edge is inked over part of the band only, from one of its edges on: that is
    // the line too, where a dot keeps clear of both edges.
    auto Filled = [&](int c) {
        const bool bFilled =
            InkRows(c, &nFirst, &nLast, &bTouch) * 5 >= (InsideBottom(c) - InsideTop(c) + 1) * 4;
        return bFilled || bTouch;
    };
    auto GapEnd = [&](int c) {
        int nEnd = c + nStep * N(70);
        while (c != nEnd && InkRows(c, &nFirst, &nLast, &bTouch) == 0)
            c += nStep;
        return c;
    };
    // Out of the line's ink, and out of a second line beside it that the group missed: the thin line of a
    // repeat sign drawn close to its thick one.
    for (int nLines = 0; nLines < 2; ++nLines) {
        for (int k = 0; k < N(60) && Filled(x); ++k)
            x += nStep;
        int nNext = GapEnd(x);
        if (nLines > 0 || std::abs(nNext - x) >= N(70) || !Filled(nNext))
            break;
        x = nNext;
    }
    int nGapEnd = x + nStep * N(70);
    x = GapEnd(x);
    if (x == nGapEnd)
        return -1;
    int nStart = x;
    int nTop = GetPageHeight(), nBottom = -1, nInk = 0;
    for (int n; (n = InkRows(x, &nFirst, &nLast, &bTouch)) > 0; x += nStep) {
        if (std::abs(x - nStart) > N(80) || bTouch)
            return -1;
        nTop = MinInt(nTop, nFirst);
        nBottom = MaxInt(nBottom, nLast);
        nInk += n;
    }
    int w = std::abs(x - nStart);
    int h = nBottom - nTop + 1;
    if (w < N(30) || h < N(30) || h > N(70) || nInk * 3 < w * h * 2)
        return -1;
    return (nStart + x - nStep) / 2;
}

// Repeat dots beside a barline: one in each of the two spaces around the middle line, one above the other.
bool RepeatDotsInInk(int nStaff, int nLine, int nStep)
{
    if (gpstStaff[nStaff].bOneLine)
        return false;
    int a = DotBesideBarline(nStaff, 1, nLine, nStep);
    int b = DotBesideBarline(nStaff, 2, nLine, nStep);
    return a >= 0 && b >= 0 && std::abs(a - b) <= ScaleByStaffSpaceOf(nStaff, 20);
}

void FindRepeatDots(int i, int j, const BarlineGroup& group, bool* pbLeft, bool* pbRight)
{
    *pbLeft = false;
    *pbRight = false;
    int nStaff = GetSystemStaff(i, j);
    int f = group.anLine[0][0];
    int l = LastColumn(group);
    int nTop = GetStaffLineY(nStaff, 0, f);
    int nBottom = GetStaffLineY(nStaff, 4, f);
    int s = S(100);
    int* pnList = nullptr;
    int n = CollectFoundSymbols(FoundIsRepeatDots, &pnList);
    for (int k = 0; k < n; ++k) {
        FoundSymbolRect r = GetFoundSymbolRect(pnList[k]);
        int nLeft = r.nLeft, nRight = r.nRight;
        if (!(nTop < static_cast<int>(r.nTop) && static_cast<int>(r.nBottom) < nBottom))
            continue;
        if (nLeft < f && f - nRight < s)
            *pbLeft = true;
        if (l < nRight && nLeft - l < s)
            *pbRight = true;
    }
    EngineFree(&pnList);
    // The symbol reading has no template of the repeat dots and never finds them: they are looked for
    // in the page's ink beside the group's outer lines.
    if (!*pbLeft)
        *pbLeft = RepeatDotsInInk(nStaff, f, -1);
    if (!*pbRight)
        *pbRight = RepeatDotsInInk(nStaff, l, 1);
}

void NeedsClosingBarline(int i, int* pbClose, int* pnWidth)
{
    int n = GetSystemStaffCount(i);
    int nSum = 0;
    for (int j = 0; j < n; ++j) {
        int s = GetSystemStaff(i, j);
        nSum += GetStaffRight(s) - GetStaffLeft(s);
    }
    *pnWidth = n > 0 ? nSum / n : 0;
    int k = gSystemBars.nSystemBarlineNum;
    *pbClose = k == 0 || LastColumn(gSystemBars.pstBarGroup[k - 1]) + S(200) < *pnWidth ? 1 : 0;
}

// The start barline enters the staff's first bar converted like every other barline message.
void AddStartBarline(int i, int j, const BarlineRecord& record)
{
    SEMStaff* pStaff = GetOcrStaff(i, j);
    if (!pStaff || pStaff->nBarCount == 0)
        return;
    int s = GetSystemStaff(i, j);
    SEMMsg msg;
    std::memset(&msg, 0, sizeof msg);
    msg.nType = kMsgBarline;
    SEMBarline& barline = msg.payload.barline;
    barline.nType = record.nType;
    barline.nReserved = record.nReserved;
    barline.bInvented = record.bInvented;
    barline.posOrigCentre.y = GetStaffMiddleLineY(s, record.nColumn);
    barline.posOrigCentre.x = record.nColumn;
    barline.nLeftPos = PixelsToResult(MaxInt(0, record.nLeft));
    barline.nRightPos = PixelsToResult(MaxInt(0, record.nRight));
    AppendMsgCopy(&pStaff->pBars[0], msg);
}

bool IsPlainBarlineKind(int nKind)
{
    return nKind == 0 || nKind == 1 || nKind == 5;
}

void BuildStaffBars(int i, int j, int bClose, int nWidth)
{
    int L = GetStaffLeft(GetSystemStaff(i, j));
    int nPrevX = L;
    int nStart = -1;
    for (int k = 0; k < gSystemBars.nSystemBarlineNum; ++k) {
        const BarlineRecord& record = gSystemBars.pstSystemBarline[k];
        if (record.nType == 7) {
            nStart = k;
            continue;
        }
        int nCentre = BarlineGroupCentre(gSystemBars.pstBarGroup[k]);
        if (IsColumnCoveredByNoteHeads(i, record.nType, nCentre)) {
            bClose = 0;
            continue;
        }
        int x = L + nCentre;
        BarlineRecord own = record;
        int nOwnKind = j < kSystemStaffMax ? gSystemBars.pnStaffKinds[k * kSystemStaffMax + j] : -1;
        if (nOwnKind >= 0)
            own.nType = nOwnKind;
        gChordWork.nBeamGroupCount = 0;
        AddBar(i, j);
        FillBar(i, j, nPrevX, x);
        AddBarlineMsg(i, j, own);
        FinishBar(i, j);
        nPrevX = x;
    }
    if (nStart >= 0)
        AddStartBarline(i, j, gSystemBars.pstSystemBarline[nStart]);
    if (bClose) {
        BarlineRecord closing{0, -1, L + nWidth, nWidth, nWidth, 0, 1};
        gChordWork.nBeamGroupCount = 0;
        AddBar(i, j);
        FillBar(i, j, nPrevX, L + nWidth);
        AddBarlineMsg(i, j, closing);
        FinishBar(i, j);
    }
}

} // namespace

int BarlineGroupCentre(const BarlineGroup& group)
{
    return (group.anLine[0][0] + LastColumn(group)) / 2;
}

int BarlineGroupWidth(const BarlineGroup& group)
{
    return LastColumn(group) - group.anLine[0][0];
}

int BarInfoColumnAtMiddleLine(int nStaff, int nBarInfo)
{
    EnginePoint t = GetBarlineTop(nBarInfo);
    EnginePoint b = GetBarlineBottom(nBarInfo);
    int m = GetStaffMiddleLineY(nStaff, (t.x + b.x) / 2);
    if (t.y < m && m < b.y)
        return t.x + RoundDiv((m - t.y) * (b.x - t.x), b.y - t.y);
    return -1;
}

void CollectStaffBarlines(int i, int j, const int* pnBarInfos, int nBarInfos)
{
    int nStaff = GetSystemStaff(i, j);
    int L = GetStaffLeft(nStaff);
    StaffBarlineGroups& list = gSystemBars.aStaff[j];
    list.nCount = 0;
    for (int k = 0; k < nBarInfos; ++k) {
        int b = pnBarInfos[k];
        int x = BarInfoColumnAtMiddleLine(nStaff, b);
        if (x < L + S(200))
            continue;
        int bThick = IsBarlineThin(b) ? 0 : 1;
        int w = gpBarInfos[b].nRight - gpBarInfos[b].nLeft;
        if (w < S(95) || w >= S(110)) {
            if (list.nCount > 0 && x - LastColumn(list.pGroups[list.nCount - 1]) < S(200)) {
                BarlineGroup& last = list.pGroups[list.nCount - 1];
                if (last.nLines < 4) {
                    last.anLine[last.nLines][0] = x;
                    last.anLine[last.nLines][1] = bThick;
                    last.nLines += 1;
                }
            } else {
                AppendGroup(&list, OneLine(x, bThick));
            }
        } else {
            // A line about a staff space wide is a double barline whose two lines ran together.
            BarlineGroup group = OneLine(gpBarInfos[b].nLeft + RoundDiv(w, 5), bThick);
            group.nLines = 2;
            group.anLine[1][0] = gpBarInfos[b].nRight - RoundDiv(w, 5);
            group.anLine[1][1] = bThick;
            AppendGroup(&list, group);
        }
    }
    for (int k = 0; k < gVerticalBarCandidates.nCandidateNum; ++k) {
        const VerticalBarCandidate& c = gVerticalBarCandidates.pstCandidate[k];
        if (c.nSystem != i)
            continue;
        int x = (c.nLeft + c.nRight) / 2;
        if (x < L + S(200))
            continue;
        bool bNear = false;
        for (int g = 0; g < list.nCount && !bNear; ++g)
            bNear = std::abs(x - list.pGroups[g].anLine[0][0]) < S(200);
        if (!bNear)
            AppendGroup(&list, OneLine(x, 1));
    }
    MergeSort(list.pGroups, list.nCount, sizeof(BarlineGroup), CompareGroups);
}

int ClassifyBarline(int i, int j, const BarlineGroup& group)
{
    bool bLeft = false, bRight = false;
    FindRepeatDots(i, j, group, &bLeft, &bRight);
    if (bLeft && bRight)
        return 4;
    if (bLeft)
        return 2;
    if (bRight)
        return 3;
    if (group.nLines == 1)
        return 0;
    return group.anLine[0][1] || !group.anLine[1][1] ? 1 : 5;
}

void FindSystemBars(int i, const int* pnBarInfos, int nBarInfos)
{
    int n = MinInt(GetSystemStaffCount(i), kSystemStaffMax);
    for (int j = 0; j < n; ++j)
        CollectStaffBarlines(i, j, pnBarInfos, nBarInfos);
    int h = n / 2;
    int r = 0;
    for (int j = 1; j < n; ++j) {
        int nCount = gSystemBars.aStaff[j].nCount;
        int nBest = gSystemBars.aStaff[r].nCount;
        if (nCount > nBest || (nCount == nBest && std::abs(j - h) < std::abs(r - h)))
            r = j;
    }
    int nReferenceStaff = GetSystemStaff(i, r);
    int nPrev = 0;
    int k = 0;
    const StaffBarlineGroups& reference = gSystemBars.aStaff[r];
    for (int g = 0; g < reference.nCount && k < gSystemBars.nRoom; ++g) {
        const BarlineGroup& G = reference.pGroups[g];
        int m = 0, nWidthSum = 0, nPositionSum = 0;
        int anKinds[6] = {0, 0, 0, 0, 0, 0};
        int anStaffKind[kSystemStaffMax];
        for (int j = 0; j < n; ++j) {
            anStaffKind[j] = -1;
            int f = MatchStaffBarline(i, j, nReferenceStaff, G);
            if (f < 0)
                continue;
            const BarlineGroup& found = gSystemBars.aStaff[j].pGroups[f];
            m += 1;
            nWidthSum += BarlineGroupWidth(found);
            nPositionSum += BarlineGroupCentre(found) - GetStaffLeft(GetSystemStaff(i, j));
            int nKind = ClassifyBarline(i, j, found);
            if (nKind < 0 || nKind > 5)
                ThrowProgError("FindSystemBars", __LINE__);
            anKinds[nKind] += 1;
            anStaffKind[j] = nKind;
        }
        if (m <= h)
            continue;
        int nMeanWidth = RoundDiv(nWidthSum, m);
        int nMeanPosition = RoundDiv(nPositionSum, m);
        BarlineGroup copy = G;
        int nShift = nMeanPosition - BarlineGroupCentre(G);
        for (int l = 0; l < copy.nLines; ++l)
            copy.anLine[l][0] += nShift;
        int c = BarlineGroupCentre(copy);
        // Before the first line the staff holds its clef and key; after a barline the narrowest bar
        // holds one note: its head and a space on either side, well under four spaces. A pick-up of
        // one eighth after a double barline is printed some six spaces wide.
        int nMinWidth = nPrev == 0 ? S(600) : S(400);
        if (static_cast<unsigned>(c - nPrev) < static_cast<unsigned>(nMinWidth))
            continue;
        int nKind = anKinds[1] > anKinds[0] ? 1 : 0;
        int nBest = anKinds[nKind];
        if (anKinds[2] > nBest) {
            nKind = 2;
            nBest = anKinds[2];
        }
        if (anKinds[3] > nBest) {
            nKind = 3;
            nBest = anKinds[3];
        }
        int nBestPlain = nBest;
        if (anKinds[4] > nBestPlain)
            nKind = 4;
        if (anKinds[5] > nBestPlain)
            nKind = 5;
        // A line this close to the clef ends no bar: a start repeat there opens the system's first bar,
        // another line is left out.
        if (nPrev == 0 && c < S(700) && nKind != 3) {
            nPrev = c;
            continue;
        }
        if (nPrev == 0 && c < S(700))
            nKind = 7;
        nPrev = c;
        // The system's kind stands for its staves, but a staff may print a plain line of its own: a
        // double bar over a voice with a single one through the accompaniment. Repeats and the start
        // line stay the system's, as they shape the music of every staff alike.
        for (int j = 0; j < kSystemStaffMax; ++j) {
            bool bOwn = j < n && IsPlainBarlineKind(nKind) && IsPlainBarlineKind(anStaffKind[j]) &&
                        anStaffKind[j] != nKind;
            gSystemBars.pnStaffKinds[k * kSystemStaffMax + j] = bOwn ? anStaffKind[j] : -1;
        }
        gSystemBars.pstBarGroup[k] = copy;
        gSystemBars.pstSystemBarline[k] = BarlineRecord{
            nKind, -1, c + GetStaffLeft(nReferenceStaff), c - nMeanWidth / 2, c - nMeanWidth / 2 + nMeanWidth,
            0,     0};
        k += 1;
    }
    gSystemBars.nSystemBarlineNum = k;
}

void BuildSystemStaffBars(int i)
{
    int bClose = 0, nWidth = 0;
    NeedsClosingBarline(i, &bClose, &nWidth);
    // Every chord the staves' bars place removes the pieces around its stem; one column index of the
    // piece list serves them all.
    StemPieceIndexScope pieceIndex;
    for (int j = 0; j < GetSystemStaffCount(i); ++j)
        BuildStaffBars(i, j, bClose, nWidth);
}

void AllocSystemBarBuffers(int nRoom)
{
    FreeSystemBarBuffers();
    nRoom = MaxInt(nRoom, 1);
    int nBytes = EngineByteCount(nRoom, sizeof(BarlineGroup));
    if (nBytes < 0)
        ThrowEngineMemoryError();
    for (int j = 0; j < kSystemStaffMax; ++j) {
        EngineAllocOrThrowRaw(reinterpret_cast<void**>(&gSystemBars.aStaff[j].pGroups), nBytes);
        gSystemBars.aStaff[j].nMax = nRoom;
        gSystemBars.aStaff[j].nCount = 0;
    }
    EngineAllocOrThrowRaw(reinterpret_cast<void**>(&gSystemBars.pstBarGroup), nBytes);
    EngineAllocOrThrowRaw(reinterpret_cast<void**>(&gSystemBars.pstSystemBarline),
                          EngineByteCount(nRoom, sizeof(BarlineRecord)));
    int nKindBytes = EngineByteCount(nRoom, kSystemStaffMax * static_cast<int>(sizeof(int)));
    if (nKindBytes < 0)
        ThrowEngineMemoryError();
    EngineAllocOrThrowRaw(reinterpret_cast<void**>(&gSystemBars.pnStaffKinds), nKindBytes);
    for (int k = 0; k < nRoom * kSystemStaffMax; ++k)
        gSystemBars.pnStaffKinds[k] = -1;
    gSystemBars.nRoom = nRoom;
    gSystemBars.nSystemBarlineNum = 0;
}

void FreeSystemBarBuffers()
{
    for (int j = 0; j < kSystemStaffMax; ++j) {
        EngineFree(&gSystemBars.aStaff[j].pGroups);
        gSystemBars.aStaff[j].nCount = 0;
        gSystemBars.aStaff[j].nMax = 0;
    }
    EngineFree(&gSystemBars.pstBarGroup);
    EngineFree(&gSystemBars.pstSystemBarline);
    EngineFree(&gSystemBars.pnStaffKinds);
    gSystemBars.nSystemBarlineNum = 0;
    gSystemBars.nRoom = 0;
}

void FormatScoreSystems()
{
    AttachAccidentals();
    AttachNoteMarks();
    AttachDots();
    for (int i = 0; i < GetSystemCount(); ++i) {
        int64_t corners[4];
        GetSystemCorners(i, corners);
        int s = S(100);
        // Corners: top-left, bottom-left, top-right, bottom-right.
        int nLeft = MinInt(CornerX(corners[0]), CornerX(corners[1])) - s;
        int nRight = MaxInt(CornerX(corners[2]), CornerX(corners[3])) + s;
        int nTop = MinInt(CornerY(corners[0]), CornerY(corners[2])) - s;
        int nBottom = MaxInt(CornerY(corners[1]), CornerY(corners[3])) + s;
        tagRECT box{nLeft, nTop, nRight, nBottom};
        int* pnBarInfos = nullptr;
        EngineBlockGuard<int> barInfosGuard(&pnBarInfos);
        int nBarInfos = FindObjectsInRect(8, &box, &pnBarInfos);
        MergeSort(pnBarInfos, nBarInfos, sizeof(int), CompareBarInfos);
        int nCandidates = 0;
        for (int k = 0; k < gVerticalBarCandidates.nCandidateNum; ++k)
            nCandidates += gVerticalBarCandidates.pstCandidate[k].nSystem == i ? 1 : 0;
        AllocSystemBarBuffers(nBarInfos + nCandidates);
        FindSystemBars(i, pnBarInfos, nBarInfos);
        for (int j = 0; j < kSystemStaffMax; ++j) {
            EngineFree(&gSystemBars.aStaff[j].pGroups);
            gSystemBars.aStaff[j].nCount = 0;
            gSystemBars.aStaff[j].nMax = 0;
        }
        BuildSystemStaffBars(i);
        FreeSystemBarBuffers();
        EngineFree(&pnBarInfos);
    }
}
