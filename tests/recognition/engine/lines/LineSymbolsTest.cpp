// Column bars, beam lines, traced curves and hairpins on pages drawn with QPainter in the music font
// over a hand-made treble staff (staff space 20 px).

#include "recognition/engine/heads/HeadPage.h"

#include "recognition/engine/aiengine/BitmapPreparation.h"
#include "recognition/engine/aiengine/SymbolStages.h"
#include "recognition/engine/core/EngineChecks.h"
#include "recognition/engine/core/EngineNumeric.h"
#include "recognition/engine/image/VerticalRuns.h"
#include "recognition/engine/lines/BeamLineRecords.h"
#include "recognition/engine/lines/BeamLineSearch.h"
#include "recognition/engine/lines/ColumnBarSearch.h"
#include "recognition/engine/lines/ColumnBars.h"
#include "recognition/engine/lines/CurveTracing.h"
#include "recognition/engine/lines/Hairpins.h"
#include "recognition/engine/lines/TracedCurves.h"
#include "recognition/engine/segments/BitStrings.h"
#include "recognition/engine/segments/ImageComponents.h"
#include "recognition/engine/staff/BlackLineLinks.h"

#include <QPainterPath>

#include <vector>

using namespace analysistest;
using namespace headtest;

namespace {

constexpr int kTop = 200; // top line rows 200-201, staff space 20
constexpr int kSpace = 20;

class LineSymbolsTest : public AnalysisTest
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

    // Copies the drawing onto the page and prepares what the stages read: the vertical runs marked
    // against the staff lines and an empty object registry.
    void Finish(const MusicCanvas& canvas)
    {
        canvas.CopyToPage();
        RescanVerticalRuns();
        InitLnHeadpts();
    }

    static int Row(int nStep, int x = 500) { return FixToInt(GetStaffStepY(0, nStep, x)); }
};

// A black head with its stem up on the right, three and a half staff spaces long.
void DrawQuarter(MusicCanvas& canvas, int x, int nStep, int nStemTop = -1)
{
    int y = FixToInt(GetStaffStepY(0, nStep, x));
    InkBox box = canvas.DrawHead(kBlackHead, x, y);
    int nTop = nStemTop >= 0 ? nStemTop : y - 70;
    canvas.FillRect(nTop, box.nRight - 3, y, box.nRight);
}

TEST_F(LineSymbolsTest, StemsOfAScaleBecomeEightLongColumnBars)
{
    MusicCanvas canvas(1100, 500, kSpace);
    for (int i = 0; i < 8; ++i)
        DrawQuarter(canvas, 300 + 80 * i, 6 - i);
    canvas.FillRect(Row(6, 300) - 1, 290, Row(6, 300) + 1, 338); // C4's ledger line
    Finish(canvas);

    ASSERT_EQ(BuildColumnBars(), 0);
    ASSERT_EQ(GetColBarCount(), 8);
    std::vector<int> columns;
    for (int i = 0; i < 8; ++i) {
        int nTopX, nTopY, nBottomX, nBottomY;
        GetColBarTop(i, &nTopX, &nTopY);
        GetColBarBottom(i, &nBottomX, &nBottomY);
        EXPECT_GE(nBottomY - nTopY, 3 * kSpace);
        EXPECT_LE(GetColBarBadness(i), kColBarMaxBadness);
        EXPECT_TRUE(IsColBarSolid(i));
        columns.push_back(nTopX);
    }
    std::sort(columns.begin(), columns.end());
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR(columns[i], 300 + 80 * i + 22, 3);
    // Both ends are registered.
    tagRECT page = {0, 0, GetPageWidth(), GetPageHeight()};
    int* pnFound = nullptr;
    EXPECT_EQ(FindObjectsInRect(6, &page, &pnFound), 8);
    EngineFree(&pnFound);
    EXPECT_EQ(FindObjectsInRect(7, &page, &pnFound), 8);
    EngineFree(&pnFound);
}

TEST_F(LineSymbolsTest, ABarIsKeptUpToItsBadnessLimit)
{
    EXPECT_TRUE(IsColBarBadnessAccepted(1379));
    EXPECT_FALSE(IsColBarBadnessAccepted(1380));
}

