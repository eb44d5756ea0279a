// An open head whose hole is a thin slant slit (a face that draws it so, or a blurred copy that narrows the
// hole to a few pixels) is closer to the black heads' templates than to the open ones': its hole, closed
// all round by the head's ink, still tells it from a black head.

#include "recognition/engine/heads/HeadPage.h"

#include "recognition/engine/heads/HeadHole.h"
#include "recognition/run/OcrModelSetup.h"

#include <QFontDatabase>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>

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

struct NoisyCopy
{
    const char* pName;
    bool bSecondFace; // the heads in the second music face, which no template is measured on
    int nSpace;
    double dShare;
    unsigned nSeed;
};

// Heads drawn in the program's own music face or, where the case asks, in the second one, and read with the
// installed model, which is freed after each case.
template <class Copy> class DrawnFaceHeadTest : public AnalysisTest, public ::testing::WithParamInterface<Copy>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(RegisterMusicFonts());
        if (this->GetParam().bSecondFace) {
            const int nFont = QFontDatabase::addApplicationFont(QStringLiteral(CANTIVO_ALT_MUSIC_FONT));
            ASSERT_GE(nFont, 0) << CANTIVO_ALT_MUSIC_FONT;
            m_family = QFontDatabase::applicationFontFamilies(nFont).value(0);
        }
        AnalysisTest::SetUp();
    }
    void TearDown() override
    {
        FreeOcrModel();
        AnalysisTest::TearDown();
    }

    QString m_family = QStringLiteral("NeumalisSc");
};

class NoisyOpenHeadTest : public DrawnFaceHeadTest<NoisyCopy>
{
};

