#include "recognition/engine/aiengine/SymbolStages.h"

#include "recognition/engine/Progress.h"
#include "recognition/engine/aiengine/AIEngine.h"
#include "recognition/engine/core/EngineLog.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/core/EngineNumeric.h"
#include "recognition/engine/image/PageBitmap.h"
#include "recognition/engine/lines/BeamLineRecords.h"
#include "recognition/engine/lines/BeamLineSearch.h"
#include "recognition/engine/lines/ColumnBarSearch.h"
#include "recognition/engine/lines/ColumnBars.h"
#include "recognition/engine/lines/CurveTracing.h"
#include "recognition/engine/lines/TracedCurves.h"
#include "recognition/engine/links/LinkPool.h"
#include "recognition/engine/segments/StaffLineRemoval.h"
#include "recognition/engine/staff/StaffTable.h"

#include "platform/imaging/CxImage.h"

#include <QDir>
#include <QFile>

#include <cstring>

namespace {

int IsSlurSegmentRemoved(const void* pRecord)
{
    return static_cast<const TracedCurve*>(pRecord)->bDeleted;
}

// Whether the two traces hold the same run in a column they both span: one curve traced from two of its
// pieces. A curve traced whole between the staff lines it ends on is joined only by a trace that shares
// at least half the columns they both span: another trace that meets it at the heads under its ends
// only touches it (a trace running through a row of heads touches every tie over them).
bool ShareTracePoint(const TracedCurve& a, const TracedCurve& b)
{
    const int nFrom = MaxInt(a.nStartColumn, b.nStartColumn);
    const int nTo = MinInt(a.nEndColumn, b.nEndColumn);
    int nShared = 0;
    for (int x = nFrom; x < nTo; ++x) {
        const CurveColumn& ca = a.pstPoints[x - a.nStartColumn];
        const CurveColumn& cb = b.pstPoints[x - b.nStartColumn];
        if (ca.nTop == cb.nTop && ca.nBottom == cb.nBottom)
            ++nShared;
    }
    if (a.bEndsAtStaveLines || b.bEndsAtStaveLines)
        return nShared > 0 && 2 * nShared >= nTo - nFrom;
    return nShared > 0;
}

// The keeper (starting further left) takes the other's points beyond its own right end.
void JoinSlurSegments(TracedCurve* pKeep, TracedCurve* pOther)
{
    if (pOther->nEndColumn > pKeep->nEndColumn) {
        const int nColumns = pOther->nEndColumn - pKeep->nStartColumn + 1;
        CurveColumn* pPoints = nullptr;
        EngineAllocOrThrow(&pPoints, EngineByteCount(nColumns, static_cast<int>(sizeof(CurveColumn))));
        const int nKept = pKeep->nEndColumn - pKeep->nStartColumn + 1;
        std::memcpy(pPoints, pKeep->pstPoints, static_cast<size_t>(nKept) * sizeof(CurveColumn));
        for (int x = pKeep->nEndColumn + 1; x <= pOther->nEndColumn; ++x)
            pPoints[x - pKeep->nStartColumn] = pOther->pstPoints[x - pOther->nStartColumn];
        EngineFree(&pKeep->pstPoints);
        pKeep->pstPoints = pPoints;
        pKeep->nEndColumn = pOther->nEndColumn;
        pKeep->nEndRow = pOther->nEndRow;
    }
    if (pOther->nStartColumn < pKeep->nStartColumn) { // equal starts only: the keeper starts left
        pKeep->nStartColumn = pOther->nStartColumn;
        pKeep->nStartRow = pOther->nStartRow;
    }
    pKeep->nColumns = pKeep->nEndColumn - pKeep->nStartColumn + 1;
    pKeep->nColumnCount = pKeep->nColumns;
    pKeep->nTop = MinInt(pKeep->nTop, pOther->nTop);
    pKeep->nBottom = MaxInt(pKeep->nBottom, pOther->nBottom);
    pOther->bDeleted = 1;
}

} // namespace

int BuildColumnBars()
{
    return RunColumnBarSearch();
}

int BuildBeamLines()
{
    return RunBeamLineSearch();
}

