// Flags read at a stem's free end from the ink alone: stems drawn with the music font's flags (one to four,
// on up and down stems) over a hand-made staff (staff space 20 px), and stems without a flag beside ink that
// is no flag.

#include "recognition/engine/heads/HeadPage.h"

#include "recognition/engine/symbols/StemFlags.h"

#include <QPainter>
#include <QPainterPath>

#include <cstdlib>

using namespace analysistest;
using namespace headtest;

namespace {

constexpr int kSpace = 20;
constexpr int kTop = 200; // top line at row 200
constexpr int kStemWidth = 3;

class StemFlags : public AnalysisTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(RegisterMusicFonts());
        AnalysisTest::SetUp();
        MakePage(800, 600);
        AddStaff(kTop, kSpace, 20, 780, 0, 2);
    }
};

int StepRow(int nStep)
{
    return kTop + 2 * kSpace + kSpace / 2 * nStep;
}

// A glyph drawn with its ink's top-left corner (bTop) or bottom-left corner at (x, y).
void DrawGlyphAt(MusicCanvas& canvas, ushort nCode, int x, int y, bool bTop)
{
    const InkBox ink = canvas.GlyphInk(nCode);
    QPainter painter(&canvas.Image());
    painter.setFont(canvas.Font());
    painter.setPen(Qt::black);
    painter.drawText(QPointF(x - ink.nLeft, bTop ? y - ink.nTop : y - ink.nBottom), QString(QChar(nCode)));
}

struct Stem
{
    int nColumn; // the stem's middle column
    int nEndRow; // its free end
    int nHeadRow;
};

// A black head at the step with a stem of nSpaces spaces, up on its right or down on its left.
Stem DrawStemmedHead(MusicCanvas& canvas, int x, int nStep, bool bUp, double dSpaces)
{
    const int nRow = StepRow(nStep);
    const InkBox head = canvas.DrawHead(kBlackHead, x, nRow);
    const int nLength = static_cast<int>(dSpaces * kSpace);
    const int nLeft = bUp ? head.nRight - kStemWidth : head.nLeft;
    const int nEnd = bUp ? nRow - nLength : nRow + nLength;
    canvas.FillRect(bUp ? nEnd : nRow, nLeft, bUp ? nRow : nEnd, nLeft + kStemWidth);
    return {nLeft + kStemWidth / 2, bUp ? nEnd : nEnd - 1, nRow};
}