// Open and black heads with stems up, on lines and in spaces, in a copy blurred and speckled as a noisy
// scan is, read with the installed model, whose head templates are made from the program's own face: the
// blur narrows an open head's hole, and where it leaves a slit (the second face's almond hole at a small
// staff space) the templates take the head for a black one; the hole its ink still closes tells it open,
// and the specks in a black head do not.
TEST_P(NoisyOpenHeadTest, AnOpenHeadOfABlurredSpeckledCopyIsReadOpen)
{
    const NoisyCopy& copy = GetParam();
    const int s = copy.nSpace;
    ASSERT_TRUE(LoadOcrModelResource()) << GetOcrModelResourcePath().toStdString();
    InitEngineTables();
    const int nWidth = 60 * s, nHeight = 25 * s, nTop = 10 * s, nLine = std::max(2, s / 10);
    MakePage(nWidth, nHeight);
    AddStaff(nTop, s, 5 * s, 55 * s, 0, nLine, false);
    MusicCanvas canvas(nWidth, nHeight, s, m_family);
    for (int k = 0; k < 5; ++k)
        canvas.FillRect(nTop + k * s, 5 * s, nTop + k * s + nLine, 55 * s);
    struct Placed
    {
        int nStep;
        bool bOpen;
    };
    const Placed placed[] = {{-1, true}, {0, true},  {1, false}, {2, true}, {-3, true},
                             {3, false}, {-2, true}, {4, true},  {1, true}, {-1, false}};
    std::vector<int> columns;
    for (size_t i = 0; i < std::size(placed); ++i) {
        const int x = 10 * s + static_cast<int>(i) * 4 * s;
        const int y = FixToInt(GetStaffStepY(0, placed[i].nStep, x));
        const InkBox box = canvas.DrawHead(placed[i].bOpen ? kOpenHead : kBlackHead, x, y);
        canvas.FillRect(y - s * 7 / 2, box.nRight - std::max(2, s * 3 / 20), y, box.nRight);
        columns.push_back((box.nLeft + box.nRight) / 2);
    }
    BlurAndSpeckle(canvas.Image(), copy.dShare, copy.nSeed);
    canvas.CopyToPage();
    InitLnHeadpts();
    ASSERT_EQ(FragmentImage(), 0);
    ASSERT_EQ(FindNoteHeads(), 0);
    // The search may keep an open head's reading as a whole head beside its open one (the stem decides
    // later): a black reading of an open head, or any other reading of a black one, is the fault.
    for (size_t k = 0; k < std::size(placed); ++k) {
        SCOPED_TRACE(k);
        bool bOpen = false, bBlack = false, bOther = false;
        for (int i = 0; i < GetNoteCount(); ++i) {
            NoteHeadInfo info;
            GetNoteInfo(&info, i);
            if (info.nStep != placed[k].nStep ||
                std::abs((GetNoteLeft(i) + GetNoteRight(i)) / 2 - columns[k]) > s / 2)
                continue;
            const int nKind = GetNoteKind(i);
            (nKind == 0 ? bBlack : nKind == 1 ? bOpen : bOther) = true;
        }
        if (placed[k].bOpen) {
            EXPECT_TRUE(bOpen);
            EXPECT_FALSE(bBlack);
        } else {
            EXPECT_TRUE(bBlack);
            EXPECT_FALSE(bOpen || bOther);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Copies, NoisyOpenHeadTest,
                         ::testing::Values(NoisyCopy{"OwnFace20", false, 20, 0.002, 1},
                                           NoisyCopy{"OwnFace15", false, 15, 0.003, 2},
                                           NoisyCopy{"SecondFace20", true, 20, 0.002, 3},
                                           NoisyCopy{"SecondFace16", true, 16, 0.002, 4},
                                           NoisyCopy{"SecondFace15", true, 15, 0.003, 5},
                                           NoisyCopy{"SecondFace15LightSalt", true, 15, 0.001, 6}),
                         [](const ::testing::TestParamInfo<NoisyCopy>& info) {
                             return std::string(info.param.pName);
                         });

struct LedgerCopy
{
    const char* pName;
    bool bSecondFace;
    int nSpace;
    bool bNoisy; // blurred and salted as NoisyOpenHeadTest's copies, else as drawn
};

class LedgerOpenHeadTest : public DrawnFaceHeadTest<LedgerCopy>
{
};

// Open and black heads on ledgers and beyond them, above the staff with stems down and below it with stems
// up, read with the installed model. The row of a head on or beyond a ledger is found from the ledger's
// middle and half a space, each rounded to a pixel: the second face's open heads below a ledger were read a
// pixel off the row their templates place them at and refused, and no head was read there at all.
TEST_P(LedgerOpenHeadTest, AnOpenHeadOnOrBeyondALedgerIsReadOpen)
{
    const LedgerCopy& copy = GetParam();
    const int s = copy.nSpace;
    ASSERT_TRUE(LoadOcrModelResource()) << GetOcrModelResourcePath().toStdString();
    InitEngineTables();
    const int nWidth = 60 * s, nHeight = 25 * s, nTop = 10 * s, nLine = std::max(2, s / 10);
    MakePage(nWidth, nHeight);
    AddStaff(nTop, s, 5 * s, 55 * s, 0, nLine, false);
    MusicCanvas canvas(nWidth, nHeight, s, m_family);
    for (int k = 0; k < 5; ++k)
        canvas.FillRect(nTop + k * s, 5 * s, nTop + k * s + nLine, 55 * s);
    struct Placed
    {
        int nStep;
        bool bOpen;
    };
    const Placed placed[] = {{7, true},  {-7, true}, {8, true},  {-7, false}, {7, false},
                             {-6, true}, {7, true},  {-8, true}, {6, true},   {-7, true}};
    const int nStem = std::max(2, s * 3 / 20);
    std::vector<int> columns;
    for (size_t i = 0; i < std::size(placed); ++i) {
        const Placed& p = placed[i];
        const int x = 10 * s + static_cast<int>(i) * 4 * s;
        const int y = FixToInt(GetStaffStepY(0, p.nStep, x));
        const InkBox box = canvas.DrawHead(p.bOpen ? kOpenHead : kBlackHead, x, y);
        for (int nLedger = 6; nLedger <= std::abs(p.nStep); nLedger += 2) {
            const int nRow = nTop + 2 * s + (p.nStep < 0 ? -nLedger : nLedger) * s / 2;
            canvas.FillRect(nRow, box.nLeft - s * 3 / 10, nRow + nLine, box.nRight + s * 3 / 10);
        }
        if (p.nStep < 0)
            canvas.FillRect(y, box.nLeft, y + s * 7 / 2, box.nLeft + nStem);
        else
            canvas.FillRect(y - s * 7 / 2, box.nRight - nStem, y, box.nRight);
        columns.push_back((box.nLeft + box.nRight) / 2);
    }
    if (copy.bNoisy)
        BlurAndSpeckle(canvas.Image(), 0.002, static_cast<unsigned>(s));
    canvas.CopyToPage();
    InitLnHeadpts();
    ASSERT_EQ(FragmentImage(), 0);
    ASSERT_EQ(FindNoteHeads(), 0);
    for (size_t k = 0; k < std::size(placed); ++k) {
        SCOPED_TRACE(k);
        bool bOpen = false, bBlack = false, bOther = false;
        for (int i = 0; i < GetNoteCount(); ++i) {
            NoteHeadInfo info;
            GetNoteInfo(&info, i);
            if (info.nStep != placed[k].nStep ||
                std::abs((GetNoteLeft(i) + GetNoteRight(i)) / 2 - columns[k]) > s / 2)
                continue;
            const int nKind = GetNoteKind(i);
            (nKind == 0 ? bBlack : nKind == 1 ? bOpen : bOther) = true;
        }
        // As in NoisyOpenHeadTest, a whole-head reading beside an open head's open one is left to the stem.
        if (placed[k].bOpen) {
            EXPECT_TRUE(bOpen);
            EXPECT_FALSE(bBlack);
        } else {
            EXPECT_TRUE(bBlack);
            EXPECT_FALSE(bOpen || bOther);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Copies, LedgerOpenHeadTest,
                         ::testing::Values(LedgerCopy{"OwnFace20", false, 20, false},
                                           LedgerCopy{"SecondFace13", true, 13, false},
                                           LedgerCopy{"SecondFace15", true, 15, false},
                                           LedgerCopy{"SecondFace15Noisy", true, 15, true},
                                           LedgerCopy{"SecondFace19", true, 19, false}),
                         [](const ::testing::TestParamInfo<LedgerCopy>& info) {
                             return std::string(info.param.pName);
                         });

} // namespace
