/*
 * Finds groups of beamed notes in the tall symbol pieces of a page and ties them to staves and
 * bars. CollectTallComponents copies the candidate pieces; AnalyseBeamGroups then takes them one
 * by one through stem search, blob classes, stem groups and beam tracing, and publishes the result
 * as an array; BuildBeamGroupNotes reads that array afterwards. The steps for one piece share
 * gCandidate and gStemGroups and change them in place, so their order is fixed. Positions count
 * from the piece's own corner until TraceGroupBeams adds the origin, and the published groups are
 * in page positions.
 */
#include "recognition/engine/aiengine/BeamGroups.h"

#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/core/EngineNumeric.h"
#include "recognition/engine/aiengine/InterpretTables.h"
#include "recognition/engine/aiengine/ResultGeometry.h"
#include "recognition/engine/staff/StaffTable.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

// The working state is kept per thread, so collecting, analysing, building the notes and freeing
// must run on the same thread to see the same tables.
thread_local BeamCandidateState gCandidate;
thread_local std::vector<StemGroup> gStemGroups;
thread_local std::vector<BeamGroup> gBeamGroupWork;
// Owned here and allocated with new[]. PublishBeamGroups replaces the array, so pointers into it
// do not outlive the next publish or FreeBeamGroupTables.
thread_local BeamGroup* gpstBeamGroup = nullptr;
thread_local int gnBeamGroupNum = 0;
thread_local Component* gpstTallComponent = nullptr;
thread_local int gnTallComponentNum = 0;
thread_local std::vector<BeamGroupNote> gBeamGroupNotes;

namespace {

// Lengths in this code are hundredths of a staff space: Sp(50) is half a space, Sp(125) one and a
// quarter. With a space of 20 pixels those are 10 and 25, the numbers used in the examples below.
inline int Sp(int nHundredths)
{
    return ScaleByStaffSpace(nHundredths);
}

// Ink is 0 and paper is non-zero. A position outside the picture counts as paper, so callers may
// probe bands that run over the edge.
inline bool IsInk(const Component& c, int x, int y)
{
    return x >= 0 && y >= 0 && x < c.nWidth && y < c.nHeight && c.pPixels[y * c.nWidth + x] == 0;
}

inline EngineRect ToRect(const BlobBox& b)
{
    return EngineRect{b.nLeft, b.nTop, b.nRight, b.nBottom};
}

bool BlobsNear(const BlobBox& a, const BlobBox& b, int nAcross, int nDown)
{
    return RectsNear(ToRect(a), ToRect(b), nAcross, nDown);
}

// The runs are read through the pixel rows themselves: every beam group's component is scanned a few times
// over, whole, and a pixel test with its bounds check per pixel cost more than the rest of the scan.
std::vector<VerticalRun> VerticalRunsOf(const Component& c)
{
    std::vector<VerticalRun> runs;
    if (!c.pPixels)
        return runs;
    const size_t nStride = static_cast<size_t>(c.nWidth);
    for (int x = 0; x < c.nWidth; ++x) {
        const uint8_t* pColumn = c.pPixels + x;
        int y = 0;
        while (y < c.nHeight) {
            if (pColumn[y * nStride] != 0) {
                ++y;
                continue;
            }
            const int nFirst = y;
            while (y < c.nHeight && pColumn[y * nStride] == 0)
                ++y;
            runs.push_back(VerticalRun{x, nFirst, y, 0});
        }
    }
    return runs;
}

// Runs come out row by row and from left to right, the order FindBlobs needs. The run's end is
// exclusive, as in the vertical scan.
std::vector<HorizontalRunRec> HorizontalRunsOf(const Component& c)
{
    std::vector<HorizontalRunRec> runs;
    if (!c.pPixels || c.nWidth <= 0)
        return runs;
    for (int y = 0; y < c.nHeight; ++y) {
        const uint8_t* pRow = c.pPixels + static_cast<size_t>(y) * c.nWidth;
        const uint8_t* pEnd = pRow + c.nWidth;
        const uint8_t* p = pRow;
        // Ink is 0: the next run starts at the row's next zero byte.
        while ((p = static_cast<const uint8_t*>(std::memchr(p, 0, static_cast<size_t>(pEnd - p)))) != nullptr) {
            const uint8_t* pRunEnd = p;
            while (pRunEnd < pEnd && *pRunEnd == 0)
                ++pRunEnd;
            runs.push_back(HorizontalRunRec{y, static_cast<int>(p - pRow), static_cast<int>(pRunEnd - pRow)});
            // A run that reaches the row's end leaves nothing to search, so the row is finished
            // here.
            if (pRunEnd == pEnd)
                break;
            p = pRunEnd;
        }
    }
    return runs;
}

// Drops the record's old run list and puts a copy of the new one in its place. The count goes to 0
// before the allocation, so a throw there does not leave the old count beside a freed list. The
// runs are copied as bytes, so Run must stay a plain struct.
template <typename Run> void ReplaceRuns(Run** ppRuns, int32_t* pnCount, const std::vector<Run>& runs)
{
    EngineFree(ppRuns);
    *pnCount = 0;
    if (runs.empty())
        return;
    EngineAllocOrThrow(ppRuns, EngineByteCount(static_cast<int>(runs.size()), static_cast<int>(sizeof(Run))));
    std::memcpy(*ppRuns, runs.data(), runs.size() * sizeof(Run));
    *pnCount = static_cast<int32_t>(runs.size());
}

// Leaves gCandidate.stemless alone: AnalyseBeamGroups makes that picture and releases it after the
// beams are traced.
void ReleaseCandidate()
{
    ReleaseComponent(&gCandidate.work);
    ReleaseComponent(&gCandidate.untouched);
    gCandidate.stems.clear();
    gCandidate.blobs.clear();
}

} // namespace

// Run scanners and blobs --------------------------------------------------------------------------------

void ScanComponentVerticalRuns(Component* pRecords, int nCount)
{
    for (int i = 0; i < nCount; ++i)
        ReplaceRuns(&pRecords[i].pVRuns, &pRecords[i].nVRunCount, VerticalRunsOf(pRecords[i]));
}

void ScanComponentHorizontalRuns(Component* pRecords, int nCount)
{
    for (int i = 0; i < nCount; ++i)
        ReplaceRuns(&pRecords[i].pHRuns, &pRecords[i].nHRunCount, HorizontalRunsOf(pRecords[i]));
}