TEST_F(LineSymbolsTest, BarsAreSplitAndCutInPlace)
{
    InitLnHeadpts();
    ASSERT_EQ(EngineAlloc(&gColBars.pstColBar, 2 * static_cast<int>(sizeof(ColBar))), 1);
    gColBars.nColBarRoom = 2;
    gColBars.pstColBar[0] = {100, 300, 200, 310, 2 << 10, 500, 15};
    gColBars.pstColBar[1] = {100, 400, 200, 400, 2 << 10, 500, 16};
    gColBars.nColBarNumTmp_2 = 2;
    EXPECT_TRUE(IsColBarSolid(0));
    EXPECT_FALSE(IsColBarSolid(1));

    int nFirst = -1, nSecond = -1;
    SplitColBar(0, 149, &nFirst, &nSecond);
    ASSERT_EQ(GetColBarCount(), 4);
    int x, y;
    GetColBarBottom(nFirst, &x, &y);
    EXPECT_EQ(y, 149);
    EXPECT_EQ(x, 305); // 49 rows down a slope of 0.1, rounded
    GetColBarTop(nSecond, &x, &y);
    EXPECT_EQ(y, 150);
    EXPECT_EQ(x, 305);
    tagRECT page = {0, 0, GetPageWidth(), GetPageHeight()};
    int* pnFound = nullptr;
    EXPECT_EQ(FindObjectsInRect(6, &page, &pnFound), 2);
    EngineFree(&pnFound);

    CutColBarTop(1, 100); // at the end itself: nothing changes
    CutColBarBottom(1, 200);
    GetColBarTop(1, &x, &y);
    EXPECT_EQ(y, 100);
    GetColBarBottom(1, &x, &y);
    EXPECT_EQ(y, 200);
    CutColBarBottom(1, 180);
    GetColBarBottom(1, &x, &y);
    EXPECT_EQ(y, 180);
    EXPECT_THROW(GetColBarWidth(4), OCRException);
}

TEST_F(LineSymbolsTest, WhiteningABeamAtThePageEdgeStaysOnThePage)
{
    FillRect(0, 0, 30, 60);
    ASSERT_EQ(EngineAlloc(&gBeamLines.pstBeamLine, static_cast<int>(sizeof(BeamLine))), 1);
    gBeamLines.pstBeamLine[0] = {0, 40, 5, 5, 6 << 10, 100, 0};
    gBeamLines.nBeamlineNum = 1;
    WhitenBeamLine(0);
    // The band: rows 5 - 3 - 4 .. 5 + 3 + 4, columns up to 42.
    EXPECT_EQ(CountBlackInRect(0, 0, 12, 42), 0);
    EXPECT_EQ(CountBlackInRect(13, 0, 30, 60), 17 * 60);
    EXPECT_EQ(CountBlackInRect(0, 43, 12, 60), 12 * 17);
}

