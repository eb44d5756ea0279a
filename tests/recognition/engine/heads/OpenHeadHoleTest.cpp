// An open head whose hole is a thin slant slit (a face that draws it so, or a blurred copy that narrows the
// hole to a few pixels) is closer to the black heads' templates than to the open ones': its hole, closed
// all round by the head's ink, still tells it from a black head.

#include "recognition/engine/heads/HeadPage.h"

#include "recognition/engine/heads/HeadHole.h"

#include <cstdlib>

using namespace analysistest;
using namespace headtest;

namespace {

constexpr int kSpace = 20;

// A head as the tilted oval of a printed head, a space high and 1.3 spaces wide, turned up to the right,
// with its centre at (x, y); bSlit leaves the thin slant slit of an open head whose ring is heavy (under
// three pixels across at this space, as a blurred copy of the second face keeps of it).
void DrawOval(MusicCanvas& canvas, int x, int y, bool bSlit)
{
    QPainter painter(&canvas.Image());
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.translate(x, y);
    painter.rotate(-20);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawEllipse(QRectF(-0.62 * kSpace, -0.46 * kSpace, 1.24 * kSpace, 0.92 * kSpace));
    if (bSlit) {
        painter.setBrush(Qt::white);
        painter.drawEllipse(QRectF(-0.3 * kSpace, -0.07 * kSpace, 0.6 * kSpace, 0.14 * kSpace));
    }
}

struct DrawnHead
{
    const char* pName;
    bool bSlit;
    int nStep;
    bool bSalt;       // white specks of salt noise in the ink
    bool bStemPocket; // a second head a third below in the same column and a stem on the right close paper
                      // off between them
    bool bHole;
};

class OpenHeadHoleTest : public AnalysisTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(RegisterMusicFonts());
        AnalysisTest::SetUp();
    }

    // A staff at rows 200.. over columns 100 .. 1000 of a 1100 x 500 page, the head drawn at column 400.
    NoteHead Draw(const DrawnHead& c)
    {
        MakePage(1100, 500);
        AddStaff(200, kSpace, 100, 1000, 0);
        MusicCanvas canvas(1100, 500, kSpace);
        const int x = 400;
        const int y = FixToInt(GetStaffStepY(0, c.nStep, x));
        DrawOval(canvas, x, y, c.bSlit);
        if (c.bStemPocket) {
            DrawOval(canvas, x, y + kSpace, false);
            canvas.FillRect(y - 3 * kSpace, x + 10, y + kSpace, x + 13);
        }
        if (c.bSalt) {
            // Along the head's long axis, two pixels apart: enough of them to pass for a slit's pixels.
            QPainter painter(&canvas.Image());
            for (int d = -8; d <= 8; d += 2)
                painter.fillRect(QRect(x + d, y - d * 36 / 100, 1, 1), Qt::white);
        }
        canvas.CopyToPage();
        const InkBox ink =
            FindInk(canvas.Image().copy(x - kSpace, y - kSpace / 2 + 1, 2 * kSpace, kSpace - 1));
        NoteHead head{};
        head.nLeft = x - kSpace + ink.nLeft;
        head.nRight = x - kSpace + ink.nRight;
        head.nRow = y;
        head.nStaff = 0;
        head.nStep = c.nStep;
        return head;
    }
};

TEST_F(OpenHeadHoleTest, OnlyAHoleTheHeadsInkClosesAboutItsMiddleMakesItOpen)
{
    const DrawnHead cases[] = {
        {"black head in a space", false, -1, false, false, false},
        {"black head on a line", false, 0, false, false, false},
        {"black head with specks of salt", false, -1, true, false, false},
        {"black head over a third, stem beside both", false, -3, false, true, false},
        {"slit head in a space", true, -1, false, false, true},
        {"slit head on a line", true, 0, false, false, true},
        {"slit head over a third, stem beside both", true, -3, false, true, true},
    };
    for (const DrawnHead& c : cases) {
        SCOPED_TRACE(c.pName);
        ResetAnalysis();
        const NoteHead head = Draw(c);
        EXPECT_EQ(HasOpenHeadHole(head), c.bHole) << CountHeadHolePixels(head) << " hole pixels";
    }
}

// The page's heads as the search reads them, each with a stem up on its right: slit heads in a space and on
// a line, and black heads beside them. The templates are measured on the music font's heads, whose open
// head has a wide hole: the slit heads are nearer its black heads.
TEST_F(OpenHeadHoleTest, ASlitHeadIsReadOpenWhereTheTemplatesTakeItForBlack)
{
    const std::vector<std::vector<uint8_t>> templates = MeasureHeadTemplates(kSpace);
    ResetAnalysis();
    InstallHeadModel(templates);
    MakePage(1100, 500);
    AddStaff(200, kSpace, 100, 1000, 0);
    MusicCanvas canvas(1100, 500, kSpace);
    struct Placed
    {
        int x;
        int nStep;
        bool bSlit;
    };
    const Placed placed[] = {
        {300, -1, true}, {400, 0, true}, {500, 1, false}, {600, -2, false}, {700, 3, true}};
    for (const Placed& p : placed) {
        const int y = FixToInt(GetStaffStepY(0, p.nStep, p.x));
        DrawOval(canvas, p.x, y, p.bSlit);
        canvas.FillRect(y - 3 * kSpace, p.x + 10, y, p.x + 13);
    }
    canvas.CopyToPage();
    InitLnHeadpts();
    ASSERT_EQ(FragmentImage(), 0);
    ASSERT_EQ(FindNoteHeads(), 0);
    for (const Placed& p : placed) {
        SCOPED_TRACE(p.x);
        // The search may keep more than one reading of a head (the linking chooses among them): every one
        // of them is of the head's kind.
        int nFound = 0;
        for (int i = 0; i < GetNoteCount(); ++i) {
            NoteHeadInfo info;
            GetNoteInfo(&info, i);
            if (info.nStep != p.nStep || std::abs((GetNoteLeft(i) + GetNoteRight(i)) / 2 - p.x) > kSpace / 2)
                continue;
            ++nFound;
            EXPECT_EQ(GetNoteKind(i), p.bSlit ? 1 : 0);
        }
        EXPECT_GT(nFound, 0);
    }
    FreeOcrModel();
}

} // namespace