// Joins runs that overlap on adjacent rows into blobs and returns their number; pBoxes may be null
// when the count is enough. The runs must be in row order. In a box, nRight is the column after
// the last ink, while nBottom is the last ink row itself, which is why heights elsewhere add 1 and
// widths do not.
int FindBlobs(const HorizontalRunRec* pRuns, int nCount, std::vector<BlobBox>* pBoxes)
{
    if (pBoxes)
        pBoxes->clear();
    if (!pRuns || nCount <= 0)
        return 0;
    std::vector<int> label(static_cast<size_t>(nCount), 0);
    std::vector<char> active(1, 0); // labels from 1
    auto newLabel = [&]() {
        active.push_back(1);
        return static_cast<int>(active.size()) - 1;
    };
    for (int i = 0; i < nCount; ++i) {
        const HorizontalRunRec& run = pRuns[i];
        // An all-zero record is an empty slot. It keeps label 0, and the backward walk passes over
        // it before looking at its row, since its row 0 would otherwise end the walk too early.
        if (run.nRow == 0 && run.nFirst == 0 && run.nEnd == 0)
            continue;
        // Runs of the first row have nothing above them, so each starts a blob of its own.
        if (run.nRow == pRuns[0].nRow) {
            label[i] = newLabel();
            continue;
        }
        int nOwn = 0;
        // Walks back through the row above and stops at the first labelled run two or more rows
        // up, which the row order makes sufficient.
        for (int k = i - 1; k >= 0; --k) {
            const HorizontalRunRec& e = pRuns[k];
            if (label[k] == 0)
                continue;
            if (e.nRow <= run.nRow - 2)
                break;
            if (e.nRow != run.nRow - 1)
                continue;
            // The ends are exclusive, so the runs must share a column: 2 to 5 and 5 to 8 touch at
            // a corner only and stay apart, while 2 to 6 and 5 to 8 share column 5 and join.
            const bool bOverlap = (run.nFirst <= e.nFirst && e.nFirst < run.nEnd) ||
                                  (e.nFirst <= run.nFirst && run.nFirst < e.nEnd);
            if (!bOverlap)
                continue;
            if (nOwn == 0) {
                nOwn = label[k];
            } else if (label[k] != nOwn) {
                // The run bridges two blobs that were separate so far, as at the foot of a U. The
                // earlier runs of the second take the first one's label, and the second label is
                // retired so that it is not counted.
                const int nOther = label[k];
                for (int m = 0; m < i; ++m)
                    if (label[m] == nOther)
                        label[m] = nOwn;
                active[nOther] = 0;
            }
        }
        label[i] = nOwn != 0 ? nOwn : newLabel();
    }
    int nBlobs = 0;
    for (size_t l = 1; l < active.size(); ++l) {
        if (!active[l])
            continue;
        ++nBlobs;
        if (!pBoxes)
            continue;
        BlobBox box{INT_MAX, 0, INT_MIN, 0};
        bool bFirst = true;
        for (int i = 0; i < nCount; ++i) {
            if (label[i] != static_cast<int>(l))
                continue;
            if (bFirst)
                box.nTop = pRuns[i].nRow;
            bFirst = false;
            box.nLeft = MinInt(box.nLeft, pRuns[i].nFirst);
            box.nRight = MaxInt(box.nRight, pRuns[i].nEnd);
            box.nBottom = pRuns[i].nRow;
        }
        pBoxes->push_back(box);
    }
    return nBlobs;
}

// Turns horizontal ink runs shorter than nLimit into paper. The runs are listed before anything is
// erased, so one erasure cannot affect another. Run lists stored in the record are not refreshed.
void EraseShortHorizontalRuns(Component* pRecord, int nLimit)
{
    for (const HorizontalRunRec& run : HorizontalRunsOf(*pRecord))
        if (run.nEnd - run.nFirst < nLimit)
            std::memset(pRecord->pPixels + run.nRow * pRecord->nWidth + run.nFirst, 1,
                        static_cast<size_t>(run.nEnd - run.nFirst));
}

// Gives beam blobs (class 3) that lie close together one label, so that stacked or broken beams
// end up in one group. The limit is a fixed 4 pixels in both directions and does not grow with the
// staff. A new label takes at least one unlabelled blob, so labels do not exceed the number of
// blobs; later loops from 1 to that number depend on this. Merging can leave gaps in the
// numbering.
void LabelBeamBlobs()
{
    std::vector<GroupBlob>& blobs = gCandidate.blobs;
    for (GroupBlob& b : blobs)
        b.nLabel = -1;
    int nNext = 1;
    const int n = static_cast<int>(blobs.size());
    for (int j = 0; j < n; ++j) {
        if (blobs[j].dClass != 3 || blobs[j].nLabel >= 1)
            continue;
        blobs[j].nLabel = nNext;
        BlobBox g = blobs[j].box;
        for (int k = 0; k < n; ++k) {
            if (blobs[k].dClass != 3 || !BlobsNear(g, blobs[k].box, 4, 4))
                continue;
            if (blobs[k].nLabel < 1) {
                blobs[k].nLabel = nNext;
                const EngineRect u = RectUnion(ToRect(g), ToRect(blobs[k].box));
                g = BlobBox{u.left, u.top, u.right, u.bottom};
            } else if (blobs[k].nLabel != nNext) {
                // The grown box has reached a cluster labelled earlier. That whole cluster is
                // taken over and the box grows by it, so blobs already passed may now be near.
                // Each restart removes one label for good, which is why the walk ends.
                const int m = blobs[k].nLabel;
                for (GroupBlob& b : blobs)
                    if (b.dClass == 3 && b.nLabel == m) {
                        b.nLabel = nNext;
                        const EngineRect u = RectUnion(ToRect(g), ToRect(b.box));
                        g = BlobBox{u.left, u.top, u.right, u.bottom};
                    }
                k = -1; // the walk starts again at blob 0
            }
        }
        ++nNext;
    }
}

// Stem columns ---------------------------------------------------------------------------------------

