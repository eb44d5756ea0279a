// The column-bar, beam-line and slur stages as the driver runs them (with the beam preparation in
// between), the merging of slur segments and the debug image of segment infos.

#include "recognition/engine/heads/HeadPage.h"

#include "recognition/engine/aiengine/AIEngine.h"
#include "recognition/engine/aiengine/BitmapPreparation.h"
#include "recognition/engine/aiengine/SymbolStages.h"
#include "recognition/engine/core/EngineMemory.h"
#include "recognition/engine/image/VerticalRuns.h"
#include "recognition/engine/lines/BeamLineRecords.h"
#include "recognition/engine/lines/ColumnBars.h"
#include "recognition/engine/lines/TracedCurves.h"
#include "recognition/engine/segments/StaffLineRemoval.h"
#include "recognition/engine/staff/BlackLineLinks.h"

#include <QDir>
#include <QPainterPath>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace analysistest;
using namespace headtest;

namespace {

constexpr int kTop = 200; // staff space 20
constexpr int kSpace = 20;

class LineStagesTest : public AnalysisTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(RegisterMusicFonts());
        AnalysisTest::SetUp();
        MakePage(1100, 500);
        AddStaff(kTop, kSpace, 100, 1000, 0);
        gnAvgLinkHeight = 2 << 10;
        SetGlobalSlant(0);
        BuildMathTables();
    }
    void TearDown() override
    {
        gbOcrDumpImages = false;
        AnalysisTest::TearDown();
    }
    static int Row(int nStep, int x = 500) { return FixToInt(GetStaffStepY(0, nStep, x)); }
    // The page's column bars, beam lines and curves, as the driver runs those stages; true when each runs.
    static bool TraceCurves()
    {
        RescanVerticalRuns();
        InitLnHeadpts();
        if (BuildColumnBars() != 0)
            return false;
        PrepareBeamSearch();
        RescanVerticalRuns();
        if (BuildBeamLines() != 0)
            return false;
        RestoreAfterBeamSearch();
        RescanVerticalRuns();
        return FindSlurs() == 0;
    }
    // The traced curves that start in columns [nStartFrom, nStartTo), end in (nEndFrom, nEndTo] and bulge up
    // or down.
    static int CurvesBetween(int nStartFrom, int nStartTo, int nEndFrom, int nEndTo, bool bUp)
    {
        int n = 0;
        for (int i = 0; i < GetCurveCount(); ++i) {
            int x1, y1, x2, y2;
            GetCurveStart(i, &x1, &y1);
            GetCurveEnd(i, &x2, &y2);
            if (x1 >= nStartFrom && x1 < nStartTo && x2 > nEndFrom && x2 <= nEndTo &&
                (GetCurveBulgesUp(i) != 0) == bUp)
                ++n;
        }
        return n;
    }
};

// A black head with its stem up to nStemTop; returns the stem's right column (exclusive).
int DrawStemmedHead(MusicCanvas& canvas, int x, int nStep, int nStemTop)
{
    const int y = FixToInt(GetStaffStepY(0, nStep, x));
    InkBox box = canvas.DrawHead(kBlackHead, x, y);
    canvas.FillRect(nStemTop, box.nRight - 3, y, box.nRight);
    return box.nRight;
}