TEST_F(StemFlags, TheFlagsAtAStemEndAreCounted)
{
    struct Case
    {
        ushort nFlag;
        bool bUp;
        double dStemSpaces; // longer stems carry more flags, as engraved
        int nExpected;
    };
    const Case cases[] = {
        {0xF0BF, true, 3.5, 1},  {0xF0C0, true, 3.5, 2},  {0xF0C1, true, 4.0, 3},  {0xF0C2, true, 5.0, 4},
        {0xF0C5, false, 3.5, 1}, {0xF0C6, false, 3.5, 2}, {0xF0C7, false, 4.0, 3}, {0xF0C8, false, 5.0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flag " << std::hex << c.nFlag);
        ResetAnalysis();
        MakePage(800, 600);
        AddStaff(kTop, kSpace, 20, 780, 0, 2);
        MusicCanvas canvas(800, 600, kSpace);
        // Up stems from a head on the bottom line, down stems from one on the top line: the flags cross the
        // staff's lines, which must not count as hooks.
        const Stem stem = DrawStemmedHead(canvas, 300, c.bUp ? 4 : -4, c.bUp, c.dStemSpaces);
        DrawGlyphAt(canvas, c.nFlag, stem.nColumn - kStemWidth / 2, c.bUp ? stem.nEndRow : stem.nEndRow + 1,
                    c.bUp);
        canvas.CopyToPage();
        EXPECT_EQ(ReadStemFlags(0, stem.nColumn, stem.nEndRow, stem.nHeadRow, c.bUp), c.nExpected);
    }
}

// A flag drawn as a hand-written face prints it: a broad stroke that leaves the stem a third of a space
// thick at its very end and tapers over three spaces toward the heads, crossing the staff's lines on its way.
void DrawBroadFlag(MusicCanvas& canvas, const Stem& stem, bool bUp)
{
    const double x0 = stem.nColumn + kStemWidth / 2.0 + 0.5;
    const double y0 = bUp ? stem.nEndRow : stem.nEndRow + 1;
    const double d = bUp ? 1.0 : -1.0; // toward the heads
    QPainterPath path;
    path.moveTo(x0 - 1, y0);
    path.cubicTo(x0 + 0.9 * kSpace, y0 + d * 0.6 * kSpace, x0 + 1.2 * kSpace, y0 + d * 1.8 * kSpace,
                 x0 + 0.5 * kSpace, y0 + d * 3.0 * kSpace);
    path.cubicTo(x0 + 0.7 * kSpace, y0 + d * 1.9 * kSpace, x0 + 0.4 * kSpace, y0 + d * 1.2 * kSpace, x0 - 1,
                 y0 + d * 1.1 * kSpace);
    path.closeSubpath();
    QPainter painter(&canvas.Image());
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillPath(path, Qt::black);
}

// A hand-drawn face's flag is one flag however it meets the page: its stroke fills the row at the stem's
// end out to the right (the stem's own edge shows only further down), and the staff lines it crosses are
// its ink there, not gaps that cut it into hooks of their own.
TEST_F(StemFlags, ABroadHandDrawnFlagIsOneFlag)
{
    struct Case
    {
        const char* name;
        bool bUp;
        int nStep; // of the head
    };
    const Case cases[] = {
        {"up, crossing three lines", true, 6},
        {"up, crossing two lines", true, 3},
        {"down, crossing three lines", false, -6},
        {"down, crossing two lines", false, -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetAnalysis();
        MakePage(800, 600);
        AddStaff(kTop, kSpace, 20, 780, 0, 2);
        MusicCanvas canvas(800, 600, kSpace);
        const Stem stem = DrawStemmedHead(canvas, 300, c.nStep, c.bUp, 3.5);
        DrawBroadFlag(canvas, stem, c.bUp);
        canvas.CopyToPage();
        EXPECT_EQ(ReadStemFlags(0, stem.nColumn, stem.nEndRow, stem.nHeadRow, c.bUp), 1);
    }
}

TEST_F(StemFlags, AStemWithoutAFlagReadsNone)
{
    MusicCanvas canvas(800, 600, kSpace);
    // A plain quarter, up and down.
    const Stem up = DrawStemmedHead(canvas, 150, 2, true, 3.5);
    const Stem down = DrawStemmedHead(canvas, 300, -2, false, 3.5);
    // A quarter whose stem end has a head of the next chord half a space to its right, lower down: ink in
    // the strip, but nothing leaving the stem at its end.
    const Stem crowded = DrawStemmedHead(canvas, 450, 3, true, 3.5);
    canvas.DrawHead(kBlackHead, crowded.nColumn + kSpace / 2, crowded.nEndRow + 2 * kSpace);
    canvas.CopyToPage();
    EXPECT_EQ(ReadStemFlags(0, up.nColumn, up.nEndRow, up.nHeadRow, true), 0);
    EXPECT_EQ(ReadStemFlags(0, down.nColumn, down.nEndRow, down.nHeadRow, false), 0);
    EXPECT_EQ(ReadStemFlags(0, crowded.nColumn, crowded.nEndRow, crowded.nHeadRow, true), 0);
}

// A tremolo's stroke through an up stem near its end, rising to the right over the stem by a space and a
// quarter, and a dot right of the head on a line, in the space above: a dotted quarter with its tremolo, no
// eighth. (Beside a down stem the head stands between the stem and its dot.)
TEST_F(StemFlags, ATremoloStrokeThroughTheStemIsNoFlag)
{
    MusicCanvas canvas(800, 600, kSpace);
    const Stem stem = DrawStemmedHead(canvas, 300, 2, true, 3.5);
    const double y = stem.nEndRow + 0.9 * kSpace;
    const double x = stem.nColumn;
    QPainterPath stroke;
    stroke.moveTo(x - 0.6 * kSpace, y + 0.2 * kSpace);
    stroke.lineTo(x + 0.6 * kSpace, y - 0.2 * kSpace);
    stroke.lineTo(x + 0.6 * kSpace, y - 0.65 * kSpace);
    stroke.lineTo(x - 0.6 * kSpace, y - 0.25 * kSpace);
    stroke.closeSubpath();
    QPainter painter(&canvas.Image());
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillPath(stroke, Qt::black);
    painter.setBrush(Qt::black);
    painter.drawEllipse(QPointF(x + 0.8 * kSpace, stem.nHeadRow - 0.5 * kSpace), 0.22 * kSpace,
                        0.22 * kSpace);
    painter.end();
    canvas.CopyToPage();
    EXPECT_EQ(ReadStemFlags(0, stem.nColumn, stem.nEndRow, stem.nHeadRow, true), 0);
}

// A ledger line crosses a stem near its end as a tremolo's stroke does, but thin: an eighth below the staff
// keeps its flag.
TEST_F(StemFlags, ALedgerLineAcrossAFlaggedStemLeavesItsFlag)
{
    MusicCanvas canvas(800, 600, kSpace);
    const Stem stem = DrawStemmedHead(canvas, 300, 2, false, 3.5);
    DrawGlyphAt(canvas, 0xF0C5, stem.nColumn - kStemWidth / 2, stem.nEndRow + 1, false);
    const int nLedger = StepRow(6);
    ASSERT_LT(std::abs(nLedger - stem.nEndRow), kSpace + kSpace / 2);
    canvas.FillRect(nLedger - 1, stem.nColumn - kSpace, nLedger + 1, stem.nColumn + kSpace / 2);
    canvas.CopyToPage();
    EXPECT_EQ(ReadStemFlags(0, stem.nColumn, stem.nEndRow, stem.nHeadRow, false), 1);
}

// The middle stem of a group of sixteenths whose steep beams the reading lost: the beams cross the stem near
// its end, standing out on both sides as a tremolo's stroke does, but run on to the stems beside it, a space
// and three quarters off, where a stroke ends within a space. The stem carries them as its two flags.
TEST_F(StemFlags, BeamsRunningOnThroughAStemAreItsFlags)
{
    for (double slope : {0.4, 0.6}) {
        SCOPED_TRACE(slope);
        ResetAnalysis();
        MakePage(800, 600);
        AddStaff(kTop, kSpace, 20, 780, 0, 2);
        MusicCanvas canvas(800, 600, kSpace);
        const Stem stem = DrawStemmedHead(canvas, 300, 2, true, 3.5);
        QPainter painter(&canvas.Image());
        painter.setRenderHint(QPainter::Antialiasing, false);
        const double x = stem.nColumn;
        for (int b = 0; b < 2; ++b) {
            const double y = stem.nEndRow + b * 0.75 * kSpace;
            QPainterPath beam;
            beam.moveTo(x - 1.75 * kSpace, y - slope * 1.75 * kSpace);
            beam.lineTo(x + 1.75 * kSpace, y + slope * 1.75 * kSpace);
            beam.lineTo(x + 1.75 * kSpace, y + slope * 1.75 * kSpace + 0.5 * kSpace);
            beam.lineTo(x - 1.75 * kSpace, y - slope * 1.75 * kSpace + 0.5 * kSpace);
            beam.closeSubpath();
            painter.fillPath(beam, Qt::black);
        }
        painter.end();
        canvas.CopyToPage();
        EXPECT_EQ(ReadStemFlags(0, stem.nColumn, stem.nEndRow, stem.nHeadRow, true), 2);
    }
}

TEST_F(StemFlags, AStemOffThePageOrStaffReadsNone)
{
    EXPECT_EQ(ReadStemFlags(5, 300, 200, 260, true), 0);
    EXPECT_EQ(ReadStemFlags(0, 300, 200, 260, true), 0); // no ink at all
}

} // namespace