bool FindStemColumns(int nMinLength, int nStep, int nMaxWidth, int nTolerance, int nNeighbour)
{
    std::vector<StemColumn>& t = gCandidate.stems;
    const Component& img = gCandidate.work;
    t.assign(static_cast<size_t>(MaxInt(img.nWidth, 0)), StemColumn{});
    for (int x = 0; x < img.nWidth; ++x)
        t[x] = StemColumn{0, x, 0, 0, 0};
    for (const VerticalRun& run : VerticalRunsOf(img)) {
        StemColumn& c = t[run.x];
        // Each column keeps its longest run only; of two equally long runs the upper one stays.
        if (run.nEnd - run.nFirst > c.nBottom - c.nTop) {
            c.nTop = run.nFirst;
            c.nBottom = run.nEnd;
        }
    }
    const int n = static_cast<int>(t.size());
    for (StemColumn& c : t)
        c.nLength = c.nBottom - c.nTop;
    // Labelling: long columns, cut where the ends jump, pieces no wider than a stem.
    int nLabel = 0;
    for (int x = 0; x < n;) {
        if (t[x].nLength < nMinLength) {
            t[x].nLabel = 0;
            ++x;
            continue;
        }
        int nStart = x;
        ++nLabel;
        t[x].nLabel = nLabel;
        ++x;
        while (x <= n) {
            // The test for x == n comes first because t[n] does not exist; that extra turn closes
            // a piece that reaches the right edge.
            const bool bEnd = x == n || t[x].nLength < nMinLength ||
                              std::abs(t[x].nTop - t[x - 1].nTop) > nStep ||
                              std::abs(t[x].nBottom - t[x - 1].nBottom) > nStep;
            if (bEnd) {
                // A piece wider than a stem is a solid shape such as a beam or a blot. With
                // nMaxWidth 9, a piece over columns 30 to 41 is 12 wide and loses its labels.
                if (x - nStart > nMaxWidth)
                    for (int k = nStart; k < x; ++k)
                        t[k].nLabel = 0;
                if (x == n || t[x].nLength < nMinLength)
                    break;
                nStart = x;
                ++nLabel;
            }
            t[x].nLabel = nLabel;
            ++x;
        }
    }
    // Thinning: within each run of neighbouring stem columns only the long ones stay ...
    for (int x = 0; x < n;) {
        if (t[x].nLabel == 0) {
            ++x;
            continue;
        }
        int e = x;
        int nLongest = 0;
        while (e < n && t[e].nLabel != 0)
            nLongest = MaxInt(nLongest, t[e++].nLength);
        // Pieces that stand side by side are judged together here, whatever their labels. With
        // lengths 100, 60 and 98 and a tolerance of 25, the column of 60 drops out and the other
        // two take the first column's label.
        const int nFirstLabel = t[x].nLabel;
        for (int k = x; k < e; ++k)
            t[k].nLabel = nLongest - t[k].nLength > nTolerance ? 0 : nFirstLabel;
        x = e;
    }
    // ... and each stem shrinks to its middle column.
    int nCounter = 0;
    for (int x = 0; x < n;) {
        if (t[x].nLabel == 0) {
            ++x;
            continue;
        }
        int e = x + 1;
        while (e < n && t[e].nLabel != 0 && !(t[e].nTop > t[e - 1].nBottom || t[e].nBottom < t[e - 1].nTop))
            ++e;
        // e is the column after the stem, so columns 10 to 12 give (10 + 13) / 2 = 11, and the
        // pair 10 and 11 gives 11. The stem's top and bottom are from then on those of this one
        // column.
        const int m = (x + e) / 2;
        for (int k = x; k < e; ++k)
            t[k].nLabel = 0;
        t[m].nLabel = ++nCounter;
        x = e;
    }
    // Close pairs: the shorter of two stems nearer than the neighbour distance goes when it lies
    // along the longer one.
    int nRef = -1;
    for (int x = 0; x < n; ++x) {
        if (t[x].nLabel <= 0)
            continue;
        if (nRef < 0 || x - nRef >= nNeighbour) {
            nRef = x;
            continue;
        }
        StemColumn& a = t[nRef];
        StemColumn& b = t[x];
        // On equal length the left stem counts as the shorter one, so it is the one that may go.
        StemColumn& shorter = b.nLength < a.nLength ? b : a;
        StemColumn& longer = b.nLength < a.nLength ? a : b;
        // The shorter stem goes only when it sticks out past the longer one by less than the
        // tolerance at both ends. Two near stems that are shifted far apart in height both stay,
        // as with an up stem and a down stem side by side.
        if (longer.nTop - shorter.nTop < nTolerance && shorter.nBottom - longer.nBottom < nTolerance)
            shorter.nLabel = -1;
        // The right stem becomes the new reference if it survived; otherwise the left one stays
        // and is compared with the next stem.
        if (b.nLabel != -1)
            nRef = x;
    }
    return true;
}

// Heads and beams --------------------------------------------------------------------------------------

bool StemTouchesHeadSide(const StemColumn& stem, const BlobBox& box, int nReach)
{
    if (box.nBottom < stem.nTop || box.nTop > stem.nBottom)
        return false;
    return std::abs(stem.x - box.nLeft) <= nReach || std::abs(stem.x - box.nRight) <= nReach;
}

// Looser than the side test: the stem may cross the box anywhere or miss it by 0.4 spaces. On very
// small staves the margin is at least 1 pixel.
bool StemTouchesRect(const StemColumn& stem, const BlobBox& box)
{
    int m = Sp(40);
    if (m < 2)
        m = 1;
    return box.nLeft - m <= stem.x && stem.x <= box.nRight + m && box.nTop - m < stem.nBottom &&
           stem.nTop < box.nBottom + m;
}

namespace {

// Sorts blobs by size alone: 2 is a head or a stack of up to four heads, 1 is a scrap, and what
// fits neither stays 3, a beam. W and H are a head's width and height, G the gap between stacked
// heads, S a beam's thickness. With a space of 20, a head is 17.5 to 30 wide, one head 20 to 30
// high and two heads 40 to 60. A blob of 24 by 45 becomes 2, one of 80 by 15 stays 3, and one of
// 12 by 30 becomes 1.
void ClassifyBySize(int W, int H, int G, int S)
{
    const double dMin = W < 1 ? 0 : W * 70 / 100.0;
    const double dMax = W < 1 ? gCandidate.work.nWidth : W * 120 / 100.0;
    for (int k = 1; k <= 4; ++k)
        for (GroupBlob& b : gCandidate.blobs) {
            const int w = b.box.nRight - b.box.nLeft;
            const int h = b.box.nBottom - b.box.nTop + 1;
            const double dLow = k * (H * 80 / 100.0) + (k - 1) * (G * 80 / 100.0);
            const double dHigh = k * (H * 120 / 100.0) + (k - 1) * (G * 120 / 100.0);
            if (w >= dMin && w <= dMax && h >= dLow && h <= dHigh)
                b.dClass = 2;
            if (w < dMin || h < S * 60 / 100.0)
                b.dClass = 1;
        }
}

// Pulls each blob's class towards the mean of its neighbours, N times over, so that a lone
// misjudged blob follows its surroundings. Scraps neither change nor count. The new values wait in
// dScratch until the round is over, so the order of the blobs has no influence.
void SmoothClasses(int A, int B, int N)
{
    std::vector<GroupBlob>& blobs = gCandidate.blobs;
    for (int it = 0; it < N; ++it) {
        for (size_t i = 0; i < blobs.size(); ++i) {
            if (blobs[i].dClass == 1) {
                blobs[i].dScratch = 1;
                continue;
            }
            double dSum = blobs[i].dClass;
            int n = 1;
            for (size_t j = 0; j < blobs.size(); ++j)
                if (j != i && blobs[j].dClass != 1 && BlobsNear(blobs[i].box, blobs[j].box, A, B)) {
                    dSum += blobs[j].dClass;
                    ++n;
                }
            blobs[i].dScratch = dSum / n;
        }
        for (GroupBlob& b : blobs)
            b.dClass = b.dScratch;
    }
}

} // namespace