TEST_F(LineStagesTest, QuartersBeamedEighthsAndASlurGiveOneObjectEach)
{
    MusicCanvas canvas(1100, 500, kSpace);
    DrawStemmedHead(canvas, 250, 1, Row(1, 250) - 70); // two quarters
    DrawStemmedHead(canvas, 320, 0, Row(0, 320) - 70);
    const int nLeft = DrawStemmedHead(canvas, 450, 1, 170) - 3; // two beamed eighths
    const int nRight = DrawStemmedHead(canvas, 490, 0, 170);
    canvas.FillRect(170, nLeft, 178, nRight);
    QPainter painter(&canvas.Image()); // a slur over notes further right
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(Qt::black, 3.0));
    for (int i = 0; i < 3; ++i)
        canvas.DrawHead(kBlackHead, 650 + 60 * i, Row(3, 650));
    QPainterPath path;
    path.moveTo(650, Row(6));
    path.quadTo(710, Row(6) + 50, 790, Row(6));
    painter.drawPath(path);
    painter.end();
    canvas.CopyToPage();
    RescanVerticalRuns();
    InitLnHeadpts();

    ASSERT_EQ(BuildColumnBars(), 0);
    EXPECT_EQ(GetColBarCount(), 4);
    PrepareBeamSearch();
    RescanVerticalRuns();
    ASSERT_EQ(BuildBeamLines(), 0);
    RestoreAfterBeamSearch();
    RescanVerticalRuns();
    int nBeamRows = 0;
    for (int i = 0; i < GetBeamLineCount(); ++i) {
        int x1, y1;
        GetBeamLineStart(i, &x1, &y1);
        nBeamRows += y1 < kTop; // the beam, stored as a partial and a full line (two spaces long)
    }
    EXPECT_EQ(nBeamRows, 2);
    ASSERT_EQ(FindSlurs(), 0);
    EXPECT_EQ(GetCurveCount(), 1);
}

// A tie over a bar line that rests on the outer staff line at both its ends, as a hand-drawn face sets
// it over heads in the top space or under heads in the bottom space: traced on along the staff line it
// reads as straight and is lost; it is found between its heads, across the bar line.
TEST_F(LineStagesTest, ATieRestingOnTheOuterLineAcrossABarLineIsFoundBetweenItsHeads)
{
    struct Case
    {
        const char* pszName;
        int nHeadStep;
        int nLineRow; // the outer line's first row
        int nSide;    // -1: the tie is over the line, 1: under it
    };
    const int nBottomLine = kTop + 4 * kSpace;
    const Case cases[] = {{"over the top line", 7, kTop, -1}, {"under the bottom line", 1, nBottomLine, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        ResetAnalysis();
        MakePage(1100, 500);
        AddStaff(kTop, kSpace, 100, 1000, 0);
        gnAvgLinkHeight = 2 << 10;
        MusicCanvas canvas(1100, 500, kSpace);
        for (int k = 0; k < 5; ++k)
            canvas.FillRect(kTop + k * kSpace, 100, kTop + k * kSpace + 2, 1000);
        canvas.FillRect(kTop, 498, nBottomLine + 2, 502);
        canvas.DrawHead(kBlackHead, 450, Row(c.nHeadStep, 450));
        canvas.DrawHead(kBlackHead, 530, Row(c.nHeadStep, 530));
        // The stroke's ends overlap the line's rows, so its ink joins the line's there.
        const int nEndRow = c.nSide < 0 ? c.nLineRow - 1 : c.nLineRow + 3;
        QPainter painter(&canvas.Image());
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QPen(Qt::black, 4.0));
        QPainterPath path;
        path.moveTo(455, nEndRow);
        path.quadTo(500, nEndRow + 30 * c.nSide, 545, nEndRow);
        painter.drawPath(path);
        painter.end();
        canvas.CopyToPage();
        ASSERT_TRUE(TraceCurves());
        EXPECT_EQ(CurvesBetween(430, 490, 510, 570, c.nSide < 0), 1);
    }
}

// A tie drawn into its heads above the staff, the second head followed closely by more heads at its height
// (the notes of the next beat): traced on out of its ends, the curve runs through those heads and no
// longer reads as one bend. Its own columns, up to the heads it touches, are the tie.
TEST_F(LineStagesTest, ATieDrawnIntoItsHeadsIsFoundThoughItsTraceRunsOnThroughTheNextNotes)
{
    MusicCanvas canvas(1100, 500, kSpace);
    const int nHeadRow = Row(9, 450);
    InkBox first = canvas.DrawHead(kBlackHead, 450, nHeadRow);
    InkBox second = canvas.DrawHead(kBlackHead, 620, nHeadRow);
    for (int x = 650; x <= 800; x += 30)
        canvas.DrawHead(kBlackHead, x, nHeadRow);
    QPainter painter(&canvas.Image());
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(Qt::black, 4.0));
    QPainterPath path;
    path.moveTo(first.nRight - 2, nHeadRow - 6);
    path.quadTo(535, nHeadRow - 40, second.nLeft + 2, nHeadRow - 6);
    painter.drawPath(path);
    painter.end();
    canvas.CopyToPage();
    ASSERT_TRUE(TraceCurves());
    EXPECT_EQ(CurvesBetween(first.nLeft, 500, 570, second.nRight, true), 1);
}