TEST_F(LineSymbolsTest, TwoBeamedEighthsGiveOneBeamLineStoredAsPartialAndFull)
{
    MusicCanvas canvas(1100, 500, kSpace);
    // Stems up to row 170; a beam 8 rows thick from stem to stem, 60 columns wide.
    DrawQuarter(canvas, 400, 1, 170);
    DrawQuarter(canvas, 440, 0, 170);
    InkBox first = canvas.GlyphInk(kBlackHead);
    int nLeftStem = 400 + (first.nRight - first.nLeft) - 3;
    int nRightStem = 440 + (first.nRight - first.nLeft);
    canvas.FillRect(170, nLeftStem, 178, nRightStem);
    Finish(canvas);

    ASSERT_EQ(BuildBeamLines(), 0);
    // Black heads are thick blobs too and may give beam-line candidates of their own (the linking
    // stages judge them); at the beam's rows there is exactly one line, stored twice.
    std::vector<int> beams;
    for (int i = 0; i < GetBeamLineCount(); ++i) {
        int x1, y1;
        GetBeamLineStart(i, &x1, &y1);
        if (y1 < kTop)
            beams.push_back(i);
    }
    ASSERT_EQ(beams.size(), 2u);
    EXPECT_EQ(GetBeamLinePartialFlag(beams[0]), 1);
    EXPECT_EQ(GetBeamLinePartialFlag(beams[1]), 0);
    for (int i : beams) {
        int x1, y1, x2, y2;
        GetBeamLineStart(i, &x1, &y1);
        GetBeamLineEnd(i, &x2, &y2);
        EXPECT_NEAR(x1, nLeftStem, 2);
        EXPECT_NEAR(x2, nRightStem, 2);
        EXPECT_NEAR(y1, 174, 1);
        EXPECT_NEAR(y2, 174, 1);
        EXPECT_NEAR(GetBeamLineThickness(i), 8 << 10, 512);
        EXPECT_LT(GetBeamLineScore(i), 1200);
    }
    ASSERT_EQ(beams[0], 0);
    // Each copy has its own registry points; unregistering one leaves the other.
    UnregisterBeamLine(0);
    tagRECT page = {0, 0, GetPageWidth(), GetPageHeight()};
    int* pnFound = nullptr;
    int n = FindObjectsInRect(0, &page, &pnFound);
    EXPECT_EQ(n, GetBeamLineCount() - 1);
    EXPECT_EQ(std::count(pnFound, pnFound + n, 0), 0);
    EXPECT_EQ(std::count(pnFound, pnFound + n, 1), 1);
    EngineFree(&pnFound);
}