// Takes gCandidate.work apart until heads and beams remain, then boxes and classes them. Flat ink
// goes first, then each stem's middle column, and last the horizontal runs under half a space,
// which include what was left on either side of that column. The picture is spoilt afterwards;
// RefineStemsAndBlobs restores it from the untouched copy.
void ClassifyGroupBlobs()
{
    Component& img = gCandidate.work;
    const int nHalf = Sp(50);
    for (const VerticalRun& run : VerticalRunsOf(img))
        if (run.nEnd - run.nFirst < nHalf)
            for (int y = run.nFirst; y < run.nEnd; ++y)
                img.pPixels[y * img.nWidth + run.x] = 1;
    for (const StemColumn& s : gCandidate.stems)
        if (s.nLabel > 0)
            for (int y = MaxInt(s.nTop, 0); y < MinInt(s.nBottom, img.nHeight); ++y)
                img.pPixels[y * img.nWidth + s.x] = 1;
    EraseShortHorizontalRuns(&img, nHalf);
    const std::vector<HorizontalRunRec> runs = HorizontalRunsOf(img);
    std::vector<BlobBox> boxes;
    FindBlobs(runs.data(), static_cast<int>(runs.size()), &boxes);
    gCandidate.blobs.clear();
    for (const BlobBox& box : boxes)
        gCandidate.blobs.push_back(GroupBlob{box, 3, 3, -1});
    ClassifyBySize(Sp(125), Sp(125), 0, Sp(85));
    SmoothClasses(Sp(125), Sp(45), 20);
    // Classes are fractions after the smoothing and go back to whole numbers, because later code
    // compares them for equality. The tie goes to heads: a 2 and a 3 beside each other both end at
    // 2.5 and become 2, while one 2 among three mutual 3s gives 2.75 and all become 3.
    for (GroupBlob& b : gCandidate.blobs)
        if (b.dClass != 1)
            b.dClass = b.dClass - 2 <= 3 - b.dClass ? 2 : 3;
}

// Corrects stems and classes against each other on the restored picture: stems are joined across
// gaps, scraps at a beam become beam, stems without a head go, and double-width heads get class 4.
// The stems must be lengthened first, because the head test looks at their full height.
void RefineStemsAndBlobs(int nHeadWidth, int nJoinStep, int nTouch)
{
    if (!CopyComponent(&gCandidate.work, &gCandidate.untouched))
        return;
    const std::vector<VerticalRun> runs = VerticalRunsOf(gCandidate.work);
    const int nJoin = nJoinStep / 3;
    for (StemColumn& s : gCandidate.stems) {
        if (s.nLabel <= 0)
            continue;
        // The stem's own run is the first one at its column from its top downwards. The picture is
        // the same one FindStemColumns read, so that run is present.
        size_t k = 0;
        while (k < runs.size() && !(runs[k].x >= s.x && runs[k].nFirst >= s.nTop))
            ++k;
        if (k == runs.size())
            continue;
        size_t d = k;
        // Runs of the same column are chained while the gaps stay within a third of nJoinStep.
        // With a step of 25 that is 8 pixels, so runs 10 to 60 and 66 to 90 become one stem from
        // 10 to 90. The walk upwards follows the same rule.
        while (d + 1 < runs.size() && runs[d + 1].x == runs[d].x &&
               runs[d + 1].nFirst <= runs[d].nEnd + nJoin)
            ++d;
        size_t u = k;
        while (u > 0 && runs[u - 1].x == runs[u].x && runs[u - 1].nEnd >= runs[u].nFirst - nJoin)
            --u;
        s.nBottom = runs[d].nEnd;
        s.nTop = runs[u].nFirst;
    }
    const int t = nTouch / 2;
    std::vector<GroupBlob>& blobs = gCandidate.blobs;
    for (GroupBlob& b : blobs) {
        if (b.dClass != 1)
            continue;
        // A scrap turned into beam counts as beam at once for the scraps after it in the list, so
        // a row of fragments can be taken in one after another.
        for (const GroupBlob& o : blobs)
            if (o.dClass == 3 && BlobsNear(b.box, o.box, t, t)) {
                b.dClass = 3;
                break;
            }
    }
    for (StemColumn& s : gCandidate.stems) {
        if (s.nLabel <= 0)
            continue;
        bool bHead = false;
        for (const GroupBlob& b : blobs)
            bHead = bHead || (b.dClass == 2 && StemTouchesHeadSide(s, b.box, t));
        if (!bHead)
            s.nLabel = 0;
    }
    for (GroupBlob& b : blobs) {
        // The sizing pass accepts heads up to 1.2 head widths, so a class 2 blob of 1.6 widths or
        // more got its class from the smoothing. With a stem close to its centre it is two heads
        // on opposite sides of that stem; BuildStemGroups cuts it in half.
        if (b.dClass != 2 || b.box.nRight - b.box.nLeft < nHeadWidth * 0.8 * 2)
            continue;
        const int nCentre = (b.box.nLeft + b.box.nRight) / 2;
        for (const StemColumn& s : gCandidate.stems)
            if (s.nLabel > 0 && StemTouchesRect(s, b.box) && std::abs(nCentre - s.x) < t) {
                b.dClass = 4;
                break;
            }
    }
}

// Moves stem ends to the outer edges of the heads and beams they touch, outwards by at most nReach
// but inwards without a limit. A stem from 30 to 100 with a beam from 22 to 32, a head from 90 to
// 108 and a reach of 10 becomes 22 to 108. Without a beam in the piece nothing moves.
void ExtendStemsToBlobs(int nReach)
{
    bool bBeam = false;
    for (const GroupBlob& b : gCandidate.blobs)
        bBeam = bBeam || b.dClass == 3;
    if (!bBeam)
        return;
    for (StemColumn& s : gCandidate.stems) {
        if (s.nLabel <= 0)
            continue;
        // The starting values are crossed on purpose of the minimum and maximum below. A stem that
        // touches no blob therefore ends with its top under its bottom, and the later touch tests
        // stay false for it.
        int nLow = s.nBottom, nHigh = s.nTop;
        for (const GroupBlob& b : gCandidate.blobs)
            if (b.dClass != 1 && StemTouchesRect(s, b.box)) {
                nLow = MinInt(nLow, b.box.nTop);
                nHigh = MaxInt(nHigh, b.box.nBottom);
            }
        const int nTop = MaxInt(nLow, s.nTop - nReach);
        const int nBottom = MinInt(nHigh, s.nBottom + nReach);
        s.nTop = nTop;
        s.nBottom = nBottom;
    }
}

// Stem groups ----------------------------------------------------------------------------------------------