// Heads on the staff's bottom line at row y, each with a flat set close before it and a stem up: the ink a
// trace along the line runs through from head to head.
void DrawHeadsOnLine(MusicCanvas& canvas, int y, int nFirst, int nCount)
{
    for (int i = 0; i < nCount; ++i) {
        const int x = nFirst + 70 * i;
        InkBox head = canvas.DrawHead(kBlackHead, x, y);
        canvas.FillRect(y - 70, head.nRight - 3, y, head.nRight);
        // The flat's stem rises from below the line, its bowl's right side touching the head.
        canvas.FillRect(y - 35, x - 16, y + 9, x - 13);
        canvas.FillRect(y - 6, x - 13, y - 3, x);
        canvas.FillRect(y - 6, x - 5, y + 9, x);
        canvas.FillRect(y + 6, x - 13, y + 9, x);
    }
}

// A curve as the tracing records it along the path that passes row pnRows[x - x0] in column x: there the
// page's black run through that row, a bridged column where the row is white.
void AddTraceOfPage(int x0, int x1, const std::vector<int>& rows)
{
    TracedCurveTable& t = gCurves;
    if (t.nCurveNum == t.nCurveRoom) {
        ASSERT_EQ(t.pstCurve ? EngineResize(&t.pstCurve, t.nCurveRoom, t.nCurveRoom + 8,
                                            static_cast<int>(sizeof(TracedCurve)))
                             : EngineAlloc(&t.pstCurve, 8 * static_cast<int>(sizeof(TracedCurve))),
                  1);
        t.nCurveRoom += 8;
    }
    TracedCurve& c = t.pstCurve[t.nCurveNum++];
    c = TracedCurve{};
    c.nStartColumn = x0;
    c.nEndColumn = x1;
    c.nColumns = c.nColumnCount = x1 - x0 + 1;
    ASSERT_EQ(EngineAlloc(&c.pstPoints, c.nColumns * static_cast<int>(sizeof(CurveColumn))), 1);
    c.nTop = INT_MAX;
    c.nBottom = INT_MIN;
    for (int x = x0; x <= x1; ++x) {
        const int y = rows[static_cast<size_t>(x - x0)];
        int nTop = y, nBottom = y + 1;
        const bool bInk = GetPagePixel(y, x);
        while (bInk && GetPagePixel(nTop - 1, x))
            --nTop;
        while (bInk && GetPagePixel(nBottom, x))
            ++nBottom;
        c.pstPoints[x - x0] = {nTop, nBottom, bInk ? 0 : 1};
        c.nTop = std::min(c.nTop, nTop);
        c.nBottom = std::max(c.nBottom, nBottom);
    }
    c.nStartRow = rows.front();
    c.nEndRow = rows.back();
    t.nCurveAllocated = t.nCurveNum;
}