TEST_F(LineSymbolsTest, BeamWidthDecidesWhichCopiesAreStored)
{
    struct Case
    {
        int nWidth;
        std::vector<int> flags;
    };
    // Narrower than one staff space: only the partial copy; wider than three: only the full one.
    const Case cases[] = {{15, {1}}, {40, {1, 0}}, {100, {0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nWidth);
        ResetAnalysis();
        MakePage(1100, 500);
        AddStaff(kTop, kSpace, 100, 1000, 0);
        gnAvgLinkHeight = 2 << 10;
        BuildMathTables();
        MusicCanvas canvas(1100, 500, kSpace);
        canvas.FillRect(160, 500, 168, 500 + c.nWidth);
        Finish(canvas);
        ASSERT_EQ(BuildBeamLines(), 0);
        std::vector<int> flags;
        for (int i = 0; i < GetBeamLineCount(); ++i)
            flags.push_back(GetBeamLinePartialFlag(i));
        EXPECT_EQ(flags, c.flags);
    }
}

// Only runs about as tall as a beam is thick are chained into beam pieces: up to S(80) + 2 rows (18 here,
// one staff space being 20). A block one row taller is a filled shape, not a beam, and gives no line.
TEST_F(LineSymbolsTest, ABeamIsTakenUpToItsThicknessLimit)
{
    ASSERT_EQ(GetBeamRunMaxHeight(), ScaleByStaffSpace(80) + 2);
    const int nMax = GetBeamRunMaxHeight();
    struct Case
    {
        int nThickness;
        bool bLine;
    } cases[] = {{8, true}, {nMax - 1, true}, {nMax, true}, {nMax + 1, false}, {nMax + 4, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nThickness);
        ResetAnalysis();
        MakePage(1100, 500);
        AddStaff(kTop, kSpace, 100, 1000, 0);
        gnAvgLinkHeight = 2 << 10;
        BuildMathTables();
        MusicCanvas canvas(1100, 500, kSpace);
        canvas.FillRect(150, 500, 150 + c.nThickness, 540);
        Finish(canvas);
        ASSERT_EQ(BuildBeamLines(), 0);
        EXPECT_EQ(GetBeamLineCount() > 0, c.bLine) << GetBeamLineCount() << " lines";
    }
}

TEST_F(LineSymbolsTest, ABeamEndingAtAThickStemEndsWhereTheStemsInkEnds)
{
    // A blurred print thickens the stems. Where the beam lies on a staff line, the line's removal for the
    // search leaves a gap in each stem at the beam's middle rows, and the beam's line stops at the stem's
    // inner side: the step from the stem's ink to the paper lies a stem's width beyond. The beam still ends
    // at its stems. A piece no wider than a head between such stems is no beam.
    struct Case
    {
        const char* name;
        int nStemWidth;
        bool bLineGap; // the two rows of a staff line taken out of the stems at the beam's middle
        int nGap;      // columns between the stems
        bool bBeam;
    };
    const Case cases[] = {
        {"thin stems", 2, false, 38, true},
        {"thin stems, a staff line taken out of them", 2, true, 38, true},
        {"thick stems", 5, false, 35, true},
        {"thick stems, a staff line taken out of them", 5, true, 35, true},
        {"a head's width between thick stems, a staff line taken out of them", 5, true, 24, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetAnalysis();
        MakePage(1100, 500);
        AddStaff(kTop, kSpace, 100, 1000, 0);
        gnAvgLinkHeight = 2 << 10;
        BuildMathTables();
        MusicCanvas canvas(1100, 500, kSpace);
        const int nLeft = 400;
        const int nRight = nLeft + c.nStemWidth + c.nGap;
        canvas.FillRect(170, nLeft + c.nStemWidth, 178, nRight);
        for (int x : {nLeft, nRight}) {
            canvas.FillRect(150, x, 260, x + c.nStemWidth);
            if (c.bLineGap)
                for (int d = 0; d < c.nStemWidth; ++d)
                    for (int y : {173, 174})
                        canvas.Image().setPixelColor(x + d, y, Qt::white);
        }
        Finish(canvas);
        ASSERT_EQ(BuildBeamLines(), 0);
        int nFound = 0;
        for (int i = 0; i < GetBeamLineCount(); ++i) {
            int x1, y1, x2, y2;
            GetBeamLineStart(i, &x1, &y1);
            GetBeamLineEnd(i, &x2, &y2);
            if (std::abs(y1 - 174) > 2)
                continue;
            ++nFound;
            EXPECT_LT(GetBeamLineScore(i), 1024) << x1 << ".." << x2;
        }
        EXPECT_EQ(nFound, c.bBeam ? 2 : 0) << "the beam, stored as partial and full";
    }
}

void DrawArc(MusicCanvas& canvas, int x0, int x1, int y, int nRise, double dPen)
{
    QPainter painter(&canvas.Image());
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(Qt::black, dPen));
    QPainterPath path;
    path.moveTo(x0, y);
    path.quadTo((x0 + x1) / 2.0, y - 2.0 * nRise, x1, y);
    painter.drawPath(path);
}

TEST_F(LineSymbolsTest, ASlurOverFourNotesIsOneCurveBulgingUp)
{
    MusicCanvas canvas(1100, 500, kSpace);
    for (int i = 0; i < 4; ++i)
        canvas.DrawHead(kBlackHead, 400 + 60 * i, Row(-1 + i % 2, 400 + 60 * i));
    DrawArc(canvas, 400, 600, Row(-6), 25, 3.0);
    Finish(canvas);

    ASSERT_EQ(FindSlurs(), 0);
    ASSERT_EQ(GetCurveCount(), 1);
    EXPECT_EQ(GetCurveBulgesUp(0), 1);
    int x0, y0, x1, y1;
    GetCurveStart(0, &x0, &y0);
    GetCurveEnd(0, &x1, &y1);
    EXPECT_NEAR(x0, 400, 6);
    EXPECT_NEAR(x1, 600, 6);
    EXPECT_LT(GetCurveCost(0), 1024);
    EXPECT_LT(GetCurveRowAt(0, 500), y0 - 15);
    EXPECT_GE(GetCurveRadius(0), IntDistance(x1 - x0, y1 - y0) / 2 * 9 / 8);
}

TEST_F(LineSymbolsTest, ATieHangingFromAStaffLineEndsAtItsOwnEnds)
{
    // Ties hanging from the bottom line (rows 280-281): the trace must not run on along the line to the
    // staff's ends or into the next tie on it.
    struct Case
    {
        std::vector<std::pair<int, int>> ties; // first and last column
    };
    const Case cases[] = {{{{300, 500}}}, {{{300, 500}, {520, 720}}}};
    for (const Case& c : cases) {
        ResetAnalysis();
        SetUp();
        MusicCanvas canvas(1100, 500, kSpace);
        for (const auto& tie : c.ties)
            DrawArc(canvas, tie.first, tie.second, 281, -20, 3.0);
        Finish(canvas);

        ASSERT_EQ(FindSlurs(), 0);
        ASSERT_EQ(GetCurveCount(), static_cast<int>(c.ties.size())) << c.ties.size();
        for (int i = 0; i < GetCurveCount(); ++i) {
            int x0, y0, x1, y1;
            GetCurveStart(i, &x0, &y0);
            GetCurveEnd(i, &x1, &y1);
            bool bOwn = false;
            for (const auto& tie : c.ties)
                bOwn = bOwn || (std::abs(x0 - tie.first) <= 12 && std::abs(x1 - tie.second) <= 12);
            EXPECT_TRUE(bOwn) << x0 << ".." << x1;
            EXPECT_EQ(GetCurveBulgesUp(i), 0);
        }
    }
}

TEST_F(LineSymbolsTest, StrokesAsThickAsABeamHangingFromAStaffLineAreNoCurve)
{
    // Two bends hanging from the bottom line as ties do, but half a space thick and more: a beam's end, a
    // rest's hook. Traced to where they meet the line they must not be taken for ties, nor joined over
    // the line into one curve from the first one's start to the second one's end.
    for (double dPen : {10.0, 12.0}) {
        ResetAnalysis();
        SetUp();
        MusicCanvas canvas(1100, 500, kSpace);
        DrawArc(canvas, 300, 500, 281, -20, dPen);
        DrawArc(canvas, 520, 720, 281, -20, dPen);
        Finish(canvas);

        ASSERT_EQ(FindSlurs(), 0);
        EXPECT_EQ(GetCurveCount(), 0) << dPen;
    }
}

TEST_F(LineSymbolsTest, AStraightThinLineIsNoCurve)
{
    MusicCanvas canvas(1100, 500, kSpace);
    canvas.FillRect(150, 300, 152, 700);
    Finish(canvas);
    ASSERT_EQ(FindSlurs(), 0);
    EXPECT_EQ(GetCurveCount(), 0);
    // Rated directly: a straight range costs 3000.
    AllocCurveTraceBuffers();
    for (int x = 300; x < 700; ++x)
        gCurveTrace.pstColumns[x] = {150, 152, 0};
    gCurveTrace.nCurveRunSum = 800;
    gCurveTrace.nCurveRunCount = 400;
    EXPECT_EQ(RateCurve(300, 700), 3000);
}

TEST_F(LineSymbolsTest, ACurveEndIsContinuedFromItsOwnRowWhenTheWindowIsEmpty)
{
    // A page whose staff space makes S(50) zero pixels.
    ResetAnalysis();
    MakePage(200, 100);
    AddStaff(20, 1, 10, 190, 0, 1, false);
    SetPageStaffSpacing(800); // 0.8 pixels
    AllocCurveTraceBuffers();
    ASSERT_EQ(ScaleByStaffSpace(50), 0);
    gCurveTrace.pstColumns[50] = {40, 44, 0};
    double dSlope = 1.0, dIntercept = 0.0;
    FitCurveEnd(10, 50, &dSlope, &dIntercept);
    EXPECT_EQ(dSlope, 0.0);
    EXPECT_EQ(dIntercept, 42.0);
}

// A wedge piece: two legs of two pixels from an apex at the left (or right) to the ends of the
// wide side.
IMAGEPIECE MakeWedge(int nTop, int nLeft, int nWidth, int nHeight, bool bOpensRight, bool bClosed = false)
{
    IMAGEPIECE piece = {};
    piece.nTop = nTop;
    piece.nLeft = nLeft;
    piece.nWidth = nWidth;
    piece.nHeight = nHeight;
    EXPECT_EQ(AllocPieceBits(&piece), 1);
    auto set = [&piece](int r, int c) {
        if (r >= 0 && r < piece.nHeight && c >= 0 && c < piece.nWidth) {
            int i = r * piece.nWidth + c;
            piece.pdwBits[i >> 5] |= 1u << (i & 31);
        }
    };
    double c = (nHeight - 1) / 2.0;
    for (int x = 0; x < nWidth; ++x) {
        int i = bOpensRight ? x : nWidth - 1 - x;
        double dOpen = bClosed ? c : c * x / (nWidth - 1);
        for (int t = 0; t < 2; ++t) {
            set(static_cast<int>(c - dOpen + 0.5) + t, i);
            set(static_cast<int>(c + dOpen + 0.5) - t, i);
        }
    }
    if (bClosed)
        for (int r = 0; r < nHeight; ++r) {
            set(r, 0);
            set(r, nWidth - 1);
        }
    return piece;
}

TEST_F(LineSymbolsTest, WedgesAreHairpinsWithTheirOpeningSide)
{
    IMAGEPIECE right = MakeWedge(100, 300, 140, 40, true);
    IMAGEPIECE left = MakeWedge(100, 300, 140, 40, false);
    IMAGEPIECE closed = MakeWedge(100, 300, 140, 40, true, true);
    IMAGEPIECE low = MakeWedge(100, 300, 140, 19, true);       // below one staff space
    IMAGEPIECE shortPiece = MakeWedge(100, 300, 99, 40, true); // below five staff spaces
    EXPECT_EQ(MeasureHairpin(right), 1);
    EXPECT_EQ(MeasureHairpin(left), -1);
    EXPECT_EQ(MeasureHairpin(closed), 0);
    EXPECT_EQ(MeasureHairpin(low), 0);
    EXPECT_EQ(MeasureHairpin(shortPiece), 0);
    IMAGEPIECE edge = MakeWedge(100, 300, 100, 20, true); // exactly one by five staff spaces
    EXPECT_EQ(MeasureHairpin(edge), 1);

    ResetImagePieces();
    for (IMAGEPIECE* p : {&left, &right}) {
        uint32_t* pBits = AddImagePiece(p->nTop, p->nLeft, p->nHeight, p->nWidth, -1, 0);
        std::memcpy(pBits, p->pdwBits, static_cast<size_t>((p->nWidth * p->nHeight + 31) / 32) * 4);
    }
    FindHairpins();
    ASSERT_EQ(GetHairpinCount(), 2);
    EXPECT_EQ(GetHairpinOpensRight(0), 0);
    EXPECT_EQ(GetHairpinOpensRight(1), 1);
    EXPECT_EQ(GetHairpinRow(0), GetHairpinRow(1));
    EXPECT_EQ(GetHairpinLeft(0), GetHairpinLeft(1));
    EXPECT_EQ(GetHairpinRight(0), GetHairpinRight(1));
    EXPECT_EQ(GetHairpinRow(0), 120);
    EXPECT_EQ(GetHairpinRight(0), 440);
    EXPECT_THROW(GetHairpinRow(2), OCRException);
    EXPECT_EQ(GetEndingCount(), 0);
    for (IMAGEPIECE* p : {&right, &left, &closed, &low, &shortPiece, &edge})
        EngineFree(&p->pdwBits);
}

// After the staff lines are removed the page is segmented again and each piece is appended once more: a
// hairpin whose ink stands twice in the list is still one hairpin, written once.
TEST_F(LineSymbolsTest, AHairpinPieceListedTwiceIsOneHairpin)
{
    IMAGEPIECE wedge = MakeWedge(100, 300, 140, 40, true);
    ResetImagePieces();
    for (int copy = 0; copy < 2; ++copy) {
        uint32_t* pBits = AddImagePiece(wedge.nTop, wedge.nLeft, wedge.nHeight, wedge.nWidth, -1, 0);
        std::memcpy(pBits, wedge.pdwBits, static_cast<size_t>((wedge.nWidth * wedge.nHeight + 31) / 32) * 4);
    }
    FindHairpins();
    EXPECT_EQ(GetHairpinCount(), 1);
    EngineFree(&wedge.pdwBits);
}

} // namespace
