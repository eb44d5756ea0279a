// Whole notes found by their ring shape, and the pruning of crowded head groups.

#include "recognition/engine/heads/HeadPage.h"

#include "recognition/engine/aiengine/BitmapPreparation.h"
#include "recognition/engine/aiengine/SymbolStages.h"
#include "recognition/engine/aiengine/WholeNotes.h"
#include "recognition/engine/image/VerticalRuns.h"
#include "recognition/engine/lines/BeamLineRecords.h"
#include "recognition/engine/staff/BlackLineLinks.h"

#include <QPolygonF>

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <vector>

using namespace analysistest;
using namespace headtest;

namespace {

constexpr int kTop = 200; // staff space 20; the staff lines are gone by the time the search runs
constexpr int kSpace = 20;

class WholeNotesTest : public AnalysisTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(RegisterMusicFonts());
        AnalysisTest::SetUp();
        MakePage(1000, 500);
        AddStaff(kTop, kSpace, 100, 900, 0, 2, false);
        BuildHeadPositionLines();
    }
    static int Row(int nStep) { return FixToInt(GetStaffStepY(0, nStep, 500)); }
};

TEST_F(WholeNotesTest, ARingBecomesAStemlessWholeNoteHeadAndAFilledBlobDoesNot)
{
    MusicCanvas canvas(1000, 500, kSpace);
    InkBox ring = canvas.DrawHead(kWholeHead, 400, Row(-1)); // in the top space but one
    canvas.DrawHead(kBlackHead, 600, Row(1));                // a filled blob: no ring
    canvas.CopyToPage();
    SetCrackFlag(true);
    FindWholeNotes();
    EXPECT_FALSE(GetCrackFlag());
    ASSERT_EQ(GetNoteCount(), 1);
    const NoteHead& head = gNoteHeads.pstNote[0];
    EXPECT_EQ(head.nKind, 2); // the stemless kind: linking keeps it as a whole note
    EXPECT_EQ(head.nStep, -1);
    EXPECT_EQ(head.nStaff, 0);
    EXPECT_NEAR(head.nLeft, ring.nLeft, 2);
    EXPECT_EQ(head.nRight - head.nLeft, ScaleByStaffSpace(155));
    EXPECT_NEAR(head.nRow, Row(-1), 1);
}

// Three beams over a row of stems, drawn from the first stem's top at (x, y) with the slope given (rows per
// column) and turned about that point as a page turned by the angle is; the stems hang below the beams.
void DrawBeamStack(QImage& image, int x, int y, double dStemGap, int nStems, double dThick, double dGap,
                   double dSlope, double dAngle)
{
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(x, y);
    painter.rotate(-dAngle);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    const double dWidth = dStemGap * (nStems - 1) + 1.6;
    for (int b = 0; b < 3; ++b) {
        const double dTop = b * (dThick + dGap);
        QPolygonF band;
        band << QPointF(0, dTop) << QPointF(dWidth, dTop + dSlope * dWidth)
             << QPointF(dWidth, dTop + dSlope * dWidth + dThick) << QPointF(0, dTop + dThick);
        painter.drawPolygon(band);
    }
    for (int s = 0; s < nStems; ++s)
        painter.drawRect(QRectF(s * dStemGap, dSlope * s * dStemGap, 1.6, 3 * (dThick + dGap) + 3 * kSpace));
}