TEST_F(LineStagesTest, ATraceAlongAStaffLineIsNoSlurWhileSlursCrossingOrLeavingTheLinesStay)
{
    // Where the line removal leaves a line's ink (a blurred print's lines are thicker than the line it
    // measured), a trace along the line through the heads and signs on it looked like a flat slur; a slur
    // crosses the lines, and a trace that runs on from a line into a slur carries that slur.
    enum Path { kAlongLine, kAcrossLines, kLineIntoSlur };
    struct Case
    {
        const char* what;
        Path path;
        int nCurves;
    };
    for (const Case c : {Case{"along the bottom line", kAlongLine, 0}, Case{"across the lines", kAcrossLines, 1},
                         Case{"from the line into a slur", kLineIntoSlur, 1}}) {
        ResetAnalysis();
        MakePage(1100, 500);
        const int nThick = 4;
        AddStaff(kTop, kSpace, 100, 1000, 0, nThick);
        const int nLine = kTop + 4 * kSpace + nThick / 2 - 1; // a row within the bottom line
        MusicCanvas canvas(1100, 500, kSpace);
        DrawHeadsOnLine(canvas, nLine, 300, 5);
        const int x0 = 280, x1 = 620;
        std::vector<int> rows;
        for (int x = x0; x <= x1; ++x) {
            const double t = static_cast<double>(x - x0) / (x1 - x0);
            if (c.path == kAlongLine)
                rows.push_back(nLine);
            else if (c.path == kAcrossLines)
                rows.push_back(kTop - 10 + static_cast<int>(std::lround(t * (6 * kSpace))));
            else
                rows.push_back(x < 570 ? nLine : nLine + static_cast<int>(std::lround((x - 570) * 0.3)));
        }
        if (c.path != kAlongLine) {
            // The slur's own stroke, three pixels thick, where the path leaves the line.
            for (int x = x0; x <= x1; ++x) {
                const int y = rows[static_cast<size_t>(x - x0)];
                if (c.path == kAcrossLines || x >= 570)
                    canvas.FillRect(y - 1, x, y + 2, x + 1);
            }
        }
        canvas.CopyToPage();
        AddTraceOfPage(x0, x1, rows);

        MergeSlurSegments();

        EXPECT_EQ(GetCurveCount(), c.nCurves) << c.what;
    }
}

// A trace that ran on along a staff line's remnant from a short stroke leaving the line (an F clef's tail
// rising from the line toward its body) keeps the stroke's columns alone, as the curve to judge; a stroke
// that only touches the line for a few columns, or a slur long enough to be one, keeps its whole trace.
TEST_F(LineStagesTest, ATraceAlongALineIntoAShortStrokeKeepsTheStrokeAlone)
{
    struct Case
    {
        const char* what;
        int x0;     // the trace's first column, on the line up to column 570 (and within it a little further)
        int x1;     // its last, on the stroke
        int nFirst; // the curve's first column after the merge (at least)
        int nLast;  // and at most
    };
    const Case cases[] = {
        {"two spaces of line into a stroke of two and a half", 530, 620, 570, 585},
        {"a few columns of line into that stroke", 575, 620, 575, 575},
        {"two spaces of line into a slur of four", 530, 650, 530, 530},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetAnalysis();
        MakePage(1100, 500);
        const int nThick = 4;
        AddStaff(kTop, kSpace, 100, 1000, 0, nThick);
        const int nLine = kTop + 4 * kSpace + nThick / 2 - 1; // a row within the bottom line
        MusicCanvas canvas(1100, 500, kSpace);
        std::vector<int> rows;
        for (int x = c.x0; x <= c.x1; ++x)
            rows.push_back(x < 570 ? nLine : nLine - static_cast<int>(std::lround((x - 570) * 0.3)));
        for (int x = 570; x <= c.x1; ++x) {
            const int y = rows[static_cast<size_t>(x - c.x0)];
            canvas.FillRect(y - 1, x, y + 2, x + 1);
        }
        canvas.CopyToPage();
        AddTraceOfPage(c.x0, c.x1, rows);

        MergeSlurSegments();

        ASSERT_EQ(GetCurveCount(), 1);
        int nStart, nStartRow, nEnd, nEndRow;
        GetCurveStart(0, &nStart, &nStartRow);
        GetCurveEnd(0, &nEnd, &nEndRow);
        EXPECT_GE(nStart, c.nFirst);
        EXPECT_LE(nStart, c.nLast);
        EXPECT_EQ(nEnd, c.x1);
        EXPECT_EQ(nEndRow, rows.back());
    }
}