bool BuildStemGroups()
{
    gStemGroups.clear();
    std::vector<GroupBlob>& blobs = gCandidate.blobs;
    const int nBlobs = static_cast<int>(blobs.size());
    for (int l = 1; l <= nBlobs; ++l) {
        bool bUsed = false;
        for (const GroupBlob& b : blobs)
            bUsed = bUsed || (b.dClass == 3 && b.nLabel == l);
        if (bUsed) {
            StemGroup g;
            g.nLabel = l;
            g.box = BlobBox{};
            gStemGroups.push_back(g);
        }
    }
    for (StemGroup& g : gStemGroups) {
        for (const GroupBlob& b : blobs)
            if (b.nLabel == g.nLabel)
                g.beams.push_back(b.box);
        if (g.beams.empty())
            g.nLabel = -1;
    }
    // A first walk: groups that no stem touches at all are dropped.
    for (StemGroup& g : gStemGroups) {
        if (g.nLabel < 0)
            continue;
        // This test looks at the stems before any is handed out. A group whose stems all go to an
        // earlier group passes here, finds no heads later and is dropped then.
        bool bTouched = false;
        for (const StemColumn& s : gCandidate.stems)
            for (const BlobBox& beam : g.beams)
                bTouched = bTouched || (s.nLabel > 0 && StemTouchesRect(s, beam));
        if (!bTouched)
            g.nLabel = -1;
    }
    for (StemGroup& g : gStemGroups) {
        if (g.nLabel < 0)
            continue;
        for (StemColumn& s : gCandidate.stems) {
            if (s.nLabel <= 0)
                continue;
            bool bTouch = false;
            for (const BlobBox& beam : g.beams)
                bTouch = bTouch || StemTouchesRect(s, beam);
            if (bTouch) {
                g.stems.push_back({s.x, s.nTop, s.nBottom, 0});
                s.nLabel = 0; // a stem belongs to the first group that touches it
            }
        }
    }
    for (StemGroup& g : gStemGroups) {
        if (g.nLabel < 0)
            continue;
        // Kept per group: a head at two stems of one group is entered once, but two groups may
        // both hold it.
        std::vector<char> taken(blobs.size(), 0);
        for (const auto& st : g.stems) {
            const StemColumn stem{st[1], st[0], st[2], 1, st[2] - st[1]};
            for (size_t i = 0; i < blobs.size(); ++i) {
                const GroupBlob& b = blobs[i];
                if (taken[i] || (b.dClass != 2 && b.dClass != 4) || !StemTouchesRect(stem, b.box))
                    continue;
                taken[i] = 1;
                if (b.dClass == 2) {
                    g.heads.push_back(b.box);
                } else {
                    const int c = (b.box.nLeft + b.box.nRight) / 2;
                    g.heads.push_back(BlobBox{b.box.nLeft, b.box.nTop, c, b.box.nBottom});
                    g.heads.push_back(BlobBox{c, b.box.nTop, b.box.nRight, b.box.nBottom});
                }
            }
        }
        if (g.heads.empty())
            g.nLabel = -1;
    }
    for (StemGroup& g : gStemGroups) {
        if (g.heads.empty() && g.beams.empty())
            continue;
        EngineRect u{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
        for (const BlobBox& b : g.heads)
            u = RectUnion(u, ToRect(b));
        for (const BlobBox& b : g.beams)
            u = RectUnion(u, ToRect(b));
        g.box = BlobBox{u.left, u.top, u.right, u.bottom};
    }
    return true;
}

// Beam segments
// ----------------------------------------------------------------------------------------------

int StemDirectionFromBeams(const std::array<int32_t, 4>& stem, const std::vector<BlobBox>& beams)
{
    const int x = stem[0], nTop = stem[1], nBottom = stem[2];
    int nAbove = nBottom - nTop, nBelow = nBottom - nTop;
    const int nHalf = Sp(50);
    for (const BlobBox& b : beams) {
        const bool bReaches = std::abs(x - b.nLeft) < nHalf || std::abs(x - b.nRight) < nHalf ||
                              (b.nLeft <= x && x <= b.nRight);
        if (!bReaches)
            continue;
        nAbove = MinInt(nAbove, b.nTop - nTop);
        nBelow = MinInt(nBelow, nBottom - b.nBottom);
    }
    if (nAbove == nBelow)
        return kStemUndetermined;
    return nBelow >= nAbove ? 1 : 0;
}

namespace {

inline int BeamEnd(const std::array<int32_t, 4>& stem, int nDirection)
{
    return nDirection != 0 ? stem[1] : stem[2];
}

// Ink of the stemless image at a page position.
inline bool StemlessInk(int x, int y)
{
    const Component& c = gCandidate.stemless;
    return IsInk(c, x - gCandidate.nOriginX, y - gCandidate.nOriginY);
}

// Counts the beams next to stems a and b, which must be a left and right neighbour. The first beam
// is taken as given, so the results start at 1. Further beams are looked for in bands that run
// along the line between the two stem ends and step towards the heads, below the line for up stems
// and above it for down stems.
void CountBeamsAtStems(const BeamGroup& g, int a, int b, int* pnA, int* pnB)
{
    const int T = Sp(85), L = Sp(90), K = Sp(70);
    const double dNeed = 0.8 * K;
    // Stems are in page positions here, and StemlessInk takes the origin off again. The line
    // starts one pixel inside each stem end.
    const int xa = g.stems[a][0], xb = g.stems[b][0];
    const int ya = g.directions[a] != 0 ? g.stems[a][1] + 1 : g.stems[a][2] - 1;
    const int yb = g.directions[b] != 0 ? g.stems[b][1] + 1 : g.stems[b][2] - 1;
    const bool bBelow = g.directions[a] != 0;
    auto lineY = [&](int x) {
        if (xb == xa)
            return ya;
        return ya + static_cast<int>(static_cast<double>(yb - ya) * (x - xa) / (xb - xa) + 0.5);
    };
    auto count = [&](int x0) {
        int n = 1;
        for (;;) {
            int nInk = 0;
            for (int x = x0; x < x0 + L; ++x) {
                const int y = lineY(x);
                const int nFrom = bBelow ? y + T * n : y - T * n - K;
                for (int r = nFrom; r < nFrom + K; ++r)
                    nInk += StemlessInk(x, r);
            }
            // A band counts as a beam when its columns hold on average 80 percent ink. With a
            // space of 20 the bands are 14 rows high and start 17 rows apart, so 11.2 ink rows per
            // column are needed.
            if (L <= 0 || static_cast<double>(nInk) / L < dNeed)
                return n;
            ++n;
            if (n > 16)
                return n; // no stack of beams is that deep; a solid blot ends the count
        }
    };
    *pnA = count(xa);
    *pnB = count(xb - L);
}

// Fits a straight line by least squares through the beam ends of the stems except nLeftOut, and
// returns the squared error over those same stems. Only up stems enter the fit. In a group with a
// down majority there are none, so it returns false and the measured stem ends stand.
bool FitBeamLine(const BeamGroup& g, int nLeftOut, bool bUpMajority, double* pdResidual, double* pdSlope,
                 double* pdIntercept)
{
    long long m = 0, sx = 0, sy = 0, sxy = 0, sxx = 0;
    for (size_t i = 0; i < g.stems.size(); ++i) {
        if (static_cast<int>(i) == nLeftOut || g.directions[i] == 0 || !bUpMajority)
            continue;
        const long long x = g.stems[i][0], y = BeamEnd(g.stems[i], g.directions[i]);
        ++m, sx += x, sy += y, sxy += x * y, sxx += x * x;
    }
    if (m < 2)
        return false;
    // Zero when the stems used all share one x, where no slope exists.
    const long long nDen = m * sxx - sx * sx;
    if (nDen == 0)
        return false;
    const double dSlope = static_cast<double>(m * sxy - sx * sy) / nDen;
    const double dIntercept = (sy - dSlope * sx) / m;
    double dResidual = 0;
    for (size_t i = 0; i < g.stems.size(); ++i) {
        if (static_cast<int>(i) == nLeftOut)
            continue;
        const double d = dSlope * g.stems[i][0] + dIntercept - BeamEnd(g.stems[i], g.directions[i]);
        dResidual += d * d;
    }
    *pdResidual = dResidual;
    *pdSlope = dSlope;
    *pdIntercept = dIntercept;
    return true;
}

// Handles groups whose stems all point the same way. Groups of one or two stems leave without
// segments, and BuildBeamGroupNotes passes over groups that have none.
void TraceBeamsSameDirection(BeamGroup& g)
{
    const int n = static_cast<int>(g.stems.size());
    if (n < 3)
        return;
    int nUp = 0;
    for (int d : g.directions)
        nUp += d != 0;
    const bool bUp = nUp >= n - nUp;
    int nBest = -1;
    double dBest = 0, dSlope = 0, dIntercept = 0;
    for (int k = 0; k < n; ++k) {
        double r, s, c;
        if (FitBeamLine(g, k, bUp, &r, &s, &c) && (nBest < 0 || r < dBest)) {
            nBest = k, dBest = r, dSlope = s, dIntercept = c;
        }
    }
    // The stem whose absence gives the best line is the most doubtful one, and its end is moved
    // onto that line. With ends 50, 54, 70 and 62 at x 100, 140, 180 and 220, leaving out the
    // third fits exactly with slope 0.1, and its end goes from 70 to 58.
    if (nBest >= 0) {
        const int y = static_cast<int>(dSlope * g.stems[nBest][0] + dIntercept + 0.5);
        g.stems[nBest][bUp ? 1 : 2] = y;
    }
    for (int p = 0; p + 1 < n; ++p) {
        int ca = 0, cb = 0;
        CountBeamsAtStems(g, p, p + 1, &ca, &cb);
        if (ca <= 0 || cb <= 0)
            continue;
        const int ya = BeamEnd(g.stems[p], g.directions[p]),
                  yb = BeamEnd(g.stems[p + 1], g.directions[p + 1]);
        const int xa = g.stems[p][0], xb = g.stems[p + 1][0];
        g.segments.push_back(BeamSegment{ya, xa, yb, xb, MinInt(ca, cb)});
        // The beams common to both stems run the full way; the surplus becomes a half segment at
        // the stem with more. Counts of 2 and 1 give a full segment of 1 and a half segment of 1
        // from the left stem to the middle.
        if (ca != cb) {
            const int ym = (ya + yb) / 2, xm = (xa + xb) / 2;
            if (cb < ca)
                g.segments.push_back(BeamSegment{ya, xa, ym, xm, std::abs(ca - cb)});
            else
                g.segments.push_back(BeamSegment{ym, xm, yb, xb, std::abs(ca - cb)});
        }
    }
}

// Handles groups with stems both ways, where the beams may lie on either side of the line between
// the ends, so stepping bands would not find them. It measures the ink between two neighbouring
// stems instead and divides it by the length and thickness of one beam.
void TraceBeamsMixedDirection(BeamGroup& g, const StemGroup& group)
{
    const double T = Sp(95);
    const int ox = gCandidate.nOriginX, oy = gCandidate.nOriginY;
    for (size_t p = 0; p + 1 < g.stems.size(); ++p) {
        // Taken back to the piece's own corner, because the beam boxes and the stemless picture
        // count from there. The segments get the origin added again.
        auto end = [&](size_t i) {
            return g.directions[i] == 1 ? g.stems[i][1] - oy : g.directions[i] == 0 ? g.stems[i][2] - oy : 0;
        };
        const int ya = end(p), yb = end(p + 1);
        const int xa = g.stems[p][0] - ox, xb = g.stems[p + 1][0] - ox;
        long long nLeft = 0, nRight = 0;
        for (const BlobBox& b : group.beams)
            for (int y = b.nTop; y <= b.nBottom; ++y)
                for (int x = MaxInt(b.nLeft, xa); x <= MinInt(b.nRight, xb); ++x)
                    if (IsInk(gCandidate.stemless, x, y))
                        (x <= (xa + xb) / 2 ? nLeft : nRight) += 1;
        const double D =
            std::sqrt(static_cast<double>(xb - xa) * (xb - xa) + static_cast<double>(yb - ya) * (yb - ya)) /
            2;
        // Both stem ends fall on one point, so there is no length to divide by.
        if (D <= 0)
            continue;
        auto beams = [&](long long nInk) {
            // Ink over half the stem distance and one beam's thickness gives the number of beams,
            // rounded up from above 0.4. With level ends 80 apart and a thickness of 19, 1100 ink
            // pixels give 1100 / 40 / 19 = 1.45 and so 2 beams, while 900 give 1.18 and so 1.
            const double v = nInk / D / T;
            int n = static_cast<int>(v);
            return v - n > 0.4 ? n + 1 : n;
        };
        const int nL = beams(nLeft), nR = beams(nRight);
        const int nY0 = ya + oy, nY1 = yb + oy;
        if (nL == nR) {
            g.segments.push_back(BeamSegment{nY0, xa + ox, nY1, xb + ox, nL});
            continue;
        }
        g.segments.push_back(BeamSegment{nY0, xa + ox, nY1, xb + ox, MinInt(nL, nR)});
        // The half segment gets count 1 however large the difference is, and it keeps the far
        // stem's y instead of the height at the middle.
        if (nL > nR)
            g.segments.push_back(BeamSegment{nY0, xa + ox, nY1, xb - std::abs(xb - xa) / 2 + ox, 1});
        else
            g.segments.push_back(BeamSegment{nY0, xa + std::abs(xb - xa) / 2 + ox, nY1, xb + ox, 1});
    }
}

// Cuts a stack of heads into equal boxes, as many as its height holds steps of 1.05 spaces,
// rounded. With a step of 21, a box 43 high gives two heads. A box lower than half a step gives
// none.
void SplitHeads(const std::vector<BlobBox>& heads, std::vector<BlobBox>* pOut)
{
    const double dOne = Sp(80);
    const double dStep = Sp(105);
    for (const BlobBox& h : heads) {
        const int nHeight = h.nBottom - h.nTop + 1;
        // A head exactly 0.8 spaces high stays whole; the others are cut into heads of a space.
        if (dOne > 0 && nHeight / dOne == 1.0) {
            pOut->push_back(h);
            continue;
        }
        const int n = dStep > 0 ? static_cast<int>(nHeight / dStep + 0.5) : 0;
        // Multiplying before dividing keeps rounding errors from adding up, so the last piece ends
        // exactly at the stack's bottom.
        for (int k = 0; k < n; ++k)
            pOut->push_back(BlobBox{h.nLeft, h.nTop + k * (h.nBottom - h.nTop) / n, h.nRight,
                                    h.nTop + (k + 1) * (h.nBottom - h.nTop) / n});
    }
}

} // namespace

// Turns the current piece's stem groups into beam groups in page positions. It needs
// gCandidate.stemless and the origin of the same piece, so it must run before AnalyseBeamGroups
// moves on.
void TraceGroupBeams()
{
    const int ox = gCandidate.nOriginX, oy = gCandidate.nOriginY;
    const int nSide = Sp(60);
    for (const StemGroup& group : gStemGroups) {
        if (group.nLabel < 0)
            continue;
        BeamGroup g;
        for (const auto& stem : group.stems) {
            const int d = StemDirectionFromBeams(stem, group.beams);
            bool bKeep = false;
            // An up stem stands at the right edge of its head and a down stem at the left edge. A
            // stem without such a head is left out, so it cannot bend the beam line or split a
            // pair of real neighbours. A stem of unknown direction stays.
            for (const BlobBox& h : group.heads)
                bKeep = bKeep || (d == 1 && std::abs(h.nRight - stem[0]) < nSide) ||
                        (d == 0 && std::abs(h.nLeft - stem[0]) < nSide) || d == kStemUndetermined;
            if (!bKeep)
                continue;
            g.stems.push_back({stem[0] + ox, stem[1] + oy, stem[2] + oy, 0});
            g.directions.push_back(d);
        }
        std::vector<BlobBox> heads;
        for (const BlobBox& h : group.heads)
            heads.push_back(BlobBox{h.nLeft + ox, h.nTop + oy, h.nRight + ox, h.nBottom + oy});
        SplitHeads(heads, &g.heads);
        int nUp = 0;
        for (int d : g.directions)
            nUp += d != 0;
        // Stems both ways need the ink measure; a group with one direction takes the band count.
        if (nUp > 0 && nUp < static_cast<int>(g.stems.size()))
            TraceBeamsMixedDirection(g, group);
        else
            TraceBeamsSameDirection(g);
        g.box =
            BlobBox{group.box.nLeft + ox, group.box.nTop + oy, group.box.nRight + ox, group.box.nBottom + oy};
        gBeamGroupWork.push_back(std::move(g));
    }
}

// The pass
// ------------------------------------------------------------------------------------------------------

void CollectTallComponents()
{
    FreeComponentArray(&gpstTallComponent, &gnTallComponentNum);
    const int nMinWidth = Sp(70);
    const int nMinHeight = 5 * Sp(70);
    int n = 0;
    for (int i = 0; i < gPieces.nSymbolCompNum; ++i) {
        // The same conditions stand in the copying loop below. They must stay equal, since the
        // array has room for exactly the pieces counted here.
        const Component& c = gPieces.pSymbolComps[i];
        n += c.nRight >= gnStaffAreaLeft && c.nLeft <= gnStaffAreaRight && c.nWidth > nMinWidth &&
             c.nHeight > nMinHeight;
    }
    if (n == 0)
        return;
    EngineAllocOrThrow(&gpstTallComponent, EngineByteCount(n, static_cast<int>(sizeof(Component))));
    for (int i = 0; i < gPieces.nSymbolCompNum; ++i) {
        const Component& c = gPieces.pSymbolComps[i];
        if (c.nRight >= gnStaffAreaLeft && c.nLeft <= gnStaffAreaRight && c.nWidth > nMinWidth &&
            c.nHeight > nMinHeight) {
            if (!CopyComponent(&gpstTallComponent[gnTallComponentNum], &c))
                throw EngineMemoryError();
            // Raised after the copy has succeeded, so if a copy throws, the count covers just the
            // finished records when the table is freed.
            ++gnTallComponentNum;
        }
    }
}

// Runs the steps from stem search to stem groups for the piece in gCandidate.work and leaves its
// result in gStemGroups. If the safety copy fails, it returns without groups and the piece adds
// nothing to the page.
void AnalyseBeamCandidate()
{
    if (!CopyComponent(&gCandidate.untouched, &gCandidate.work)) {
        ReleaseCandidate();
        return;
    }
    FindStemColumns(Sp(250), Sp(85), Sp(45), Sp(125), Sp(100));
    ClassifyGroupBlobs();
    RefineStemsAndBlobs(Sp(125), Sp(125), Sp(50));
    LabelBeamBlobs();
    // Narrow beams are heads with a flag or a second head; flat heads are remains of beams.
    const int nBlobs = static_cast<int>(gCandidate.blobs.size());
    for (int l = 1; l <= nBlobs; ++l) {
        EngineRect u{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
        bool bAny = false;
        for (const GroupBlob& b : gCandidate.blobs)
            if (b.dClass == 3 && b.nLabel == l) {
                u = RectUnion(u, ToRect(b.box));
                bAny = true;
            }
        // Judged on the whole label, so a beam broken into short pieces keeps its full width. With
        // a space of 20, a cluster under 37 wide and over 12 high becomes heads. The flatness test
        // after it then also covers these new heads.
        if (bAny && u.right - u.left < static_cast<int>(1.5 * Sp(125)) && u.bottom - u.top > Sp(60))
            for (GroupBlob& b : gCandidate.blobs)
                if (b.dClass == 3 && b.nLabel == l)
                    b.dClass = 2;
    }
    for (GroupBlob& b : gCandidate.blobs)
        if (b.dClass == 2 && b.box.nBottom - b.box.nTop <= Sp(85))
            b.dClass = 1;
    // Comes after the class changes, because stems are fitted to the final heads and beams and the
    // groups are built from the fitted stems.
    ExtendStemsToBlobs(Sp(50));
    BuildStemGroups();
    gCandidate.stems.clear();
    gCandidate.blobs.clear();
    ReleaseComponent(&gCandidate.work);
    ReleaseComponent(&gCandidate.untouched);
}

// Each piece gets two pictures: work, which the analysis uses up, and stemless, which loses
// horizontal runs under half a space and with them the stems. The second must last until
// TraceGroupBeams has counted ink in it. One piece can yield several groups, so the reserved size
// is only a starting point.
void AnalyseBeamGroups()
{
    gBeamGroupWork.clear();
    gBeamGroupWork.reserve(static_cast<size_t>(gnTallComponentNum));
    for (int i = 0; i < gnTallComponentNum; ++i) {
        const Component& c = gpstTallComponent[i];
        gCandidate.nOriginX = c.nLeft;
        gCandidate.nOriginY = c.nTop;
        if (!CopyComponent(&gCandidate.work, &c) || !CopyComponent(&gCandidate.stemless, &c))
            throw EngineMemoryError();
        EraseShortHorizontalRuns(&gCandidate.stemless, Sp(50));
        AnalyseBeamCandidate();
        TraceGroupBeams();
        gStemGroups.clear();
        ReleaseComponent(&gCandidate.stemless);
    }
    PublishBeamGroups();
}

// Replaces the published array with copies of the collected groups and empties the work list. With
// no groups the pointer is null and the count 0.
void PublishBeamGroups()
{
    delete[] gpstBeamGroup;
    gpstBeamGroup = nullptr;
    gnBeamGroupNum = static_cast<int>(gBeamGroupWork.size());
    if (gnBeamGroupNum > 0) {
        gpstBeamGroup = new BeamGroup[gnBeamGroupNum];
        for (int i = 0; i < gnBeamGroupNum; ++i)
            gpstBeamGroup[i] = gBeamGroupWork[i];
    }
    gBeamGroupWork.clear();
    gBeamGroupWork.shrink_to_fit();
}

// The pictures are released before gCandidate is reset, since a fresh state would overwrite the
// pointers to their pixels. Calling it again finds empty tables.
void FreeBeamGroupTables()
{
    ReleaseCandidate();
    ReleaseComponent(&gCandidate.stemless);
    gCandidate = BeamCandidateState{};
    gStemGroups.clear();
    gStemGroups.shrink_to_fit();
    gBeamGroupWork.clear();
    gBeamGroupWork.shrink_to_fit();
    delete[] gpstBeamGroup;
    gpstBeamGroup = nullptr;
    gnBeamGroupNum = 0;
    FreeComponentArray(&gpstTallComponent, &gnTallComponentNum);
    gBeamGroupNotes.clear();
    gBeamGroupNotes.shrink_to_fit();
}

// Beam groups on staves
// ----------------------------------------------------------------------------------------

void BuildBeamGroupNotes()
{
    gBeamGroupNotes.assign(static_cast<size_t>(MaxInt(gnBeamGroupNum, 0)), BeamGroupNote{});
    const int r = Sp(50);
    for (int gi = 0; gi < gnBeamGroupNum; ++gi) {
        const BeamGroup& g = gpstBeamGroup[gi];
        if (g.stems.empty() || g.heads.empty() || g.segments.empty())
            continue;
        int nSystem = 0, nStaff = 0, nBar = 0;
        if (!FindBarOfRect(ToRect(g.box), &nSystem, &nStaff, &nBar))
            continue;
        BeamGroupNote& note = gBeamGroupNotes[gi];
        note.nSystem = nSystem, note.nStaff = nStaff, note.nBar = nBar;
        note.nStemCount = static_cast<int>(g.stems.size());
        // The four lists of a note grow together, one entry per stem, so an index means the same
        // stem in each of them.
        for (size_t s = 0; s < g.stems.size(); ++s) {
            const int x = g.stems[s][0], nTop = g.stems[s][1], nBottom = g.stems[s][2];
            const int nMid = (nTop + nBottom) / 2;
            int nLeftCount = 0, nRightCount = 0, nFar = 0;
            std::array<int32_t, 2> end{0, 0};
            // A stem with a half segment beside it has two segments on that side, and the later one's count
            // stands, not their sum: on printed pages many half segments are other ink in the counted band,
            // not a stub, and summing turned eighths into sixteenths.
            for (const BeamSegment& seg : g.segments) {
                // Segments are stored pair by pair from left to right, so a stem meets those from
                // its left neighbour first. The walk ends when both sides have a count.
                if (nLeftCount > 0 && nRightCount > 0)
                    break;
                // Exact equality works because the segments took their x from these same stems.
                // The middle end of a half segment is not meant to match a stem.
                if (seg.nStartX == x) {
                    nRightCount = seg.nCount;
                    // Of the segment ends at this stem, the one farthest from its middle is kept
                    // as the beam end, stored as y and then x. A stem without a segment keeps 0,
                    // 0.
                    if (std::abs(seg.nStartY - nMid) > nFar) {
                        nFar = std::abs(seg.nStartY - nMid);
                        end = {seg.nStartY, seg.nStartX};
                    }
                }
                if (seg.nEndX == x) {
                    nLeftCount = seg.nCount;
                    if (std::abs(seg.nEndY - nMid) > nFar) {
                        nFar = std::abs(seg.nEndY - nMid);
                        end = {seg.nEndY, seg.nEndX};
                    }
                }
            }
            BeamGroupStem stem;
            // 255 marks an unknown direction. Such a stem matches neither side test below, so it
            // is entered without heads.
            stem.nDirection = g.directions[s] == 0 ? 0 : g.directions[s] == 1 ? 1 : 255;
            for (const BlobBox& h : g.heads) {
                const bool bSide = (stem.nDirection == 1 && std::abs(h.nRight - x) < r) ||
                                   (stem.nDirection == 0 && std::abs(h.nLeft - x) < r);
                // The head's top or bottom must lie within the stem's height, which keeps out
                // heads of other notes that happen to stand in the same column.
                const bool bSpan =
                    (h.nTop >= nTop && h.nTop <= nBottom) || (h.nBottom >= nTop && h.nBottom <= nBottom);
                if (!bSide || !bSpan)
                    continue;
                BeamGroupHead head{};
                int nHeadStaff = 0, nHeadSystem = 0;
                head.nStep = StaffStepOfRect(ToRect(h), &nHeadStaff, &nHeadSystem);
                // A head on the neighbouring staff of the group's own system is a cross-staff note: its step
                // counts on that staff, also in a page's first or last system (a page of one system is
                // both). Without the shift the note would take that step on the group's staff.
                const bool bNeighbourStaff = head.nStep != 255 && nHeadSystem == nSystem;
                if (bNeighbourStaff && nHeadStaff == nStaff + 1)
                    head.nStaffShift = 1;
                else if (bNeighbourStaff && nHeadStaff == nStaff - 1)
                    head.nStaffShift = -1;
                stem.heads.push_back(head);
            }
            note.beamEnds.push_back(end);
            note.stems.push_back(std::move(stem));
            note.leftCounts.push_back(nLeftCount);
            note.rightCounts.push_back(nRightCount);
        }
    }
}