// The beams of grace notes or thirty-seconds between close stems, in a copy turned and speckled as a noisy
// scan is: each window between two stems holds the beams as a ring's bands and the thin slits between them,
// cut by the slant into short white runs, as its hollow. The beam search finds those beams, and the window
// on them is no whole note; a whole note on the same copy is still one.
TEST_F(WholeNotesTest, BeamsBetweenCloseStemsAreNoRingButAWholeNoteBesideThemIs)
{
    struct Case
    {
        const char* pszName;
        double dStemGap; // staff spaces
        double dThick;
        double dGap;
        double dSlope;
        unsigned nSeed;
    };
    const Case cases[] = {
        {"grace notes rising", 1.1, 0.38, 0.15, -0.32, 1},
        {"grace notes rising, other specks", 1.1, 0.38, 0.15, -0.32, 2},
        {"thirty-seconds falling", 1.6, 0.5, 0.25, 0.25, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        ResetAnalysis();
        MakePage(1000, 500);
        AddStaff(kTop, kSpace, 100, 900, 0, 2, false);
        gnAvgLinkHeight = 2 << 10;
        SetGlobalSlant(0);
        BuildMathTables();
        BuildHeadPositionLines();
        MusicCanvas canvas(1000, 500, kSpace);
        DrawBeamStack(canvas.Image(), 300, Row(c.dSlope < 0 ? 1 : -1), c.dStemGap * kSpace, 4,
                      c.dThick * kSpace, c.dGap * kSpace, c.dSlope, -1.2);
        const InkBox ring = canvas.DrawHead(kWholeHead, 600, Row(3));
        BlurAndSpeckle(canvas.Image(), 0.002, c.nSeed);
        // The vertical runs are read below a white first row, as the loader's page has one.
        QPainter(&canvas.Image()).fillRect(0, 0, 1000, 1, Qt::white);
        canvas.CopyToPage();
        RescanVerticalRuns();
        InitLnHeadpts();
        ASSERT_EQ(BuildBeamLines(), 0);
        ASSERT_GE(GetBeamLineCount(), 3);
        FindWholeNotes();
        EXPECT_EQ(GetNoteCount(), 1);
        if (GetNoteCount() == 0)
            continue;
        const NoteHead& last = gNoteHeads.pstNote[GetNoteCount() - 1];
        EXPECT_EQ(last.nKind, 2);
        EXPECT_NEAR(last.nLeft, ring.nLeft, 2);
        EXPECT_EQ(last.nStep, 3);
    }
}

TEST_F(WholeNotesTest, ExistingHeadsVetoANewOne)
{
    const HeadPositionLine line = {200, 800, 0, -1, 0, INT_MIN};
    NoteHead black{};
    black.nLeft = 300;
    black.nRight = 320;
    black.nStep = 3; // far away in steps, but black
    AppendNoteHead(black);
    EXPECT_EQ(AddWholeNoteHead(line, 320, 31, 2), -1);

    NoteHead open{};
    open.nLeft = 500;
    open.nRight = 520;
    open.nKind = 1;
    open.nStep = 1; // two steps from the line
    AppendNoteHead(open);
    EXPECT_EQ(AddWholeNoteHead(line, 510, 31, 2), 2);
    open.nLeft = 700;
    open.nStep = 0; // one step
    AppendNoteHead(open);
    EXPECT_EQ(AddWholeNoteHead(line, 710, 31, 2), -1);
}

TEST_F(WholeNotesTest, RingWindowRejectsOpenAreasAndNeedsInkAcrossTopAndBottom)
{
    // A 31 x 21 ring with sides 9 pixels thick, as a whole note's are at its middle.
    for (int r = 0; r < 21; ++r)
        for (int c = 0; c < 31; ++c)
            if (r < 3 || r >= 18 || c < 9 || c >= 22)
                SetBlack(100 + r, 300 + c);
    EXPECT_TRUE(IsRingWindow(100, 120, 300, 31, true));
    // The same frame open at its top: no black run across the top row.
    EXPECT_FALSE(IsRingWindow(103, 120, 300, 31, true));
    // A wide window: the white beyond the ring is half the window or more.
    EXPECT_FALSE(IsRingWindow(100, 120, 300, 70, true));
}

// Heads on one staff given by (left x, step, kind), all on staff 0.
struct PruneCase
{
    const char* pszName;
    std::vector<std::array<int, 3>> heads;
    std::vector<int> kept; // indices into heads, in list order
};

TEST_F(WholeNotesTest, PruningKeepsOneHeadOfACrowdedPairOrGroup)
{
    const PruneCase cases[] = {
        {"pair of black heads six steps apart between singles at 2 and 4",
         {{100, 0, 0},
          {200, 2, 0},
          {300, -2, 0},
          {305, 4, 0},
          {400, 4, 0},
          {500, 0, 0},
          {600, 0, 0},
          {700, 0, 0},
          {800, 0, 0},
          {900, 0, 0}},
         {0, 1, 3, 4, 5, 6, 7, 8, 9}},
        {"ring two steps from a black head, 3 pixels apart",
         {{100, 0, 0}, {200, 2, 0}, {300, 0, 2}, {303, 2, 0}, {400, 4, 0}, {500, 0, 0}},
         {0, 1, 3, 4, 5}},
        {"ring four steps below a black head, whatever the share of singles",
         {{100, 0, 0}, {102, 3, 0}, {300, 4, 0}, {304, 0, 2}, {400, 4, 0}, {402, -2, 0}},
         {0, 1, 2, 4, 5}},
        {"ring three steps from a black head stays",
         {{100, 0, 0}, {200, 2, 0}, {300, 0, 2}, {303, 3, 0}, {400, 4, 0}, {500, 0, 0}},
         {0, 1, 2, 3, 4, 5}},
        {"ring six pixels from a black head stays",
         {{100, 0, 0}, {200, 2, 0}, {300, 0, 2}, {306, 2, 0}, {400, 4, 0}, {500, 0, 0}},
         {0, 1, 2, 3, 4, 5}},
        {"a half note of a second voice beside a black head stays",
         {{100, 0, 0}, {200, 2, 0}, {300, 0, 1}, {303, 2, 0}, {400, 4, 0}, {500, 0, 0}},
         {0, 1, 2, 3, 4, 5}},
        {"group of three keeps the step nearest its neighbours",
         {{100, 0, 0},
          {200, 2, 0},
          {300, -3, 0},
          {305, 3, 0},
          {310, 8, 0},
          {400, 4, 0},
          {500, 0, 0},
          {600, 0, 0},
          {700, 0, 0},
          {800, 0, 0},
          {900, 0, 0},
          {950, 0, 0},
          {990, 0, 0}},
         {0, 1, 3, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"few single heads: chords stay",
         {{100, 0, 0}, {200, -2, 0}, {205, 4, 0}, {300, 2, 0}, {305, -4, 0}, {400, 0, 0}},
         {0, 1, 2, 3, 4, 5}},
    };
    for (const PruneCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        FreeNoteHeads();
        std::vector<int> list;
        // The heads enter the table in reverse order, so that list order and table order differ.
        for (int i = static_cast<int>(c.heads.size()) - 1; i >= 0; --i) {
            NoteHead head{};
            head.nLeft = c.heads[i][0];
            head.nRight = head.nLeft + 20;
            head.nStep = c.heads[i][1];
            head.nKind = c.heads[i][2];
            list.insert(list.begin(), AppendNoteHead(head));
        }
        int n = static_cast<int>(list.size());
        PruneNoteHeadGroups(list.data(), &n);
        list.resize(n);
        std::vector<int> kept;
        for (int index : list)
            for (size_t i = 0; i < c.heads.size(); ++i)
                if (gNoteHeads.pstNote[index].nLeft == c.heads[i][0])
                    kept.push_back(static_cast<int>(i));
        EXPECT_EQ(kept, c.kept);
    }
}

TEST_F(WholeNotesTest, TheWholeNoteCheckKeepsRingsAndDropsWideOpenAndNarrowHeads)
{
    // A printed whole note, then boxes around plain ink: a hollow square open across its middle rows
    // (more than two long white runs there), a whole-note head wider than 1.55 spaces and a black head
    // narrower than 0.775 spaces. Row is the head's centre row.
    MusicCanvas canvas(1000, 500, kSpace);
    const InkBox ring = canvas.DrawHead(kWholeHead, 200, Row(-1));
    canvas.CopyToPage();
    const int n = ScaleByStaffSpace(155);
    const int y = Row(1);
    FillRect(y - 12, 400, y - 10, 400 + n); // open box: top and bottom edges only
    FillRect(y + 10, 400, y + 12, 400 + n);
    struct Head
    {
        int left, right, row, kind;
        bool kept;
    };
    const Head heads[] = {{ring.nLeft, ring.nLeft + n, Row(-1), 2, true},
                          {400, 400 + n, y, 2, false},
                          {600, 600 + n + 2, y, 2, false},
                          {700, 700 + n / 2, y, 0, false},
                          {800, 800 + n / 2 + 2, y, 0, true}};
    for (const Head& h : heads) {
        NoteHead head{};
        head.nLeft = h.left;
        head.nRight = h.right;
        head.nRow = h.row;
        head.nKind = h.kind;
        AppendNoteHead(head);
    }
    FilterWholeNoteHeads();
    std::vector<int> kept;
    for (int i = 0; i < GetNoteCount(); ++i)
        kept.push_back(gNoteHeads.pstNote[i].nLeft);
    EXPECT_EQ(kept, (std::vector<int>{ring.nLeft, 800}));
}

} // namespace