// A trace that ran from one stroke along a staff line's remnant into another (an F clef's tail rising to the
// line, a beam leaving it above) loses the shorter stroke when the two leave the line on opposite sides;
// a slur lying along a line at its top or bottom leaves it to one side at both ends and keeps its trace.
TEST_F(LineStagesTest, AShortStrokeJoinedAcrossALineToAStrokeOnItsOtherSideIsNotTheCurves)
{
    struct Case
    {
        const char* what;
        int x0, nLineFrom, nLineTo, x1; // the trace, on the middle line from nLineFrom to nLineTo
        int nLeftSide, nRightSide;      // +1: that stroke stands below the line, -1 above it
        // The curve's first and last columns after the merge lie within these (a stroke's columns next to
        // the line lie on it as well).
        int nFirstFrom, nFirstTo, nLastFrom, nLastTo;
    };
    const Case cases[] = {
        {"a short tail below before a long stroke above", 400, 440, 500, 600, +1, -1, 430, 441, 600, 600},
        {"a long stroke above before a tail below", 400, 500, 560, 600, -1, +1, 400, 400, 559, 576},
        {"a slur lying on the line at its bottom", 400, 440, 500, 600, -1, -1, 400, 400, 600, 600},
        {"a slur lying on the line at its top", 400, 440, 500, 600, +1, +1, 400, 400, 600, 600},
        {"two long strokes on either side", 340, 440, 500, 600, +1, -1, 340, 340, 600, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetAnalysis();
        MakePage(1100, 500);
        const int nThick = 4;
        AddStaff(kTop, kSpace, 100, 1000, 0, nThick);
        const int nLine = kTop + 2 * kSpace + nThick / 2 - 1; // a row within the middle line
        MusicCanvas canvas(1100, 500, kSpace);
        std::vector<int> rows;
        for (int x = c.x0; x <= c.x1; ++x) {
            if (x < c.nLineFrom)
                rows.push_back(nLine + c.nLeftSide * static_cast<int>(std::lround((c.nLineFrom - x) * 0.6)));
            else if (x <= c.nLineTo)
                rows.push_back(nLine);
            else
                rows.push_back(nLine + c.nRightSide * static_cast<int>(std::lround((x - c.nLineTo) * 0.3)));
        }
        for (int x = c.x0; x <= c.x1; ++x) {
            if (x >= c.nLineFrom && x <= c.nLineTo)
                continue;
            const int y = rows[static_cast<size_t>(x - c.x0)];
            canvas.FillRect(y - 1, x, y + 2, x + 1);
        }
        canvas.CopyToPage();
        AddTraceOfPage(c.x0, c.x1, rows);

        MergeSlurSegments();

        ASSERT_EQ(GetCurveCount(), 1);
        int nStart, nStartRow, nEnd, nEndRow;
        GetCurveStart(0, &nStart, &nStartRow);
        GetCurveEnd(0, &nEnd, &nEndRow);
        EXPECT_GE(nStart, c.nFirstFrom);
        EXPECT_LE(nStart, c.nFirstTo);
        EXPECT_GE(nEnd, c.nLastFrom);
        EXPECT_LE(nEnd, c.nLastTo);
    }
}

// A trace that ran from a short stroke along a staff line's remnant into a beam standing just under the
// line (an F clef's tail, then the next group's beam) keeps the stroke alone: a slur's stroke is thin along
// its whole length. A slur lying on the line that crosses a stem there keeps its whole trace.
TEST_F(LineStagesTest, AStrokeTheLineLedIntoABeamKeepsItsOwnColumnsAlone)
{
    enum Right
    {
        kBeam,
        kSlurOverAStem
    };
    struct Case
    {
        const char* what;
        int x0, nLineFrom, nLineTo, x1; // the trace, on the middle line from nLineFrom to nLineTo
        int nLeftSide;                  // +1: the left stroke stands below the line, -1 above it
        Right right;                    // what the trace runs into past the line
        int nFirstFrom, nFirstTo, nLastFrom, nLastTo; // the curve's first and last columns after the merge
    };
    const Case cases[] = {
        {"a tail below, a beam under the line", 400, 440, 500, 640, +1, kBeam, 400, 400, 430, 441},
        {"a tail above, a beam under the line", 400, 440, 500, 640, -1, kBeam, 400, 400, 430, 441},
        {"a slur on the line, a stem crossing it", 400, 440, 560, 640, -1, kSlurOverAStem, 400, 400, 640,
         640},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetAnalysis();
        MakePage(1100, 500);
        const int nThick = 4;
        AddStaff(kTop, kSpace, 100, 1000, 0, nThick);
        const int nLine = kTop + 2 * kSpace + nThick / 2 - 1; // a row within the middle line
        MusicCanvas canvas(1100, 500, kSpace);
        std::vector<int> rows;
        for (int x = c.x0; x <= c.x1; ++x) {
            if (x < c.nLineFrom)
                rows.push_back(nLine + c.nLeftSide * static_cast<int>(std::lround((c.nLineFrom - x) * 0.6)));
            else if (x <= c.nLineTo)
                rows.push_back(nLine);
            else if (c.right == kBeam)
                rows.push_back(nLine + 6);
            else
                rows.push_back(nLine - static_cast<int>(std::lround((x - c.nLineTo) * 0.3)));
        }
        for (int x = c.x0; x <= c.x1; ++x) {
            const int y = rows[static_cast<size_t>(x - c.x0)];
            if (x < c.nLineFrom || (x > c.nLineTo && c.right == kSlurOverAStem))
                canvas.FillRect(y - 1, x, y + 2, x + 1);
        }
        if (c.right == kBeam)
            canvas.FillRect(nLine, c.nLineTo + 1, nLine + 12, c.x1 + 1); // 0.6 of a space, touching the line
        else
            canvas.FillRect(nLine - 3 * kSpace, 500, nLine + kSpace, 503);
        canvas.CopyToPage();
        AddTraceOfPage(c.x0, c.x1, rows);

        MergeSlurSegments();

        ASSERT_EQ(GetCurveCount(), 1);
        int nStart, nStartRow, nEnd, nEndRow;
        GetCurveStart(0, &nStart, &nStartRow);
        GetCurveEnd(0, &nEnd, &nEndRow);
        EXPECT_GE(nStart, c.nFirstFrom);
        EXPECT_LE(nStart, c.nFirstTo);
        EXPECT_GE(nEnd, c.nLastFrom);
        EXPECT_LE(nEnd, c.nLastTo);
    }
}

// A segment over columns [x0, x1] whose points lie at the rows of a straight line from y0 to y1.
void AddSegment(int x0, int x1, int y0, int y1)
{
    TracedCurveTable& t = gCurves;
    if (t.nCurveNum == t.nCurveRoom) {
        ASSERT_EQ(t.pstCurve ? EngineResize(&t.pstCurve, t.nCurveRoom, t.nCurveRoom + 8,
                                            static_cast<int>(sizeof(TracedCurve)))
                             : EngineAlloc(&t.pstCurve, 8 * static_cast<int>(sizeof(TracedCurve))),
                  1);
        t.nCurveRoom += 8;
    }
    TracedCurve& c = t.pstCurve[t.nCurveNum++];
    c = TracedCurve{};
    c.nStartColumn = x0;
    c.nEndColumn = x1;
    c.nColumns = c.nColumnCount = x1 - x0 + 1;
    ASSERT_EQ(EngineAlloc(&c.pstPoints, c.nColumns * static_cast<int>(sizeof(CurveColumn))), 1);
    c.nTop = INT_MAX;
    c.nBottom = INT_MIN;
    for (int x = x0; x <= x1; ++x) {
        const int y = y0 + (y1 - y0) * (x - x0) / std::max(x1 - x0, 1);
        c.pstPoints[x - x0] = {y - 1, y + 2, 0};
        c.nTop = std::min(c.nTop, y - 1);
        c.nBottom = std::max(c.nBottom, y + 2);
    }
    c.nStartRow = y0;
    c.nEndRow = y1;
    t.nCurveAllocated = t.nCurveNum;
}

TEST_F(LineStagesTest, SlurSegmentsOfOneArcAreJoinedAndShortOnesDropped)
{
    AddSegment(100, 200, 150, 150);
    AddSegment(180, 300, 150, 150); // shares the points of columns 180 .. 200: joined
    AddSegment(100, 200, 150, 150); // a copy of the first: removed
    AddSegment(500, 530, 150, 150); // 1.5 spaces long: dropped
    AddSegment(600, 640, 150, 150); // 2 spaces: kept
    AddSegment(610, 700, 160, 160); // overlaps it without a common point: kept apart
    MergeSlurSegments();
    ASSERT_EQ(GetCurveCount(), 3);
    int x0, y0, x1, y1;
    GetCurveStart(0, &x0, &y0);
    GetCurveEnd(0, &x1, &y1);
    EXPECT_EQ(x0, 100);
    EXPECT_EQ(x1, 300);
    EXPECT_EQ(GetCurveRowAt(0, 250), 150); // points taken over from the right-hand segment
    GetCurveStart(1, &x0, &y0);
    EXPECT_EQ(x0, 600);
    GetCurveStart(2, &x0, &y0);
    EXPECT_EQ(x0, 610);
}

// A trace through a row of heads meets a tie over them only in the heads' columns under the tie's ends;
// a tie traced whole between the staff lines it ends on is then a curve of its own, while a trace that
// follows it most of the way is a piece of it, and two plain traces sharing a point are one as before.
TEST_F(LineStagesTest, ATieTracedToTheStaffLinesIsJoinedOnlyByATraceFollowingIt)
{
    struct Case
    {
        const char* pszName;
        bool bTieEndsAtStaveLines;
        int nSharedEndColumns; // columns at each end of the tie where the long trace holds the same run
        int nCurves;
    };
    const Case cases[] = {
        {"touched at the heads", true, 6, 2},
        {"followed most of the way", true, 40, 1},
        {"a plain trace touched at the heads", false, 6, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        FreeCurves();
        AddSegment(100, 400, 150, 150); // through the heads
        AddSegment(200, 300, 150, 150); // the tie, above the heads between its ends
        TracedCurve& tie = gCurves.pstCurve[1];
        tie.bEndsAtStaveLines = c.bTieEndsAtStaveLines ? 1 : 0;
        for (int x = 200 + c.nSharedEndColumns; x <= 300 - c.nSharedEndColumns; ++x)
            tie.pstPoints[x - 200] = {139, 142, 0};
        tie.nTop = 139;
        MergeSlurSegments();
        EXPECT_EQ(GetCurveCount(), c.nCurves);
    }
}

TEST_F(LineStagesTest, TheSegmentImageIsDrawnOnlyWithDebugImagesOnAndIntoTheGivenFolder)
{
    AddSegment(100, 200, 150, 150);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QByteArray path = QFile::encodeName(folder.path());
    gbOcrDumpImages = false;
    EXPECT_FALSE(SaveSegmentInfoImage(4, path.constData(), "slurs.bmp"));
    EXPECT_FALSE(QFile::exists(folder.filePath("slurs.bmp")));
    gbOcrDumpImages = true;
    EXPECT_TRUE(SaveSegmentInfoImage(4, path.constData(), "slurs.bmp"));
    EXPECT_TRUE(QFile::exists(folder.filePath("slurs.bmp")));
    EXPECT_EQ(gAIEngine.nSegmentInfoNum, 0); // emptied after drawing
    // The stage's own image goes to the private temporary folder.
    EXPECT_TRUE(GetAllPiecesDebugFolder().startsWith(QDir::tempPath()) ||
                GetAllPiecesDebugFolder().contains(QStringLiteral("tmp")));
}

TEST_F(LineStagesTest, SegmentInfosOfEachKind)
{
    AddSegment(100, 200, 150, 160);
    BuildSegmentInfos(4);
    ASSERT_EQ(gAIEngine.nSegmentInfoNum, 1);
    EXPECT_EQ(gAIEngine.pSegmentInfos[0].nLeft, 100);
    EXPECT_EQ(gAIEngine.pSegmentInfos[0].nRight, 200);
    EXPECT_EQ(gAIEngine.pSegmentInfos[0].nTop, 149);
    EXPECT_EQ(gAIEngine.pSegmentInfos[0].nBottom, 162);
    BuildSegmentInfos(2);
    EXPECT_EQ(gAIEngine.nSegmentInfoNum, 0);
}

} // namespace
