// A page through the whole engine: stems with none to four flags in the music font, with a model that holds
// head templates only (as a page printed in another face than the flag templates' finds none of them), come
// out as chords with their flag counts.

#include "recognition/engine/heads/HeadPage.h"

#include "platform/imaging/CxImage.h"
#include "recognition/engine/ResultTree.h"

#include <QPainter>

#include <vector>

using namespace headtest;

namespace {

constexpr int kSpace = 20;

class FlaggedStemsPage : public EnginePageTest
{
protected:
    FlaggedStemsPage() : EnginePageTest(kSpace) {}
};

// Row of a staff step on the staff drawn below (top line at row 200).
int StepRow(int nStep)
{
    return 200 + 2 * kSpace + kSpace / 2 * nStep;
}

// A flag glyph drawn with its ink's top-left corner (up stems) or bottom-left corner at (x, y).
void DrawFlag(MusicCanvas& canvas, ushort nCode, int x, int y, bool bUp)
{
    const InkBox ink = canvas.GlyphInk(nCode);
    QPainter painter(&canvas.Image());
    painter.setFont(canvas.Font());
    painter.setPen(Qt::black);
    painter.drawText(QPointF(x - ink.nLeft, bUp ? y - ink.nTop : y - ink.nBottom), QString(QChar(nCode)));
}

TEST_F(FlaggedStemsPage, EachStemKeepsItsFlagCount)
{
    InstallHeadModel(m_templates);
    ResetRecognitionEngine();
    const int nWidth = 1600, nHeight = 700;
    MusicCanvas canvas(nWidth, nHeight, kSpace);
    for (int k = 0; k < 5; ++k)
        canvas.FillRect(200 + kSpace * k, 100, 202 + kSpace * k, 1500);
    struct Stem
    {
        bool bUp;
        int nFlags;
        ushort nGlyph;
        double dSpaces; // stems lengthen with their flags, as engraved
    };
    const Stem stems[] = {{true, 0, 0, 3.5},       {true, 1, 0xF0BF, 3.5},  {true, 2, 0xF0C0, 3.5},
                          {true, 3, 0xF0C1, 4.0},  {true, 4, 0xF0C2, 5.0},  {false, 1, 0xF0C5, 3.5},
                          {false, 2, 0xF0C6, 3.5}, {false, 3, 0xF0C7, 4.0}};
    int x = 250;
    for (const Stem& stem : stems) {
        // Up stems from the bottom space, down stems from the top one.
        const int nRow = StepRow(stem.bUp ? 3 : -3);
        const InkBox head = canvas.DrawHead(kBlackHead, x, nRow);
        const int nLength = static_cast<int>(stem.dSpaces * kSpace);
        const int nLeft = stem.bUp ? head.nRight - 3 : head.nLeft;
        const int nEnd = stem.bUp ? nRow - nLength : nRow + nLength;
        canvas.FillRect(stem.bUp ? nEnd : nRow, nLeft, stem.bUp ? nRow : nEnd, nLeft + 3);
        if (stem.nGlyph)
            DrawFlag(canvas, stem.nGlyph, nLeft, nEnd, stem.bUp);
        x += 150;
    }
    canvas.FillRect(200, 1496, 282, 1500);
    ASSERT_NO_FATAL_FAILURE(RunEngineOnPage(PageImageOf(canvas.Image())));

    ASSERT_EQ(gOcrMusicData.m_nPageCount, 1);
    ASSERT_EQ(gOcrMusicData.pPages[0].nSystemCount, 1);
    std::vector<int> flags;
    const SEMStaff& staff = gOcrMusicData.pPages[0].pSystems[0].pStaves[0];
    for (int b = 0; b < staff.nBarCount; ++b)
        for (int m = 0; m < staff.pBars[b].nMsgCount; ++m)
            if (staff.pBars[b].pMsgs[m].nType == kMsgChord)
                flags.push_back(staff.pBars[b].pMsgs[m].payload.chord.nFlagCount);
    std::vector<int> expected;
    for (const Stem& stem : stems)
        expected.push_back(stem.nFlags);
    EXPECT_EQ(flags, expected);
}

} // namespace