void MergeSlurSegments()
{
    TracedCurveTable& t = gCurves;
    t.nCurveAllocated = MaxInt(t.nCurveAllocated, t.nCurveNum);
    const int nShort = ScaleByStaffSpace(150);
    for (int i = 0; i < t.nCurveNum; ++i) {
        TracedCurve& a = t.pstCurve[i];
        for (int j = 0; j < i && !a.bDeleted; ++j) {
            TracedCurve& b = t.pstCurve[j];
            if (b.bDeleted)
                continue;
            const bool bColumns = a.nStartColumn <= b.nEndColumn && b.nStartColumn <= a.nEndColumn;
            const bool bRows = a.nTop <= b.nBottom && b.nTop <= a.nBottom;
            if (!bColumns || !bRows)
                continue;
            if (a.nStartColumn == b.nStartColumn && a.nEndColumn == b.nEndColumn &&
                a.nStartRow == b.nStartRow && a.nEndRow == b.nEndRow) {
                a.bDeleted = 1;
                break;
            }
            if (!ShareTracePoint(a, b))
                continue;
            if (a.nStartColumn < b.nStartColumn)
                JoinSlurSegments(&a, &b);
            else
                JoinSlurSegments(&b, &a);
        }
        if (!a.bDeleted && a.nEndColumn - a.nStartColumn <= nShort)
            a.bDeleted = 1;
    }
    // Judged on the joined curves: a slur's segment may run along a line for a while, the whole slur not.
    // A short stroke the trace ran on into from a line (a clef's tail) is judged on its own columns, and
    // dropped when short; so is one the trace ran through a line's remnant from into another stroke, or
    // into a beam or flag.
    for (int i = 0; i < t.nCurveNum; ++i) {
        TracedCurve& c = t.pstCurve[i];
        if (c.bDeleted)
            continue;
        if (IsStaffLineRemnant(c)) {
            c.bDeleted = 1;
            continue;
        }
        CutThickPiecesAlongLines(&c);
        if (c.bDeleted)
            continue;
        TrimStaffLineEnds(&c);
        CutStrokeAcrossLineStretch(&c);
        if (c.nEndColumn - c.nStartColumn <= nShort)
            c.bDeleted = 1;
    }
    if (t.nCurveNum > 0)
        t.nCurveNum = CompactArray(t.pstCurve, t.nCurveNum, static_cast<int>(sizeof(TracedCurve)),
                                   IsSlurSegmentRemoved);
}

int FindSlurs()
{
    CollectCurveRuns();
    if (CheckProgressStop(71))
        return -1;
    AllocCurveTraceBuffers();
    if (CheckProgressStop(72))
        return -1;
    TraceCurveChains();
    FreeBLLinks();
    gCurves.nCurveAllocated = gCurves.nCurveNum;
    if (CheckProgressStop(73))
        return -1;
    MergeSlurSegments();
    SaveSegmentInfoImage(4, nullptr, "_SlurSegResult_New.bmp");
    RegisterCurves();
    return 0;
}

void BuildSegmentInfos(int nKind)
{
    ClearSegmentInfos();
    if (nKind == 0) {
        for (int i = 0; i < gBeamLines.nBeamlineNum; ++i) {
            const BeamLine& b = gBeamLines.pstBeamLine[i];
            const int h = b.nThickness >> 11;
            AddNewSegmentInfo(SegmentInfo{MinInt(b.x1, b.x2), MinInt(b.y1, b.y2) - h, MaxInt(b.x1, b.x2),
                                          MaxInt(b.y1, b.y2) + h});
        }
    } else if (nKind == 1) {
        for (int i = 0; i < gColBars.nColBarNumTmp_2; ++i) {
            const ColBar& c = gColBars.pstColBar[i];
            const int h = c.nWidth >> 11;
            AddNewSegmentInfo(SegmentInfo{MinInt(c.nTopX, c.nBottomX) - h, MinInt(c.nTopY, c.nBottomY),
                                          MaxInt(c.nTopX, c.nBottomX) + h, MaxInt(c.nTopY, c.nBottomY)});
        }
    } else if (nKind == 4) {
        for (int i = 0; i < gCurves.nCurveNum; ++i) {
            const TracedCurve& c = gCurves.pstCurve[i];
            AddNewSegmentInfo(SegmentInfo{c.nStartColumn, MinInt(c.nTop, c.nBottom), c.nEndColumn,
                                          MaxInt(c.nTop, c.nBottom)});
        }
    }
}

bool SaveSegmentInfoImage(int nKind, const char* pszFolder, const char* pszFileName)
{
    // A page-sized colour copy per page costs tens of megabytes: only for the developer's eyes.
    if (!gbOcrDumpImages)
        return false;
    const QString folder = pszFolder ? QString::fromUtf8(pszFolder) : GetAllPiecesDebugFolder();
    if (folder.isEmpty() || (!QDir(folder).exists() && !QDir().mkpath(folder)))
        return false;
    const int W = GetPageWidth(), H = GetPageHeight();
    if (W <= 0 || H <= 0)
        return false;
    BuildSegmentInfos(nKind);
    CxImage image;
    if (!image.Create(W, H, 24)) {
        ClearSegmentInfos();
        return false;
    }
    const RGBQUAD black{0, 0, 0, 0}, white{255, 255, 255, 0}, mark{255, 0, 0, 0};
    // The image keeps its rows bottom-up: page row y is image row H - y - 1.
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            image.SetPixelColor(x, H - y - 1, GetPagePixel(y, x) ? black : white);
    auto plot = [&](int x, int y) {
        if (x >= 0 && x < W && y >= 0 && y < H)
            image.SetPixelColor(x, H - y - 1, mark);
    };
    for (int i = 0; i < gAIEngine.nSegmentInfoNum; ++i) {
        const SegmentInfo& r = gAIEngine.pSegmentInfos[i];
        for (int x = r.nLeft; x <= r.nRight; ++x) {
            plot(x, r.nTop);
            plot(x, r.nBottom);
        }
        for (int y = r.nTop; y <= r.nBottom; ++y) {
            plot(r.nLeft, y);
            plot(r.nRight, y);
        }
    }
    ClearSegmentInfos();
    const QString path = QDir(folder).filePath(QString::fromUtf8(pszFileName));
    const bool bSaved = image.Save(QFile::encodeName(path).constData(), CXIMAGE_FORMAT_BMP);
    qCDebug(lcEngine) << "[SaveSegmentInfoImage]" << path << bSaved;
    return bSaved;
}
